// "Spustiť okno VGI" shows the map window modally and marks a child window open meanwhile.

#include "MainWindowWidgets.h"

#include "VGI/VgiObjects.h"
#include "map/TFVGI.h"
#include "mainwindow/TFZavo.h"
#include "platform/dialogs/Ui.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MapWindowStart, ShowsTheMapWindowModallyAsAChildWindow)
{
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    TempProgramFolder folder;
    VgiObjects objects;
    MapObjects = &objects;
    {
        TFZavo w;
        MainWindowWidgets v(w);
        ASSERT_TRUE(v.VGISbor1->isEnabled());
        bool shown = false, childOpen = false;
        // Looks until the map window is the modal one shown, then closes it.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* map = qobject_cast<TFVGI*>(QApplication::activeModalWidget());
            if (!map || !map->isVisible())
                return;
            look.stop();
            shown = map->isModal();
            childOpen = w.session().childWindowOpen();
            map->close();
        });
        look.start(10);
        v.VGISbor1->trigger();
        look.stop();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(childOpen);
        EXPECT_FALSE(w.session().childWindowOpen());
    }
    MapObjects = nullptr;
}
