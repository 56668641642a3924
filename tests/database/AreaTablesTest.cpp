/*
 * Checks how an area database gets its tables, how they are emptied and how the code tables are
 * filled. TDM creates the tables from CreateTables.sql in a temporary program folder, and
 * UCreateTable then writes the code rows, which needs the tables to exist. The parameterised test
 * covers the starting states of CreateTables; the others look at the script's encoding, a failing
 * script and the exact contents of the code tables.
 */
#include "database/CodeTables.h"
#include "database/TDM.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Ui.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns -1 when the query gives no row, which cannot be confused with a count of 0.
qint64 scalar(db::Connection& conn, const QString& sql)
{
    db::Statement st(conn, sql);
    return st.step() ? st.int64(0) : -1;
}

// Collects the area tables that exist, in the order of TDM::tableNames(); other tables in the
// database are not counted.
QStringList existing(db::Connection& conn)
{
    QStringList present;
    for (const QString& t : TDM::tableNames())
        if (conn.tableExists(t))
            present << t;
    return present;
}

// One starting state with its expected outcome; error006 means that exactly one message, with code
// "006", is shown.
struct CreateCase {
    const char* name;
    int present;        // tables created beforehand: 0, 14 or 15
    bool withScript;
    bool result;
    int tablesAfter;
    bool error006;
    bool oldRowKept;    // the row put into KN_PA beforehand survives
};

class CreateTablesTest : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateTablesTest, PreparesTheFifteenTables)
{
    const CreateCase c = GetParam();
    TempProgramFolder folder;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    db::Connection conn(folder.file("area.add"), db::Connection::OpenMode::Create);

    // The row in KN_PA marks the old tables: it survives if they are left alone and is gone if
    // they are created anew. Dropping KN_PKK turns the full set of 15 into a partial one of 14.
    if (c.present > 0) {
        TDM::runCreateTablesScript(conn, TDM::readCreateTablesScript());
        conn.exec("INSERT INTO KN_PA (CPA_PK, VYM) VALUES (1, 100)");
        if (c.present < 15)
            conn.exec("DROP TABLE KN_PKK");
    }
    // The script is removed only now, because preparing the old tables above has to read it.
    if (!c.withScript) {
        ASSERT_TRUE(QFile::remove(TDM::createTablesScriptPath()));
    }

    EXPECT_EQ(TDM::CreateTables(conn), c.result);
    EXPECT_EQ(existing(conn).size(), c.tablesAfter);
    ASSERT_EQ(ui.shown.size(), c.error006 ? 1 : 0);
    if (c.error006) {
        EXPECT_EQ(ui.shown[0].message, "Subor neexistuje: 'CreateTables.sql'! ");
        EXPECT_EQ(ui.shown[0].code, "006");
    }
    // KN_PA can be queried only where tables were there before and are still there afterwards.
    if (c.present > 0 && c.tablesAfter > 0) {
        EXPECT_EQ(scalar(conn, "SELECT count(*) FROM KN_PA"), c.oldRowKept ? 1 : 0);
    }
}

// "AllPresent" runs without the script to show that a full set is accepted without needing it. In
// "PartialWithScript" the whole set is built again, so the old row is lost along with the old
// tables.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateTablesTest,
    ::testing::Values(CreateCase{"AllPresent", 15, false, true, 15, false, true},
                      CreateCase{"NoneWithScript", 0, true, true, 15, false, false},
                      CreateCase{"NoneWithoutScript", 0, false, false, 0, true, false},
                      CreateCase{"PartialWithScript", 14, true, true, 15, false, false},
                      // The partial set is kept when the script is missing: nothing is dropped.
                      CreateCase{"PartialWithoutScript", 14, false, false, 14, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateTablesScript, ReadsByteOrderMarksAndCrLf)
{
    TempProgramFolder folder;
    // The semicolon inside the quoted value must not end the statement, and the letters beyond
    // ASCII show whether the encoding was recognised.
    const QString sql = QStringLiteral("CREATE TABLE KN_X (a TEXT);\r\nINSERT INTO KN_X VALUES ('č;ť');\r\n");
    // The UTF-16 case copies the string's memory, two bytes for each unit, so its mark FF FE fits
    // a little-endian machine.
    struct { const char* name; QByteArray bytes; } files[] = {
        {"utf8", sql.toUtf8()},
        {"utf8 bom", QByteArray("\xEF\xBB\xBF") + sql.toUtf8()},
        {"utf16le bom", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(sql.utf16()), sql.size() * 2)},
    };
    for (const auto& f : files) {
        folder.write("Database/Default/CreateTables.sql", f.bytes);
        // Each encoding gets a new database, since KN_X could not be created twice in the same
        // one.
        db::Connection conn(":memory:");
        TDM::runCreateTablesScript(conn, TDM::readCreateTablesScript());
        db::Statement st(conn, "SELECT a FROM KN_X");
        ASSERT_TRUE(st.step()) << f.name;
        EXPECT_EQ(st.text(0), QStringLiteral("č;ť")) << f.name;
    }
}

TEST(CreateTablesScript, FailingScriptLeavesTheOldTables)
{
    TempProgramFolder folder;
    db::Connection conn(":memory:");
    TDM::runCreateTablesScript(conn, TDM::readCreateTablesScript());
    // With one table dropped, the old set can be told from a newly created one: afterwards KN_PKK
    // must still be the only table missing.
    conn.exec("DROP TABLE KN_PKK");
    EXPECT_ANY_THROW(TDM::runCreateTablesScript(conn, "CREATE TABLE KN_PA (a); CREATE TABLE broken ("));
    EXPECT_EQ(TDM::missingTables(conn), QStringList{"KN_PKK"});
}

TEST(AreaTables, DelAllTablesEmptiesAllFifteenAndCodeTablesRefill)
{
    TempProgramFolder folder;
    db::Connection conn(":memory:");
    ASSERT_TRUE(TDM::CreateTables(conn));
    // DEFAULT VALUES puts a row into a table without naming its columns, so the emptiness checked
    // later is not there from the start.
    for (const QString& t : TDM::tableNames())
        conn.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t));
    UCreateTable::fillCodeTables(conn);

    TDM::DelAllTables(conn);
    for (const QString& t : TDM::tableNames())
        EXPECT_EQ(scalar(conn, "SELECT count(*) FROM " + t), 0) << t.toStdString();

    UCreateTable::fillCodeTables(conn);
    // The count is exactly that of a first filling, so nothing from before the deletion may
    // remain.
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM KN_PKK"), 40);
}

TEST(CodeTables, HoldExactlyTheProgramsRows)
{
    TempProgramFolder folder;
    db::Connection conn(":memory:");
    ASSERT_TRUE(TDM::CreateTables(conn));
    UCreateTable::fillCodeTables(conn);

    const struct { const char* table; int rows; } counts[] = {
        {"KN_DRP", 10}, {"KN_UMP", 3}, {"KN_DRV", 8}, {"KN_BNP", 5},
        {"KN_CIB", 13}, {"KN_DON", 28}, {"KN_PKK", 40},
    };
    for (const auto& c : counts)
        EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM %1").arg(c.table)), c.rows) << c.table;
    // Codes are not numbered without gaps: 0 is absent from KN_DRP, 6 from KN_DRV, and the 40 rows
    // of KN_PKK reach up to 99.
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM KN_DRP WHERE DRP_ID = 0"), 0);
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM KN_DRV WHERE DRV_ID = 6"), 0);
    EXPECT_EQ(scalar(conn, "SELECT max(PKK_ID) FROM KN_PKK"), 99);

    // These texts are compared exactly as the program stores them, spelling included, so a
    // corrected word makes the test fail.
    const struct { const char* sql; const char* text; } rows[] = {
        {"SELECT DRP FROM KN_DRP WHERE DRP_ID = 3", "chmeľnica"},
        {"SELECT UMP FROM KN_UMP WHERE UMP_ID = 0", ""},
        {"SELECT DRV FROM KN_DRV WHERE DRV_ID = 5", "Vlastník poz. nie je vlastíkom stavby post. na tomto poz."},
        {"SELECT CIB FROM KN_CIB WHERE CIB_ID = 3", "Zariadenie verejnej spávy a administratíve"},
        {"SELECT DON FROM KN_DON WHERE DON_ID = 109", "Chránený storm a jeho ochranné pásmo"},
        {"SELECT DON FROM KN_DON WHERE DON_ID = 502", "Ochranné pásmo vodáren. zdrojoj(I-III stupeň)"},
        {"SELECT PKK FROM KN_PKK WHERE PKK_ID = 13", "Rybník - umelá vodnánádrž určená na chrov rýb vrátane stavieb"},
        {"SELECT PKK FROM KN_PKK WHERE PKK_ID = 99", "Pozemok využívaný podľa druhu pozemku"},
    };
    for (const auto& r : rows) {
        db::Statement st(conn, r.sql);
        ASSERT_TRUE(st.step()) << r.sql;
        EXPECT_EQ(st.text(0), QString::fromUtf8(r.text)) << r.sql;
    }
    db::Statement pkk1(conn, "SELECT PKK FROM KN_PKK WHERE PKK_ID = 1");
    ASSERT_TRUE(pkk1.step());
    // This long text is checked by its length alone, counted in UTF-16 units and not in bytes.
    EXPECT_EQ(pkk1.text(0).size(), 206);
}

} // namespace
