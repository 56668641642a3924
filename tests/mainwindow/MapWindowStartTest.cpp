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
        QTimer::singleShot(100, [&] {
            auto* map = qobject_cast<TFVGI*>(QApplication::activeModalWidget());
            shown = map && map->isModal() && map->isVisible();
            childOpen = w.session().childWindowOpen();
            if (map)
                map->close();
        });
        v.VGISbor1->trigger();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(childOpen);
        EXPECT_FALSE(w.session().childWindowOpen());
    }
    MapObjects = nullptr;
}
