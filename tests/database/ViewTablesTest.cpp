/*
 * Checks the seven view tables that are built from an area's database into a scratch file: their
 * rows and order, when a load reuses the file or builds it anew, and what a failed, stopped or
 * damaged build leaves behind. Most tests change an area table, load, and read the views back
 * through viewRows on a connection with the scratch file attached. Reading by rowid shows the
 * order the build gave, so sorting is checked that way. Later tests run the same build on the
 * worker thread and in its window, then read finished tables through ViewTable and its global
 * slots.
 */
#include "ViewAreaFixture.h"

#include "core/Error.h"
#include "database/CControlFields.h"
#include "database/CreateViewTables.h"
#include "database/TFormCreateThread.h"
#include "database/ViewTable.h"
#include "database/ViewTables.h"
#include "database/windows/TFNacitajuUdaje.h"
#include "platform/os/FileErrors.h"
#include "platform/dialogs/Ui.h"
#include "support/EndlessTable.h"
#include "support/FileSizeLimit.h"
#include "support/StopCheck.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace viewtables;

namespace {

const QString kDbName = QStringLiteral("1234567801020304052024");

// Keeps the build's callbacks as one list, "bold 3" when view 3 starts and "tick 3" when it is
// finished, so a single comparison shows both that the views were reported and that they did not
// overlap.
struct Recorder : Feedback {
    QStringList events;
    void viewStarted(View n) override { events << QStringLiteral("bold %1").arg(int(n)); }
    void viewFinished(View n) override { events << QStringLiteral("tick %1").arg(int(n)); }
};

// An area with rows and its scratch file attached, ready for a build. The order of the members
// matters: folder has to exist before createArea writes into it, and conn opens the path held in
// area. Destruction runs the other way round, so the connection is closed before the folder goes.
struct Area {
    TempProgramFolder folder;
    QString area = viewfixture::createArea(kDbName);
    QString views = viewsFilePath(kDbName, QStringLiteral("tester"));
    db::Connection conn{area};
    Area() { attachViews(conn, views); }
};

// Columns and order are pasted into the SQL as they stand, so they have to be constants of the
// tests. Ordering by "rowid" gives the rows as the build inserted them.
QStringList viewRows(db::Connection& conn, View view, const char* columns, const char* order)
{
    return viewfixture::rows(conn, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                   .arg(QLatin1String(columns), qualifiedName(view), QLatin1String(order)));
}

} // namespace

TEST(ViewTables, SevenViewsHoldTheJoinedRowsOfTheArea)
{
    Area a;
    Recorder rec;
    createViewTables(a.conn, rec);

    // The fixture inserts user 5 before user 3, and user 5 would also come first by ICO or by
    // name, so this order can only come from sorting by CEL_PK.
    EXPECT_EQ(viewRows(a.conn, Uzivatelia, "CEL_PK, ICO, NAJ", "rowid"),
              (QStringList{"3|87654321|Užívateľ Tri", "5|12345678|Užívateľ Päť"}));
    // The codes turn into words: BNP 1 is "Byt", BNP 2 "Nebytový priestor" and CIB 2 "Garáž". CIB
    // 0 gives an empty text and not a null, which rows() would show as "∅".
    EXPECT_EQ(viewRows(a.conn, Byty, "CLV, PCS, CITMEN, VLA, BNP, CIB, CNP", "PCS"),
              (QStringList{"10|1|1/2|Hudák Ján|Byt||", "10|2|1/2|Čierny Peter|Nebytový priestor|Garáž|G1"}));
    // Owners in Slovak order: "Č" after "C", "ch" after "h"; the share stays "1/2", never "1.0/2.0".
    EXPECT_EQ(viewRows(a.conn, Vlastnici, "VLA, CLV, CITMEN", "rowid"),
              (QStringList{"Cibula Anna|20|1/1", "Čierny Peter|10|1/2", "Dobrý Michal|40|3/4",
                           "Hudák Ján|10|1/2", "Chudý Karol|30|1/1"}));
    // One row per owner of the parcel's sheet; a parcel without owners has "0/0"; an unknown user
    // leaves the user's fields empty.
    EXPECT_EQ(viewRows(a.conn, ParcelyC, "IDEP, IDVL, CITMEN, VLA, CEL_PK, NAJ, PVZR", "IDEP, IDVL"),
              (QStringList{"1001|1|1/2|Hudák Ján|5|Užívateľ Päť|2014", "1001|2|1/2|Čierny Peter|5|Užívateľ Päť|2014",
                           "1002|∅|0/0|∅|∅|∅|0", "1003|3|1/1|Cibula Anna|∅|∅|0",
                           "1004|5|3/4|Dobrý Michal|3|Užívateľ Tri|0"}));
    // A parcel E has 0 and empty texts in the user's fields, where a parcel C without a known user
    // has nulls.
    EXPECT_EQ(viewRows(a.conn, ParcelyE, "IDEP, CPA_Kmen, CITMEN, VLA, CEL_PK, ICO, NAJ, PEC", "rowid"),
              (QStringList{"1|50|1/1|Chudý Karol|0|||0"}));
    // All parcels: the C rows and the E rows together, by stem.
    EXPECT_EQ(viewRows(a.conn, VsetkyParcely, "CPA_Kmen, IDEP, CEL_PK, ICO", "rowid").size(), 6);
    // Stem 10 comes three times, twice for P1 with its two owners and once for P4. The sort is by
    // number: as text, "10" and "100" would stand before "9".
    EXPECT_EQ(viewfixture::rows(a.conn, QStringLiteral("SELECT CPA_Kmen FROM views.TTempVsetkyParcelyView ORDER BY rowid")),
              (QStringList{"9", "10", "10", "10", "50", "100"}));
    // From the highest stem down, the first row is P3 (stem 100) and the second E1 (stem 50). Each
    // keeps its own side's form of a missing user, null for C and 0 for E.
    EXPECT_EQ(viewRows(a.conn, VsetkyParcely, "IDEP, CEL_PK, ICO, PEC", "CPA_Kmen DESC, rowid").first(), "1003|∅|∅|0");
    EXPECT_EQ(viewRows(a.conn, VsetkyParcely, "IDEP, CEL_PK, ICO, PEC", "CPA_Kmen DESC, rowid").at(1), "1|0||0");
    // Buildings: only the one on a parcel C whose sheet has owners.
    EXPECT_EQ(viewRows(a.conn, StavbyNaPozemku, "IDPA, CPAALL, PACLV, CLV, VLA", "IDVL"),
              (QStringList{"1001|10/1/2|10|10|Hudák Ján", "1001|10/1/2|10|10|Čierny Peter"}));

    // Start and finish have to alternate in the order of the view numbers, so a view that starts
    // before the one ahead of it is finished fails the comparison.
    QStringList expected;
    for (int n = 1; n <= kViewCount; ++n)
        expected << QStringLiteral("bold %1").arg(n) << QStringLiteral("tick %1").arg(n);
    EXPECT_EQ(rec.events, expected);
    EXPECT_TRUE(QFileInfo::exists(a.folder.file("Database/" + kDbName + "/tester_views.db")));
}

TEST(ViewTables, TheBuildsPlansGiveThePlainQueriesRowsInTheirOrder)
{
    // Each case adds rows to the fixture; the build's own plan must give, view by view, the rows
    // of the plain query in the same order.
    struct Case {
        const char* name;
        const char* rows;
        Plan plan;
    };
    // The plan in each case is the one buildPlan has to choose. Only the last two cases repeat a
    // parcel or user key and so need AnyKeys; repeated owner names, odd name types or a missing
    // index leave those keys unique.
    const Case cases[] = {
        {"fixture", "", Plan::UniqueKeys},
        {"owner groups: same name and share twice on a sheet, a null share beside a zero one",
         "INSERT INTO KN_VL (ID_PK, CLV, PCS, CIT, MEN, VLA) VALUES (9, 10, 3, 1, 2, 'Hudák Ján'),"
         " (8, 40, 2, NULL, 4, 'Dobrý Michal'), (7, 40, 3, 0, 4, 'Dobrý Michal'), (6, NULL, 1, 1, 1, 'Bez listu');"
         "INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CEL_FK, CLV, VYM) VALUES (1005, 10, 0, 0, 5, 40, 1);"
         "INSERT INTO KN_EP (ID_PK, CLV, CPA_Kmen, CPA_Podl, CPA_Diel, VYM) VALUES (2, 10, 10, 0, 0, 5), (3, 40, 9, 1, 0, 7);",
         Plan::UniqueKeys},
        {"owner names the Slovak order holds equal (case, repeats), empty and missing names",
         "INSERT INTO KN_VL (ID_PK, CLV, PCS, CIT, MEN, VLA) VALUES (10, 50, 1, 1, 1, 'HUDÁK JÁN'),"
         " (11, 51, 1, 1, 1, 'hudák ján'), (12, 52, 1, 1, 1, ''), (13, 53, 1, 1, 1, NULL),"
         " (14, 54, 1, 1, 1, 'Hudák Ján'), (15, 55, 1, 1, 1, 'Čierny Peter'), (16, 56, 1, 1, 1, ''),"
         " (17, 57, 1, 1, 1, 'Chudy Karol'), (18, 58, 1, 1, 1, 'Cudzí Ďalší'), (19, 59, 1, 1, 1, NULL);",
         Plan::UniqueKeys},
        {"six thousand owners of few names, equal in many spellings (sorted in pieces)",
         "INSERT INTO KN_VL (ID_PK, CLV, PCS, CIT, MEN, VLA) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
         " SELECT i + 1 FROM n WHERE i < 6000) SELECT 100 + i, 1000 + i % 50, 1, 1, 1, CASE i % 5"
         " WHEN 0 THEN 'Novák ' || (i % 97) WHEN 1 THEN 'NOVÁK ' || (i % 97) WHEN 2 THEN 'Čech ' || (i % 13)"
         " WHEN 3 THEN 'chata ' || (i % 7) ELSE NULL END FROM n;",
         Plan::UniqueKeys},
        {"an owner name that is not text", "INSERT INTO KN_VL (ID_PK, CLV, VLA) VALUES (10, 50, X'41'), (11, 51, 7);",
         Plan::UniqueKeys},
        {"parcel keys in stem order, parcels E on the stems of parcels C, before and after them",
         "UPDATE KN_PA SET CPA_PK = CPA_Kmen * 100 + CPA_Podl;"
         "INSERT INTO KN_EP (ID_PK, CLV, CPA_Kmen, CPA_Podl, CPA_Diel, VYM) VALUES (2, 10, 10, 0, 0, 5),"
         " (3, 30, 9, 1, 0, 7), (4, 30, 100, 0, 0, 1), (5, 30, 5, 0, 0, 1), (6, 20, 200, 0, 0, 2), (7, 10, 10, 3, 0, 4);",
         Plan::UniqueKeys},
        {"buildings of one stem on several sheets and owners, out of sheet order, one twice",
         "INSERT INTO KN_VL (ID_PK, CLV, PCS, CIT, MEN, VLA) VALUES (20, 60, 2, 1, 1, 'Zeman Ivan'),"
         " (21, 50, 1, 1, 1, 'Adam Eva'), (22, 60, 1, 1, 2, 'Babka Jozef'), (23, NULL, 1, 1, 1, 'Bez listu');"
         "INSERT INTO KN_CS (CLV, CPA_FK, CPA_Kmen, CPA_Podl, CPA_Diel, PEC, PKK, VYM) VALUES"
         " (60, 1003, 10, 5, 0, 7, 'Sklad', 9), (50, 1001, 10, 1, 2, 12, 'Rodinný dom', 120),"
         " (60, 1004, 10, 2, NULL, 8, 'Dom', 50), (50, 1001, 10, 1, 2, 12, 'Rodinný dom', 120);",
         Plan::UniqueKeys},
        {"the owners' sheet index missing", "DROP INDEX KN_VL_CLV;", Plan::UniqueKeys},
        {"a parcel key twice, differing only in its change number",
         "INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CEL_FK, CLV, CLM, VYM, PVZC, PVZR, PEC)"
         " VALUES (1001, 10, 1, 0, 5, 10, 1, 250, 4, 2015, 12), (1003, 100, 0, 0, 77, 20, 2, 1200, 0, 0, 0);",
         Plan::AnyKeys},
        {"a user key twice", "INSERT INTO KN_NJ (CEL_PK, ICO, NAJ) VALUES (5, '12345678', 'Užívateľ Päť');",
         Plan::AnyKeys},
    };
    // A new Area for each case keeps the rows added by one case out of the next.
    for (const Case& c : cases) {
        Area a;
        a.conn.exec(QString::fromUtf8(c.rows));
        EXPECT_EQ(buildPlan(a.conn), c.plan) << c.name;
        // The plain rows are collected first, as the reference. The build below then replaces the
        // same tables under the plan it chooses itself.
        std::array<QStringList, kViewCount> plain;
        for (int n = 1; n <= kViewCount; ++n) {
            buildView(a.conn, View(n), Order::Slovak, Plan::Plain);
            plain[n - 1] = viewRows(a.conn, View(n), "*", "rowid");
        }
        Recorder rec;
        createViewTables(a.conn, rec);
        // All columns are compared in rowid order, so rows that the sort holds equal must also
        // stand in the same places under both plans.
        for (int n = 1; n <= kViewCount; ++n)
            EXPECT_EQ(viewRows(a.conn, View(n), "*", "rowid"), plain[n - 1]) << c.name << ", view " << n;
        // The owner groups of the build are gone with it.
        EXPECT_FALSE(a.conn.tableExists(QStringLiteral("TOwnerGroups"), QStringLiteral("temp"))) << c.name;
    }
}

TEST(ViewTables, ALoadReusesTheTablesUntilTheAreaOrTheirDefinitionChanges)
{
    Area a;
    Recorder rec;
    // The second owner by name is "Čierny Peter", the owner with ID_PK 2, after "Cibula Anna".
    // With fewer than two rows value(1) gives an empty text instead of failing.
    auto owner = [&] { return viewRows(a.conn, Vlastnici, "VLA", "rowid").value(1); };
    loadViewTables(a.conn, rec, a.area, a.views);
    ASSERT_EQ(owner(), QStringLiteral("Čierny Peter"));
    // No import stamp goes with this change, so a load that reuses the tables goes on showing the
    // old name. That is how the steps below tell a reuse from a rebuild.
    a.conn.exec(QStringLiteral("UPDATE KN_VL SET VLA = 'Adamec Ján' WHERE ID_PK = 2"));

    // Each step: what happens before the load, and whether the load builds the tables anew (it
    // then shows the changed name).
    struct Step {
        const char* what;
        std::function<void()> before;
        Order order;
        bool rebuilt;
    };
    // The steps run on one file and build on each other: the second builds the tables in Binary
    // order, so the third, asking for Binary again, finds them current. Moving a step changes what
    // the later ones meet.
    const Step steps[] = {
        {"nothing changed", [] {}, Order::Slovak, false},
        {"another order of the statements", [] {}, Order::Binary, true},
        {"the same again", [] {}, Order::Binary, false},
        {"a view table lost a row", [&] { a.conn.exec(QStringLiteral("DELETE FROM views.TTempUzivateliaView WHERE rowid = 1")); },
         Order::Binary, true},
        {"an import's stamp", [&] {
             // The name changes along with the stamp, so a rebuild shows "Bartoš Ján" and a wrong
             // reuse still "Adamec Ján".
             a.conn.exec(QStringLiteral("UPDATE KN_VL SET VLA = 'Bartoš Ján' WHERE ID_PK = 2"));
             writeImportStamp(a.conn);
         }, Order::Binary, true},
        {"a view table gone", [&] { a.conn.exec(QStringLiteral("DROP TABLE views.TTempStavbyNaPozemkuView")); },
         Order::Binary, true},
    };
    // expected is the owner's name in the area, shown the name the view tables were last built
    // with. They differ at first, until a step builds the tables anew.
    QString expected = QStringLiteral("Adamec Ján");
    QString shown = QStringLiteral("Čierny Peter");
    for (const Step& step : steps) {
        // The name is put between quotes in the statement's own text, which works because no name
        // used here holds an apostrophe.
        a.conn.exec(QStringLiteral("UPDATE KN_VL SET VLA = ? WHERE ID_PK = 2").replace(u'?', QStringLiteral("'") + expected + u'\''));
        step.before();
        {
            db::Statement st(a.conn, QStringLiteral("SELECT VLA FROM KN_VL WHERE ID_PK = 2"));
            st.step();
            // Read back from the area, since the step itself may have changed the name.
            expected = st.text(0);
        }
        rec.events.clear();
        loadViewTables(a.conn, rec, a.area, a.views, step.order);
        EXPECT_EQ(rec.events.size(), 2 * kViewCount) << step.what;  // every view ticked either way
        EXPECT_EQ(builtViews(a.conn).size(), kViewCount) << step.what;
        if (step.rebuilt)
            shown = expected;
        EXPECT_TRUE(viewRows(a.conn, Vlastnici, "VLA", "rowid").contains(shown)) << step.what;
        // After a reuse the area's name may appear only if the tables already had it, as in "the
        // same again", where both names are "Adamec Ján". In the first step they differ, and the
        // new name must be absent.
        EXPECT_EQ(viewRows(a.conn, Vlastnici, "VLA", "rowid").contains(expected), step.rebuilt || shown == expected)
            << step.what;
    }

    // A new file that a build left beside the kept file goes with the next load.
    QFile stale(buildingFilePath(a.views));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(4096, 'x'));
    stale.close();
    // Loads in the order of the last step, so the kept file is still current: the leftover has to
    // go even when nothing is built.
    loadViewTables(a.conn, rec, a.area, a.views, Order::Binary);
    EXPECT_TRUE(viewRows(a.conn, Vlastnici, "VLA", "rowid").contains(shown));
    EXPECT_FALSE(QFileInfo::exists(buildingFilePath(a.views)));
}

TEST(ViewTablesWorker, ADamagedOrHalfBuiltScratchFileIsBuiltAnewWithTheAreasRows)
{
    // Each case leaves the scratch file as a crash, a kill or a disk may, over the views of the
    // area as it is or of the import before it; the next load shows the area's rows, silently.
    TempProgramFolder folder;
    const QString area = viewfixture::createArea(kDbName);
    const QString views = viewsFilePath(kDbName, QStringLiteral("t"));
    const QString building = buildingFilePath(views);
    // Runs one load on the worker's own thread and gives the number of failures it reported.
    // QSignalSpy records in the emitting thread, so the count is complete once wait() returns,
    // without an event loop.
    auto load = [&] {
        TFormCreateThread worker(area, views);
        QSignalSpy failed(&worker, &TFormCreateThread::failed);
        worker.start();
        EXPECT_TRUE(worker.wait(60000));
        return failed.count();
    };
    // Joins the rows of the seven views into one list, read over a new connection so that it shows
    // what the file on disk holds.
    auto allRows = [&](const QString& file) {
        db::Connection conn(area);
        attachViews(conn, file);
        QStringList all;
        for (int n = 1; n <= kViewCount; ++n)
            all << viewRows(conn, View(n), "*", "rowid");
        return all;
    };
    // The area's rows as a build into a file of its own gives them.
    auto areaRows = [&] {
        // The reference file is removed first, because the area's rows may have changed since the
        // last call. The inner block closes the building connection before allRows opens the file
        // again.
        const QString file = folder.file("reference.db");
        removeDatabaseFile(file);
        {
            db::Connection conn(area);
            attachViews(conn, file);
            Recorder rec;
            createViewTables(conn, rec);
        }
        return allRows(file);
    };
    // ReadWrite leaves the bytes around the written ones in place, while truncate empties the file
    // first, so that no tail of a longer old file stays behind a half-built one. A failed ASSERT
    // leaves only this lambda, not the test.
    auto write = [](const QString& file, qint64 at, const QByteArray& bytes, bool truncate = false) {
        QFile f(file);
        ASSERT_TRUE(f.open(truncate ? QIODevice::WriteOnly : QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // Random bytes over the rows at the end of a page, which a count of the rows does not read.
    auto randomRows = [] {
        // The fixed seed gives the same bytes on each run, filled in as 64 numbers of four bytes.
        QRandomGenerator random(7);
        QByteArray bytes(256, 0);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        return bytes;
    };
    // Rounds half of the file's size down to the start of a 4096-byte page. A file of 25 pages has
    // 102400 bytes; half is 51200, and 51200 / 4096 * 4096 gives 49152, where the thirteenth page
    // begins.
    auto middlePage = [&] { return QFileInfo(views).size() / 2 / 4096 * 4096; };

    // What a kill in the middle of a build leaves: the new file as far as the build got.
    QByteArray halfBuilt;
    {
        // Takes the place of a kill: when the build reaches ParcelyC, it copies the new file as it
        // is on disk and then cancels, so the views before ParcelyC have already been through the
        // build.
        struct Killed : Recorder {
            QString building;
            QByteArray* file;
            void viewStarted(View n) override
            {
                if (n != ParcelyC)
                    return;
                // The copy has to be taken before cancel(), because the stopped build removes the
                // file.
                QFile f(building);
                if (f.open(QIODevice::ReadOnly))
                    *file = f.readAll();
                cancel();
            }
        } killed;
        killed.building = building;
        killed.file = &halfBuilt;
        db::Connection conn(area);
        EXPECT_THROW(loadViewTables(conn, killed, area, views), core::SilentAbort);
    }
    ASSERT_GT(halfBuilt.size(), 0);
    EXPECT_FALSE(QFileInfo::exists(building));  // a stopped build leaves nothing behind

    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // The damage is a function and not fixed data, since the size of the file and its middle page
    // are known only after the load of that round.
    const Case cases[] = {
        {"cut in half", [&] { ASSERT_TRUE(QFile::resize(views, middlePage())); }},
        {"random bytes in the middle", [&] { write(views, middlePage() + 4096 - 256, randomRows()); }},
        {"random bytes at the tail", [&] { write(views, QFileInfo(views).size() - 256, randomRows()); }},
        {"killed while building", [&] {
             // Only the file under construction is left, as when the very first build is killed
             // and there is no kept file to fall back on.
             QFile::remove(views);
             write(building, 0, halfBuilt, true);
         }},
        {"a half-built file in its place", [&] { write(views, 0, halfBuilt, true); }},
    };
    // Numbers the imports, so each round has a name of its own and rows from an earlier import
    // cannot pass for the current ones.
    int import = 0;
    for (bool afterImport : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + (afterImport ? ", after an import" : "");
            // Starts each case from a sound file, so that what is tested is this damage and not
            // the remains of the case before.
            ASSERT_EQ(load(), 0) << what;
            // The import comes after the load, so the file is both damaged and out of date: a load
            // that merely mended it would show the earlier name.
            if (afterImport) {
                db::Connection conn(area);
                db::Statement upd(conn, QStringLiteral("UPDATE KN_VL SET VLA = ? WHERE ID_PK = 2"));
                upd.bind(1, QStringLiteral("Nový %1").arg(++import)).exec();
                writeImportStamp(conn);
            }
            c.damage();
            EXPECT_EQ(load(), 0) << what;
            EXPECT_EQ(allRows(views), areaRows()) << what;
            EXPECT_FALSE(QFileInfo::exists(building)) << what;
        }
    }
    // Checks against the area's own text and not only against another build: the five imports end
    // with "Nový 5", which has to be in the views.
    EXPECT_TRUE(allRows(views).join(u'\n').contains(QStringLiteral("Nový %1").arg(import)));
}

TEST(ViewTables, EmptyAreaGivesSevenEmptyTablesAndReloadsReplaceRows)
{
    TempProgramFolder folder;
    const QString area = viewfixture::createArea(kDbName, false);
    db::Connection conn(area);
    attachViews(conn, viewsFilePath(kDbName, QStringLiteral("t")));
    Recorder rec;
    createViewTables(conn, rec);
    // The tables exist although they have no rows, so builtViews goes by the table and not by its
    // contents.
    EXPECT_EQ(builtViews(conn),
              (QList<View>{Uzivatelia, Byty, Vlastnici, ParcelyC, ParcelyE, VsetkyParcely, StavbyNaPozemku}));
    for (int n = 1; n <= kViewCount; ++n)
        EXPECT_TRUE(viewRows(conn, View(n), "*", "rowid").isEmpty()) << n;

    // A committed change is in the next load, without duplicated rows; long names are not cut.
    conn.exec(QString::fromUtf8(viewfixture::kRows));
    const QString longName = QString(300, u'Ž');
    db::Statement upd(conn, QStringLiteral("UPDATE KN_VL SET VLA = ? WHERE ID_PK = 4"));
    upd.bind(1, longName).exec();
    // Two builds in a row: if a build added rows to the old ones, the second would leave ten
    // owners instead of five.
    createViewTables(conn, rec);
    createViewTables(conn, rec);
    const QStringList owners = viewRows(conn, Vlastnici, "VLA", "rowid");
    ASSERT_EQ(owners.size(), 5);
    // "Ž" sorts after the other owners' initials C, Č, D and H, so the long name has to be the
    // last row.
    EXPECT_EQ(owners.last(), longName);
}

TEST(ViewTables, FailureKeepsEarlierViewsAndLeavesTheFailingOneWithoutTable)
{
    Area a;
    Recorder rec;
    createViewTables(a.conn, rec);
    // The flats' view takes its words from KN_BNP, so its build fails while the other views have
    // what they need.
    a.conn.exec(QStringLiteral("DROP TABLE KN_BNP"));
    try {
        createViewTables(a.conn, rec);
        FAIL() << "no error";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().contains("KN_BNP")) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(" DatabaseError - TFZavo.createAdsTableByty>> ")) << e.message().toStdString();
    }
    // Byty alone has no table: its rows from the first build are gone too, so a failed view cannot
    // be taken for a current one.
    EXPECT_EQ(builtViews(a.conn),
              (QList<View>{Uzivatelia, Vlastnici, ParcelyC, ParcelyE, VsetkyParcely, StavbyNaPozemku}));

    // The next load creates the missing table once the area is sound again.
    a.conn.exec(QStringLiteral("CREATE TABLE KN_BNP (BNP_ID INTEGER, BNP VARCHAR(100))"));
    createViewTables(a.conn, rec);
    EXPECT_EQ(builtViews(a.conn).size(), 7);
}

TEST(ViewTables, FailedParcelsCopyLogsTheKeyWhereItStopped)
{
    Area a;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(a.folder.path());
    // The CHECK refuses keys from 0 up, so the copy stops at its first row, parcel E1 with IDEP 1,
    // and that is the key the log has to name.
    a.conn.exec(QStringLiteral("CREATE TABLE views.Strict (IDEP INTEGER CHECK (IDEP < 0), IDVL, CPA_Kmen, CPA_Podl, "
                               "CPA_Diel, VYM, CLV, CLM, VLA, CITMEN, CEL_PK, ICO, NAJ, PEC)"));
    try {
        CControlFields::setAdsTableParcelyE(a.conn, selectSql(ParcelyE), QStringLiteral("views.Strict"));
        // ADD_FAILURE lets the test go on, where FAIL would return before the current directory is
        // put back.
        ADD_FAILURE() << "no error";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().endsWith(" - DatabaseError >>CControlFields.setAdsTableParcelyE "))
            << e.message().toStdString();
    }
    // The current directory belongs to the whole process. If it stayed in the temporary folder,
    // later tests would run in a directory that is deleted with this one.
    QDir::setCurrent(previous);
    QFile log(a.folder.file("setAdsTableParcelyE.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("IDEP=1\r\n"));
}

// A view file that grows beyond the file-size limit while it is built is the file named, not the
// area's database, which the build only reads.
TEST(ViewTables, AViewFileBeyondTheFileSizeLimitIsNamedNotTheArea)
{
    Area a;
    // Each name carries 40 random hex digits, which makes 240,000 bytes for 6000 owners. With the
    // 29 letters and spaces before the number, the owners' view alone passes the limit of 262,144
    // bytes set below.
    viewfixture::addOwners(a.conn, 6000, "i % 400 + 1", "'Vlastník s dlhým menom číslo ' || i || ' ' || hex(randomblob(20))");
    // Moves what is in the write-ahead log into the area's database and empties the log, so no
    // pending write of the area can meet the limit.
    a.conn.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    Recorder rec;
    QString message;
    {
        // The limit lasts only for this block, so the second load below can write the whole file.
        const FileSizeLimit limit(256 * 1024);
        try {
            loadViewTables(a.conn, rec, a.area, a.views);
        } catch (const core::Error& e) {
            message = e.message();
        }
    }
    // The file that grows is the one under construction, whose path differs from the kept file's,
    // so the message has to name that path.
    EXPECT_TRUE(message.contains(os::databaseErrorText(buildingFilePath(a.views), os::FileFault::DiskFull)))
        << message.toStdString();
    EXPECT_FALSE(message.contains(a.area)) << message.toStdString();
    // Built anew once there is room.
    loadViewTables(a.conn, rec, a.area, a.views);
    EXPECT_EQ(builtViews(a.conn).size(), kViewCount);
}

TEST(ViewTables, ScratchFileNameIsSafe)
{
    TempProgramFolder folder;
    // Dots, slash, space and semicolon drop out, which leaves "jan". In the next name nothing is
    // left, and "user" takes its place.
    EXPECT_EQ(viewsFileName(QStringLiteral("../ja n;")), QStringLiteral("jan_views.db"));
    EXPECT_EQ(viewsFileName(QStringLiteral("/..")), QStringLiteral("user_views.db"));
    // An area name that would lead out of the folder gives an empty path, which a caller has to
    // check for before using it.
    EXPECT_TRUE(viewsFilePath(QStringLiteral("../../etc"), QStringLiteral("u")).isEmpty());
    EXPECT_TRUE(viewsFilePath(kDbName, QStringLiteral("u")).endsWith("Database/" + kDbName + "/u_views.db"));
}

TEST(ViewTablesWorker, StopEndsTheBuildBetweenViewsWithoutError)
{
    TempProgramFolder folder;
    const QString area = viewfixture::createArea(kDbName);
    const QString views = viewsFilePath(kDbName, QStringLiteral("t"));
    TFormCreateThread worker(area, views);
    QSignalSpy failed(&worker, &TFormCreateThread::failed);
    // The direct connection runs the stop on the worker's thread, as view 2 is announced. A queued
    // one would wait for the test's event loop, and this small build could be over by then.
    QObject::connect(&worker, &TFormCreateThread::viewStarted, &worker,
                     [&](int n) { if (n == 2) worker.stop(); }, Qt::DirectConnection);
    QSignalSpy done(&worker, &QThread::finished);
    worker.start();
    ASSERT_TRUE(done.wait(60000));
    EXPECT_TRUE(worker.wasStopped());
    EXPECT_EQ(failed.count(), 0);
    db::Connection conn(area);
    attachViews(conn, views);
    EXPECT_FALSE(builtViews(conn).contains(Vlastnici));
}

TEST(ViewTablesWorker, AStopEndsTheBuildWhereverItIs)
{
    // An area whose owners never end, so no view that reads them can be built by itself, the flats
    // first: the stop comes as the flats' build starts, or once it reads the owners. Then the
    // parcels never end either, and the stop comes while the build's plan reads them, before any
    // view.
    installEndlessTables();
    TempProgramFolder folder;
    const QString area = viewfixture::createArea(kDbName, false);
    {
        db::Connection conn(area);
        makeEndless(conn, QStringLiteral("KN_VL"));
    }
    const QString views = viewsFilePath(kDbName, QStringLiteral("t"));
    struct Case {
        const char* what;
        int view;     // the view whose build is stopped; 0 for the plan before the views
        bool inside;  // the stop once the build reads rows without end, else as it starts
        bool endlessParcels;
    };
    const Case cases[] = {
        {"the flats' view as it starts", Byty, false, false},
        {"the flats' view reading the owners", Byty, true, false},
        {"the plan reading the parcels", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The change stays in the area's file, so a case with endless parcels has to come last:
        // any case after it would stop in the plan and not reach its view.
        if (c.endlessParcels) {
            db::Connection conn(area);
            makeEndless(conn, QStringLiteral("KN_PA"));
        }
        // Without the scratch file of the case before, there is nothing to reuse and the worker
        // has to build.
        removeDatabaseFile(views);
        TFormCreateThread worker(area, views);
        QSignalSpy failed(&worker, &TFormCreateThread::failed);
        // No view is announced for the plan, so that case counts as started at once and measures
        // from the rows read so far.
        std::atomic<bool> started{c.view == 0};
        std::atomic<qint64> readAtStart{endlessRowsRead()};
        std::atomic<int> built{0};
        // Counts views that must not be finished: the stopped view itself, or any view when the
        // stop falls in the plan. Views before the stopped one may finish and are left out.
        QObject::connect(&worker, &TFormCreateThread::viewFinished, &worker, [&](int n) {
            if (n == c.view || c.view == 0)
                ++built;
        }, Qt::DirectConnection);
        QObject::connect(&worker, &TFormCreateThread::viewStarted, &worker, [&](int n) {
            if (n != c.view)
                return;
            // The count is taken before started is set, and the wait below looks at started first,
            // so it does not compare with the count from before the view began.
            readAtStart = endlessRowsRead();
            started = true;
        }, Qt::DirectConnection);
        // This connection is not direct: the worker object lives in the test's thread, so the stop
        // comes from there, through the event loop that done.wait() runs. The build cannot end
        // before it arrives, because the flats' view reads owners without end.
        if (!c.inside)
            QObject::connect(&worker, &TFormCreateThread::viewStarted, &worker, [&](int n) {
                if (n == c.view)
                    worker.stop();
            });
        QSignalSpy done(&worker, &QThread::finished);
        worker.start();
        if (c.inside) {
            // Five hundred rows beyond the start show that the stop falls in the middle of a read
            // and not between two views.
            ASSERT_TRUE(QTest::qWaitFor([&] { return started && endlessRowsRead() > readAtStart + 500; }, 60000));
            QElapsedTimer sinceStop;
            sinceStop.start();
            worker.stop();
            ASSERT_TRUE(done.wait(60000));
            reportStopLatency(std::string("the view tables' build (") + c.what + ")", sinceStop.elapsed(), 200);
        } else {
            ASSERT_TRUE(done.wait(60000));
        }
        EXPECT_TRUE(started);
        EXPECT_EQ(built.load(), 0);
        EXPECT_TRUE(worker.wasStopped());
        EXPECT_EQ(failed.count(), 0);
    }
}

TEST(TFNacitajuUdaje, TicksEveryViewAndClosesWhenDone)
{
    TempProgramFolder folder;
    const QString area = viewfixture::createArea(kDbName);
    TFNacitajuUdaje w(area, viewsFilePath(kDbName, QStringLiteral("t")));
    QSignalSpy finished(&w, &QDialog::finished);
    // open() returns at once and leaves the build running, so the key press reaches a window that
    // is still at work.
    w.open();
    QTest::keyClick(&w, Qt::Key_Escape);  // refused: only the worker closes the window
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished.first().first().toInt(), int(QDialog::Accepted));
    for (int n = 1; n <= 7; ++n) {
        EXPECT_TRUE(w.checkBox(View(n))->isChecked()) << n;
        EXPECT_TRUE(w.checkBox(View(n))->font().bold()) << n;
        EXPECT_FALSE(w.checkBox(View(n))->isEnabled());
    }
    EXPECT_FALSE(w.wasAborted());
}

TEST(TFNacitajuUdaje, FailureIsShownWithCodeAndTheWindowCloses)
{
    TempProgramFolder folder;
    // Takes the place of the real message boxes while scope lives: the error is kept in ui.shown,
    // and no box waits for a click.
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    const QString area = viewfixture::createArea(kDbName);
    {
        db::Connection conn(area);
        // Uzivatelia, the first view, reads KN_NJ, so the build fails before any box is ticked.
        conn.exec(QStringLiteral("DROP TABLE KN_NJ"));
    }
    TFNacitajuUdaje w(area, viewsFilePath(kDbName, QStringLiteral("t")));
    QSignalSpy finished(&w, &QDialog::finished);
    w.open();
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, QStringLiteral("???"));
    // The text grows as the error passes outwards: the part naming the view's step comes first,
    // then the part of the worker's handler.
    EXPECT_TRUE(ui.shown[0].message.endsWith(
        " - TFZavo.createAdsTableUzivatelia>>  Error - TFormCreateThread.DoHandleException>> "))
        << ui.shown[0].message.toStdString();
    EXPECT_TRUE(w.hasFailed());
    EXPECT_FALSE(w.checkBox(Uzivatelia)->isChecked());
}

TEST(TFNacitajuUdaje, PrerusitStopsTheWorker)
{
    TempProgramFolder folder;
    const QString area = viewfixture::createArea(kDbName);
    TFNacitajuUdaje w(area, viewsFilePath(kDbName, QStringLiteral("t")));
    w.open();
    // Nothing waits after the click: when it returns, the window has to be closed and marked as
    // aborted already.
    QTest::mouseClick(w.BitBtn_Prerusit, Qt::LeftButton);
    EXPECT_TRUE(w.wasAborted());
    EXPECT_FALSE(w.isVisible());
}

TEST(ViewTable, RowsAreReadWholeAndInOrderAlsoInParts)
{
    // A large table is read in parts on several connections: joined, they are the rows of one
    // plain read, in rowid order, also across gaps in the rowids. Small and empty tables too.
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("views.db"));
    // ViewTable looks for its table under the fixed name of its view, so the test's own table
    // takes that name. View numbers start at 1 and the list at 0, hence the subtraction.
    const QString table = QLatin1String(viewTables().at(Uzivatelia - 1).tableName);
    db::Connection conn(path, db::Connection::OpenMode::Create);
    const ViewTable view(Uzivatelia, path);
    auto plainRead = [&] { return db::fetchAll(conn, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)); };

    conn.exec(QStringLiteral("CREATE TABLE %1 (CEL_PK TEXT, ICO TEXT, NAJ TEXT)").arg(table));
    EXPECT_EQ(view.readRows().rowCount(), 0);
    for (const int n : {3, 30001}) {
        // On an emptied table SQLite numbers the rowids from 1 again, so each rowid equals i,
        // which the deletions below count on.
        conn.exec(QStringLiteral("DELETE FROM %1").arg(table));
        // The number in the name falls as the rowid rises: three rows end in 2, 1 and 0. A read in
        // name order would therefore not pass for one in rowid order.
        conn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                 "INSERT INTO %1 SELECT i, 'ICO' || i, 'Nájomník ' || (%2 - i) FROM n")
                      .arg(table)
                      .arg(n));
        // Makes gaps near the start, at two neighbouring rowids, further on and at the very end.
        // Of 30001 rows 29996 stay, so neither the highest rowid nor the count can stand for the
        // other.
        if (n > 3)
            conn.exec(QStringLiteral("DELETE FROM %1 WHERE rowid IN (2, 8192, 8193, 20000, %2)").arg(table).arg(n));
        const db::Rows expected = plainRead();
        const db::Rows got = view.readRows();
        EXPECT_EQ(got.columns, expected.columns);
        ASSERT_EQ(got.rowCount(), expected.rowCount()) << n;
        EXPECT_TRUE(got.rows == expected.rows) << n;
    }
}

TEST(ViewTables, TheQuickCheckTrustsTheRecordAndTheThoroughOneTheRowsAndPages)
{
    // A reused file is taken on its record and its seven tables; the rows and pages are checked
    // after: a table that lost a row passes the first and fails the second.
    Area a;
    Recorder rec;
    loadViewTables(a.conn, rec, a.area, a.views);
    // The record is tied to the area and the order of the statements; the added "x" below shows
    // that the whole text has to match.
    const QString source = viewsSource(a.conn, a.area, Order::Slovak);
    EXPECT_TRUE(viewsRecordIsOf(a.conn, source));
    EXPECT_FALSE(viewsRecordIsOf(a.conn, source + QStringLiteral("x")));
    EXPECT_TRUE(viewsAreSound(a.conn));
    {
        // On a connection of its own the scratch file is the main database and not the attached
        // "views", so the schema has to be named.
        db::Connection own(a.views, db::Connection::OpenMode::ReadOnly);
        EXPECT_TRUE(viewsAreSound(own, QStringLiteral("main")));
    }
    a.conn.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = 1").arg(qualifiedName(Vlastnici)));
    EXPECT_TRUE(viewsRecordIsOf(a.conn, source));
    EXPECT_FALSE(viewsAreSound(a.conn));
    // The record still matches here, so viewsAreCurrent has to look at the rows too, unlike
    // viewsRecordIsOf.
    EXPECT_FALSE(viewsAreCurrent(a.conn, source));
    a.conn.exec(QStringLiteral("DROP TABLE %1").arg(qualifiedName(Byty)));
    EXPECT_FALSE(viewsRecordIsOf(a.conn, source));
}

TEST(ViewTable, TheFirstScreenComesFromTheBuildsListInTheOrderOfTheWholeTable)
{
    // The build lists the first rows of the order a view opens in when SQL sorts it as the window
    // does, and the first rows read through the list are those of the sort over the whole table,
    // whether the screen wants fewer rows than the list holds or the table has fewer than a
    // list's worth. A key column that holds other texts gets no list, and no first rows.
    Area a;
    // Sheets and names both come out of insertion order: owner 1 gets sheet 38 and name 53, owner
    // 2 sheet 75 and name 106. The 700 names differ, but seven or eight of these owners share each
    // sheet, so the order among equal sheets is tested as well.
    viewfixture::addOwners(a.conn, 700, "(i * 37) % 97 + 1", "'Vlastník ' || ((i * 53) % 700)");
    Recorder rec;
    loadViewTables(a.conn, rec, a.area, a.views);
    // One table holds the lists of the views, told apart by the View column.
    auto listed = [&](View n) {
        db::Statement st(a.conn, QStringLiteral("SELECT count(*) FROM %1 WHERE View = ?").arg(firstRowsTable()));
        st.bind(1, int(n));
        return st.step() ? st.int64(0) : -1;
    };
    // A view smaller than a list is listed whole: Uzivatelia has two rows, so its list has two.
    for (int n = 1; n <= kViewCount; ++n)
        EXPECT_EQ(listed(View(n)), std::min<qint64>(kFirstRowsKept, viewRows(a.conn, View(n), "1", "rowid").size())) << n;
    const ViewTable owners(Vlastnici, a.views);
    const ViewTable users(Uzivatelia, a.views);
    const int counts[] = {25, kFirstRowsKept};
    std::vector<db::Rows> fromList;
    for (int count : counts) {
        // The key is written in small letters here and in capitals below, so the case of a column
        // name must not matter.
        const std::optional<db::Rows> read = owners.readFirstRows({QStringLiteral("clv")}, count);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->rowCount(), count);
        fromList.push_back(*read);
    }
    const std::optional<db::Rows> allUsers = users.readFirstRows({QStringLiteral("CEL_PK")}, 100);
    ASSERT_TRUE(allUsers);
    // With the lists emptied, the same calls have to sort the whole table, which gives the rows to
    // compare with.
    a.conn.exec(QStringLiteral("DELETE FROM %1").arg(firstRowsTable()));
    for (size_t i = 0; i < std::size(counts); ++i) {
        const std::optional<db::Rows> sorted = owners.readFirstRows({QStringLiteral("CLV")}, counts[i]);
        ASSERT_TRUE(sorted);
        EXPECT_TRUE(fromList[i].rows == sorted->rows) << counts[i];
    }
    const std::optional<db::Rows> usersSorted = users.readFirstRows({QStringLiteral("CEL_PK")}, 100);
    ASSERT_TRUE(usersSorted);
    EXPECT_TRUE(allUsers->rows == usersSorted->rows);

    // The sheet of owner 101 becomes the text "A38", so CLV no longer holds only numbers. The
    // stamp makes the next load build anew and decide about the list again.
    a.conn.exec(QStringLiteral("UPDATE KN_VL SET CLV = 'A' || CLV WHERE ID_PK = 101"));
    writeImportStamp(a.conn);
    loadViewTables(a.conn, rec, a.area, a.views);
    EXPECT_EQ(listed(Vlastnici), 0);
    // An empty optional means that the first rows cannot be given this way, which differs from a
    // result without rows.
    EXPECT_FALSE(owners.readFirstRows({QStringLiteral("CLV")}, 25));
}

// The current view tables: none before a table is set, one slot per view, and a reader on another
// thread gets a table whole (one that was set) while the slot is replaced; a table read before a
// replacement stays usable for its reader.
TEST(ViewTable, TheCurrentTablesAreHeldPerViewAndReadWholeOnAnyThread)
{
    // The slots belong to the whole process, so an earlier test may have filled them; setting
    // nullptr empties a slot.
    for (const ViewDef& v : viewTables())
        setGlobalViewTable(v.number, nullptr);
    for (const ViewDef& v : viewTables())
        EXPECT_EQ(getGlobalViewTable(v.number), nullptr) << v.number;

    // The path serves here as a mark that tells the tables apart when they are read back.
    auto first = std::make_shared<ViewTable>(Byty, QStringLiteral("first"));
    setGlobalViewTable(Byty, first);
    EXPECT_EQ(getGlobalViewTable(Byty), first);
    EXPECT_EQ(getGlobalViewTable(Vlastnici), nullptr);
    const std::shared_ptr<ViewTable> held = getGlobalViewTable(Byty);
    // Gives up the test's own reference, so held alone keeps this table alive once the writer
    // replaces the slot.
    first.reset();

    std::atomic<bool> done{false};
    // Even rounds set a new table and odd ones empty the slot, so the reader meets both changes.
    // done is set only after the table marked "last" is in place.
    std::thread writer([&] {
        for (int i = 0; i < 5000; ++i)
            setGlobalViewTable(Byty, i % 2 ? nullptr : std::make_shared<ViewTable>(Byty, QStringLiteral("next")));
        setGlobalViewTable(Byty, std::make_shared<ViewTable>(Byty, QStringLiteral("last")));
        done = true;
    });
    const QStringList set{QStringLiteral("first"), QStringLiteral("next"), QStringLiteral("last")};
    int foreign = 0;
    while (!done) {
        const std::shared_ptr<ViewTable> t = getGlobalViewTable(Byty);
        // An empty slot is a valid answer while the writer runs. What counts as wrong is a table
        // with another view's number or a mark that was not set.
        if (t && (t->number() != Byty || !set.contains(t->indexFileName())))
            ++foreign;
    }
    writer.join();
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(held->indexFileName(), "first");
    ASSERT_NE(getGlobalViewTable(Byty), nullptr);
    EXPECT_EQ(getGlobalViewTable(Byty)->indexFileName(), "last");
    // Empties the slot again, since it outlives this test.
    setGlobalViewTable(Byty, nullptr);
}
