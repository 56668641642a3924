// The map's data module and the statements of the parcel detail and the map search, on a small
// area database.
#include "AreaFixture.h"
#include "map/CSelectCommand.h"
#include "map/TDM_VectorGraf.h"
#include "database/AreaPaths.h"
#include "database/AreaSession.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RowsModel.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace maptest;

namespace {

class MapData : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can take an open
    // connection as given.
    void SetUp() override { ASSERT_TRUE(dm.CreateConnectionWithPath(AreaFixture::kDbName)); }

    // The rows as "a|b|c" lines, in the statement's order.
    QStringList rows(const SqlCommand& c, const QStringList& columns)
    {
        // Values are read by column name, so the caller picks the columns and their order, while
        // the order of the lines stays that of the statement and is compared too.
        const db::Rows r = dm.getDataSource(c);
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList line;
            // A null value becomes empty text but keeps its separator: "300|0||" is four columns
            // with the last two empty.
            for (const QString& col : columns)
                line << r.value(i, col).toString();
            out << line.join('|');
        }
        return out;
    }
    static ParcelKey key(qint64 kmen, qint64 podl, qint64 diel, const char* pr)
    {
        return ParcelKey{kmen, podl, diel, QString::fromLatin1(pr)};
    }

    // The order of these two members matters: fx is built before dm and destroyed after it, so the
    // area outlives the data module that has it open.
    AreaFixture fx;
    TDM_VectorGraf dm;
};

} // namespace

TEST(ParcelKeyTest, ParsesTheLastWordOfTheText)
{
    struct Case { const char* text; bool ok; qint64 kmen, podl, diel; };
    // Missing parts become 0, and a prefix such as "KN" is dropped because the last word alone is
    // parsed. For the same reason "12/4 x" fails: its last word is "x". A fourth part, a minus
    // sign or a letter within a number gives no key at all.
    const Case cases[] = {
        {"KN 123/4", true, 123, 4, 0}, {"123", true, 123, 0, 0}, {"", true, 0, 0, 0}, {"x 1/2/3", true, 1, 2, 3},
        {"  12/0/5 ", true, 12, 0, 5}, {"12a/4", false, 0, 0, 0}, {"12/4/1/1", false, 0, 0, 0},
        {"12/-4", false, 0, 0, 0}, {"12/4 x", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto k = ParcelKey::parse(QString::fromLatin1(c.text));
        // This has to be an ASSERT: it leaves the test on a mismatch, before the lines below
        // dereference an empty optional.
        ASSERT_EQ(k.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(k->kmen, c.kmen) << c.text;
            EXPECT_EQ(k->podl, c.podl) << c.text;
            EXPECT_EQ(k->diel, c.diel) << c.text;
        }
    }
}

TEST(ParcelKeyTest, ParcelTextLeavesZeroPartsOut)
{
    EXPECT_EQ(parcelText(123, 0, 0), "123");
    EXPECT_EQ(parcelText(123, 4, 0), "123/4");
    EXPECT_EQ(parcelText(123, 4, 2), "123/4/2");
    // A zero subdivision is dropped even when a part follows, so 123/0/2 and 123/2/0 share the
    // text "123/2". The text therefore cannot stand in for the key; parsing it gives 2 as the
    // subdivision.
    EXPECT_EQ(parcelText(123, 0, 2), "123/2");
}

TEST_F(MapData, ConnectionTakesOnlyAnExistingAreaAndKeepsTheOldOneOtherwise)
{
    for (const char* bad : {"1234567801031703032027", "../1234567801031703032026", "", "Default"}) {
        EXPECT_FALSE(dm.CreateConnectionWithPath(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(dm.getDbName(), AreaFixture::kDbName) << bad;
        // The name alone could survive a lost connection, so a count is run as well: the 2 owners
        // of 123/4 must still be found after a refused name.
        EXPECT_EQ(dm.getCount(CSelectCommand::getCommandVlastnikCount(key(123, 4, 0, "C"))), 2) << bad;
    }
    // The refused name must not leave a new area folder behind on disk.
    EXPECT_FALSE(QFileInfo::exists(area::folder("1234567801031703032027")));
}

TEST_F(MapData, PartZeroSetsNoPartConditionAndSubdivisionZeroNoneInTheParcelRows)
{
    const QStringList cols = {"CPA_Kmen", "CPA_Podl", "PR", "CLV"};
    // 123/4 finds its part 2 too; 123/4/2 only that one (both rows have CLV 10: one distinct row).
    EXPECT_EQ(rows(CSelectCommand::getCommandDetailDBCtrlDetail2(key(123, 4, 0, "C")), {"CPA_Diel", "VYM"}),
              QStringList({"0|500", "2|20"}));
    EXPECT_EQ(rows(CSelectCommand::getCommandDetailDBCtrlDetail2(key(123, 4, 2, "C")), {"CPA_Diel", "VYM"}),
              QStringList({"2|20"}));
    // The parcel rows of stem 123 with subdivision 0 take every subdivision.
    EXPECT_EQ(rows(CSelectCommand::getCommandDetailPart1(key(123, 0, 0, "C")), cols).size(), 2);
    // The same number in the other register is another parcel: E gives CLV 20 where C has 10, so
    // the register letter must take part in the condition.
    EXPECT_EQ(rows(CSelectCommand::getCommandDetailPart1(key(123, 4, 0, "E")), cols), QStringList({"123|4|E|20"}));
    EXPECT_EQ(rows(CSelectCommand::getCommandCLV(key(123, 4, 0, "E")), {"CLV", "PR"}), QStringList({"20|E"}));
}

TEST_F(MapData, CountsAndRowsOfEachBlockFollowTheRegister)
{
    // An E parcel of the number of the C parcel that has a user (the E table has no users).
    fx.area().exec(QStringLiteral("INSERT INTO KN_EP (CPA, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, DRP, UMP) "
                                  "VALUES (902, 200, 7, 2, 22, 70, 2, 1)"));
    // Owners and users need one expected number for both the count and the row statement.
    // Buildings need two, because their count statement counts a repeated building again while the
    // row statement shows it once.
    struct Case { ParcelKey p; qint64 owners, buildings, buildingRows, users, detail2; };
    // The E parcel 200/7/2 inserted above has its own detail row but no owners, buildings or
    // users, so the C parcel's data must not leak into it. Parcel 55 is asked for in register C,
    // where nothing is found; the next test finds it in E.
    const Case cases[] = {
        {key(123, 4, 0, "C"), 2, 2, 1, 0, 2},  // building 501 twice: counted twice, shown once
        {key(123, 4, 0, "E"), 1, 1, 1, 0, 1},
        {key(200, 7, 2, "C"), 1, 1, 1, 1, 1},
        {key(200, 7, 2, "E"), 0, 0, 0, 0, 1},
        {key(300, 0, 0, "C"), 0, 0, 0, 0, 1},
        {key(55, 0, 0, "C"), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString at = parcelText(c.p.kmen, c.p.podl, c.p.diel) + c.p.pr;
        EXPECT_EQ(dm.getCount(CSelectCommand::getCommandVlastnikCount(c.p)), c.owners) << at.toStdString();
        EXPECT_EQ(dm.getDataSource(CSelectCommand::getCommandVlastnikParcely(c.p)).rowCount(), c.owners) << at.toStdString();
        EXPECT_EQ(dm.getCount(CSelectCommand::getCommandStavbyCount(c.p)), c.buildings) << at.toStdString();
        EXPECT_EQ(dm.getDataSource(CSelectCommand::getCommandStavby(c.p)).rowCount(), c.buildingRows) << at.toStdString();
        EXPECT_EQ(dm.getCount(CSelectCommand::getCommandDetailNajomnikyCount(c.p)), c.users) << at.toStdString();
        EXPECT_EQ(dm.getDataSource(CSelectCommand::getCommandDetailNajomniky(c.p)).rowCount(), c.users) << at.toStdString();
        EXPECT_EQ(dm.getCount(CSelectCommand::getCommandDetailDBCtrlDetail2Count(c.p)), c.detail2) << at.toStdString();
    }
    // The lines are compared in sequence, so this also fixes the order of the owners by PCS, not
    // just their number.
    EXPECT_EQ(rows(CSelectCommand::getCommandVlastnikParcely(key(123, 4, 0, "C")), {"PCS", "VLA"}),
              QStringList({"1|NOVÁK JÁN, Hlavná 1", "2|NOVÁKOVÁ MÁRIA"}));
}

TEST_F(MapData, AnEParcelHasItsDataAlsoWithoutProtectionCodeZero)
{
    // With these code rows gone, a join that demands a match would lose the parcel. It must still
    // come out with its area 300 and empty texts for the two codes.
    fx.area().exec(QStringLiteral("DELETE FROM KN_DON WHERE DON_ID = 0; DELETE FROM KN_UMP"));
    EXPECT_EQ(rows(CSelectCommand::getCommandDetailDBCtrlDetail2(key(55, 0, 0, "E")), {"VYM", "PADON", "DON_DON", "UMP_UMP"}),
              QStringList({"300|0||"}));
    // The count statement must agree with the row statement here; it could otherwise report 0 for
    // a parcel that has a row.
    EXPECT_EQ(dm.getCount(CSelectCommand::getCommandDetailDBCtrlDetail2Count(key(55, 0, 0, "E"))), 1);
}

TEST_F(MapData, EachQueryKeepsItsOwnRows)
{
    // Stored queries and directly returned rows are mixed on purpose, and the values are checked
    // only after all four have run. If they shared one result, the later statement would replace
    // the earlier rows and first would show CLV 11 instead of 10.
    dm.setQVlastnikParcelyVGI(CSelectCommand::getCommandVlastnikParcely(key(123, 4, 0, "C")));
    const db::Rows first = dm.getDataSource(CSelectCommand::getCommandCLV(key(123, 4, 0, "C")));
    dm.setQDSStavbyVGI(CSelectCommand::getCommandStavby(key(200, 7, 2, "C")));
    const db::Rows second = dm.getDataSource(CSelectCommand::getCommandCLV(key(200, 7, 2, "C")));
    EXPECT_EQ(dm.query(TDM_VectorGraf::Query::QDSVlastnikParcelyVGI).rowCount(), 2);
    EXPECT_EQ(dm.query(TDM_VectorGraf::Query::QDSStavbyVGI).rowCount(), 1);
    EXPECT_EQ(first.value(0, "CLV").toInt(), 10);
    EXPECT_EQ(second.value(0, "CLV").toInt(), 11);
}

TEST_F(MapData, TableCheckNamesTheFirstMissingTable)
{
    EXPECT_NO_THROW(dm.setTReindex());
    // Two tables go, so the check has more than one to report; the message has to contain KN_CIB.
    fx.area().exec(QStringLiteral("DROP TABLE KN_CIB; DROP TABLE KN_UMP"));
    try {
        dm.setTReindex();
        // FAIL records the failure and returns, so a check that throws nothing cannot pass by
        // merely skipping the catch block.
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("KN_CIB")) << e.message().toStdString();
    }
}

TEST_F(MapData, ReleasingTheAreaLetsItsDatabaseGo)
{
    AreaSession session;
    // The connection was already opened in SetUp, so releasing must also reach a database opened
    // before the session was attached.
    dm.attachSession(session);
    // Releasing a different area comes first, to show that the name is compared: dm stays
    // connected until its own area is released.
    session.releaseArea(QStringLiteral("1234567801111711112025"));
    EXPECT_TRUE(dm.isConnected());
    session.releaseArea(AreaFixture::kDbName);
    EXPECT_FALSE(dm.isConnected());
    // After the release a query must throw rather than return empty rows, which a caller could
    // mistake for a parcel without data.
    EXPECT_THROW(dm.getDataSource(CSelectCommand::getCommandCLV(key(123, 4, 0, "C"))), std::exception);
}

TEST_F(MapData, SearchesFindParcelsOfBothRegisters)
{
    const QStringList cols = {"znak", "CPA_Kmen", "CPA_Podl", "CPA_Diel"};
    struct Case { SqlCommand c; QStringList hits; };
    // Hits from register C carry "KN" and those from E "UO". Names match regardless of case,
    // accented letters included, and within a longer name. An apostrophe in the text must not
    // break the statement, and % and _ act as wildcards: the % in "NOV%MÁRIA" spans the middle of
    // a name. Both owners of 123/4 match "novák", yet the parcel is listed once.
    const Case cases[] = {
        {CSelectCommand::hladatPodlaMenoVlastnika("novák"), {"KN|123|0|0", "KN|123|4|0", "KN|123|4|2", "UO|55|0|0"}},
        {CSelectCommand::hladatPodlaMenoVlastnika("o'brien"), {"UO|123|4|0"}},
        {CSelectCommand::hladatPodlaMenoVlastnika("kov_č"), {"KN|200|7|2"}},
        {CSelectCommand::hladatPodlaMenoVlastnika("NOV%MÁRIA"), {"KN|123|0|0", "KN|123|4|0", "KN|123|4|2"}},
        {CSelectCommand::hladatPodlaMenoVlastnika("nikto"), {}},
        {CSelectCommand::hladatPodlaMenoNajomnika("užívateľ"), {"KN|200|7|2"}},
        {CSelectCommand::hladatPodlaSupisneCislo(501), {"KN|123|4|0"}},
        {CSelectCommand::hladatPodlaEvidencnyList(77), {"KN|200|7|2"}},
        {CSelectCommand::hladatPodlaListVlastnictva(10), {"KN|123|0|0", "KN|123|4|0", "KN|123|4|2"}},
        {CSelectCommand::hladatPodlaListVlastnictva(20), {"UO|123|4|0"}},
    };
    // The lists are compared in order, so the sorting by register, stem, subdivision and part is
    // checked along with the hits; on a mismatch the statement's log text tells which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(rows(c.c, cols), c.hits) << c.c.toLogText().toStdString();
}
