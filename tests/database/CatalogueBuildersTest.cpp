/*
 * Runs the commands built by CSQLCommand against a catalogue of areas and reads the outcome back
 * as text. The catalogue is created in memory from the shipped Default.sql, anew for each test, so
 * no test sees the rows of another. The builders return an SqlCommand with its values; nothing
 * changes in the database until exec() is called or rowsOf runs a query.
 */
#include "AreaFixture.h"

#include "database/CSQLCommand.h"

#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class CatalogueBuilders : public ::testing::Test
{
protected:
    // Builds the databases table before each test; a script that cannot be opened ends the test
    // here, before its body runs.
    void SetUp() override
    {
        QFile f(folder.file("Database/Default/Default.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        db::runScript(conn, QString::fromUtf8(f.readAll()));
    }
    // Reads one catalogue row by its ID as nine values joined by '|', or an empty string if there
    // is no such row.
    QString row(qint64 id)
    {
        SqlCommand c{"SELECT CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName, dbObec, dbOkres FROM databases WHERE ID = :id", {}};
        c.bind(":id", id);
        const QStringList rows = rowsOf(conn, c);
        return rows.isEmpty() ? QString() : rows.first();
    }
    // The folder supplies the script and the connection works in memory, so the shipped file
    // itself is not changed.
    TempProgramFolder folder;
    db::Connection conn{":memory:"};
};

TEST_F(CatalogueBuilders, InsertLeavesEmptyFieldsOutAndUpdateSetsThemToNull)
{
    DatabasesRow r;
    r.CKU = "KU123456-052026";
    r.selected = "True";
    r.dbName = "1234567809051705052026";
    r.dbObec = "Pod Hrad'om";
    r.dbOkres = "Senec";
    r.Rok = "2026";
    r.CkuMenoSuboru = "KU123456";
    r.Mesiac = "05";
    // With false the builder makes an insert, and the new ID is taken from the connection; with
    // true it updates the row that r.ID names.
    CSQLCommand::getInsertIntoDatabases(r, false).exec(conn);
    const qint64 id = conn.lastInsertRowId();
    EXPECT_GT(id, 0);
    // Nazov was not set and so reads as NULL, "True" is stored as 1, and the quote in "Pod
    // Hrad'om" arrives intact.
    EXPECT_EQ(row(id).toStdString(), "KU123456|2026|05|KU123456-052026|NULL|1|1234567809051705052026|Pod Hrad'om|Senec");

    r.ID = id;
    r.Nazov = "Testovo";
    // Clearing a field before an update must erase the stored value, not leave the old one in
    // place.
    r.dbObec.clear();
    r.selected = "False";
    CSQLCommand::getInsertIntoDatabases(r, true).exec(conn);
    EXPECT_EQ(row(id).toStdString(), "KU123456|2026|05|KU123456-052026|Testovo|0|1234567809051705052026|NULL|Senec");
    // Reading the row in between does not alter this count, which shows that the update touched
    // one row only.
    EXPECT_EQ(conn.changes(), 1);

    r.selected = "maybe";
    // Any check of the word happens while the command is built, so a wrong value throws before the
    // database is reached.
    EXPECT_THROW(CSQLCommand::getInsertIntoDatabases(r, true), std::invalid_argument);
}

TEST_F(CatalogueBuilders, MapLookupTakesTheNewestPeriodOfTheOrganisation)
{
    // The organisation is the start of dbName, eight digits here. For 12345678 and KU123456 there
    // are periods 11/2025, 03/2026 and 01/2026, and 03/2026 must win: the year decides first, then
    // the month. The row of 2028 is newer but has another code, so it must not be taken.
    db::runScript(conn, R"SQL(
INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, dbName) VALUES
  ('KU123456', '2025', '11', 'KU123456-112025', 'Staré',  '1234567801111711112025'),
  ('KU123456', '2026', '03', 'KU123456-032026', 'Nové',   '1234567801031703032026'),
  ('KU123456', '2026', '01', 'KU123456-012026', 'Zimné',  '1234567801011701012026'),
  ('KU123456', '2027', '01', 'KU123456-012027', 'Cudzie', '8765432101011701012027'),
  ('KU999999', '2028', '01', 'KU999999-012028', 'Iné',    '1234567801011701012028'),
  ('KU012015', '2015', '01', 'KU012015-012015', 'Mesiac', '1234567801011701012015');
)SQL");
    // A nullptr in the last field means that no row may be found. The code is accepted in small
    // letters and with a trailing blank, while an empty organisation lets the row of 2027 win.
    const struct { const char* code; const char* ico; const char* nazov; } cases[] = {
        {"KU123456", "12345678", "Nové"},
        {"ku123456 ", "12345678", "Nové"},
        {"KU123456", "87654321", "Cudzie"},
        {"KU123456", "", "Cudzie"},  // every organisation
        {"KU012015", "12345678", "Mesiac"},  // a code that is also a month and year: its own row only
        {"KU1%", "12345678", nullptr},  // wildcards in the code match only themselves
        {"KU123456", "1234567_", nullptr},
        // Anything but a whole area name finds nothing: no code, a part of one, a period's text.
        {"", "12345678", nullptr},
        {"%", "12345678", nullptr},
        {"KU", "12345678", nullptr},
        {"123456", "12345678", nullptr},
        {"KU12345", "12345678", nullptr},
        {"KU123456-032026", "12345678", nullptr},
    };
    for (const auto& c : cases) {
        const QStringList rows = rowsOf(conn, CSQLCommand::getAllColumnFromDatabasesByMapaNameKU(c.code, c.ico));
        if (!c.nazov) {
            EXPECT_TRUE(rows.isEmpty()) << c.code << " " << c.ico;
            continue;
        }
        ASSERT_EQ(rows.size(), 1) << c.code << " " << c.ico;
        // Index 4 is Nazov, counted from 0 in the column order checked at the end of this test.
        EXPECT_EQ(rows.first().split('|').at(4), QString::fromUtf8(c.nazov)) << c.code << " " << c.ico;
    }
    // The names and their order are part of what callers get, including dbName_1 for the second
    // dbName column.
    EXPECT_EQ(lines(columnsOf(conn, CSQLCommand::getAllColumnFromDatabasesByMapaNameKU("KU", ""))),
              lines({"MAXRok", "dbName", "CKU", "Rok", "Nazov", "selected", "dbName_1", "dbObec", "dbOkres"}));
}

} // namespace

TEST_F(CatalogueBuilders, TheSelectedAreaPeriodAndTheReleaseOfAnOrganisationsSelection)
{
    // Two organisations have a selected row for the same period, so a command that ignored the
    // organisation would show up here.
    db::runScript(conn, R"SQL(
INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName) VALUES
  ('KU123456', '2026', '03', 'KU123456-032026', 'Nové',   1, '1234567801031703032026'),
  ('KU123456', '2025', '11', 'KU123456-112025', 'Staré',  0, '1234567801111711112025'),
  ('KU123456', '2026', '03', 'KU123456-032026', 'Cudzie', 1, '8765432101031703032026');
)SQL");
    const struct { const char* dbName; const char* period; } cases[] = {
        {"1234567801031703032026", "KU123456-032026|2026|03"},
        {"1234567801111711112025", nullptr},  // not the selected row
        {"12345678%", nullptr},               // a name is matched whole
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const QStringList rows = rowsOf(conn, CSQLCommand::getSelectedAreaPeriod(c.dbName));
        // The result is one row with CKU, Rok and Mesiac, or none at all when the area exists but
        // is not selected.
        EXPECT_EQ(rows, c.period ? QStringList{c.period} : QStringList{}) << c.dbName;
    }
    // Only the organisation's own rows let their selection go; a pattern releases nothing.
    CSQLCommand::releaseSelectedAreas("1234567_").exec(conn);
    CSQLCommand::releaseSelectedAreas("12345678").exec(conn);
    // Sorting by ID gives the order of insertion. The list has just the three rows added above, so
    // Default.sql must leave the table empty.
    EXPECT_EQ(rowsOf(conn, {"SELECT Nazov, selected FROM databases ORDER BY ID", {}}),
              (QStringList{"Nové|0", "Staré|0", "Cudzie|1"}));
}
