#include "DataModules.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/TFZavo.h"
#include "ownerchange/TFZmenaVlasnikov.h"
#include "platform/dialogs/Ui.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(OwnerChangeCommand, TheTreeNodeOpensTheOwnerChangeWindowModallyAsTheChildWindow)
{
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    TempProgramFolder folder;
    DataModules modules;
    TFZavo w;
    ASSERT_TRUE(w.hasCommand(Command::OwnerChange));
    w.setViewing(true);  // the node works while an area is shown

    QString caption;
    bool childWindow = false;
    QTimer::singleShot(0, [&] {
        if (auto* window = qobject_cast<TFZmenaVlasnikov*>(QApplication::activeModalWidget())) {
            caption = window->windowTitle();
            childWindow = w.session().childWindowOpen();
            EXPECT_EQ(window->parentWidget(), &w);
            window->close();
        }
    });
    w.runCommand(Command::OwnerChange);
    EXPECT_EQ(caption, "Zmena vlastnikov");
    EXPECT_TRUE(childWindow);
    EXPECT_FALSE(w.session().childWindowOpen());
    EXPECT_TRUE(ui.shown.isEmpty());
}

} // namespace
