/*
 * Runs TDM against a real area database that makeArea creates inside a temporary program folder:
 * connecting by area name, finding and recreating missing tables, and reading rows through free
 * and named queries. The database tests take a TempProgramFolder first, then create the area, then
 * connect, because an area name is turned into a path inside the program folder. The expected
 * counts and texts are those of the shared fixture, so a change of its rows has to be followed
 * here.
 */
#include "AreaFixture.h"

#include "database/AreaPaths.h"
#include "database/TDM.h"
#include "database/UCreateTable.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RowsModel.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// An area database dbName in the program folder, filled with the fixture.
void makeArea(const QString& dbName)
{
    // SQLite creates a missing database file but not a missing folder, so the folder has to exist
    // before the connection opens.
    QDir().mkpath(area::folder(dbName));
    db::Connection conn(area::databaseFile(dbName), db::Connection::OpenMode::Create);
    fillAreaFixture(conn);
}

TEST(TDMConnection, ConnectsOnlyToAnExistingValidArea)
{
    TempProgramFolder folder;
    makeArea("1234567801121712122026");
    TDM dm;
    EXPECT_TRUE(dm.CreateConnectionWithPath("1234567801121712122026"));
    // The last name has the same 22 digits in form as the open area, but no area was made for it:
    // form alone does not give a connection.
    for (const char* name : {"", "..", "a/b", "Default", "1234567809121714122026"}) {
        EXPECT_FALSE(dm.CreateConnectionWithPath(name)) << name;
        EXPECT_EQ(dm.getDbName(), "1234567801121712122026") << name;  // the open area stays open
    }
    EXPECT_EQ(dm.getDataSource("SELECT count(*) FROM KN_PA").value(0, 0).toInt(), 4);
    dm.Disconnect();
    EXPECT_FALSE(dm.isConnected());
    EXPECT_ANY_THROW(dm.getAdsConnection());
}

TEST(TDMTables, TableExixtsNamesTheMissingFilesInOrder)
{
    TempProgramFolder folder;
    makeArea("1234567801121712122026");
    EXPECT_EQ(TDM::tableExixts("1234567801121712122026"), "");
    {
        // The block closes this second connection before the tables are looked for.
        db::Connection conn(area::databaseFile("1234567801121712122026"));
        conn.exec("DROP TABLE KN_PKK; DROP TABLE KN_PV");
    }
    // KN_PKK is dropped first yet named last: the message follows the function's own table order,
    // which the next check shows in full for an area that does not exist.
    EXPECT_EQ(TDM::tableExixts("1234567801121712122026"), "Nepodarilo sa otvorit tabulku(y) : KN_PV.adt,KN_PKK.adt,");
    EXPECT_EQ(TDM::tableExixts("1234567899999999999999"),
              "Nepodarilo sa otvorit tabulku(y) : KN_PA.adt,KN_EP.adt,KN_CS.adt,KN_BP.adt,KN_VL.adt,KN_PV.adt,"
              "KN_NJ.adt,KN_DRP.adt,KN_UMP.adt,KN_DON.adt,KN_DRV.adt,KN_CIB.adt,KN_BNP.adt,KN_KatUdaje.adt,KN_PKK.adt,");

    TDM dm;
    ASSERT_TRUE(dm.CreateConnectionWithPath("1234567801121712122026"));
    // Thirteen of the fifteen tables are still there, so CreateTables has to cope with existing
    // tables as well as add the two missing ones.
    EXPECT_TRUE(dm.CreateTables("1234567801121712122026"));
    EXPECT_EQ(TDM::tableExixts("1234567801121712122026"), "");
    dm.DelAllTables();
    dm.InsertKNDRP();
    dm.InsertKNPKK();
    // KN_UMP stays at 0 because it was emptied and not filled again; the two inserts touch only
    // their own tables.
    EXPECT_EQ(dm.getDataSource("SELECT (SELECT count(*) FROM KN_DRP), (SELECT count(*) FROM KN_PKK), (SELECT count(*) FROM KN_UMP)").rows.first(),
              (QVariantList{qint64(10), qint64(40), qint64(0)}));
    EXPECT_NO_THROW(dm.setTReindex());
}

TEST(TDMData, DataSourceRowsStayValidAfterTheNextQuery)
{
    TempProgramFolder folder;
    makeArea("1234567801121712122026");
    TDM dm;
    ASSERT_TRUE(dm.CreateConnectionWithPath("1234567801121712122026"));
    const db::Rows first = dm.getDataSource(UCreateTable::getTitulky(5));
    const db::Rows second = dm.getDataSource("SELECT VLA FROM KN_VL ORDER BY ID_PK");
    // Changes the area after both reads, so the results have to hold their rows themselves and not
    // read on through an open statement.
    dm.getAdsConnection().exec("DELETE FROM KN_PV");
    ASSERT_EQ(first.rowCount(), 1);
    EXPECT_EQ(first.value(0, "POZ").toString(), "Kúpna zmluva");
    EXPECT_EQ(second.rowCount(), 7);
    EXPECT_FALSE(dm.getAdsConnection().hasActiveStatement());
}

TEST(TDMData, DisplayFormatsPadWholeNumbers)
{
    // The digits are a minimum: 1234567 stays whole at five. The sign is not counted, so -7
    // becomes "-00007"; a null gives an empty text and the text "12" is padded like a number.
    const struct { QVariant value; int digits; const char* text; } cases[] = {
        {qint64(7), 5, "00007"}, {qint64(1234567), 5, "1234567"}, {qint64(5), 3, "005"},
        {qint64(3), 2, "03"},    {qint64(-7), 5, "-00007"},       {QVariant(), 2, ""},
        {QString("12"), 3, "012"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDM::displayFormat(c.digits)(c.value), c.text) << c.text;
}

TEST(TDMData, NamedQueriesFormatTheirFieldsAndRefuseStatementsWithoutThem)
{
    TempProgramFolder folder;
    makeArea("1234567801121712122026");
    TDM dm;
    ASSERT_TRUE(dm.CreateConnectionWithPath("1234567801121712122026"));
    dm.getQParcelyDSVL(SqlCommand{"SELECT CLV, VLA, PVZC, PVZR, PCS, ICO, RCI FROM KN_VL WHERE ID_PK = 4", {}});
    db::RowsModel& model = dm.query(TDM::Query::QDSVL);
    ASSERT_EQ(model.rowCount(), 1);
    const auto text = [&](const char* key) { return model.data(model.index(0, model.columnOf(key))).toString(); };
    EXPECT_EQ(text("CLV"), "00006");
    EXPECT_EQ(text("PCS"), "001");
    EXPECT_EQ(text("PVZR"), "03");
    EXPECT_EQ(text("VLA"), "Obec 50%_test");

    // Without PVZR the query refuses the statement and keeps its rows.
    EXPECT_THROW(dm.getQParcelyDSVL(SqlCommand{"SELECT CLV, PCS FROM KN_VL", {}}), db::Error);
    EXPECT_EQ(model.rowCount(), 1);

    // Every detail query opens with its builder's statement.
    dm.setQDetailParcelyOneRow(UCreateTable::getDetailParcely(1001, std::nullopt, UCreateTable::Register::C));
    // These calls need no expectation of their own: a statement refused for a missing field
    // throws, as above, and so fails the test.
    dm.setQDetailParcely(UCreateTable::getDetailParcely(1001, 1, UCreateTable::Register::C));
    dm.setQVlastnikParcelyCEOneRow(UCreateTable::getVlastnikParcelyCEOneRow(1001));
    dm.setQStavbyDetailParc(UCreateTable::getDetailParcely(1001, 1, UCreateTable::Register::C));
    dm.setQTitulky(UCreateTable::getTitulky(5));
    dm.setQTitulkyNadob(UCreateTable::getTitulkyNadob(5));
    dm.setQPoznIneUdaje(UCreateTable::getPoznIneUdaje(5));
    dm.setQSinea1(UCreateTable::getTlacParcela(1001, 1));
    EXPECT_EQ(dm.query(TDM::Query::QDetailParcely).rowCount(), 1);
    const db::RowsModel& detail = dm.query(TDM::Query::QDetailParcely);
    EXPECT_EQ(detail.data(detail.index(0, detail.columnOf("CPA_Kmen"))).toString(), "00012");
}

} // namespace
