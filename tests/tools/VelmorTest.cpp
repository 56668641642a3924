#include "ToolFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/ImmutableFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include "core/DbName.h"
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/dialogs/Ui.h"
#include "tools/common/ToolUi.h"
#include "tools/velmor/TFUpdate.h"
#include "tools/velmor/UpdateJob.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/resource.h>

namespace {

class RecordingSink : public velmor::UpdateSink
{
public:
    void show(const QString& text, Pause) override { texts << text; }
    void connected(bool on) override { connections << on; }
    void note(const QString& text) override { notes << text; }
    QStringList texts;
    QList<bool> connections;
    QStringList notes;
};

QString area(const QString& dbName)
{
    return QStringLiteral("Database/") + dbName + u'/' + dbName + QStringLiteral(".add");
}

// An installation of the older schema: an 8-character code with its area, a migrated area, a
// code with an apostrophe, a missing area, a dbName that leaves Database/, and a code of neither
// length.
void makeOldInstallation(const ToolInstall& t)
{
    t.write(QStringLiteral("ordvin"), "program");
    makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")),
                     {{QStringLiteral("KU123456"), QStringLiteral("12345678_A")},
                      {QStringLiteral("KU654321-032019"), QStringLiteral("12345678_B")},
                      {QStringLiteral("KU1'3456"), QStringLiteral("12345678_C")},
                      {QStringLiteral("KU777777"), QStringLiteral("12345678_D")},
                      {QStringLiteral("KU888888"), QStringLiteral("../evil")},
                      {QStringLiteral("KU12345678901"), QStringLiteral("12345678_F")}});
    makeArea(t.file(area(QStringLiteral("12345678_A"))));
    makeArea(t.file(area(QStringLiteral("12345678_B"))), QStringLiteral("ZACHOVAJ"));
    makeArea(t.file(area(QStringLiteral("12345678_C"))));
    makeArea(t.file(QStringLiteral("evil.add")));  // where Database/../evil/../evil.add points
    makeArea(t.file(area(QStringLiteral("12345678_F"))));
}

// An installation of the older schema with the areas A and B, both imported.
void makeTwoAreas(const ToolInstall& t)
{
    t.write(QStringLiteral("ordvin"), "program");
    makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")),
                     {{QStringLiteral("KU111111"), QStringLiteral("A")}, {QStringLiteral("KU222222"), QStringLiteral("B")}});
    makeArea(t.file(area(QStringLiteral("A"))));
    makeArea(t.file(area(QStringLiteral("B"))));
}

// Leaves at path a copy of an area database (a rollback-journal one) with a hot journal beside
// it, as a writer ended inside a transaction leaves it: the copy is taken while a transaction
// that outgrew its cache (so that its pages reached the file) is open. scratch is a folder for
// the original.
void makeAreaWithHotJournal(const QString& path, const QString& scratch)
{
    const QString original = scratch + QStringLiteral("/hot.add");
    makeArea(original);
    useRollbackJournal(original);
    db::Connection conn(original, db::Connection::OpenMode::ExistingKeepJournal);
    conn.exec(QStringLiteral("PRAGMA cache_size = 2"));
    db::Transaction tx(conn);
    conn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                             "INSERT INTO KN_VL (CLV, VLA) SELECT i, printf('%0100d', i) FROM n"));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::copy(original, path));
    ASSERT_TRUE(QFile::copy(original + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
    ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
}

// Runs f with the process allowed no more than `more` open files beyond those open now.
template <class F>
void withOpenFilesLimit(int more, F&& f)
{
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit limited = old;
    limited.rlim_cur = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()
                              + more);
    setrlimit(RLIMIT_NOFILE, &limited);
    try {
        f();
    } catch (...) {
        setrlimit(RLIMIT_NOFILE, &old);
        throw;
    }
    setrlimit(RLIMIT_NOFILE, &old);
}

} // namespace

TEST(Velmor, OldSchemaCatalogueAndAreasAreMigratedAndASecondRunChangesNothing)
{
    ToolInstall t;
    makeOldInstallation(t);
    RecordingSink sink;
    velmor::updateInstallation(t.folder(), sink);

    const QString catalogue = t.file(QStringLiteral("Database/Default/Default.add"));
    struct Row { QString cku, file, rok, mesiac; } expected[] = {
        {QStringLiteral("KU123456-012015"), QStringLiteral("KU123456"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU654321-032019"), QStringLiteral("KU654321"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU1'3456-012015"), QStringLiteral("KU1'3456"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU777777-012015"), QStringLiteral("KU777777"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU888888-012015"), QStringLiteral("KU888888"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU12345678901"), QString(), QStringLiteral("2015"), QStringLiteral("01")},
    };
    for (int id = 1; id <= 6; ++id) {
        const Row& r = expected[id - 1];
        const QString where = QStringLiteral(" FROM databases WHERE ID = %1").arg(id);
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT CKU") + where), r.cku) << id;
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT coalesce(CkuMenoSuboru, '')") + where), r.file) << id;
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT Rok") + where), r.rok) << id;
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT Mesiac") + where), r.mesiac) << id;
    }

    const QString selectCku = QStringLiteral("SELECT coalesce(CKU, 'NULL') FROM KN_KatUdaje");
    EXPECT_EQ(queryText(t.file(area(QStringLiteral("12345678_A"))), selectCku), QStringLiteral("KU123456"));
    EXPECT_EQ(queryText(t.file(area(QStringLiteral("12345678_B"))), selectCku), QStringLiteral("ZACHOVAJ"));
    EXPECT_EQ(queryText(t.file(area(QStringLiteral("12345678_C"))), selectCku), QStringLiteral("KU1'3456"));
    EXPECT_EQ(queryText(t.file(area(QStringLiteral("12345678_F"))), selectCku), QStringLiteral("KU123456"));
    EXPECT_FALSE(dump(t.file(QStringLiteral("evil.add"))).contains(QStringLiteral("CKU")));
    EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Database/12345678_D"))));

    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_EQ(sink.connections, (QList<bool>{true, false}));
    EXPECT_EQ(sink.texts.mid(0, 5),
              (QStringList{QString(), QStringLiteral("Pripojenie ku databázu"), QStringLiteral("Vytvorenie stĺpca: 'Rok','Mesiac' "),
                           QStringLiteral("Implicitne nastavené '2015' "), QStringLiteral("Updated 0 / 6")}));
    EXPECT_EQ(sink.texts[5], QStringLiteral("Updated db: 12345678_A - ( 1 / 6 )"));
    EXPECT_EQ(sink.texts[9], QStringLiteral("Updated db: ../evil - ( 5 / 6 )"));
    EXPECT_EQ(sink.texts.last(), QStringLiteral("Koniec"));
    ASSERT_EQ(sink.notes.size(), 3) << sink.notes.join(u'\n').toStdString();
    EXPECT_TRUE(sink.notes[0].contains(QStringLiteral("\"KU12345678901\"")));
    EXPECT_TRUE(sink.notes[1].contains(QStringLiteral("12345678_D")));
    EXPECT_TRUE(sink.notes[2].contains(QStringLiteral("\"../evil\"")));

    // A second run: every database dumps the same.
    QStringList paths{catalogue};
    for (const char* name : {"12345678_A", "12345678_B", "12345678_C", "12345678_F"})
        paths << t.file(area(QLatin1String(name)));
    QStringList before;
    for (const QString& p : paths)
        before << dump(p);
    RecordingSink again;
    velmor::updateInstallation(t.folder(), again);
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(dump(paths[i]), before[i]) << paths[i].toStdString();
}

TEST(Velmor, EmptyCatalogueEndsAfterZeroOfZero)
{
    ToolInstall t;
    QDir().mkpath(t.file(QStringLiteral("Database")));
    makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")), {});
    RecordingSink sink;
    velmor::updateInstallation(t.folder(), sink);
    EXPECT_TRUE(sink.texts.contains(QStringLiteral("Updated 0 / 0")));
    EXPECT_EQ(t.result(), QStringLiteral("True"));
}

TEST(Velmor, FirstInstallationPlacesTheStagedCatalogueOrFailsWithoutOne)
{
    for (bool staged : {true, false}) {
        ToolInstall t;
        t.write(QStringLiteral("tempDir/ordvin"), "program");
        t.write(QStringLiteral("tempDir/Database/Default/CreateTables.sql"), "CREATE TABLE x(a);");
        if (staged)
            makeOldCatalogue(t.file(QStringLiteral("tempDir/Database/Default/Default.add")),
                             {{QStringLiteral("KU123456"), QStringLiteral("A")}});
        RecordingSink sink;
        if (staged) {
            velmor::updateInstallation(t.folder(), sink);
            EXPECT_EQ(t.read(QStringLiteral("Database/Default/Default.add")),
                      t.read(QStringLiteral("tempDir/Database/Default/Default.add")));
            EXPECT_EQ(t.read(QStringLiteral("Database/Default/CreateTables.sql")), QByteArray("CREATE TABLE x(a);"));
            EXPECT_EQ(t.result(), QStringLiteral("True"));
            EXPECT_TRUE(sink.connections.isEmpty());  // no script ran
        } else {
            EXPECT_THROW(velmor::updateInstallation(t.folder(), sink), core::Error);
            EXPECT_EQ(t.result(), QString());
        }
    }
}

TEST(Velmor, WindowShowsTheRunAndClosesItselfWhenItEnds)
{
    ToolInstall t;
    makeOldInstallation(t);
    TFUpdate w(t.folder(), 0, 0);
    QSignalSpy finished(&w, &TFUpdate::finished);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Obnova"));
    EXPECT_EQ(w.size(), QSize(378, 111));
    EXPECT_EQ(w.Label_Information->text(), QStringLiteral("Informácie"));
    EXPECT_TRUE(w.Label_Information->font().bold());
    EXPECT_EQ(w.Panel_DBPripojen->text(), QStringLiteral("Odpojeny od: "));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished[0][0].toInt(), tools::ExitOk);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Label_Information->text(), QStringLiteral("Koniec"));
    EXPECT_EQ(w.Panel_DBPripojen->text(), QStringLiteral("Odpojeny od: ") + t.folder().path() + u'/');
    EXPECT_EQ(w.Panel_DBPripojen->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(t.result(), QStringLiteral("True"));
}

TEST(Velmor, ACatalogueThatIsNoDatabaseFailsWithBothLogsAndNoTrue)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    t.write(QStringLiteral("Database/Default/Default.add"), QByteArray("this is not a database file").repeated(100));
    t.folder().writeResult(QStringLiteral("True"));  // left by the copy tool
    tools::ToolUi toolUi;
    dialogs::setUi(&toolUi);
    TFUpdate w(t.folder(), 0, 0);
    QSignalSpy finished(&w, &TFUpdate::finished);
    w.show();
    ASSERT_TRUE(finished.wait(60000));
    dialogs::setUi(nullptr);
    EXPECT_EQ(finished[0][0].toInt(), tools::ExitFailed);
    EXPECT_NE(t.result(), QStringLiteral("True"));

    const QStringList errorTxt = t.toolLog(QStringLiteral("Error.txt"));
    ASSERT_EQ(errorTxt.size(), 1);
    EXPECT_TRUE(errorTxt[0].startsWith(u'0'));
    EXPECT_TRUE(errorTxt[0].startsWith(QStringLiteral("0Katalóg databáz sa nepodarilo obnoviť: ")))
        << errorTxt[0].toStdString();
    EXPECT_TRUE(errorTxt[0].endsWith(QStringLiteral(" - Error"))) << errorTxt[0].toStdString();
    const QStringList log = t.toolLog(QStringLiteral("ErrorLogFile.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral(" - Chyba: "))) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" - ThreadIamWorking.DoHandleException>> ")));
}

// Links that stand in the installation (the Database folder, an area folder, an area database,
// the catalogue) are followed, also outside the install folder, and the databases are migrated
// where they stand; the links stay links.
TEST(Velmor, LinkedDatabasesAreMigratedWhereTheyStand)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    const QString data = t.root() + QStringLiteral("/data");  // another disk
    makeOldCatalogue(data + QStringLiteral("/Default/Default.add"),
                     {{QStringLiteral("KU111111"), QStringLiteral("A")}, {QStringLiteral("KU222222"), QStringLiteral("B")},
                      {QStringLiteral("KU333333"), QStringLiteral("C")}, {QStringLiteral("KU444444"), QStringLiteral("D")}});
    makeArea(data + QStringLiteral("/A/A.add"));
    makeArea(t.root() + QStringLiteral("/elsewhere/B"));                    // a linked area folder's database
    QFile::link(t.root() + QStringLiteral("/elsewhere"), data + QStringLiteral("/B"));
    QFile::rename(t.root() + QStringLiteral("/elsewhere/B"), t.root() + QStringLiteral("/elsewhere/B.add"));
    QDir().mkpath(data + QStringLiteral("/C"));
    makeArea(t.root() + QStringLiteral("/C-file.add"));                     // a linked area database
    QFile::link(t.root() + QStringLiteral("/C-file.add"), data + QStringLiteral("/C/C.add"));
    QFile::link(data, t.file(QStringLiteral("Database")));                  // the Database folder linked
    RecordingSink sink;
    velmor::updateInstallation(t.folder(), sink);

    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_EQ(queryText(data + QStringLiteral("/Default/Default.add"), QStringLiteral("SELECT group_concat(CKU) FROM databases")),
              QStringLiteral("KU111111-012015,KU222222-012015,KU333333-012015,KU444444-012015"));
    const QString selectCku = QStringLiteral("SELECT CKU FROM KN_KatUdaje");
    EXPECT_EQ(queryText(data + QStringLiteral("/A/A.add"), selectCku), QStringLiteral("KU111111"));
    EXPECT_EQ(queryText(t.root() + QStringLiteral("/elsewhere/B.add"), selectCku), QStringLiteral("KU222222"));
    EXPECT_EQ(queryText(t.root() + QStringLiteral("/C-file.add"), selectCku), QStringLiteral("KU333333"));
    for (const QString& link : {t.file(QStringLiteral("Database")), data + QStringLiteral("/B"), data + QStringLiteral("/C/C.add")})
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
    // D was never imported: skipped and noted.
    ASSERT_EQ(sink.notes.size(), 1);
    EXPECT_TRUE(sink.notes[0].contains(QStringLiteral("Database/D/D.add"))) << sink.notes[0].toStdString();
}

// Every area database is checked before anything changes: one that cannot be migrated, or a link
// that leads nowhere, refuses the run with the path named, and every file stays as it was.
TEST(Velmor, AnAreaThatCannotBeMigratedRefusesTheRunBeforeAnyChange)
{
    struct Case {
        const char* name;
        std::function<void(const ToolInstall&)> spoil;  // spoils area B
        const char* named;                              // below the install folder, in the reason
        const char* says;                               // in the reason too
    };
    const auto replaceByLink = [](const ToolInstall& t, const QString& relative, const QString& to) {
        QDir(t.file(relative)).removeRecursively();
        QFile::remove(t.file(relative));
        QFile::link(to, t.file(relative));
    };
    const Case cases[] = {
        {"read-only database", [](const ToolInstall& t) { QFile(t.file(area("B"))).setPermissions(QFile::ReadOwner); },
         "Database/B/B.add", "sa nedá zapísať: chýba oprávnenie na prístup."},
        {"read-only folder",
         [](const ToolInstall& t) {
             QFile(t.file("Database/B")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
         },
         "Database/B", "do jej priečinka sa nedá zapisovať"},
        {"no database", [](const ToolInstall& t) { t.write(area("B"), QByteArray("no database ").repeated(100)); },
         "Database/B/B.add", "Databázu územia sa nepodarilo obnoviť"},
        {"no KN_KatUdaje",
         [](const ToolInstall& t) { db::Connection(t.file(area("B"))).exec("DROP TABLE KN_KatUdaje"); },
         "Database/B/B.add", "chýba v nej tabuľka KN_KatUdaje"},
        {"dangling database link",
         [&](const ToolInstall& t) { replaceByLink(t, area("B"), t.root() + QStringLiteral("/gone.add")); },
         "Database/B/B.add", "nevedie k existujúcemu súboru"},
        {"dangling folder link",
         [&](const ToolInstall& t) { replaceByLink(t, QStringLiteral("Database/B"), t.root() + QStringLiteral("/gone")); },
         "Database/B", "nevedie k existujúcemu súboru"},
        {"link loop", [&](const ToolInstall& t) { replaceByLink(t, area("B"), t.file(area("B"))); }, "Database/B/B.add",
         "tvorí slučku odkazov"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolInstall t;
        makeTwoAreas(t);
        c.spoil(t);
        RecordingSink sink;
        const QString reason = expectRefusedBeforeAnyChange(
            t, [&] { velmor::updateInstallation(t.folder(), sink); }, t.file(QLatin1String(c.named)), t.file("Database/B"));
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.says))) << reason.toStdString();
        EXPECT_TRUE(sink.texts.isEmpty());
    }
}

// A database that another program holds with a write transaction is found by the check, which
// takes each database's write lock before anything changes: the run is refused naming it, the
// catalogue and the area before it untouched.
TEST(Velmor, AnAreaLockedByAnotherProgramRefusesTheRunBeforeAnyChange)
{
    ToolInstall t;
    makeTwoAreas(t);
    db::Connection other(t.file(area("B")));
    db::Transaction writing(other);
    other.exec(QStringLiteral("UPDATE KN_VL SET VLA = 'Iný program'"));

    RecordingSink sink;
    // The shared-memory index of B changes with every reader; it holds no data.
    const QString reason = expectRefusedBeforeAnyChange(
        t, [&] { velmor::updateInstallation(t.folder(), sink); }, t.file(area("B")), QString(),
        {QStringLiteral("inst/Database/B/B.add-shm")});
    EXPECT_TRUE(reason.contains(QStringLiteral("uzamknutý iným programom"))) << reason.toStdString();
    EXPECT_TRUE(sink.texts.isEmpty());
    EXPECT_NE(t.result(), QStringLiteral("True"));
    writing.rollback();
}

// Every database's write lock is held from the check until that database is migrated: no other
// program can take it in between, and each is released once migrated.
TEST(Velmor, EachDatabaseStaysLockedFromTheCheckUntilItIsMigrated)
{
    ToolInstall t;
    makeTwoAreas(t);
    const auto lockable = [&](const QString& relative) { return canBeginWriting(t.file(relative)); };
    class LockProbe : public RecordingSink
    {
    public:
        std::function<void(const QString&)> probe;
        void show(const QString& text, Pause pause) override
        {
            RecordingSink::show(text, pause);
            probe(text);
        }
    } sink;
    QStringList seen;
    sink.probe = [&](const QString& text) {
        const QString state = QStringLiteral("catalogue %1, A %2, B %3")
                                  .arg(lockable(QStringLiteral("Database/Default/Default.add")) ? "free" : "held",
                                       lockable(area("A")) ? "free" : "held", lockable(area("B")) ? "free" : "held");
        seen << text + QStringLiteral(": ") + state;
    };
    velmor::updateInstallation(t.folder(), sink);
    EXPECT_EQ(seen.mid(1, 6).join(u'\n').toStdString(),
              QStringList({QStringLiteral("Pripojenie ku databázu: catalogue held, A held, B held"),
                           QStringLiteral("Vytvorenie stĺpca: 'Rok','Mesiac' : catalogue held, A held, B held"),
                           QStringLiteral("Implicitne nastavené '2015' : catalogue held, A held, B held"),
                           QStringLiteral("Updated 0 / 2: catalogue free, A held, B held"),
                           QStringLiteral("Updated db: A - ( 1 / 2 ): catalogue free, A free, B held"),
                           QStringLiteral("Updated db: B - ( 2 / 2 ): catalogue free, A free, B free")})
                  .join(u'\n')
                  .toStdString());
    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_EQ(queryText(t.file(area("B")), QStringLiteral("SELECT CKU FROM KN_KatUdaje")), QStringLiteral("KU222222"));
}

// velmor migrates exactly the areas the program can open: a dbName the program refuses (letters
// beyond ASCII) is skipped and noted, its database left as it is.
TEST(Velmor, AnAreaWhoseNameTheProgramRefusesIsSkippedAndNoted)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    const QString accented = QStringLiteral("Žilina_1");
    ASSERT_FALSE(files::isValidDbName(accented));
    makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")),
                     {{QStringLiteral("KU111111"), accented}, {QStringLiteral("KU222222"), QStringLiteral("A")}});
    makeArea(t.file(area(accented)));
    makeArea(t.file(area("A")));
    const QString before = dump(t.file(area(accented)));
    RecordingSink sink;
    velmor::updateInstallation(t.folder(), sink);
    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_EQ(dump(t.file(area(accented))), before);
    EXPECT_EQ(queryText(t.file(area("A")), QStringLiteral("SELECT CKU FROM KN_KatUdaje")), QStringLiteral("KU222222"));
    ASSERT_EQ(sink.notes.size(), 1);
    EXPECT_TRUE(sink.notes[0].contains(QStringLiteral("\"Žilina_1\""))) << sink.notes[0].toStdString();
}

// On a first installation the staged catalogue folder is copied into the installation: a link
// anywhere inside it refuses the run, naming it, before any folder is made.
TEST(Velmor, ALinkInsideTheStagedCatalogueFolderRefusesAFirstInstallation)
{
    for (bool absolute : {false, true}) {
        SCOPED_TRACE(absolute ? "absolute" : "relative");
        ToolInstall t;
        t.write(QStringLiteral("tempDir/ordvin"), "program");
        makeOldCatalogue(t.file(QStringLiteral("tempDir/Database/Default/Default.add")), {});
        t.write(QStringLiteral("outside.sql"), "not ours");
        const QString link = t.file(QStringLiteral("tempDir/Database/Default/sql/CreateTables.sql"));
        QDir().mkpath(QFileInfo(link).path());
        QFile::link(absolute ? t.file(QStringLiteral("outside.sql")) : QStringLiteral("../../../../outside.sql"), link);
        RecordingSink sink;
        expectRefusedBeforeAnyChange(t, [&] { velmor::updateInstallation(t.folder(), sink); }, link, QString());
        EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Database"))));
    }
}

// A first installation refused before any change tells why a folder cannot be written, in the
// shared words: the Database folder the catalogue goes into and the result's folder, each without
// write bits or immutable, and an installation on a read-only disk.
TEST(Velmor, AFirstInstallationRefusalTellsWhyAFolderCannotBeWritten)
{
    const auto stage = [](const QString& inst) {
        writeFileWithFolders(inst + QStringLiteral("/tempDir/ordvin"), "program");
        writeFileWithFolders(inst + QStringLiteral("/tempDir/Database/Default/CreateTables.sql"), "CREATE TABLE x(a);");
        makeOldCatalogue(inst + QStringLiteral("/tempDir/Database/Default/Default.add"), {});
        QDir().mkpath(inst + QStringLiteral("/Database"));
        QDir().mkpath(inst + QStringLiteral("/tempDir/UpdateDB"));
    };
    const UnwritablePlace places[] = {
        {"Database", "Do priečinka %1 sa nedá zapísať: %2. Inštalácia sa nezmenila."},
        {"tempDir/UpdateDB", "Výsledok inštalácie %1/InstallPath.ini sa nedá zapísať: %2. Inštalácia sa nezmenila."},
    };
    expectRefusalsTellWhyAFolderCannotBeWritten(
        stage, places,
        [](const tools::InstallFolder& folder) {
            RecordingSink sink;
            velmor::updateInstallation(folder, sink);
        },
        QStringLiteral("Do priečinka %1/Database sa nedá zapísať: disk je prístupný len na čítanie. Inštalácia sa nezmenila."));
}

// An area database that the check may read but not write is refused with the reason: a file no
// one may change and a read-only disk are told apart.
TEST(Velmor, AnAreaThatCannotBeWrittenIsRefusedWithItsReason)
{
    struct Case {
        const char* name;
        bool onReadOnlyDisk;  // else the file is immutable
        const char* says;
    };
    const Case cases[] = {
        {"immutable file", false, "sa nedá zapísať: chýba oprávnenie na prístup. Inštalácia sa nezmenila."},
        {"read-only disk", true, "sa nedá zapísať: disk je prístupný len na čítanie. Inštalácia sa nezmenila."},
    };
    QStringList skipped;  // the cases this system cannot set up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolInstall t;
        makeTwoAreas(t);
        QString b = t.file(area("B"));
        std::unique_ptr<SmallDisk> disk;
        std::unique_ptr<ImmutableFile> immutable;
        if (c.onReadOnlyDisk) {
            disk = std::make_unique<SmallDisk>();
            if (!disk->mounted()) {
                skipped << QStringLiteral("%1: no tmpfs can be mounted here").arg(QLatin1String(c.name));
                continue;
            }
            QFile::remove(b);
            makeArea(disk->path() + QStringLiteral("/B.add"));
            QFile::link(disk->path() + QStringLiteral("/B.add"), b);
            b = disk->path() + QStringLiteral("/B.add");
            ASSERT_TRUE(disk->setReadOnly(true));
        } else {
            immutable = std::make_unique<ImmutableFile>(b);
            if (!immutable->holds()) {
                skipped << QStringLiteral("%1: the file system keeps no immutable flag").arg(QLatin1String(c.name));
                continue;
            }
        }
        RecordingSink sink;
        const QString reason = expectRefusedBeforeAnyChange(
            t, [&] { velmor::updateInstallation(t.folder(), sink); }, b, QString());
        EXPECT_TRUE(reason.contains(b + u' ' + QString::fromUtf8(c.says))) << reason.toStdString();
    }
    reportSkippedCases(skipped, std::size(cases));
}

// A writer that ended inside a transaction of a rollback-journal area left a hot journal: the run
// rolls it back, as any writer opening the database does, and migrates everything. Where the
// journal cannot be rolled back (SQLite opens a database it may not write read-only and leaves it
// as it is), the run is refused saying so, every file as it was. Where it was rolled back into the
// database but cannot be removed from its folder, the run is refused saying that, the database at
// its last commit and the journal left.
TEST(Velmor, AHotJournalIsRolledBackOrTheRunSaysWhyItCannotBe)
{
    enum class Spoil { None, Immutable, ReadOnlyDisk, ImmutableFolder, ReadOnlyFolder };
    struct Case {
        const char* name;
        Spoil spoil;
        const char* says;  // empty: the run succeeds
    };
    const Case cases[] = {
        {"writable", Spoil::None, ""},
        {"immutable database", Spoil::Immutable, "sa nedá vrátiť späť: chýba oprávnenie na prístup."},
        {"read-only disk", Spoil::ReadOnlyDisk, "sa nedá vrátiť späť: disk je prístupný len na čítanie."},
        {"immutable folder", Spoil::ImmutableFolder, "sa nedá odstrániť: chýba oprávnenie na prístup."},
        {"folder without write permission", Spoil::ReadOnlyFolder, "sa nedá odstrániť: chýba oprávnenie na prístup."},
    };
    QStringList skipped;  // the cases this system cannot set up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolInstall t;
        makeTwoAreas(t);
        QString b = t.file(area("B"));
        std::unique_ptr<SmallDisk> disk;
        std::unique_ptr<ImmutableFile> immutable;
        std::unique_ptr<ReadOnlyFolder> readOnlyFolder;
        QFile::remove(b);
        if (c.spoil == Spoil::ReadOnlyDisk) {
            disk = std::make_unique<SmallDisk>();
            if (!disk->mounted()) {
                skipped << QStringLiteral("%1: no tmpfs can be mounted here").arg(QLatin1String(c.name));
                continue;
            }
            makeAreaWithHotJournal(disk->path() + QStringLiteral("/B.add"), t.root());
            QFile::link(disk->path() + QStringLiteral("/B.add"), b);
            b = disk->path() + QStringLiteral("/B.add");
            ASSERT_TRUE(disk->setReadOnly(true));
        } else {
            makeAreaWithHotJournal(b, t.root());
        }
        const QString journal = b + QStringLiteral("-journal");
        // What the database holds once its journal is rolled back: a copy rolled back apart.
        const QString rolledBack = t.root() + QStringLiteral("/rolled-back.add");
        ASSERT_TRUE(QFile::copy(b, rolledBack));
        ASSERT_TRUE(QFile::copy(journal, rolledBack + QStringLiteral("-journal")));
        db::Connection(rolledBack, db::Connection::OpenMode::ExistingKeepJournal)
            .exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        ASSERT_FALSE(QFileInfo::exists(rolledBack + QStringLiteral("-journal")));
        ASSERT_NE(fileBytes(b), fileBytes(rolledBack));
        const QByteArray journalBytes = fileBytes(journal);
        if (c.spoil == Spoil::Immutable || c.spoil == Spoil::ImmutableFolder) {
            immutable = std::make_unique<ImmutableFile>(c.spoil == Spoil::Immutable ? b : QFileInfo(b).path());
            if (!immutable->holds()) {
                skipped << QStringLiteral("%1: the file system keeps no immutable flag").arg(QLatin1String(c.name));
                continue;
            }
        }
        if (c.spoil == Spoil::ReadOnlyFolder) {
            readOnlyFolder = std::make_unique<ReadOnlyFolder>(QFileInfo(b).path());
            ASSERT_TRUE(readOnlyFolder->holds());
        }
        RecordingSink sink;
        if (c.spoil == Spoil::ImmutableFolder || c.spoil == Spoil::ReadOnlyFolder) {
            // The database is rolled back in place, the journal stays as it was.
            const QString reason = expectRefusedBeforeAnyChange(
                t, [&] { velmor::updateInstallation(t.folder(), sink); }, b, QString(),
                {QStringLiteral("inst/Database/B/B.add")});
            EXPECT_TRUE(reason.contains(QStringLiteral("%1: nedokončený zápis bol vrátený späť, no súbor %1-journal ").arg(b)
                                        + QString::fromUtf8(c.says) + QStringLiteral(" Inštalácia sa nezmenila.")))
                << reason.toStdString();
            EXPECT_TRUE(fileBytes(b) == fileBytes(rolledBack));
            EXPECT_TRUE(fileBytes(journal) == journalBytes);
            continue;
        }
        if (*c.says) {
            const QString reason = expectRefusedBeforeAnyChange(
                t, [&] { velmor::updateInstallation(t.folder(), sink); }, b, QString());
            EXPECT_TRUE(reason.contains(QStringLiteral("%1: nedokončený zápis zo súboru %1-journal ").arg(b)
                                        + QString::fromUtf8(c.says) + QStringLiteral(" Inštalácia sa nezmenila.")))
                << reason.toStdString();
            continue;
        }
        velmor::updateInstallation(t.folder(), sink);
        EXPECT_EQ(t.result(), QStringLiteral("True"));
        EXPECT_FALSE(QFileInfo::exists(journal));
        // The unfinished rows are gone, the area migrated.
        EXPECT_EQ(queryText(b, QStringLiteral("SELECT count(*) FROM KN_VL")), QStringLiteral("1"));
        EXPECT_EQ(queryText(b, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(queryText(b, QStringLiteral("SELECT CKU FROM KN_KatUdaje")), QStringLiteral("KU222222"));
        EXPECT_EQ(queryText(t.file(area("A")), QStringLiteral("SELECT CKU FROM KN_KatUdaje")), QStringLiteral("KU111111"));
        EXPECT_EQ(queryText(t.file(QStringLiteral("Database/Default/Default.add")),
                            QStringLiteral("SELECT group_concat(CKU) FROM databases")),
                  QStringLiteral("KU111111-012015,KU222222-012015"));
    }
    reportSkippedCases(skipped, std::size(cases));
}

// A run that fails after migrations committed (no room for area B's) names the databases
// migrated; a new run completes the rest.
TEST(Velmor, ARunThatFailsAfterACommitNamesTheMigratedDatabases)
{
    ToolInstall t;
    makeTwoAreas(t);
    {
        db::Connection conn(t.file(area("B")));
        conn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                 "INSERT INTO KN_KatUdaje SELECT printf('Obec %0060d', i), '01.02.2014', '01.01.2014' FROM n"));
    }
    const QString catalogue = t.file(QStringLiteral("Database/Default/Default.add"));
    RecordingSink sink;
    QString reason;
    {
        FileSizeLimit limit(64 * 1024);  // B's rows do not fit in its -wal
        try {
            velmor::updateInstallation(t.folder(), sink);
            ADD_FAILURE() << "the run did not fail";
        } catch (const core::Error& e) {
            reason = e.message();
        }
    }
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Databázu územia sa nepodarilo obnoviť: ") + t.file(area("B"))))
        << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("na disku nie je dosť miesta"))) << reason.toStdString();
    EXPECT_TRUE(reason.endsWith(QStringLiteral(" Obnovené sú: %1, %2. Nový beh dokončí ostatné.")
                                    .arg(catalogue, t.file(area("A")))))
        << reason.toStdString();
    EXPECT_NE(t.result(), QStringLiteral("True"));
    EXPECT_EQ(queryText(t.file(area("B")), QStringLiteral("SELECT count(*) FROM pragma_table_info('KN_KatUdaje') WHERE name = 'CKU'")),
              QStringLiteral("0"));

    RecordingSink again;
    velmor::updateInstallation(t.folder(), again);
    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_EQ(queryText(t.file(area("B")), QStringLiteral("SELECT count(DISTINCT CKU) || CKU FROM KN_KatUdaje")),
              QStringLiteral("1KU222222"));
}

// A refused run leaves no -wal or -shm of its own beside a WAL area, whatever file could not be
// opened (each limit of open files refuses it at another one), and a -wal that was there before,
// holding changes not yet in the database, stays as it was with the database.
TEST(Velmor, ARefusedRunLeavesTheFilesBesideTheDatabasesAsTheyWere)
{
    {
        SCOPED_TRACE("open files");
        ToolInstall t;
        makeTwoAreas(t);
        const QStringList before = t.snapshot();
        bool done = false;
        for (int more = 0; more < 64 && !done; ++more) {
            RecordingSink sink;
            QString failure;
            withOpenFilesLimit(more, [&] {
                try {
                    velmor::updateInstallation(t.folder(), sink);
                    done = true;
                } catch (const std::exception& e) {
                    failure = core::errorMessage(e);
                }
            });
            if (!done) {
                ASSERT_EQ(t.snapshot().join(u'\n').toStdString(), before.join(u'\n').toStdString())
                    << more << ": " << failure.toStdString();
            }
        }
        ASSERT_TRUE(done);
        EXPECT_EQ(queryText(t.file(area("B")), QStringLiteral("SELECT CKU FROM KN_KatUdaje")), QStringLiteral("KU222222"));
    }
    {
        SCOPED_TRACE("-wal there before");
        ToolInstall t;
        makeTwoAreas(t);
        // A's -wal holds a committed change that is not in its database yet, as a program that
        // ended without closing it leaves it.
        const QString a = t.file(area("A"));
        const QString scratch = t.root() + QStringLiteral("/scratch.add");
        QFile::rename(a, scratch);
        {
            db::Connection conn(scratch);
            conn.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
            conn.exec(QStringLiteral("UPDATE KN_VL SET VLA = 'Zmenené'"));
            ASSERT_TRUE(QFile::copy(scratch, a));
            ASSERT_TRUE(QFile::copy(scratch + QStringLiteral("-wal"), a + QStringLiteral("-wal")));
        }
        ASSERT_GT(QFileInfo(a + QStringLiteral("-wal")).size(), 0);
        db::Connection(t.file(area("B"))).exec(QStringLiteral("DROP TABLE KN_KatUdaje"));
        RecordingSink sink;
        expectRefusedBeforeAnyChange(t, [&] { velmor::updateInstallation(t.folder(), sink); }, t.file(area("B")),
                                     QString());
        EXPECT_EQ(queryText(a, QStringLiteral("SELECT VLA FROM KN_VL")), QStringLiteral("Zmenené"));
    }
}

// On a disk that fills at any point of the run, a rollback-journal catalogue included: the run
// succeeds, or fails with nothing of it left beside the databases, saying the installation did not
// change (also when the catalogue's own migration failed), or, when the catalogue's migration
// committed, fails naming it as migrated, never as a catalogue that could not be migrated; a new
// run with room completes the installation.
TEST(Velmor, OnADiskThatFillsTheRunTellsWhatItMigrated)
{
    ToolInstall t;
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    t.write(QStringLiteral("ordvin"), "program");
    const QString data = disk.path() + QStringLiteral("/Database");
    QFile::link(data, t.file(QStringLiteral("Database")));
    const QString catalogue = data + QStringLiteral("/Default/Default.add");
    const auto besideFiles = [&] {
        QStringList found;
        for (const QString& name : {QStringLiteral("Default/Default.add"), QStringLiteral("A/A.add"), QStringLiteral("B/B.add")})
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                if (QFileInfo::exists(data + u'/' + name + QLatin1String(suffix)))
                    found << name + QLatin1String(suffix);
        return found;
    };
    int migratedFailures = 0;
    int catalogueFailures = 0;  // the catalogue's own migration failed, nothing committed
    for (qint64 leave = 0; leave <= 160 * 1024; leave += 4096) {
        SCOPED_TRACE(leave);
        disk.release();
        QDir(data).removeRecursively();
        makeOldCatalogue(catalogue, {{QStringLiteral("KU111111"), QStringLiteral("A")}, {QStringLiteral("KU222222"), QStringLiteral("B")}});
        useRollbackJournal(catalogue);
        makeArea(data + QStringLiteral("/A/A.add"));
        makeArea(data + QStringLiteral("/B/B.add"));
        // B's migration needs more room than the catalogue's.
        db::Connection(data + QStringLiteral("/B/B.add"))
            .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                 "INSERT INTO KN_KatUdaje SELECT printf('Obec %0060d', i), '01.02.2014', '01.01.2014' FROM n"));
        ASSERT_TRUE(disk.fill(leave));
        RecordingSink sink;
        QString failure;
        try {
            velmor::updateInstallation(t.folder(), sink);
        } catch (const core::Error& e) {
            failure = e.message();
        }
        disk.release();
        if (failure.isEmpty())
            continue;
        const bool catalogueMigrated =
            queryText(catalogue, QStringLiteral("SELECT count(*) FROM pragma_table_info('databases') WHERE name = 'Rok'"))
            == QStringLiteral("1");
        if (catalogueMigrated) {
            ++migratedFailures;
            EXPECT_FALSE(failure.startsWith(QStringLiteral("Katalóg databáz sa nepodarilo obnoviť"))) << failure.toStdString();
            EXPECT_TRUE(failure.contains(QStringLiteral(" Obnovené sú: ") + catalogue)) << failure.toStdString();
            EXPECT_TRUE(failure.endsWith(QStringLiteral(". Nový beh dokončí ostatné."))) << failure.toStdString();
            EXPECT_FALSE(failure.contains(QStringLiteral("Inštalácia sa nezmenila"))) << failure.toStdString();
        } else {
            if (failure.startsWith(QStringLiteral("Katalóg databáz sa nepodarilo obnoviť")))
                ++catalogueFailures;
            EXPECT_FALSE(failure.contains(QStringLiteral("Obnovené sú"))) << failure.toStdString();
            EXPECT_TRUE(failure.endsWith(QStringLiteral(" Inštalácia sa nezmenila."))) << failure.toStdString();
            EXPECT_EQ(besideFiles().join(u' ').toStdString(), std::string()) << failure.toStdString();
        }
        EXPECT_TRUE(failure.contains(QStringLiteral("na disku nie je dosť miesta"))) << failure.toStdString();
        RecordingSink again;
        velmor::updateInstallation(t.folder(), again);
        EXPECT_EQ(queryText(data + QStringLiteral("/B/B.add"), QStringLiteral("SELECT CKU FROM KN_KatUdaje")),
                  QStringLiteral("KU222222"));
    }
    EXPECT_GT(migratedFailures, 0);
    EXPECT_GT(catalogueFailures, 0);
}
