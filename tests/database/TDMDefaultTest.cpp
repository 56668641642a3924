#include "AreaFixture.h"

#include "database/AreaPaths.h"
#include "database/TDMDefault.h"

#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "support/FileSizeLimit.h"
#include "support/LinkedFolder.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A program folder with the catalogue the build made, the organisation 12345678 configured,
// and the trash inside the folder.
class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(area::cataloguePath())) << "the build provides Database/Default/Default.add";
        folder.write("INI/Settings.ini", "[Organizacia]\r\nICO=12345678\r\nNazov=Obec Testovo\r\nOkres=Senec\r\n");
        mOldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", folder.file("home/share").toUtf8());
        CGlobalVar::instance().setTxtIco(QString());
        ASSERT_TRUE(dm.setConnectToDefDB());
        db::runScript(dm.getAdsConnection(), R"SQL(
INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName) VALUES
  ('KU123456', '2025', '11', 'KU123456-112025', 'Stará',  1, '1234567801111711112025'),
  ('KU123456', '2026', '03', 'KU123456-032026', 'Nová',   0, '1234567801031703032026'),
  ('KU123456', '2026', '05', 'KU123456-052026', 'Cudzia', 1, '8765432101051705052026');
)SQL");
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", mOldDataHome); }

    QStringList selectedRows() { return rowsOf(dm.getAdsConnection(), {"SELECT dbName FROM databases WHERE selected = 1 ORDER BY dbName", {}}); }
    QString log() { return readText(folder.file("transactionText.txt")); }

    TempProgramFolder folder;
    TDMDefault dm;
    QByteArray mOldDataHome;
};

TEST(CatalogueFile, MissingCatalogueIsNotCreated)
{
    TempProgramFolder folder;
    QFile::remove(area::cataloguePath());
    TDMDefault dm;
    EXPECT_FALSE(dm.setConnectToDefDB());
    EXPECT_FALSE(QFileInfo::exists(area::cataloguePath()));
    EXPECT_EQ(dm.tableExixts(), "Neda sa otvorit : databases.adt ");
}

TEST_F(Catalogue, TableExixtsIsEmptyForTheBuiltCatalogue)
{
    EXPECT_EQ(dm.tableExixts(), "");
    dm.getAdsConnection().exec("DROP TABLE databases");
    EXPECT_EQ(dm.tableExixts(), "Neda sa otvorit : databases.adt ");
}

TEST_F(Catalogue, SetStatusSelectedKeepsOtherOrganisationsRows)
{
    dm.SetStatusSelected("1234567801031703032026");
    EXPECT_EQ(lines(selectedRows()), lines({"1234567801031703032026", "8765432101051705052026"}));
    // A failing second statement leaves the first undone: still exactly one selected row.
    dm.getAdsConnection().exec("CREATE TRIGGER refuse BEFORE UPDATE OF selected ON databases WHEN NEW.selected = 1 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(dm.SetStatusSelected("1234567801111711112025"));
    EXPECT_EQ(lines(selectedRows()), lines({"1234567801031703032026", "8765432101051705052026"}));
}

TEST_F(Catalogue, ChangesAreLoggedBeforeTheyRun)
{
    SqlCommand del{"DELETE FROM databases WHERE ID = :ID", {}};
    del.bind(":ID", qint64(3));
    EXPECT_TRUE(dm.adsConnExecute2(del));
    SqlCommand broken{"UPDATE nowhere SET a = :a", {}};
    broken.bind(":a", QString("x'y"));
    try {
        dm.adsConnExecute2(broken);
        FAIL() << "no error";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().endsWith(" - DatabaseError TDMDefault.adsConnExecute2")) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith("no such table: nowhere")) << e.message().toStdString();
    }
    EXPECT_EQ(log(), "DELETE FROM databases WHERE ID = 3\r\nUPDATE nowhere SET a = 'x''y'\r\n");
}

TEST_F(Catalogue, SavedRowsGetTheirIdFromTheInsert)
{
    DatabasesRow r;
    r.ID = -1;
    r.CKU = "KU123456-032026";  // the same area code as an existing row
    r.Nazov = "Pod Hrad'om";
    r.selected = "False";
    r.dbName = "1234567809121714122026";
    r.Rok = "2026";
    r.Mesiac = "03";
    r.CkuMenoSuboru = "KU123456";
    const qint64 id = dm.saveDatabasesRow(r);
    EXPECT_EQ(id, 4);
    r.ID = id;
    r.dbObec = "Senec";
    EXPECT_EQ(dm.saveDatabasesRow(r), id);
    EXPECT_EQ(lines(rowsOf(dm.getAdsConnection(), {"SELECT ID, Nazov, selected, dbObec FROM databases WHERE dbName = '1234567809121714122026'", {}})),
              "4|Pod Hrad'om|0|Senec");
    const QStringList logged = log().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].startsWith("INSERT INTO databases (CKU, Nazov, selected, dbName, Rok, CkuMenoSuboru, Mesiac) VALUES "
                                     "('KU123456-032026', 'Pod Hrad''om', 0,")) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].startsWith("UPDATE databases SET CKU = 'KU123456-032026'")) << logged[1].toStdString();
}

TEST_F(Catalogue, DbNameIsIcoAndTimeStampWithoutMinutes)
{
    const QDateTime at(QDate(2026, 12, 14), QTime(17, 42, 9));
    EXPECT_EQ(dm.generateDbName(at), "1234567809121714122026");
    // The same second of another minute would give the same name: a used name is never given out.
    dm.getAdsConnection().exec("UPDATE databases SET dbName = '1234567809121714122026' WHERE ID = 2");
    EXPECT_EQ(dm.generateDbName(at.addSecs(60)), "1234567810121714122026");
    QDir().mkpath(area::folder("1234567810121714122026"));
    EXPECT_EQ(dm.generateDbName(at), "1234567811121714122026");

    folder.write("INI/Settings.ini", "[Organizacia]\r\nICO=12/45678\r\n");
    EXPECT_THROW(dm.generateDbName(at), core::Error);
}

TEST_F(Catalogue, CreateDatabaseLeavesACompleteAreaAloneAndReplacesALeftover)
{
    const QString name = "1234567801031703032026";
    dm.CreateDatabase(name);
    ASSERT_TRUE(QFileInfo::exists(area::databaseFile(name)));
    { db::Connection c(area::databaseFile(name)); c.exec("CREATE TABLE keep (a)"); }
    const QDateTime stamp = QFileInfo(area::databaseFile(name)).lastModified();
    dm.CreateDatabase(name);
    EXPECT_EQ(QFileInfo(area::databaseFile(name)).lastModified(), stamp);
    { db::Connection c(area::databaseFile(name)); EXPECT_TRUE(c.tableExists("keep")); }

    // A folder without its database file goes to the trash and a new database is made.
    const QString leftover = "1234567801111711112025";
    folder.write("Database/" + leftover + "/stray.txt", "old");
    dm.CreateDatabase(leftover);
    EXPECT_TRUE(QFileInfo::exists(area::databaseFile(leftover)));
    EXPECT_FALSE(QFileInfo::exists(area::folder(leftover) + "/stray.txt"));
    EXPECT_TRUE(QFileInfo::exists(folder.file("home/share/Trash/files/" + leftover + "/stray.txt")));
}

TEST_F(Catalogue, CreateDatabaseRefusesBadNamesAndAFolderThatStays)
{
    const QStringList before = QDir(folder.file("Database")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char* bad : {"", "..", ".", "a/b", "a\\b", "Default", "../x"})
        EXPECT_THROW(dm.CreateDatabase(bad), core::Error) << bad;
    EXPECT_EQ(QDir(folder.file("Database")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    folder.write("home/share", "not a folder");  // no trash to move into
    folder.write("Database/1234567801111711112025/stray.txt", "old");
    EXPECT_THROW(dm.CreateDatabase("1234567801111711112025"), core::Error);
    EXPECT_TRUE(QFileInfo::exists(folder.file("Database/1234567801111711112025/stray.txt")));
    EXPECT_FALSE(QFileInfo::exists(area::databaseFile("1234567801111711112025")));
}

// What a first update made for an area is taken away for good when the update fails: the folder
// with everything in it, never a link's target; a database that cannot be made leaves no folder.
TEST_F(Catalogue, AnAreaDatabaseMadeForAnUpdateIsTakenAwayForGood)
{
    const QString name = "1234567801031703032026";
    EXPECT_TRUE(dm.CreateDatabase(name));
    EXPECT_FALSE(dm.CreateDatabase(name));  // there already: nothing made
    folder.write("Database/" + name + "/views.add", "scratch");
    dm.RemoveCreatedDatabase(name);
    EXPECT_FALSE(QFileInfo::exists(area::folder(name)));
    EXPECT_FALSE(QFileInfo::exists(folder.file("home/share/Trash/files/" + name)));

    // A folder that cannot be removed is named.
    ASSERT_TRUE(dm.CreateDatabase(name));
    {
        const ReadOnlyFolder locked(folder.file("Database"));
        ASSERT_TRUE(locked.holds());
        try {
            dm.RemoveCreatedDatabase(name);
            ADD_FAILURE() << "removed from a read-only folder";
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(area::folder(name))) << e.message().toStdString();
        }
    }
    dm.RemoveCreatedDatabase(name);
    EXPECT_FALSE(QFileInfo::exists(area::folder(name)));

    // A link in the area's place stays, and so does what it points to.
    folder.write("elsewhere/keep.txt", "keep");
    ASSERT_TRUE(QFile::link(folder.file("elsewhere"), area::folder(name)));
    dm.RemoveCreatedDatabase(name);
    EXPECT_TRUE(QFileInfo(area::folder(name)).isSymLink());
    EXPECT_EQ(readText(folder.file("elsewhere/keep.txt")), "keep");
    ASSERT_TRUE(QFile::remove(area::folder(name)));

    // A database file that cannot be written: no half-made folder stays.
    {
        const FileSizeLimit full(100);
        EXPECT_THROW(dm.CreateDatabase(name), std::exception);
    }
    EXPECT_FALSE(QFileInfo::exists(area::folder(name)));
}

// An area's row and folder go together or not at all; the log holds only the deletions that
// happened.
TEST_F(Catalogue, DeletingAnAreaTakesItsRowAndFolderTogetherOrNeither)
{
    const auto ids = [&] { return lines(rowsOf(dm.getAdsConnection(), {"SELECT ID FROM databases ORDER BY ID", {}})); };
    const auto databaseEntries = [&] {
        return QDir(folder.file("Database")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    const QString area1 = "1234567801111711112025";
    folder.write("Database/" + area1 + "/" + area1 + ".add", "area");
    const QStringList entries = databaseEntries();
    const auto allRows = [&] { return lines(rowsOf(dm.getAdsConnection(), {"SELECT * FROM databases ORDER BY ID", {}})); };
    const auto rowsBefore = allRows();
    // A refused deletion: the message says why and that both stay; nothing changed (a row put
    // back has its ID and every field), nothing logged.
    const auto refused = [&](const char* why) {
        try {
            (void)dm.DeleteDatabase(1, area1);
            ADD_FAILURE() << "no error";
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(why)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Záznam aj priečinok oblasti zostávajú.")) << e.message().toStdString();
        }
        EXPECT_EQ(allRows(), rowsBefore);
        EXPECT_EQ(readText(area::databaseFile(area1)), "area");
        EXPECT_EQ(databaseEntries(), entries);  // no folder left under another name
        EXPECT_EQ(log(), "");
    };

    // No trash to move the folder into: the row, deleted first, is put back.
    folder.write("home/share", "not a folder");
    refused("sa nepodarilo presunúť do koša: kôš ");
    // When even putting the row back fails, the message says what is where.
    dm.getAdsConnection().exec("CREATE TRIGGER refuse BEFORE INSERT ON databases BEGIN SELECT RAISE(ABORT, 'refused'); END");
    try {
        (void)dm.DeleteDatabase(1, area1);
        ADD_FAILURE() << "no error";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().contains("Záznam oblasti sa nedá vrátiť späť: refused. Záznam oblasti je vymazaný z katalógu, jej "
                                         "priečinok zostáva: " + area::folder(area1) + "."))
            << e.message().toStdString();
    }
    EXPECT_EQ(ids(), "2\n3");
    EXPECT_EQ(readText(area::databaseFile(area1)), "area");
    EXPECT_EQ(log(), "");
    dm.getAdsConnection().exec("DROP TRIGGER refuse");
    dm.getAdsConnection().exec(QStringLiteral("INSERT INTO databases SELECT * FROM (SELECT 1, 'KU123456', '2025', '11', "
                                              "'KU123456-112025', 'Stará', 1, '%1', NULL, NULL)").arg(area1));
    ASSERT_EQ(allRows(), rowsBefore);
    QFile::remove(folder.file("home/share"));

    // A catalogue that cannot be written: another program holds its write lock, or the file is
    // read-only.
    {
        db::Connection other(area::cataloguePath());
        other.exec("BEGIN IMMEDIATE");
        dm.getAdsConnection().exec("PRAGMA busy_timeout = 0");
        refused("súbor je uzamknutý iným programom");
        other.exec("ROLLBACK");
    }
    dm.getAdsConnection().exec("PRAGMA query_only = 1");
    refused("Záznam oblasti sa nedá vymazať");
    dm.getAdsConnection().exec("PRAGMA query_only = 0");

    EXPECT_EQ(dm.DeleteDatabase(1, area1), "");
    EXPECT_EQ(ids(), "2\n3");
    EXPECT_FALSE(QFileInfo::exists(area::folder(area1)));
    EXPECT_EQ(databaseEntries(), QStringList{"Default"});
    // In the trash under its own name, so that restoring it gives the area back.
    EXPECT_EQ(readText(folder.file("home/share/Trash/files/" + area1 + "/" + area1 + ".add")), "area");
    EXPECT_EQ(log(), "DELETE FROM databases WHERE ID = 1\r\n");
    // A row without an area folder (or with a name that is no folder name) is deleted alone.
    EXPECT_EQ(dm.DeleteDatabase(2, ""), "");
    EXPECT_EQ(ids(), "3");
    EXPECT_TRUE(QFileInfo::exists(area::cataloguePath()));
}

// Database kept on another disk (a link in the program folder): a leftover folder is cleared
// into that disk's trash and the new database made there; a trash that refuses it says why.
TEST(CatalogueElsewhere, CreateDatabaseReplacesALeftoverThroughTheLink)
{
    SmallDisk disk;
    QTemporaryDir elsewhere;  // where mounting is refused: a folder of the same disk
    TempProgramFolder folder;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", folder.file("home/share").toUtf8());
    const QString leftover = "1234567801111711112025";
    folder.write("Database/" + leftover + "/stray.txt", "old");
    ASSERT_TRUE(moveAndLink(folder.file("Database"), (disk.mounted() ? disk.path() : elsewhere.path()) + "/Database"));
    const QString trash = disk.mounted() ? disk.path() + "/.Trash-" + QString::number(getuid()) : folder.file("home/share/Trash");
    TDMDefault dm;
    ASSERT_TRUE(dm.setConnectToDefDB());
    dm.CreateDatabase(leftover);
    EXPECT_TRUE(QFileInfo::exists(area::databaseFile(leftover)));
    EXPECT_FALSE(QFileInfo::exists(area::folder(leftover) + "/stray.txt"));
    EXPECT_EQ(readText(trash + "/files/" + leftover + "/stray.txt"), "old");

    const QString other = "1234567801031703032026";
    folder.write("Database/" + other + "/stray.txt", "old");
    if (disk.mounted()) {
        ASSERT_TRUE(disk.fill());
    } else {  // no trash can be made
        folder.write("blocked", "not a folder");
        qputenv("XDG_DATA_HOME", folder.file("blocked").toUtf8());
    }
    try {
        dm.CreateDatabase(other);
        ADD_FAILURE() << "no error";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith("Priečinok " + area::folder(other) + " sa nepodarilo presunúť do koša: "
                                           + (disk.mounted() ? QString("záznam v koši ") : QString("kôš "))))
            << e.message().toStdString();
        if (disk.mounted()) {
            EXPECT_TRUE(e.message().contains("na disku nie je dosť miesta. - TDMDefault.CreateDatabase")) << e.message().toStdString();
        }
    }
    EXPECT_EQ(readText(area::folder(other) + "/stray.txt"), "old");
    disk.release();
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
}

TEST_F(Catalogue, MapLookupTakesTheNewestPeriodOfTheOrganisation)
{
    db::Rows row = dm.getAllColumnFromDatabasesByMapaNameKU("KU123456");
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.value(0, "dbName").toString(), "1234567801031703032026");
    CGlobalVar::instance().setTxtIco("87654321");
    EXPECT_EQ(dm.getAllColumnFromDatabasesByMapaNameKU("KU123456").value(0, "Nazov").toString(), "Cudzia");
    CGlobalVar::instance().setTxtIco(QString());
    EXPECT_TRUE(dm.getAllColumnFromDatabasesByMapaNameKU("KU654321").isEmpty());
}

TEST_F(Catalogue, OrganisationComesFromSettings)
{
    const Organizacia org = Organizacia::read();
    EXPECT_EQ(org.ICO, "12345678");
    EXPECT_EQ(org.Nazov, "Obec Testovo");
    EXPECT_EQ(org.Okres, "Senec");
}

} // namespace
