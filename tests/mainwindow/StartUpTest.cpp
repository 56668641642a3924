/*
 * Tests the start-up of the program, from the size of the window to the exit code. The StartUp
 * fixture prepares a program folder with an empty catalogue and the report templates; a test then
 * removes or locks something, creates its own TFZavo and calls startUp. A catalogue failure makes
 * startUp return false with one recorded message, while missing templates are reported and the
 * start-up still succeeds. Other tests cover the map settings, the hot keys and the question on
 * closing. The geometry and message tests need neither fixture nor window.
 */
#include "core/CGlobalVar.h"
#include "DataModules.h"
#include "MainWindowWidgets.h"
#include "core/MessageTexts.h"
#include "core/TFErrorMsg.h"
#include "mainwindow/Ordvin.h"
#include "mainwindow/StartUpGeometry.h"
#include "mainwindow/TFZavo.h"
#include "platform/dialogs/Ui.h"
#include "support/LinkedFolder.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QLabel>
#include <QListWidget>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

TEST(StartUpGeometry, HeightIsThreeQuartersRoundedHalfToEvenAndMinimumIsThreeQuarters)
{
    // 1082 * 3 / 4 = 811.5 goes up to the even 812, while 1078 * 3 / 4 = 808.5 goes down to the
    // even 808.
    struct Case { int screenHeight; int height; } cases[] = {{1080, 810}, {1082, 812}, {1078, 808}, {1000, 750}};
    for (const Case& c : cases)
        EXPECT_EQ(startup::startUpHeight({1920, c.screenHeight}), c.height) << c.screenHeight;
    EXPECT_EQ(startup::minimumSizeFor({1920, 1080}), QSize(1440, 810));
    // 1366 * 3 / 4 = 1024.5 gives the even 1024, and 767 * 3 / 4 = 575.25 gives 575.
    EXPECT_EQ(startup::minimumSizeFor({1366, 767}), QSize(1024, 575));
    // The exact offsets are 239.5 and 134.5. Both go to the upper neighbour here, so this is not
    // the half-to-even rule of the heights, which would give 134.
    EXPECT_EQ(startup::centredTopLeft({1920, 1080}, {1441, 811}), QPoint(240, 135));
}

TEST(StartUpGeometry, SideColumnAndStatusBarFollowTheLayoutRules)
{
    const startup::FormLayout l = startup::computeFormLayout(1200, 1000, 41, 33, 20);
    // The tree takes half the height less 60, so 500 - 60 = 440. The panels below add 240, 150 and
    // 90, which puts the status bar at 920.
    EXPECT_EQ(l.treePanel, QRect(0, 0, 205, 440));
    EXPECT_EQ(l.informPanel, QRect(0, 440, 205, 240));
    EXPECT_EQ(l.organizaciaPanel, QRect(0, 680, 205, 150));
    EXPECT_EQ(l.applicationPanel, QRect(0, 830, 205, 90));
    EXPECT_EQ(l.statusbar, QRect(0, 920, 1200, 20));
    // The width is 1200 - 205 + 2 = 997, so the right part reaches two pixels past the form's
    // width.
    EXPECT_EQ(l.buttons, QRect(205, 0, 997, 41));
    EXPECT_EQ(l.dbGrid, QRect(205, 41, 997, 1000 - 41 - 33 - 20 - 53));
    // QRect::bottom is top + height - 1, so adding 1 gives the first row below the grid.
    EXPECT_EQ(l.hladat.top(), l.dbGrid.bottom() + 1);
    // round(H / 2) goes to the even neighbour: 1001 / 2 = 500.5 -> 500
    EXPECT_EQ(startup::computeFormLayout(1200, 1001, 41, 33, 20).treePanel.height(), 440);
    // 1003 / 2 = 501.5 goes up to the even 502, and 502 - 60 = 442.
    EXPECT_EQ(startup::computeFormLayout(1200, 1003, 41, 33, 20).treePanel.height(), 442);
}

// The members are constructed before SetUp fills the folder. Tests create the window as a local,
// so it is destroyed before the data modules and the folder.
class StartUp : public ::testing::Test
{
protected:
    // The catalogue as the build makes it, without rows: no area is opened.
    void SetUp() override
    {
        folder.createCatalogue();
        folder.copyShipped(QStringLiteral("Reporty"));  // the start-up checks the report templates
    }
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    TempProgramFolder folder{false};
    DataModules modules;
};

TEST_F(StartUp, RunsOnceAndLeavesTheWindowReady)
{
    TFZavo w;
    MainWindowWidgets v(w);
    w.show();
    v.Panel_hladat->show();
    // On failure the first recorded message is printed, as it tells why the start-up stopped.
    ASSERT_TRUE(w.startUp()) << (ui.shown.isEmpty() ? std::string() : ui.shown[0].message.toStdString());
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_TRUE(w.state().onAktivated);
    EXPECT_TRUE(w.state().bookToggleLock);
    EXPECT_FALSE(w.state().prezernieUdajov);
    EXPECT_EQ(w.activePageIndex(), -1);
    EXPECT_TRUE(v.Label_Panel_Path->text().startsWith("Cesta: /"));
    // The expected sizes are computed from the actual primary screen, so the test does not depend
    // on one resolution.
    EXPECT_EQ(w.minimumSize(), startup::minimumSizeFor(QGuiApplication::primaryScreen()->geometry().size()));
    EXPECT_EQ(w.height(), startup::startUpHeight(QGuiApplication::primaryScreen()->geometry().size()));
    EXPECT_EQ(v.Panel_Statusbar->width(), w.centralWidget()->width());
    for (int k = 0; k < 7; ++k)
        EXPECT_NE(v.hotkey(k), nullptr);
    EXPECT_TRUE(CGlobalVar::instance().getDatabasesIndexFileName().startsWith(folder.path()));
    EXPECT_TRUE(w.startUp());  // a second activation repeats nothing
}

TEST_F(StartUp, AFailureIsShownWithQuestionMarksAndEndsTheStartUp)
{
    // Has to happen before startUp, which needs this catalogue file.
    QFile::remove(folder.file("Database/Default/Default.add"));
    TFZavo w;
    EXPECT_FALSE(w.startUp());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, "error");
    EXPECT_EQ(ui.shown[0].code, "???");
    EXPECT_EQ(ui.shown[0].message, getErrorText(1));
    // The flag stays false after a failure, unlike after a start-up that succeeded.
    EXPECT_FALSE(w.state().onAktivated);
}

// A catalogue that cannot be written (on a disk mounted read-only, or where no tmpfs can be
// mounted in a folder that refuses new files) is told with the reason, and the sentence ends with
// a blank before the solution code.
TEST_F(StartUp, ACatalogueThatCannotBeWrittenIsToldWithItsReason)
{
    SmallDisk disk;
    std::optional<ReadOnlyFolder> refused;
    QString reason;
    if (disk.mounted()) {
        // The folder is moved to the disk and linked back, so the program still uses the old path
        // and the message names that path.
        ASSERT_TRUE(moveAndLink(folder.file("Database/Default"), disk.path() + "/Default"));
        ASSERT_TRUE(disk.setReadOnly(true));
        reason = "disk je prístupný len na čítanie";
    } else {
        refused.emplace(folder.file("Database/Default"));
        ASSERT_TRUE(refused->holds());
        reason = "chýba oprávnenie na prístup";
    }
    {
        // The inner block destroys the window while the catalogue is still locked, before write
        // access is restored.
        TFZavo w;
        EXPECT_FALSE(w.startUp());
    }
    // Resetting an empty optional does nothing and the next check skips an unmounted disk, so
    // these two lines serve both branches. They come before the message checks, so a failed check
    // there leaves the folder writable.
    refused.reset();
    ASSERT_TRUE(!disk.mounted() || disk.setReadOnly(false));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(TFErrorMsg::composeMessage(ui.shown[0].message, ui.shown[0].code),
              "Databázu " + folder.file("Database/Default/Default.add") + " sa nedá použiť: " + reason
                  + ". Kód riešenia:???");
}

TEST_F(StartUp, MapSettingsCountOnlyAnExactTrue)
{
    // Section and key names match in any case, but the value must be exactly "True"; "true" counts
    // as false. A null ini means that the file is absent, which gives false for all three
    // settings.
    struct Case { const char* ini; bool hladat, ukazat, vyznacit; } cases[] = {
        {nullptr, false, false, false},
        {"[Hladat]\r\nvalue=True\r\n[ukazatMiesto]\r\nvalue=true\r\n[VyznacitParcelu]\r\nvalue=False\r\n", true, false, false},
        {"[hladat]\nValue=True\n[VyznacitParcelu]\nvalue=True\n", true, false, true},
        {"[ukazatMiesto]\nvalue=True", false, true, false},
    };
    for (const Case& c : cases) {
        QFile::remove(folder.file("VGI/INI/BasedConfig.ini"));
        if (c.ini)
            folder.write("VGI/INI/BasedConfig.ini", c.ini);
        TFZavo w;
        w.readMapSettings();
        // The instance is shared between the cases. The third leaves hladat true and the fourth
        // expects false, so readMapSettings must also store false for a missing entry.
        const CGlobalVar& g = CGlobalVar::instance();
        EXPECT_EQ(g.GetSettingHladat(), c.hladat) << (c.ini ? c.ini : "missing");
        EXPECT_EQ(g.GetSettingUkazatMiesto(), c.ukazat) << (c.ini ? c.ini : "missing");
        EXPECT_EQ(g.GetSettingVyznacitParcelu(), c.vyznacit) << (c.ini ? c.ini : "missing");
    }
}

TEST_F(StartUp, HotKeysActOnlyWithDataAndNoModalJob)
{
    TFZavo w;
    MainWindowWidgets v(w);
    w.show();
    ASSERT_TRUE(w.startUp());
    v.Panel_hladat->show();
    // Activating the shortcut object directly tests the window's own conditions without depending
    // on keyboard focus.
    emit v.hotkey(5)->activated();
    EXPECT_TRUE(v.Panel_hladat->isVisible()) << "no area loaded";

    w.setViewing(true);
    // An area is loaded now, so only the running job can hold the key back.
    w.state().modalJobRunning = true;
    emit v.hotkey(5)->activated();
    EXPECT_TRUE(v.Panel_hladat->isVisible()) << "a modal job runs";

    w.state().modalJobRunning = false;
    emit v.hotkey(5)->activated();
    EXPECT_FALSE(v.Panel_hladat->isVisible());
    EXPECT_TRUE(v.Kataster1->isEnabled());

    // the real key reaches the window as an application-wide shortcut
    v.Panel_hladat->show();
    // Qt matches shortcuts only while a window of the application is active. The panel was shown
    // again above, so that only the key press can hide it.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(v.Panel_hladat->isVisible());
}

TEST_F(StartUp, ClosingAsksAndClosesOnlyOnYes)
{
    TFZavo w;
    w.show();
    ui.questionAnswers = {false};
    // close returns false when the window refuses the close event.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, "question");
    EXPECT_EQ(ui.shown[0].message, QStringLiteral("Ukončiť program?"));

    // The earlier No is not remembered: the second close needs its own answer.
    ui.questionAnswers = {true};
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(StartUp, MissingReportTemplatesAreReportedOnceAndTheStartUpGoesOn)
{
    // Two files are removed to show that they share one message instead of causing one each.
    QFile::remove(folder.file("Reporty/Rep3.pts"));
    QFile::remove(folder.file("Reporty/Rep7.pts"));
    TFZavo w;
    EXPECT_TRUE(w.startUp());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, "005");
    EXPECT_EQ(ui.shown[0].message, getErrorText(5) + QStringLiteral("Rep3.pts, Rep7.pts  !!"));
    EXPECT_TRUE(w.state().onAktivated);
}

TEST(StartUpMessages, MissingReportTemplatesAreListedAsErrorTextFiveShowsThem)
{
    // The numbers are written without padding and joined by a comma and a blank; two blanks and
    // "!!" end the list. A single number gets no comma.
    EXPECT_EQ(TFZavo::reportTemplatesMessage({3, 7}),
              getErrorText(5) + QStringLiteral("Rep3.pts, Rep7.pts  !!"));
    EXPECT_EQ(TFZavo::reportTemplatesMessage({26}), getErrorText(5) + QStringLiteral("Rep26.pts  !!"));
}

TEST_F(StartUp, TheProgramEndsWithCodeOneAfterAFailedStartUp)
{
    QFile::remove(folder.file("Database/Default/Default.add"));
    // runOrdvin creates its own window and has to return after the failure, so the recorded
    // message can be checked here.
    EXPECT_EQ(runOrdvin(), 1);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, "???");
}
