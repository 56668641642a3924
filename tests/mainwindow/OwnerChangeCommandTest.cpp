#include "DataModules.h"

#include "core/MessageTexts.h"
#include "database/AreaPaths.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/TFZavo.h"
#include "ownerchange/TFZmenaVlasnikov.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/FileErrors.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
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

// A catalogue the owner change cannot use is told as the base database's failure: error text 7
// with the file named and why (code "007"), or error text 4 for its table (code "004"); the
// window does not open.
TEST(OwnerChangeCommand, ACatalogueThatCannotBeUsedIsToldWithItsNumberedMessage)
{
    const struct Case
    {
        const char* what;
        std::function<void()> spoil;  // run on the catalogue after the main window's start-up
        bool startedUp;               // the catalogue's connection made at start-up is kept
        QString code;
        std::function<QString(const QString&)> message;  // of the catalogue's path
    } cases[] = {
        {"a missing catalogue", [] { ASSERT_TRUE(QFile::remove(area::cataloguePath())); }, false, "007",
         [](const QString& path) {
             return getErrorText(7) + os::databaseErrorText(path, os::FileFault::Missing) + u' ';
         }},
        {"a file that is no database",
         [] {
             QFile file(area::cataloguePath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(4096, 'x'));
         },
         false, "007",
         [](const QString& path) {
             return getErrorText(7) + os::databaseErrorText(path, os::FileFault::NotDatabase) + u' ';
         }},
        {"a catalogue without its table", [] { DMDefault->getAdsConnection().exec("DROP TABLE databases"); }, true,
         "004", [](const QString&) { return getErrorText(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs::RecordingUi ui;
        dialogs::RecordingUi::Scope scope(ui);
        TempProgramFolder folder;
        DataModules modules;
        TFZavo w;
        if (c.startedUp)
            ASSERT_TRUE(w.startUp());
        ASSERT_NO_FATAL_FAILURE(c.spoil());
        w.setViewing(true);

        bool opened = false;
        // with the window as context: a timer that finds no owner-change window goes with it
        QTimer::singleShot(0, &w, [&] {
            if (auto* window = qobject_cast<TFZmenaVlasnikov*>(QApplication::activeModalWidget())) {
                opened = true;
                window->close();
            }
        });
        w.runCommand(Command::OwnerChange);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(w.session().childWindowOpen());
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].kind, "error");
        EXPECT_EQ(ui.shown[0].code.toStdString(), c.code.toStdString());
        EXPECT_EQ(ui.shown[0].message.toStdString(), c.message(area::cataloguePath()).toStdString());
    }
}

} // namespace
