#include "ZmenaFixture.h"

#include "core/MessageTexts.h"
#include "core/FileNames.h"
#include "database/AreaPaths.h"
#include "ownerchange/OwnerComparison.h"
#include "ownerchange/TFZmenaNastavenie.h"
#include "ownerchange/TFZmenaVlasnikov.h"
#include "ownerchange/ZmenaPanelDelegate.h"
#include "ownerchange/ZmenaProxyModel.h"
#include "platform/db/Connection.h"
#include "platform/db/RowsModel.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "core/CGlobalVar.h"

#include "report/Output.h"
#include "support/EndlessTable.h"
#include "support/FailingReads.h"
#include "support/SmallDisk.h"
#include "support/StopCheck.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

struct OwnerChangeWindow : ::testing::Test
{
    ZmenaFixture f;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    db::Connection catalogue{area::cataloguePath()};

    TDBGridudaje pair() const { return {"20.06.2017", f.newer, "15.01.2015", f.older}; }
};

TEST_F(OwnerChangeWindow, ComparesOnTheWorkerWithTheCommandsOffMeanwhile)
{
    TFZmenaVlasnikov w(catalogue);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Zmena vlastnikov");
    EXPECT_FALSE(w.la1->isEnabled());
    EXPECT_FALSE(w.Prispsobi1->menuAction()->isEnabled());

    QSignalSpy shown(&w, &TFZmenaVlasnikov::comparisonShown);
    ASSERT_TRUE(w.startComparison(pair()));
    // Until the worker's rows arrive everything but "Koniec" is off and "Pracujem ..." shows.
    EXPECT_TRUE(w.isComparing());
    for (QAction* a : {w.Zobrazi1, w.la1, w.Prispsobi1->menuAction()})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(w.Koniec1->isEnabled());
    EXPECT_TRUE(w.Panel_Pracujem->isVisible());
    QStringList captions{w.Panel_Pracujem->text()};
    for (int i = 0; i < 4; ++i) {
        w.TimerPracujemTimer();
        captions << w.Panel_Pracujem->text();
    }
    EXPECT_EQ(captions, (QStringList{"Pracujem ...", "Pracujem ", "Pracujem .", "Pracujem ..", "Pracujem ..."}));

    ASSERT_TRUE(shown.wait(60000));
    EXPECT_FALSE(w.isComparing());
    EXPECT_FALSE(w.Panel_Pracujem->isVisible());
    EXPECT_EQ(w.proxy()->rowCount(), 5);
    for (QAction* a : {w.Zobrazi1, w.la1, w.Prispsobi1->menuAction()})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_EQ(w.Label7, "Meno vlastníka roku: 20.06.2017");
    EXPECT_EQ(w.Label8, "Meno vlastníka roku: 15.01.2015");
    EXPECT_EQ(w.sortItems.at(5)->text(), "Vlastník v roku: 20.06.2017");
    EXPECT_FALSE(w.sortItems.at(5)->isVisible());
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(OwnerChangeWindow, SortSearchAndFilterThroughTheMenuAndTheirFields)
{
    TFZmenaVlasnikov w(catalogue);
    w.show();
    QSignalSpy shown(&w, &TFZmenaVlasnikov::comparisonShown);
    w.startComparison(pair());
    ASSERT_TRUE(shown.wait(60000));
    auto current = [&](int column) { return zmena::valueText(w.proxy()->rowValues(w.currentRow()).at(column)); };

    w.sortItems.at(zmena::ByParcela)->trigger();
    EXPECT_EQ(w.triedeniePodla(), "Parcela");
    EXPECT_EQ(w.Label_Hladanie->text(), "Hľadanie podľa \"Parcela\":");
    EXPECT_EQ(w.Label_Filter->text(), "Filter podľa \"Parcela\":");
    w.Hlada1->trigger();
    EXPECT_TRUE(w.Panel_Hladanie->isVisible());
    QTest::keyClicks(w.Edit_Hladanie, "e");
    EXPECT_EQ(current(zmena::CisloParcely), "20/0/0");
    // Escape empties the field first; the row stays.
    QTest::keyClick(w.Edit_Hladanie, Qt::Key_Escape);
    EXPECT_TRUE(w.Edit_Hladanie->text().isEmpty());
    EXPECT_TRUE(w.isVisible());

    w.sortItems.at(zmena::ByCisloParcely)->trigger();
    w.Hlada1->trigger();
    QTest::keyClicks(w.Edit_Hladanie, "11/2");
    EXPECT_EQ(current(zmena::VLA), "Baláž Ivan");
    QTest::keyClicks(w.Edit_Hladanie, "x");  // "11/2x": nothing found, the row stays
    EXPECT_EQ(current(zmena::VLA), "Baláž Ivan");

    w.sortItems.at(zmena::ByCLV)->trigger();
    w.Filter1->trigger();
    EXPECT_FALSE(w.Panel_Hladanie->isVisible());
    QTest::keyClicks(w.Edit_Filter, "6");
    ASSERT_EQ(w.proxy()->rowCount(), 2);  // sheets 6 and 7, still in sheet order
    EXPECT_EQ(zmena::valueText(w.proxy()->rowValues(0).at(zmena::CLV)), "6");
    EXPECT_EQ(zmena::valueText(w.proxy()->rowValues(1).at(zmena::CLV)), "7");
    QTest::keyClick(w.Edit_Filter, Qt::Key_Escape);
    EXPECT_EQ(w.proxy()->rowCount(), 5);
    QTest::keyClicks(w.Edit_Filter, "7");
    w.BitBtn1->click();  // closing the filter panel switches the filter off
    EXPECT_EQ(w.proxy()->rowCount(), 5);
    EXPECT_FALSE(w.Panel_Filter->isVisible());

    // After a print the row that was current is current again.
    w.setCurrentRow(3);
    const QString before = current(zmena::CisloParcely) + current(zmena::VLA);
    report::setPreviewHandler([](const report::Document&, const report::PreviewPlacement&) {});
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* print = QApplication::activeModalWidget())
            print->close();
    });
    closer.start(50);
    w.printComparison();
    report::setPreviewHandler({});
    EXPECT_EQ(current(zmena::CisloParcely) + current(zmena::VLA), before);
}

TEST_F(OwnerChangeWindow, ClosingOrStartingAgainStopsTheRunningComparison)
{
    {
        TFZmenaVlasnikov w(catalogue);
        w.show();
        QSignalSpy shown(&w, &TFZmenaVlasnikov::comparisonShown);
        ASSERT_TRUE(w.startComparison(pair()));
        ASSERT_TRUE(w.startComparison(pair()));  // the first one is stopped and its rows dropped
        ASSERT_TRUE(shown.wait(60000));
        QCoreApplication::processEvents();  // a stopped comparison has posted whatever it sent
        EXPECT_EQ(shown.count(), 1);
        EXPECT_EQ(w.proxy()->rowCount(), 5);

        ASSERT_TRUE(w.startComparison(pair()));
        w.close();
        EXPECT_FALSE(w.isComparing());
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.count(), 1);
        EXPECT_EQ(w.model()->rowCount(), 0);
    }
    EXPECT_TRUE(ui.shown.isEmpty());
}

// A comparison started by "Výbrať rok" as a user does, in a pair of periods where one owner list
// never ends, so the comparison cannot end by itself: however the window goes away meanwhile, and
// whichever list the comparison reads, its worker has ended, no message shows, and the periods'
// folders and Settings.ini are as they were. How long the stop took is printed for the benchmark.
// (The window is modal: the main window cannot switch or close the area while it is open.)
TEST_F(OwnerChangeWindow, ClosingTheWindowEndsARunningComparison)
{
    installEndlessTables();
    // Every parcel has one owner in each period; in the newer one the owner's share changed.
    constexpr int kParcels = 20000;
    auto periodSql = [](int pvzr, int men) {
        return QStringLiteral(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO KN_PA (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, PVZR) SELECT i, i % 3, 0, i, i % 5000, 9 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZR, PRI, MNO)
  SELECT i, 1, 1, %3, 'Vlastník ' || (i * 7919 % %1), '0', substr('000000000' || i, -10), %2, '', '' FROM n;
)SQL")
            .arg(kParcels)
            .arg(pvzr)
            .arg(men);
    };
    const QString older = f.addArea("1234567803031001012018", "10.01.2018", "KU123456-012018", periodSql(10, 2));
    const QString newer = f.addArea("1234567804041006062019", "10.06.2019", "KU123456-062019", periodSql(19, 3));
    // The same periods, each with an owner list that never ends.
    const QString olderEndless = f.addArea("1234567805051001012017", "10.01.2017", "KU123456-012017", periodSql(10, 2));
    const QString newerEndless = f.addArea("1234567806061006062020", "10.06.2020", "KU123456-062020", periodSql(19, 3));
    for (const QString& dbName : {olderEndless, newerEndless}) {
        db::Connection conn(area::databaseFile(dbName));
        makeEndless(conn, QStringLiteral("KN_VL"));
    }

    // "Výbrať rok", the two periods chosen, "Zobraziť".
    auto start = [](TFZmenaVlasnikov& w, const char* newerDate, const char* olderDate) {
        bool chosen = false;
        QTimer::singleShot(0, [&chosen, newerDate, olderDate] {
            auto* d = qobject_cast<TFZmenaNastavenie*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->ComboBox_Rok1->setCurrentIndex(d->ComboBox_Rok1->findText(newerDate));
            d->ComboBox_Rok1Change();
            d->ComboBox_Rok2->setCurrentIndex(d->ComboBox_Rok2->findText(olderDate));
            d->ComboBox_Rok2Change();
            d->BitBtn_Zobrazit->click();
            chosen = true;
        });
        w.Zobrazi1->trigger();
        return chosen;
    };
    // What a stop must leave as it was: the periods' database files, with no file written beside
    // them, and Settings.ini as the choice wrote it. (A read stopped while a file is attached may
    // leave SQLite's empty write-ahead log and its index: they hold nothing, and the next open
    // removes them.)
    auto folders = [&] {
        QString out;
        for (const QString& dbName : {older, newer, olderEndless, newerEndless}) {
            const QDir folder(area::folder(dbName));
            for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
                QFile file(folder.filePath(name));
                if (name.endsWith("-shm") || (name.endsWith("-wal") && file.size() == 0))
                    continue;
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                out += name + u' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex() + u'\n';
            }
        }
        return out.toStdString();
    };
    auto settings = [] {
        QFile file(os::ProgramFolder::file(files::SettingsIni));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };

    {
        // The pair without an endless list compares whole.
        TFZmenaVlasnikov w(catalogue);
        w.show();
        QSignalSpy shown(&w, &TFZmenaVlasnikov::comparisonShown);
        ASSERT_TRUE(start(w, "10.06.2019", "10.01.2018"));
        ASSERT_TRUE(shown.wait(120000));
        ASSERT_EQ(w.model()->rowCount(), kParcels);
    }

    struct Case {
        const char* name;
        const char* newerDate;
        const char* olderDate;
        bool inside;  // the window goes once the comparison reads the endless list
        std::function<void(std::unique_ptr<TFZmenaVlasnikov>&)> close;
    };
    const Case cases[] = {
        {"Koniec at once", "10.06.2020", "10.01.2018", false, [](auto& w) { w->Koniec1->trigger(); }},
        {"Koniec while the older period is sorted", "10.06.2019", "10.01.2017", true,
         [](auto& w) { w->Koniec1->trigger(); }},
        {"the window's close box while the newer period is compared", "10.06.2020", "10.01.2018", true,
         [](auto& w) { w->close(); }},
        {"the window freed by its owner while the older period is sorted", "10.06.2019", "10.01.2017", true,
         [](auto& w) { w.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = std::make_unique<TFZmenaVlasnikov>(catalogue);
        w->show();
        QSignalSpy shown(w.get(), &TFZmenaVlasnikov::comparisonShown);
        const std::string foldersBefore = folders();
        const qint64 readBefore = endlessRowsRead();
        ASSERT_TRUE(start(*w, c.newerDate, c.olderDate));
        const std::string settingsBefore = settings();
        if (c.inside) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return endlessRowsRead() > readBefore + 500; }, 60000));
        }
        ASSERT_TRUE(w->isComparing());
        {
            const StopWatchdog watchdog(c.name);
            QElapsedTimer stopping;
            stopping.start();
            c.close(w);
            reportStopLatency(std::string("the owner change closed (") + c.name + ")", stopping.elapsed(), 200);
        }
        if (w) {
            EXPECT_FALSE(w->isComparing());
            EXPECT_FALSE(w->isVisible());
            QCoreApplication::processEvents();
            EXPECT_EQ(shown.count(), 0);
            EXPECT_EQ(w->model()->rowCount(), 0);
        }
        EXPECT_TRUE(ui.shown.isEmpty());
        EXPECT_EQ(folders(), foldersBefore);
        EXPECT_EQ(settings(), settingsBefore);
    }
}

// On a screen smaller than the window's 1150 x 700 (the test screen is 800 x 600) the window
// keeps to the screen's work area, the older owners' box and the scroll bar inside it.
TEST_F(OwnerChangeWindow, FitsAScreenSmallerThanItself)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(work.width(), 1150);
    TFZmenaVlasnikov w(catalogue);
    w.show();
    QSignalSpy shown(&w, &TFZmenaVlasnikov::comparisonShown);
    ASSERT_TRUE(w.startComparison(pair()));
    ASSERT_TRUE(shown.wait(60000));
    EXPECT_TRUE(work.contains(w.frameGeometry())) << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    EXPECT_TRUE(w.rect().contains(w.DBCtrlGrid1->geometry()));
    auto* delegate = qobject_cast<ZmenaPanelDelegate*>(w.DBCtrlGrid1->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QRect panel(0, 0, w.DBCtrlGrid1->viewport()->width(), ZmenaPanelDelegate::kPanelHeight);
    const QRect older = delegate->memoRect(1, panel);
    EXPECT_GT(older.width(), 0);
    EXPECT_LE(older.right(), panel.right());
}

TEST_F(OwnerChangeWindow, FailuresAndUnreadableDatesAreReported)
{
    {
        // A data date that is no date: refused before anything runs.
        TFZmenaVlasnikov w(catalogue);
        EXPECT_FALSE(w.startComparison({"20.06.2017", f.newer, "2015", f.older}));
        EXPECT_FALSE(w.isComparing());
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).kind, "error");
        EXPECT_TRUE(ui.shown.at(0).message.contains("'2015'"));
    }
    {
        // A period whose database lacks a table the comparison reads: named with what it lacks.
        ui.shown.clear();
        db::Connection(area::databaseFile(f.older)).exec("DROP TABLE KN_EP");
        TFZmenaVlasnikov w(catalogue);
        w.show();
        ASSERT_TRUE(w.startComparison({"20.06.2017", f.newer, "15.01.2015", f.older}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 60000));
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).code, "008");
        // Named by its catalogue row's month and year, as the year choice names a period.
        EXPECT_EQ(ui.shown.at(0).message, getErrorText(8) + "Obdobie 01.2015 (súbor " + area::databaseFile(f.older)
                                              + "): v databáze chýba tabuľka KN_EP ");
    }
    {
        // The worker fails (the older period's file is gone): error text 8 with code 008, then the
        // window closes.
        ui.shown.clear();
        QFile::remove(area::databaseFile(f.older));
        TFZmenaVlasnikov w(catalogue);
        w.show();
        ASSERT_TRUE(w.startComparison(pair()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 60000));
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).code, "008");
        EXPECT_TRUE(ui.shown.at(0).message.startsWith(getErrorText(8)));
        EXPECT_TRUE(ui.shown.at(0).message.endsWith(" "));
        EXPECT_FALSE(QFile::exists(area::databaseFile(f.older)));  // never created by the attach
    }
    {
        // Two dates of one year: no change year between them, nothing to print.
        TFZmenaVlasnikov w(catalogue);
        QSignalSpy shown(&w, &TFZmenaVlasnikov::comparisonShown);
        w.startComparison({"20.06.2017", f.newer, "01.01.2017", f.newer});
        ASSERT_TRUE(shown.wait(60000));
        EXPECT_EQ(w.proxy()->rowCount(), 0);
        EXPECT_FALSE(w.la1->isEnabled());
        EXPECT_FALSE(w.Prispsobi1->menuAction()->isEnabled());
    }
}

// The older period's database on a disk mounted read-only (its folder a link to that disk): the
// comparison cannot read it and names it with the reason in Slovak, never SQLite's English.
TEST_F(OwnerChangeWindow, APeriodOnAReadOnlyDiskIsNamedWithTheReason)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    const QString dbName = QStringLiteral("1234567805051001012016");
    ASSERT_TRUE(QFile::link(disk.path(), area::folder(dbName)));
    f.addArea(dbName, "10.01.2016", "KU123456-012016", "");
    ASSERT_TRUE(disk.setReadOnly(true));
    {
        TFZmenaVlasnikov w(catalogue);
        w.show();
        ASSERT_TRUE(w.startComparison({"20.06.2017", f.newer, "10.01.2016", dbName}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 60000));
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).code, "008");
        EXPECT_EQ(ui.shown.at(0).message, getErrorText(8) + "Obdobie 01.2016 (súbor " + area::databaseFile(dbName)
                                              + "): disk je prístupný len na čítanie ");
    }
    disk.setReadOnly(false);
}

// A period whose date table is whole but a page of its owners damaged is offered in the year
// choice; the comparison then names that period, by its catalogue row's month and year as the
// year choice does, and its file, whichever of the two it is. A period whose file the disk fails
// to read (EIO) once it was chosen is named so too, by the disk's error, not as a damaged file.
TEST(OwnerChangeDamagedPeriod, IsNamedInTheComparisonsMessage)
{
    // Everything of the database in the file itself, none in its write-ahead log.
    const auto checkpoint = [](const QString& dbName) {
        db::Connection conn(area::databaseFile(dbName));
        conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    };
    // The page of KN_VL overwritten in the file, once the database is whole on the disk.
    const auto damageOwners = [](const QString& dbName) {
        const QString path = area::databaseFile(dbName);
        qint64 offset = 0;
        {
            db::Connection conn(path);
            conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
            db::Statement root(conn, "SELECT rootpage FROM sqlite_master WHERE name = 'KN_VL'");
            ASSERT_TRUE(root.step());
            db::Statement size(conn, "PRAGMA page_size");
            ASSERT_TRUE(size.step());
            offset = (root.int64(0) - 1) * size.int64(0);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(offset));
        file.write(QByteArray(64, '\xff'));
    };
    struct Case { const char* name; bool newer; const char* date; bool readRefused; };
    for (const Case c : {Case{"older", false, "01.2015", false}, Case{"newer", true, "06.2017", false},
                         Case{"older, its reads refused", false, "01.2015", true},
                         Case{"newer, its reads refused", true, "06.2017", true}}) {
        SCOPED_TRACE(c.name);
        ZmenaFixture periods;
        dialogs::RecordingUi ui;
        dialogs::RecordingUi::Scope scope{ui};
        const QString damaged = c.newer ? periods.newer : periods.older;
        if (c.readRefused)
            ASSERT_NO_FATAL_FAILURE(checkpoint(damaged));
        else
            ASSERT_NO_FATAL_FAILURE(damageOwners(damaged));
        // Made once the year choice has read the periods, before the comparison's worker starts;
        // it ends after the window, which waits for its worker.
        std::unique_ptr<FailingReads> refused;
        db::Connection cat(area::cataloguePath());
        TFZmenaVlasnikov w(cat);
        w.show();
        // "Výbrať rok": both periods are offered, the newer and the older chosen.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TFZmenaNastavenie*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(items(d->ComboBox_Rok1), (QStringList{"20.06.2017", "15.01.2015"}));
            d->ComboBox_Rok1->setCurrentIndex(0);
            d->ComboBox_Rok1Change();
            d->ComboBox_Rok2->setCurrentIndex(0);
            d->ComboBox_Rok2Change();
            if (c.readRefused)
                refused = std::make_unique<FailingReads>(area::databaseFile(damaged));
            d->BitBtn_Zobrazit->click();
        });
        w.Zobrazi1->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 60000));
        if (c.readRefused) {
            ASSERT_TRUE(refused && refused->holds());
            EXPECT_GT(refused->refused(), 0);
        }
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).code, "008");
        const QString reason = c.readRefused ? QStringLiteral("disk hlási chybu pri čítaní alebo zápise")
                                             : QStringLiteral("súbor nie je databáza alebo je poškodený");
        EXPECT_EQ(ui.shown.at(0).message,
                  getErrorText(8) + "Obdobie " + c.date + " (súbor " + area::databaseFile(damaged) + "): " + reason + " ");
    }
}

struct YearChoice : OwnerChangeWindow
{
    void choose(TFZmenaNastavenie& d, int first, int second)
    {
        d.ComboBox_Rok1->setCurrentIndex(first);
        d.ComboBox_Rok1Change();
        d.ComboBox_Rok2->setCurrentIndex(second);
        d.ComboBox_Rok2Change();
    }
    ini::IniFile settings() const { return ini::IniFile(os::ProgramFolder::file(files::SettingsIni)); }
};

TEST_F(YearChoice, ListsTheAreasDatesNewestFirstAndRemembersTheChoice)
{
    f.addArea("1234567805051001012016", "10.01.2016", "KU123456-012016", "");
    f.addArea("8765432106061001012018", "10.01.2018", "KU123456-012018", "");  // another organisation
    f.addArea("1234567807071001012019", "10.01.2019", "KU654321-012019", "");  // another area
    f.addArea("1234567808081001012020", "bez dátumu", "KU123456-012020", "");  // not a date: counts as now
    f.addArea("1234567809091001012021", "10.01.2021", "KU123456-012021", "");
    QFile::remove(area::databaseFile("1234567809091001012021"));               // its file is gone

    {
        TFZmenaNastavenie d(catalogue);
        EXPECT_EQ(d.windowTitle(), "Nastavenie");
        EXPECT_FALSE(d.ComboBox_Rok1->isEditable());
        EXPECT_FALSE(d.ComboBox_Rok2->isEditable());
        EXPECT_EQ(items(d.ComboBox_Rok1), (QStringList{"bez dátumu", "20.06.2017", "10.01.2016", "15.01.2015"}));
        // Nothing chosen yet.
        EXPECT_EQ(d.ComboBox_Rok1->currentIndex(), -1);
        EXPECT_FALSE(d.ComboBox_Rok2->isEnabled());
        EXPECT_FALSE(d.BitBtn_Zobrazit->isEnabled());

        d.ComboBox_Rok1->setCurrentIndex(1);
        d.ComboBox_Rok1Change();
        EXPECT_EQ(items(d.ComboBox_Rok2), (QStringList{"10.01.2016", "15.01.2015"}));
        EXPECT_EQ(d.ComboBox_Rok2->currentIndex(), -1);
        EXPECT_TRUE(d.ComboBox_Rok2->isEnabled());
        EXPECT_FALSE(d.BitBtn_Zobrazit->isEnabled());
        d.ComboBox_Rok2->setCurrentIndex(1);
        d.ComboBox_Rok2Change();
        ASSERT_TRUE(d.BitBtn_Zobrazit->isEnabled());
        d.BitBtn_Zobrazit->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    const TDBGridudaje choice = TFZmenaNastavenie::getDBGridudaje();
    EXPECT_EQ(choice.headerMeno1, "20.06.2017");
    EXPECT_EQ(choice.dbName1, f.newer);
    EXPECT_EQ(choice.headerMeno2, "15.01.2015");
    EXPECT_EQ(choice.dbName2, f.older);
    // Remembered under the open area's CKU and year.
    EXPECT_EQ(settings().value("PorovRok", "KU123456-0620172017Large"), "20.06.2017");
    EXPECT_EQ(settings().value("PorovRok", "KU123456-0620172017Small"), "15.01.2015");

    {
        // Chosen again when the window opens; the new window starts with an empty choice.
        TFZmenaNastavenie d(catalogue);
        EXPECT_TRUE(TFZmenaNastavenie::getDBGridudaje().dbName1.isEmpty());
        EXPECT_EQ(d.ComboBox_Rok1->currentText(), "20.06.2017");
        EXPECT_EQ(d.ComboBox_Rok2->currentText(), "15.01.2015");
        EXPECT_TRUE(d.BitBtn_Zobrazit->isEnabled());
        // Confirming writes both keys even when they hold these values.
        settings().removeKey("PorovRok", "KU123456-0620172017Small");
        d.BitBtn_ZobrazitClick();
        EXPECT_EQ(settings().value("PorovRok", "KU123456-0620172017Small"), "15.01.2015");
    }
    EXPECT_TRUE(ui.shown.isEmpty());
}

// A period whose database cannot be read is named (its catalogue month and year and its file,
// with the reason) when the window opens; the other periods stay choosable.
TEST_F(YearChoice, DamagedPeriodsAreNamedAndTheOthersStayChoosable)
{
    const QString noDatabase = f.addArea("1234567805051001012016", "10.01.2016", "KU123456-012016", "");
    const QString noTable = f.addArea("1234567806061001012018", "10.01.2018", "KU123456-012018", "DROP TABLE KN_KatUdaje;");
    {
        QFile file(area::databaseFile(noDatabase));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("no database here ").repeated(100));
    }
    TFZmenaNastavenie d(catalogue);
    ASSERT_EQ(ui.shown.size(), 1);
    const QString message = ui.shown.at(0).message;
    // One line a period, each ending with a full stop; the text ends with a blank, so that the
    // error window's "Kód riešenia:" does not stick to it.
    EXPECT_EQ(message, "Obdobie 01.2016 (súbor " + area::databaseFile(noDatabase)
                           + ") sa nedá ponúknuť: súbor nie je databáza alebo je poškodený.\n"
                           "Obdobie 01.2018 (súbor " + area::databaseFile(noTable)
                           + ") sa nedá ponúknuť: v databáze chýba tabuľka KN_KatUdaje. ")
        << message.toStdString();
    EXPECT_EQ(ui.shown.at(0).code, "???");
    EXPECT_EQ(items(d.ComboBox_Rok1), (QStringList{"20.06.2017", "15.01.2015"}));
    choose(d, 0, 0);
    d.BitBtn_Zobrazit->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(TFZmenaNastavenie::getDBGridudaje().dbName2, f.older);
}

// A period whose database lies on a disk mounted read-only (its folder a link to that disk) cannot
// be read (SQLite cannot make the index of its write-ahead log beside it): the year choice names it
// with the reason in Slovak, never SQLite's "unable to open database file".
TEST_F(YearChoice, APeriodOnAReadOnlyDiskIsNamedWithTheReason)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    const QString dbName = QStringLiteral("1234567805051001012016");
    ASSERT_TRUE(QFile::link(disk.path(), area::folder(dbName)));
    f.addArea(dbName, "10.01.2016", "KU123456-012016", "");
    ASSERT_TRUE(disk.setReadOnly(true));
    {
        TFZmenaNastavenie d(catalogue);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).message, "Obdobie 01.2016 (súbor " + area::databaseFile(dbName)
                                              + ") sa nedá ponúknuť: disk je prístupný len na čítanie. ");
        EXPECT_EQ(items(d.ComboBox_Rok1), (QStringList{"20.06.2017", "15.01.2015"}));
    }
    disk.setReadOnly(false);
}

// A period whose data date is no date is offered, but choosing it is refused in the window with
// the period named, before anything is written to Settings.ini.
TEST_F(YearChoice, APeriodWithoutADateIsRefusedBeforeTheChoiceIsWritten)
{
    const QString undated = f.addArea("1234567808081001012020", "bez dátumu", "KU123456-012020", "");
    TFZmenaNastavenie d(catalogue);
    choose(d, 0, 0);
    EXPECT_EQ(d.ComboBox_Rok1->currentText(), "bez dátumu");
    ASSERT_TRUE(d.BitBtn_Zobrazit->isEnabled());
    d.BitBtn_Zobrazit->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(ui.shown.at(0).message.startsWith("Obdobie 'bez dátumu' (súbor " + area::databaseFile(undated) + ")"))
        << ui.shown.at(0).message.toStdString();
    EXPECT_TRUE(settings().value("PorovRok", "KU123456-0620172017Large").isEmpty());
    EXPECT_TRUE(TFZmenaNastavenie::getDBGridudaje().dbName1.isEmpty());
}

TEST_F(YearChoice, RefusesAnIncompleteOrNotOlderChoice)
{
    f.addArea("1234567805051501012015", "15.01.2015", "KU123456-012015", "");  // a second period of that date
    settings().setValue("PorovRok", "KU123456-0620172017Large", "01.01.2000");
    settings().setValue("PorovRok", "KU123456-0620172017Small", "02.02.2000");
    {
        // Remembered dates that are gone: nothing in the first box, all dates in the second.
        TFZmenaNastavenie d(catalogue);
        EXPECT_EQ(d.ComboBox_Rok1->currentIndex(), -1);
        EXPECT_EQ(items(d.ComboBox_Rok2), items(d.ComboBox_Rok1));
        EXPECT_EQ(d.ComboBox_Rok2->currentIndex(), 0);
        EXPECT_FALSE(d.ComboBox_Rok2->isEnabled());
        EXPECT_FALSE(d.BitBtn_Zobrazit->isEnabled());
        d.BitBtn_ZobrazitClick();
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).kind, "error");

        // Two periods of one date: the second is not older.
        ui.shown.clear();
        choose(d, 1, 0);
        EXPECT_EQ(d.ComboBox_Rok1->currentText(), "15.01.2015");
        EXPECT_EQ(d.ComboBox_Rok2->currentText(), "15.01.2015");
        d.BitBtn_ZobrazitClick();
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_TRUE(ui.shown.at(0).message.contains("starší"));
        EXPECT_EQ(settings().value("PorovRok", "KU123456-0620172017Large"), "01.01.2000");
    }
    EXPECT_TRUE(TFZmenaNastavenie::getDBGridudaje().dbName1.isEmpty());

    // An area with one period: the second box stays empty, the button off.
    f.addArea("1234567807071001012019", "10.01.2019", "KU654321-012019", "");
    CGlobalVar::instance().setKufileName("KU654321-012019");
    TFZmenaNastavenie d(catalogue);
    choose(d, 0, -1);
    EXPECT_EQ(items(d.ComboBox_Rok1), QStringList{"10.01.2019"});
    EXPECT_EQ(d.ComboBox_Rok2->count(), 0);
    EXPECT_FALSE(d.BitBtn_Zobrazit->isEnabled());
}

} // namespace
