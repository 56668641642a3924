/*
 * Runs the SQL statement builders against a small area database filled with known data and
 * compares what comes back, one text per row with '|' between the fields. A table of cases feeds a
 * single parameterised test, which builds the command, runs it and checks the rows. The tests
 * after it cover what a row list cannot show: column names, whole-number formatting, refused names
 * and two area files attached to one connection. That last test has to attach its areas before it
 * queries them and detaches them at the end. The log text test needs no database.
 */
#include "AreaFixture.h"

#include "database/CSQLCommand.h"
#include "database/UCreateTable.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace UCreateTable;

namespace {

// GoogleTest makes a new object of this class for each test, so a test may update or drop tables
// without the next one seeing it.
class Statements : public ::testing::Test
{
protected:
    void SetUp() override { fillAreaFixture(conn); }
    TempProgramFolder folder;
    // Must stay declared after folder: members are initialised in declaration order and this one
    // asks folder for its path. Destruction runs the other way round, so the connection goes
    // before the folder that holds its file.
    db::Connection conn{folder.file("area.add"), db::Connection::OpenMode::Create};
};

// The command is kept as a function, not as a finished value, because the table is filled before
// main runs. Called inside the test body instead, a builder that throws fails its own case and not
// the start of the program.
struct RowsCase {
    const char* name;
    std::function<SqlCommand()> build;
    // Compared as text, so "NULL" and an empty field count as different. An empty list means that
    // the statement must give no row.
    QStringList rows;
    bool ordered;  // compare in order; otherwise as sets
};

// These two texts have to be defined above kRowsCases. Objects at namespace scope in one source
// file are initialised from top to bottom, and the expected rows are joined from them at that
// moment.
const QString kUmp1 = QStringLiteral("Pozemok je umiestnený v zast. území obce");
const QString kUmp2 = QStringLiteral("Pozemok je umiestnený mimo zast. územia obce");

// Each statement against the fixture area, with the rows it must give.
const RowsCase kRowsCases[] = {
    {"getTitulky", [] { return getTitulky(5); }, {"Kúpna zmluva|10|98"}, true},
    {"getPoznIneUdaje", [] { return getPoznIneUdaje(5); }, {"Poznámka k listu|10|98"}, true},
    // Counted over the join with the sheet's three owners, as the print has always counted it.
    {"getPocetTitulkovLV", [] { return getPocetTitulkovLV(5); }, {"3"}, true},
    {"getPocetTitulkovLV none", [] { return getPocetTitulkovLV(6); }, {"0"}, true},
    {"getTitulkyNadob", [] { return getTitulkyNadob(5); }, {"Dedičstvo celého listu|9|97"}, true},
    // Two people named "Novák Ján": PCS 1 has a title, PCS 3 none and still prints with his
    // share; the owners come in order number.
    {"getVlastniciTitulky", [] { return getVlastniciTitulky(5); },
     {"1|Novák Ján|1|2|Kúpna zmluva|10|98|Titulky:|/", "2|Nováková Mária|1|2|||||", "3|Novák Ján|1|3|||||"}, true},
    {"getVlastniciTitulky without titles", [] { return getVlastniciTitulky3(6); },
     {"1|Obec 50%_test|1|1|||||", "2|Mesto Senec|1|1|||||"}, false},
    {"getBytyTitulky", [] { return getBytyTitulky(5); },
     {"1|1|5|1|10|98|1|4|Novák Ján|1|2|Byt|0|0|Kúpna zmluva|10|98|Titulky:|/",
      "3|3|5|2|11|5|1|2|Nováková Mária|1|2|Byt|0|0|||||"}, false},
    {"getNebytPriestoryTitulky", [] { return getNebytPriestoryTitulky(5); },
     {"Nováková Mária|2|G1|0|Garáž|1|2|1|1|11|5|0|2||||Titulky:|/"}, true},
    {"getVlastnikParcelyCEOneRow", [] { return getVlastnikParcelyCEOneRow(1001); },
     {"1001|1|10|98|12|0|0|1000|5|3|2|1|0|0|C|Novák Ján|1/2|7|87654321|Družstvo Roľník|orná pôda||" + kUmp1 + "|",
      "1001|2|10|98|12|0|0|1000|5|3|2|1|0|0|C|Nováková Mária|1/2|7|87654321|Družstvo Roľník|orná pôda||" + kUmp1 + "|",
      "1001|3|10|98|12|0|0|1000|5|3|2|1|0|0|C|Novák Ján|1/3|7|87654321|Družstvo Roľník|orná pôda||" + kUmp1 + "|"},
     false},
    // A land kind missing from its code table gives no row.
    {"getVlastnikParcelyCEOneRow missing code", [] { return getVlastnikParcelyCEOneRow(1004); }, {}, true},
    {"getDetailParcely one owner", [] { return getDetailParcely(1001, 2, Register::C); },
     {"10|98|12|0|0|1000|5|3|2|" + kUmp1 + "|C|Nováková Mária|1/2|7|87654321|Družstvo Roľník|orná pôda|0|1|0||"}, true},
    {"getDetailParcely all owners", [] { return getDetailParcely(1001, std::nullopt, Register::C); },
     {"10|98|12|0|0|1000|5|3|2|" + kUmp1 + "|C|Novák Ján|1/2|7|87654321|Družstvo Roľník|orná pôda|0|1|0||",
      "10|98|12|0|0|1000|5|3|2|" + kUmp1 + "|C|Nováková Mária|1/2|7|87654321|Družstvo Roľník|orná pôda|0|1|0||",
      "10|98|12|0|0|1000|5|3|2|" + kUmp1 + "|C|Novák Ján|1/3|7|87654321|Družstvo Roľník|orná pôda|0|1|0||"},
     false},
    {"getDetailParcely parcel E", [] { return getDetailParcely(2, 6, Register::E); },
     {"21|4|31|5|2|700|7|4|11||E|O'Brien|1/1|0|||vodná plocha|1|0|0||Oprávnená držba k pozemku"}, true},
    // A key is looked up in its own register only: the E key 2 is no C parcel, the C key 1001
    // no E parcel.
    {"getDetailParcely E key as C", [] { return getDetailParcely(2, std::nullopt, Register::C); }, {}, true},
    {"getDetailParcely C key as E", [] { return getDetailParcely(1001, std::nullopt, Register::E); }, {}, true},
    {"getDetailParcelyStavby", [] { return getDetailParcelyStavby(1001, 1); },
     {"10|98|12|0|0|1000|5|3|7|87654321|Družstvo Roľník|2|1|0|0|C|Novák Ján|1/2|orná pôda||" + kUmp1 + "|"}, true},
    // The parcel exists with its sheet, user and codes: the parcel's area.
    {"getDetailParcelyStavbyOneRow parcel area", [] { return getDetailParcelyStavbyOneRow(1001, 1); }, {"12|0|0|1000"}, true},
    // The parcel has no user: the building's own area.
    {"getDetailParcelyStavbyOneRow building area", [] { return getDetailParcelyStavbyOneRow(1003, 4); }, {"15|0|3|90"}, true},
    {"getTlacParcela with owner", [] { return getTlacParcela(1001, 1); },
     {"10|98|12|1000|5|3|2|1|0|0|C|Novák Ján|1|2|7|87654321|Družstvo Roľník|orná pôda||" + kUmp1 + "|"}, true},
    {"getTlacParcela subdivision", [] { return getTlacParcela(1002, std::nullopt); },
     {"11|5|15/2|500|5|3|13|2|101|2|C|NULL|NULL|NULL|NULL|NULL|NULL|zastavaná plocha a nádvorie|Chránená krajina|" + kUmp2
      + "|Nájom k pozemku"}, true},
    {"getTlacParcela part", [] { return getTlacParcela(1003, std::nullopt); },
     {"12|3|15/3|300|6|3|7|0|0|0|C|NULL|NULL|NULL|NULL|NULL|NULL|trvalý trávnatý porast|||"}, true},
    {"getTlacParcela parcel E", [] { return getTlacParcela(2, 5); },
     {"21|4|31/5/2|700|7|4|11|0|0|1|E|Obec 5000xtest|1|1|0|||vodná plocha|||Oprávnená držba k pozemku"}, true},
    {"getTlacParcela parcel E no owner", [] { return getTlacParcela(1, std::nullopt); },
     {"20|99|30|2000|5|4|10|2|0|0|E|NULL|NULL|NULL|0|||lesný pozemok||" + kUmp2 + "|"}, true},
    {"getZoznamStavieb by number", [] { return getZoznamStavieb("CPA_Kmen"); },
     {"12|101|150|rodinný dom|5|5|12", "15/3|7|90|garáž|6|6|15"}, true},
    {"getZoznamStavieb by PEC", [] { return getZoznamStavieb("PEC"); },
     {"15/3|7|90|garáž|6|6|15", "12|101|150|rodinný dom|5|5|12"}, true},

    {"getTlacZoznamListovVlastnikov", [] { return CSQLCommand::getTlacZoznamListovVlastnikov("0", "5501011234"); },
     {"5|1|1/2|750|1000|2|3|0|5501011234|Novák Ján"}, true},
    // Shares that do not divide evenly keep their fraction.
    {"getTlacZoznamListovVlastnikov fraction", [] { return CSQLCommand::getTlacZoznamListovVlastnikov("0", "7001011234"); },
     {"5|3|1/3|500|666.6666667|2|3|0|7001011234|Novák Ján"}, true},
    {"getTlacZoznamListovVlastnikov by ICO", [] { return CSQLCommand::getTlacZoznamListovVlastnikov("12345678", "0"); },
     {"6|2|1/1|350|NULL|1|NULL|12345678|0|Mesto Senec"}, true},
    // '%' and '_' in the name match only themselves ("Obec 5000xtest" stays out).
    {"getTlacZoznamListovVlastnikovByVLA wildcards", [] { return CSQLCommand::getTlacZoznamListovVlastnikovByVLA("  Obec 50%_test "); },
     {"6|1|1/1|350|NULL|1|NULL|0|0|Obec 50%_test"}, true},
    {"getTlacZoznamListovVlastnikovByVLA apostrophe", [] { return CSQLCommand::getTlacZoznamListovVlastnikovByVLA("o'brien"); },
     {"7|2|1/1|NULL|700|NULL|NULL|0|0|O'Brien"}, true},
    {"getTlacPozemkovDRP", [] { return CSQLCommand::getTlacPozemkovDRP("0", "5501011234"); },
     {"2|orná pôda|NULL|500|NULL|NULL", "10|lesný pozemok|NULL|NULL|NULL|1000",
      "13|zastavaná plocha a nádvorie|NULL|NULL|250|NULL"}, true},
    {"getTlacPozemkovDRPByVLA", [] { return CSQLCommand::getTlacPozemkovDRPByVLA("Obec 50%_test"); },
     {"7|trvalý trávnatý porast|300|NULL|NULL|NULL"}, true},
};

// Takes the parameter through WithParamInterface and not TestWithParam, because Statements already
// derives from testing::Test and a second Test base would make the class ambiguous.
class StatementRows : public Statements, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(StatementRows, GiveTheExpectedRows)
{
    const RowsCase& c = GetParam();
    QStringList actual = rowsOf(conn, c.build());
    // A copy, since the parameter is const and the sort below works in place.
    QStringList expected = c.rows;
    if (!c.ordered) {
        // Sorting both sides removes the order but keeps duplicates: a row that comes twice where
        // one is expected still fails the case.
        actual.sort();
        expected.sort();
    }
    EXPECT_EQ(lines(actual), lines(expected));
}

// The generator turns the case name into a test name, in which GoogleTest accepts only letters,
// digits and underscores: "getPocetTitulkovLV none" becomes "getPocetTitulkovLV_none". The results
// must differ from one another, so two cases may not differ only in a blank or a punctuation mark.
INSTANTIATE_TEST_SUITE_P(Fixture, StatementRows, ::testing::ValuesIn(kRowsCases), [](const auto& info) {
    std::string n = info.param.name;
    // The cast to unsigned char matters for letters outside ASCII: their bytes can be negative as
    // char, and isalnum is undefined for such values.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// A column name that a join brings in twice gets "_1" the second time, as CIT and CIT_1 in "byty",
// so that reading a field by its name stays unambiguous. The order of the columns is checked too.
TEST_F(Statements, DuplicateColumnNamesGetAliases)
{
    // Only column names are compared, so arguments such as "0", "0" need not match an owner in the
    // fixture.
    const struct { const char* name; SqlCommand cmd; QStringList columns; } cases[] = {
        {"byty", getBytyTitulky(5),
         {"CIV", "CIP", "CLV", "PCS", "PVZC", "PVZR", "CIT", "MEN", "VLA", "CIT_1", "MEN_1", "BNP", "CIB", "ICO", "POZ",
          "PVPVZC", "PVPVZR", "titl", "lomeno"}},
        {"nebyt", getNebytPriestoryTitulky(5),
         {"VLA", "CIB", "CNP", "ICO", "CIB_1", "CIT", "MEN", "MEN_1", "CIT_1", "PVZC", "PVZR", "CIV", "PCS", "POZ",
          "PVPVZC", "PVPVZR", "titl", "lomeno"}},
        {"vlastnici", getVlastniciTitulky(5), {"PCS", "VLA", "CIT", "MEN", "POZ", "PVZC", "PVZR", "titl", "lomeno"}},
        {"vymery", CSQLCommand::getVymeryVlastnikov(), {"VLA", "CLV", "VYM", "CisloParcely", "parcela", "DRP"}},
        {"listy", CSQLCommand::getTlacZoznamListovVlastnikov("0", "0"),
         {"CLV", "PCS", "podiel", "VYMC", "VYME", "stabvy", "byty", "ICO", "RCI", "VLA"}},
        {"drp", CSQLCommand::getTlacPozemkovDRP("0", "0"), {"DRP", "PopisDRP", "VymNeur", "VymIntra", "VymExtr", "VymE"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(columnsOf(conn, c.cmd)), lines(c.columns)) << c.name;
}

// The owner areas keep a part that is 0 ("12/0/0"); only a null part is left out.
TEST_F(Statements, VymeryVlastnikovListsEveryOwnersParcelByName)
{
    const QStringList rows = rowsOf(conn, CSQLCommand::getVymeryVlastnikov());
    // Stops the test here on a wrong count, because first() below needs a list that is not empty.
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows.first(), "Mesto Senec|6|300|15/0/3|C|trvalý trávnatý porast");
    EXPECT_TRUE(rows.contains("Novák Ján|5|1000|12/0/0|C|orná pôda"));
    EXPECT_TRUE(rows.contains("Novák Ján|5|500|15/2/0|C|zastavaná plocha a nádvorie"));
    EXPECT_TRUE(rows.contains("O'Brien|7|700|31/5/2|E|vodná plocha"));
    // Parcel 1002 was listed as 15/2/0 just above. With its last part null the slash before that
    // part has to go as well, which leaves 15/2 and not "15/2/".
    conn.exec("UPDATE KN_PA SET CPA_Diel = NULL WHERE CPA_PK = 1002");
    EXPECT_TRUE(rowsOf(conn, CSQLCommand::getVymeryVlastnikov()).contains("Novák Ján|5|500|15/2|C|zastavaná plocha a nádvorie"));
}

// Parts written as reals or texts (as an import may bind them) still read back as whole numbers.
TEST_F(Statements, WholeNumbersNeverGainADecimalPart)
{
    db::Statement st(conn, "UPDATE KN_PA SET CPA_Kmen = ?, CPA_Podl = ?, CPA_Diel = ? WHERE CPA_PK = 1003");
    // SQLite writes the real 15.0 as "15.0" when it is joined into a text, so a plain join could
    // give "15.0/2/3.0" where 15/2/3 is wanted.
    st.bind(1, 15.0).bind(2, QString("2")).bind(3, 3.0);
    st.exec();
    // The parcel number is the third field of the print row. value(0) gives an empty text when
    // there is no row, so a missing parcel shows up as a failed comparison.
    EXPECT_EQ(rowsOf(conn, getTlacParcela(1003, std::nullopt)).value(0).section('|', 2, 2), "15/2/3");
    // Two rows, because the parcel lies on sheet 6, which has two owners.
    EXPECT_EQ(rowsOf(conn, CSQLCommand::getVymeryVlastnikov()).filter("15/2/3").size(), 2);
}

// SQL cannot take a column name as a bound value, so the builder itself checks the name and throws
// before anything runs. An empty name is refused too and does not fall back to a default order.
TEST_F(Statements, ZoznamStaviebRefusesUnknownOrderColumns)
{
    EXPECT_THROW(getZoznamStavieb("VLA; DROP TABLE KN_CS"), std::invalid_argument);
    EXPECT_THROW(getZoznamStavieb(""), std::invalid_argument);
}

TEST_F(Statements, DrobTableDropsOnlyWhenThere)
{
    EXPECT_NO_THROW(CSQLCommand::DrobTable("#tbBasedConfig").exec(conn));
    // Created without the '#': the command drops the temporary table whose name is the given one
    // without that sign.
    conn.exec("CREATE TEMP TABLE tbBasedConfig (a)");
    CSQLCommand::DrobTable("#tbBasedConfig").exec(conn);
    EXPECT_FALSE(conn.tableExists("tbBasedConfig", "temp"));
    EXPECT_THROW(CSQLCommand::DrobTable("#x\"; DROP TABLE KN_PA; --"), std::invalid_argument);
}

// Two periods of one area, the older one in a file whose path has a blank and an apostrophe.
TEST_F(Statements, OwnerChangeReadsTwoAttachedAreas)
{
    const QString older = folder.file("Database/old 'area'/old.add");
    // SQLite creates a missing database file but not the folders above it.
    QDir().mkpath(QFileInfo(older).absolutePath());
    {
        // The inner block ends this connection before the file is attached to the other one.
        db::Connection old(older, db::Connection::OpenMode::Create);
        fillAreaFixture(old);
    }
    // The fixture's own file, already open as the main database, is attached a second time under
    // another name, so both periods are reached by an attached name.
    CSQLCommand::attachAreaDatabase(folder.file("area.add"), "zmenaNew").exec(conn);
    CSQLCommand::attachAreaDatabase(older, "zmenaOld").exec(conn);

    // Change years after 03 and up to 05: 05 is in, 03 is out. Ordered by the number parts as
    // integers, then by the other columns: the two owners of 31/5/2 by name.
    QStringList changed = rowsOf(conn, CSQLCommand::getZmenaFromVlastnikov("zmenaNew", 5, 3));
    ASSERT_EQ(changed.size(), 5);
    EXPECT_EQ(lines(changed),
              lines(QStringList{"12/0/0|12|0|0|C|1|2|6002021234|1000|Nováková Mária|5|||0",
                                "15/2/0|15|2|0|C|1|2|6002021234|500|Nováková Mária|5|||0",
                                "30/0/0|30|0|0|E|1|2|6002021234|2000|Nováková Mária|5|||0",
                                "31/5/2|31|5|2|E|1|1|0|700|O'Brien|7|||0",
                                "31/5/2|31|5|2|E|1|1|0|700|Obec 5000xtest|7|||0"}));
    // Across a century, 1997 to 2003: after 97 or up to 03 (98 and 03 in, 97, 04, 05 and 07 out).
    QSet<QString> owners;
    // The tenth field is the owner's name. A set is enough because an owner with several parcels
    // comes in several rows.
    for (const QString& row : rowsOf(conn, CSQLCommand::getZmenaFromVlastnikov("zmenaNew", 3, 97)))
        owners.insert(row.section('|', 9, 9));
    EXPECT_EQ(owners, (QSet<QString>{"Novák Ján", "Obec 50%_test", "Mesto Senec"}));
    // Equal years are an empty range, not a turn of the century: "after 05 or up to 05" would let
    // every year through.
    EXPECT_TRUE(rowsOf(conn, CSQLCommand::getZmenaFromVlastnikov("zmenaNew", 5, 5)).isEmpty());
    const QStringList all = rowsOf(conn, CSQLCommand::getZmenaToVlastnikov("zmenaOld"));
    // This statement takes no years, so it lists more than the five rows of the filtered one.
    EXPECT_EQ(all.size(), 15);
    EXPECT_TRUE(all.first().startsWith("12/0/0|12|0|0|C|"));
    EXPECT_TRUE(all.last().startsWith("31/5/2|31|5|2|E|"));

    CSQLCommand::detachAreaDatabase("zmenaNew").exec(conn);
    CSQLCommand::detachAreaDatabase("zmenaOld").exec(conn);
    // "main" is the name SQLite gives to the connection's own database, so an area may not take
    // it.
    EXPECT_THROW(CSQLCommand::attachAreaDatabase(older, "main"), std::invalid_argument);
    EXPECT_THROW(CSQLCommand::attachAreaDatabaseByName("../Default", "zmenaOld"), std::invalid_argument);
    // The path travels as a bound value, which is why the apostrophe in the older path needs no
    // quoting. The command is only built here, so the file need not exist. The name appears twice
    // in the path, as the folder and as the file.
    EXPECT_EQ(CSQLCommand::attachAreaDatabaseByName("1234567801121712122026", "zmenaOld").params.value(0).second.toString(),
              folder.file("Database/1234567801121712122026/1234567801121712122026.add"));
    EXPECT_THROW(CSQLCommand::getZmenaToVlastnikov("x; DROP TABLE KN_VL"), std::invalid_argument);
}

// The log text puts the values in place of the placeholders: text is quoted with its apostrophes
// doubled, a number stands bare and an empty QVariant becomes NULL. The column called selected
// stays as it is, since only the name with a colon is a placeholder.
TEST(SqlCommandLog, WritesValuesAsLiterals)
{
    SqlCommand c{"UPDATE databases SET Nazov = :Nazov, selected = :selected WHERE ID = :ID AND dbName = :dbName", {}};
    c.bind(":Nazov", QString("Pod Hrad'om")).bind(":selected", qint64(1)).bind(":ID", qint64(4)).bind(":dbName", QVariant());
    EXPECT_EQ(c.toLogText(), "UPDATE databases SET Nazov = 'Pod Hrad''om', selected = 1 WHERE ID = 4 AND dbName = NULL");
    // Without the C++ escapes, 50%_a\b becomes 50\%\_a\\b. The backslash has to be escaped as
    // well, or one in the name would act on the character after it. SQLite has no escape character
    // of its own for LIKE, so a statement using this text must name the backslash in an ESCAPE
    // clause.
    EXPECT_EQ(escapeLike("50%_a\\b"), "50\\%\\_a\\\\b");
}

} // namespace
