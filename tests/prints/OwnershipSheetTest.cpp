/*
 * Checks the ownership sheet as data, before anything is drawn: which parts a sheet consists of,
 * their parameters and their rows. SheetTest fills a fresh area database from the shared print
 * fixture, and build() hands it to OwnershipSheetBuilder with a sheet number, a variant and a sort
 * order. The result is a composite of components, each tied to a template name, which the tests
 * look up by position or by name. The sort order is tested on its own from settings files, and the
 * builder's statements are also run directly against the schema. Expected values depend on the
 * fixture's rows, so the two must change together.
 */
#include "PrintFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ini/IniFile.h"
#include "prints/OwnershipSheetBuilder.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace prints;

namespace {

class SheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        conn = std::make_unique<db::Connection>(folder.file(QStringLiteral("area.add")), db::Connection::OpenMode::Create);
        fillPrintFixture(*conn);
    }
    // The default sort comes from an empty settings object, so a test that passes no sort does not
    // depend on a settings file.
    report::Composite build(qint64 sheet, SheetVariant v, const SheetSort& sort = SheetSort::fromIni(ini::IniFile({})))
    {
        return OwnershipSheetBuilder::build(*conn, sheet, header(sheet), v, sort);
    }
    static SheetHeader header(qint64 sheet)
    {
        return SheetHeader{QString::number(sheet), QStringLiteral("Horná Lehota"), QStringLiteral("Lehota"),
                           QStringLiteral("Žilina")};
    }
    // Returns the named column as text in row order, so a comparison checks the values, their
    // number and their order at once.
    static QStringList column(const report::Component& c, const QString& name)
    {
        QStringList out;
        for (int r = 0; r < c.rows.rowCount(); ++r)
            out << c.rows.value(r, name).toString();
        return out;
    }
    // Declared before the connection, so the database is closed before the folder object is
    // destroyed.
    TempProgramFolder folder;
    std::unique_ptr<db::Connection> conn;
};

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n) + QStringLiteral(".pts");
    return out;
}

} // namespace

TEST(SheetSortTest, SortTextsFromTheSettings)
{
    // The parts of a number are cast to integers, as text order would put 10 before 9. The
    // placeholder takes the table, KN_PA for C parcels and KN_EP for E parcels.
    const QString number = QStringLiteral(
        "Order by CAST(%1.CPA_Kmen AS INTEGER),CAST(%1.CPA_Podl AS INTEGER),CAST(%1.CPA_Diel AS INTEGER)");
    struct Case { const char* ini; QString c; QString e; };
    // Number order is on unless switched off, separately for C and E; the other keys append their
    // columns after it. With all of them off the text is empty, with no Order by at all. The last
    // case shows that section and key names ignore letter case.
    const Case cases[] = {
        {"", number.arg("KN_PA"), number.arg("KN_EP")},  // missing file: the defaults
        {"[tlacListVlastnictva]\r\nCParCis=False\r\nCEL=True\r\nCCisZmen=True\r\n", "Order by CEL_FK,PVZR,PVZC",
         number.arg("KN_EP")},
        {"[tlacListVlastnictva]\r\nCParCis=False\r\nEParCis=False\r\n", "", ""},
        {"[tlacListVlastnictva]\r\nCParCis=true\r\nEParCis=False\r\nEVzmera=True\r\nENesDP=True\r\n", "",
         "Order by VYM,NDP"},
        {"[TLACLISTVLASTNICTVA]\r\ncvzmera=True\r\nCDruhPoz=True\r\n",
         number.arg("KN_PA") + ",VYM,KN_DRP.DRP COLLATE SK", number.arg("KN_EP")},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the settings of one from reaching the next.
        TempProgramFolder folder(false);
        // An empty text writes no file, which is the case of missing settings.
        if (*c.ini)
            folder.write(QStringLiteral("INI/Settings.ini"), c.ini);
        const SheetSort s = SheetSort::read();
        EXPECT_EQ(s.c, c.c) << c.ini;
        EXPECT_EQ(s.e, c.e) << c.ini;
    }
}

TEST_F(SheetTest, EachVariantHasItsPartsInOrderWithTheirParameters)
{
    struct Case { qint64 sheet; SheetVariant variant; QStringList templates; };
    // The owner's variant prints the parcels with Rep3 and Rep6, the parcel, building and map
    // variants with Rep12 and Rep13; the other parts of sheet 100 are the same. For flats, sheet
    // 300 brings in Rep9 and sheet 400, which has only a space, Rep10.
    const Case cases[] = {
        {100, SheetVariant::Owner, names({"Rep21", "Rep3", "Rep23", "Rep22", "Rep14", "Rep6", "Rep15", "Rep7", "Rep4", "Rep24", "Rep5"})},
        {100, SheetVariant::Parcel, names({"Rep21", "Rep12", "Rep23", "Rep22", "Rep14", "Rep13", "Rep15", "Rep7", "Rep4", "Rep24", "Rep5"})},
        {100, SheetVariant::Building, names({"Rep21", "Rep12", "Rep23", "Rep22", "Rep14", "Rep13", "Rep15", "Rep7", "Rep4", "Rep24", "Rep5"})},
        {100, SheetVariant::MapParcel, names({"Rep21", "Rep12", "Rep23", "Rep22", "Rep14", "Rep13", "Rep15", "Rep7", "Rep4", "Rep24", "Rep5"})},
        // E rows whose land kind is unknown: the owner's sheet leaves out both E parts, the others
        // keep the location
        {200, SheetVariant::Owner, names({"Rep21", "Rep4"})},
        {200, SheetVariant::Parcel, names({"Rep21", "Rep15", "Rep4"})},
        {200, SheetVariant::Building, names({"Rep21", "Rep15", "Rep4"})},
        {300, SheetVariant::Flat, names({"Rep1", "Rep7", "Rep9", "Rep20"})},
        {400, SheetVariant::Flat, names({"Rep1", "Rep10", "Rep20"})},
        // an area with no parcel C on the sheet still prints the header
        {999, SheetVariant::Owner, names({"Rep21"})},
    };
    for (const Case& c : cases) {
        const report::Composite sheet = build(c.sheet, c.variant);
        EXPECT_EQ(sheet.templateNames(), c.templates) << c.sheet << " variant " << int(c.variant);
        // The header has seven parameters: three empty ones, the sheet number and the three place
        // texts from header(). It keeps its single row even for sheet 999, which has no data.
        EXPECT_EQ(sheet.at(0).params.values(),
                  (QStringList{"", "", "", QString::number(c.sheet), "Horná Lehota", "Lehota", "Žilina"}));
        EXPECT_EQ(sheet.at(0).rows.rowCount(), 1);
    }
}

TEST_F(SheetTest, PartParametersAndRows)
{
    const report::Composite owner = build(100, SheetVariant::Owner);
    EXPECT_EQ(owner.find("Rep4.pts")->params.values(), QStringList{"2"});  // the sheet's owners
    // The three buildings of sheet 100 stand on parcels of sheet 100, sheet 500 and sheet 0. The
    // first needs no remark, the second names the other sheet, and the third is reported as
    // unsettled.
    EXPECT_EQ(column(*owner.find("Rep7.pts"), "P"),
              (QStringList{"", "parcela na LV 500", "pozemok neusporiadany"}));
    // The title with owner number 0 belongs to no single owner and gets its own part; the title of
    // owner 1 must not appear here. The record with CDE 1 goes to Rep5 instead.
    EXPECT_EQ(column(*owner.find("Rep24.pts"), "POZ"), QStringList{"Osvedčenie o dedičstve D 45/1998"});
    EXPECT_EQ(column(*owner.find("Rep5.pts"), "POZ"), QStringList{"Poznámka: Plomba P 12/2010"});
    EXPECT_EQ(column(*owner.find("Rep23.pts"), "PKK_1").size(), 1);

    // the building's sheet counts its owners too, with a title or without
    EXPECT_EQ(build(200, SheetVariant::Owner).find("Rep4.pts")->params.values(), QStringList{"1"});
    EXPECT_EQ(build(200, SheetVariant::Building).find("Rep4.pts")->params.values(), QStringList{"1"});

    // two flats of the same use code are two flats
    const report::Composite flats = build(300, SheetVariant::Flat);
    // The parameters are flats, spaces and owners. Sheet 300 has two KN_BP rows with BNP 1, sheet
    // 400 one row with BNP 2, hence 2, 0, 2 and 0, 1, 1.
    EXPECT_EQ(flats.find("Rep20.pts")->params.values(), (QStringList{"2", "0", "2"}));
    const report::Composite spaces = build(400, SheetVariant::Flat);
    EXPECT_EQ(spaces.find("Rep20.pts")->params.values(), (QStringList{"0", "1", "1"}));
    EXPECT_EQ(column(*spaces.find("Rep20.pts"), "CIB_1"), QStringList{"Garáž"});
}

TEST_F(SheetTest, ParcelNumbersAreTextInNumberOrder)
{
    // Plain text order would give 10, 10/1, 10/2, 100, 9.
    const QStringList expected{"9", "10", "10/1", "10/2", "100"};
    for (SheetVariant v : {SheetVariant::Owner, SheetVariant::Parcel, SheetVariant::Building, SheetVariant::MapParcel}) {
        const report::Composite sheet = build(100, v);
        const report::Component& c = sheet.at(1);
        EXPECT_EQ(column(c, "CPA_Kmen"), expected) << int(v);
        // The number column has to be text, since 10/2 in this row does not fit a numeric type.
        EXPECT_EQ(c.rows.value(3, "CPA_Kmen").typeId(), QMetaType::QString);
    }
    // the map's sheet keeps the number order whatever the settings say
    SheetSort byArea{QStringLiteral("Order by VYM"), QStringLiteral("Order by VYM")};
    // By area the fixture's parcels run 95, 340, 560, 815, 1200, which is 10/1, 10/2, 9, 10, 100.
    EXPECT_EQ(column(build(100, SheetVariant::Parcel, byArea).at(1), "CPA_Kmen"),
              (QStringList{"10/1", "10/2", "9", "10", "100"}));
    EXPECT_EQ(column(build(100, SheetVariant::MapParcel, byArea).at(1), "CPA_Kmen"), expected);
    EXPECT_EQ(column(*build(100, SheetVariant::Owner).find("Rep6.pts"), "CPA_Kmen"), (QStringList{"301", "302/5/2"}));
}

TEST_F(SheetTest, LandKindOrderIsSlovak)
{
    // Number order has to be switched off, as it would come first and decide the order before the
    // land kind is looked at.
    folder.write(QStringLiteral("INI/Settings.ini"), "[tlacListVlastnictva]\r\nCParCis=False\r\nCDruhPoz=True\r\n"
                                                     "EParCis=False\r\nEDruhPoz=True\r\n");
    // Comparing character codes would put zastavaná before záhrada, because á has a higher code
    // than a. In Slovak order the accent counts only after the letters, so h before s decides. The
    // two gardens are parcels 10/1 and 10/2.
    const QStringList slovak{"orná pôda", "trvalý trávnatý porast", "záhrada", "záhrada", "zastavaná plocha a nádvorie"};
    EXPECT_EQ(column(build(100, SheetVariant::Owner, SheetSort::read()).at(1), "KNDRP"), slovak);
    EXPECT_EQ(column(build(100, SheetVariant::Parcel, SheetSort::read()).at(1), "DRPDRP"), slovak);
}

// Two people of one name on a sheet, one of them with a title, each with a flat and a space.
TEST_F(SheetTest, NamesakesEachPrintWithTheirShareAndTheCountsAreTrue)
{
    addNamesakesSheet(*conn);
    // Sheet 700 has shares 1/8, 1/8 and 3/4. Merging owners by name would give a count of 2 and
    // lose an eighth.
    for (SheetVariant v : {SheetVariant::Owner, SheetVariant::Parcel, SheetVariant::Building}) {
        const report::Composite sheet = build(700, v);
        const report::Component& owners = *sheet.find("Rep4.pts");
        EXPECT_EQ(owners.params.values(), QStringList{"3"}) << int(v);
        const QString text = sheet.layout().plainText();
        // Časť B in order number, each owner with his share, the title under its owner
        const QStringList inOrder{"Počet vlastníkov: 3", "1 KOVÁČOVÁ Žofia 1/8", "2 KOVÁČOVÁ Žofia 1/8",
                                  "Titul nadobudnutia: Darovacia zmluva V 70/2011", "3 BALÁŽ Igor 3/4"};
        // Each search starts where the previous line was found, so the texts must appear in this
        // order and not merely somewhere on the sheet.
        qsizetype from = 0;
        for (const QString& line : inOrder) {
            from = text.indexOf(line, from);
            EXPECT_GE(from, 0) << int(v) << ": " << line.toStdString() << "\n" << text.toStdString();
        }
    }
    // The register-E legend has only the location 0 without a text: it is left out.
    EXPECT_EQ(build(700, SheetVariant::Owner).find("Rep15.pts"), nullptr);

    const report::Composite flat = build(700, SheetVariant::Flat);
    // One row for each flat, with the share of the owner whose number it carries. Tying flats to
    // owners by name would pair both flats with both namesakes.
    EXPECT_EQ(column(*flat.find("Rep9.pts"), "PCS"), (QStringList{"1", "2"}));
    EXPECT_EQ(column(*flat.find("Rep9.pts"), "CIT"), (QStringList{"31", "29"}));
    EXPECT_EQ(column(*flat.find("Rep10.pts"), "CIV"), (QStringList{"1", "2"}));
    // flats, spaces, and the owners of the whole sheet
    EXPECT_EQ(flat.find("Rep20.pts")->params.values(), (QStringList{"2", "2", "3"}));
    const QString text = flat.layout().plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Počet bytov: 2 Počet nebytových priestorov: 2 Počet vlastníkov: 3"))) << text.toStdString();
}

// Fails if a build leaves state behind that changes the next one, or if the rows come in a
// different order.
TEST_F(SheetTest, TwoPrintsInARowGiveTheSameParameters)
{
    const report::Composite first = build(100, SheetVariant::Owner);
    const report::Composite second = build(100, SheetVariant::Owner);
    ASSERT_EQ(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first.at(i).params, second.at(i).params) << i;
        EXPECT_EQ(first.at(i).rows.rows, second.at(i).rows.rows) << i;
    }
}

TEST_F(SheetTest, EveryStatementRunsOnTheSchema)
{
    // The second entry names many sort columns at once, so a column that a variant's statement
    // lacks or finds ambiguous is reported.
    const SheetSort sorts[] = {
        SheetSort::fromIni(ini::IniFile({})),
        {QStringLiteral("Order by CAST(KN_PA.CPA_Kmen AS INTEGER),VYM,KN_DRP.DRP,PKK,KN_PA.UMP,DRV,CEL_FK,PVZR,PVZC"),
         QStringLiteral("Order by CAST(KN_EP.CPA_Kmen AS INTEGER),VYM,KN_DRP.DRP,NDP,PRP,PCP,KN_EP.UMP,PVZR,PVZC")},
    };
    for (const SheetSort& sort : sorts)
        for (SheetVariant v : {SheetVariant::Owner, SheetVariant::Parcel, SheetVariant::Building, SheetVariant::Flat,
                               SheetVariant::MapParcel})
            for (const auto& [name, command] : OwnershipSheetBuilder::statements(v, 100, sort)) {
                // Caught inside the loop, so one failing statement is reported by name and the
                // rest still run.
                try {
                    db::Statement st = command.prepare(*conn);
                    // Stepping through all rows also finds errors that appear only while rows are
                    // computed, not when the statement is prepared.
                    while (st.step()) {
                    }
                    const QStringList cols = st.columnNames();
                    // Rows are read by column name, so two columns of the same name could not be
                    // told apart.
                    EXPECT_EQ(QSet<QString>(cols.begin(), cols.end()).size(), cols.size())
                        << name.toStdString() << ": duplicate column names";
                } catch (const std::exception& e) {
                    ADD_FAILURE() << name.toStdString() << " variant " << int(v) << ": " << e.what();
                }
            }
}

TEST_F(SheetTest, HeaderValuesOfTheOpenArea)
{
    db::Connection catalogue(folder.file(QStringLiteral("Database/Default/Default.add")));
    // Both entries share the cadastre code and are selected; only dbName differs. The header must
    // therefore take the second entry by the name passed in, not the first match.
    catalogue.exec(QStringLiteral(
        "INSERT INTO databases (CKU, Nazov, selected, dbName, dbObec, dbOkres) VALUES"
        " ('KU812345-01-2026', 'Iné', 1, '1111111101122026', 'Iná obec', 'Iný okres'),"
        " ('KU812345-12-2026', 'Horná Lehota', 1, '3612345601122026', 'Lehota', 'Žilina')"));
    const SheetHeader h = readSheetHeader(*conn, catalogue, QStringLiteral("3612345601122026"));
    EXPECT_EQ(h.katNazov, QStringLiteral("Horná Lehota"));
    EXPECT_EQ(h.dbObec, QStringLiteral("Lehota"));
    EXPECT_EQ(h.dbOkres, QStringLiteral("Žilina"));
}
