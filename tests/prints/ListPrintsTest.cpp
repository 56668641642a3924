/*
 * Checks which menu items, templates, parameters, rows and notices the list prints give for a view
 * and a selected row. Each test gets its own database file in a temporary folder, filled with the
 * shared fixture data, and passes hand-made records in place of rows picked in a view. A print
 * function answers with a PrintJob, which carries either a notice or a composite of report parts,
 * and the tests read those parts directly. The expected numbers therefore depend on the fixture: a
 * change to its data means changing the tables here.
 */
#include "PrintFixture.h"

#include "core/MessageTexts.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "prints/ListPrints.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace prints;

namespace {

// The parcel view of a code ("DT1"), read from the views' identities.
viewtables::DataView view(const char* code)
{
    // The lookup result is dereferenced unchecked, so the code must be one that viewOfCode knows.
    return *viewtables::viewOfCode(QLatin1String(code));
}

ViewRecord row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    // Names and values are appended in pairs, so the same index in both lists belongs to one
    // column. A QVariant() keeps its column but holds no value.
    ViewRecord r;
    for (const auto& [k, v] : values) {
        r.columns << QString::fromLatin1(k);
        r.values << v;
    }
    return r;
}

class ListPrintsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The connection is opened in Create mode on a file in this test's own folder, so rows
        // that one test adds are not seen by another.
        conn = std::make_unique<db::Connection>(folder.file(QStringLiteral("area.add")), db::Connection::OpenMode::Create);
        fillPrintFixture(*conn);
    }
    static QStringList column(const report::Component& c, const QString& name)
    {
        // Every value is turned into text in row order, so comparisons with this list check the
        // order of the rows as well as their content.
        QStringList out;
        for (int r = 0; r < c.rows.rowCount(); ++r)
            out << c.rows.value(r, name).toString();
        return out;
    }
    // The three place names come back as report parameters: in this order on the user sheet, and
    // in reverse order on the list of sheets.
    const SheetHeader header{QString(), QStringLiteral("Horná Lehota"), QStringLiteral("Lehota"), QStringLiteral("Žilina")};
    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // database is closed before its folder goes away.
    TempProgramFolder folder;
    std::unique_ptr<db::Connection> conn;
};

} // namespace

TEST_F(ListPrintsTest, ParcelMenuItemsByViewUserAndOwners)
{
    struct Case { const char* view; QVariant celPk; qint64 clv; QStringList items; };
    const QString C = QStringLiteral("Prehľad UHDP parcely C"), E = QStringLiteral("Prehľad UHDP parcely E");
    // The list has eight places and an item that is not offered leaves an empty text, so the
    // others keep their positions. In DT1 and DT3 the third item needs a CEL_PK such as 15; a
    // missing one or 0 leaves it out, and DT2 does not offer it even for 15. The second item
    // disappears for CLV 600 and 999. DT3 splits the overview into one item for C and one for E.
    const Case cases[] = {
        {"DT1", qint64(15), 100, {"Parcela", "List vlastníctva", "Evidenční list", "Prehľad UHDP", "", "", "", ""}},
        {"DT1", QVariant(), 100, {"Parcela", "List vlastníctva", "", "Prehľad UHDP", "", "", "", ""}},
        {"DT1", qint64(15), 600, {"Parcela", "", "Evidenční list", "Prehľad UHDP", "", "", "", ""}},
        {"DT2", qint64(15), 100, {"Parcela", "List vlastníctva", "", "Prehľad UHDP", "", "", "", ""}},
        {"DT2", QStringLiteral("00000"), 999, {"Parcela", "", "", "Prehľad UHDP", "", "", "", ""}},
        {"DT3", qint64(0), 100, {"Parcela", "List vlastníctva", "", C, E, "", "", ""}},
        {"DT3", qint64(15), 100, {"Parcela", "List vlastníctva", "Evidenční list", C, E, "", "", ""}},
        {"DT3", qint64(15), 600, {"Parcela", "", "Evidenční list", C, E, "", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parcelMenuItems(*conn, view(c.view), row({{"CLV", c.clv}, {"CEL_PK", c.celPk}})), c.items)
            << c.view << " " << c.clv << " " << c.celPk.toString().toStdString();
}

TEST_F(ListPrintsTest, BuildingMenuOffersTheLandSheetOnlyForAnotherSheet)
{
    struct Case { QVariant paclv; bool shown; };
    // The item needs a number that is neither 0 nor the building's own sheet. With CLV 100, a
    // PACLV of 100 would only repeat the second sheet, while 500 names another one; "x5" and a
    // missing value name none.
    const Case cases[] = {{QStringLiteral("0"), false}, {qint64(100), false}, {qint64(500), true},
                          {QStringLiteral("x5"), false}, {QVariant(), false}};
    for (const Case& c : cases) {
        const QStringList items = buildingMenuItems(row({{"CLV", qint64(100)}, {"PACLV", c.paclv}}));
        EXPECT_EQ(items[2], c.shown ? QStringLiteral("List vlastníctva poz") : QString()) << c.paclv.toString().toStdString();
        // The list of buildings stays at index 3 whether or not the item before it is offered,
        // because printBuilding is called by position.
        EXPECT_EQ(items[3], QStringLiteral("Zoznam stavieb"));
    }
}

TEST_F(ListPrintsTest, ParcelPrintDispatchByItemAndView)
{
    // One row serves every case. Its IDEP exists in both registers, so a print that looks in the
    // wrong one still finds a parcel, only with another number.
    const ViewRecord parcel = row({{"IDEP", qint64(1)}, {"IDVL", QVariant()}, {"CLV", qint64(100)}, {"CEL_PK", qint64(15)},
                                   {"PR", QStringLiteral("E")}});
    // k counts from 1, so it is the menu index plus one; an empty first stands for a combination
    // that prints nothing.
    struct Case { const char* view; int k; QString first; QString param3; };
    // The same k can mean different prints: 4 gives Rep17.pts in DT1 and DT3 but Rep18.pts in DT2,
    // and DT3 has Rep18.pts on 5. DT2 has nothing on 3 and DT1 nothing on 5, matching the empty
    // places in their menus.
    const Case cases[] = {
        {"DT1", 1, "Rep11.pts", "100"}, {"DT2", 1, "Rep11.pts", "100"}, {"DT3", 1, "Rep11.pts", "100"},
        {"DT1", 2, "Rep21.pts", "100"}, {"DT2", 2, "Rep21.pts", "100"},
        {"DT1", 3, "Rep2.pts", "15"},   {"DT3", 3, "Rep2.pts", "15"},   {"DT2", 3, "", ""},
        {"DT1", 4, "Rep17.pts", "100"}, {"DT2", 4, "Rep18.pts", "100"}, {"DT3", 4, "Rep17.pts", "100"},
        {"DT3", 5, "Rep18.pts", "100"}, {"DT1", 5, "", ""},
    };
    for (const Case& c : cases) {
        const PrintJob job = printParcel(*conn, header, view(c.view), c.k, parcel);
        EXPECT_TRUE(job.notice.isEmpty());
        if (c.first.isEmpty()) {
            EXPECT_TRUE(job.composite.isEmpty()) << c.view << c.k;
            continue;
        }
        // The checks below read part 0, so an empty composite has to end the test here.
        ASSERT_FALSE(job.composite.isEmpty()) << c.view << c.k;
        EXPECT_EQ(job.composite.at(0).templateName, c.first) << c.view << c.k;
        EXPECT_EQ(job.composite.at(0).params.value(3), c.param3) << c.view << c.k;
        EXPECT_EQ(job.composite.at(0).params.value(4), QStringLiteral("Horná Lehota"));
        EXPECT_EQ(job.previewTop, 20);
    }
    // key 1 names a parcel C and a parcel E: the row's register decides
    EXPECT_EQ(column(printParcel(*conn, header, view("DT1"), 1, parcel).composite.at(0), "CPA_Kmen"), QStringList{"100"});
    EXPECT_EQ(column(printParcel(*conn, header, view("DT2"), 1, parcel).composite.at(0), "CPA_Kmen"), QStringList{"301"});
    // PR is "E" in this row, yet DT1 still prints the C parcel 100, as that view holds one
    // register. DT3 covers both, and there the row leads to the E parcel 301.
    EXPECT_EQ(column(printParcel(*conn, header, view("DT3"), 1, parcel).composite.at(0), "CPA_Kmen"), QStringList{"301"});
    // the user sheet part with the tenant
    const PrintJob user = printParcel(*conn, header, view("DT1"), 3, parcel);
    EXPECT_EQ(user.composite.at(0).params.values().mid(0, 3),
              (QStringList{"3", "36123456", "Poľnohospodárske družstvo Čierna Lúka"}));
    EXPECT_EQ(column(user.composite.at(0), "CPA_Kmen"), (QStringList{"100", "9"}));
}

TEST_F(ListPrintsTest, NoticesInsteadOfPrints)
{
    // The expected texts are fetched by number, so rewording a message does not break this test;
    // only choosing the wrong message does.
    const QString notice4 = getWarnText(4), notice10 = getWarnText(10);
    // An empty record stands for no selected row.
    EXPECT_EQ(printUserSheet(*conn, header, {}).notice, notice10);
    EXPECT_EQ(printUserSheet(*conn, header, row({{"CEL_PK", qint64(16)}})).notice, notice4);  // land kinds unknown
    // The same user reached through the parcel menu must give the same notice as the direct call
    // above.
    EXPECT_EQ(printParcel(*conn, header, view("DT1"), 3, row({{"CEL_PK", qint64(16)}, {"CLV", qint64(600)}})).notice, notice4);
    EXPECT_EQ(printParcel(*conn, header, view("DT1"), 1, {}).notice, notice10);
    EXPECT_EQ(printOwnerSheet(*conn, header, {}).notice, notice10);
    // The column is present but empty, which must count the same as having no row.
    EXPECT_EQ(printOwnerSheet(*conn, header, row({{"CLV", QString()}})).notice, notice10);
    EXPECT_EQ(printFlatSheet(*conn, header, {}).notice, notice10);
    // The share 1/0 has a zero denominator, so the print has to answer with a notice instead of
    // dividing by it.
    EXPECT_EQ(parcelsByLandKind(*conn, header, row({{"VLA", "Nulový Podiel"}, {"CITMEN", "1/0"}})).notice,
              QStringLiteral("Deliť s nulou sa nedá!!!"));

    const PrintJob user = printUserSheet(*conn, header, row({{"CEL_PK", qint64(15)}}));
    ASSERT_TRUE(user.printable());
    EXPECT_EQ(user.composite.at(0).params.values(),
              (QStringList{"3", "36123456", "Poľnohospodárske družstvo Čierna Lúka", "15", "Horná Lehota", "Lehota", "Žilina"}));
    // The user sheet opened directly has its own preview position; the same sheet printed through
    // printParcel has 20.
    EXPECT_EQ(user.previewTop, 30);
}

TEST_F(ListPrintsTest, OwnerListsByIdsOrByName)
{
    struct Case { const char* vla; QVariant ico; QVariant rci; QStringList sheets; };
    // An id of "0" means the owner has none. The first owner is found by birth number, the others
    // have neither id and are looked up by the name in VLA. Pasted into the SQL text, the
    // apostrophe in O'Neill would end the string literal early.
    const Case cases[] = {
        {"Šťastný Ľubomír, Hlavná 5, Žilina", "0", "6501011234", {"100"}},
        {"O'Neill Dušan", "0", "0", {"200"}},          // by name, apostrophe bound
        {"O'Neill Dušan", QString(), QString(), {"200"}},  // empty ICO and birth number count as "0"
    };
    for (const Case& c : cases) {
        const ViewRecord owner = row({{"VLA", c.vla}, {"ICO", c.ico}, {"RCI", c.rci}, {"CITMEN", "1/1"}});
        const PrintJob sheets = listOfSheets(*conn, header, owner);
        ASSERT_TRUE(sheets.printable());
        EXPECT_EQ(column(sheets.composite.at(0), "CLV"), c.sheets) << c.vla;
        EXPECT_EQ(sheets.composite.at(0).params.values(), (QStringList{"Žilina", "Lehota", "Horná Lehota"}));
        const PrintJob kinds = parcelsByLandKind(*conn, header, owner);
        ASSERT_TRUE(kinds.printable());
        EXPECT_EQ(kinds.composite.at(0).templateName, QStringLiteral("Rep33.pts"));
        EXPECT_EQ(kinds.composite.at(0).params.value(3), QString::fromUtf8(c.vla));
    }
}

// A land kind the owner has in both registers is one row with both areas.
TEST_F(ListPrintsTest, ParcelsByLandKindListEachKindOnce)
{
    // This sheet is added for this test alone; the other tests keep the plain fixture.
    addNamesakesSheet(*conn);
    const ViewRecord owner =
        row({{"VLA", "KOVÁČOVÁ Žofia"}, {"ICO", "0"}, {"RCI", "5555555555"}, {"CITMEN", "1/8"}});
    const PrintJob kinds = parcelsByLandKind(*conn, header, owner);
    ASSERT_TRUE(kinds.printable());
    QStringList lines;
    const db::Rows& rows = kinds.composite.at(0).rows;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList v;
        for (const char* col : {"DRP", "PopisDRP", "VymNeur", "VymIntra", "VymExtr", "VymE"})
            v << rows.value(r, col).toString();
        lines << v.join(u'|');
    }
    // The fields follow the column list above, and an empty one is an area the owner does not
    // have. Kind 2 has 100 in VymIntra and 200 in VymE on a single line, where two separate
    // queries would give two. The kinds are in numeric order; sorted as text, 10 and 13 would come
    // before 2.
    EXPECT_EQ(lines, (QStringList{"2|orná pôda||100||200", "5|záhrada||40||", "10|lesný pozemok||||50",
                                  "13|zastavaná plocha a nádvorie|||20|"}));
}

TEST_F(ListPrintsTest, LandKindSummaries)
{
    const PrintJob c = landKindSummary(*conn, header, UCreateTable::Register::C);
    EXPECT_EQ(c.composite.at(0).templateName, QStringLiteral("Rep17.pts"));
    QStringList lines;
    // The expected lines can be checked by hand. Kind 5 has two parcels, 95 + 340 = 435. Kind 13
    // has three, so the one not shown is 1365 - 150 - 815 = 400, and 1365 / 3 gives the average
    // 455.
    const db::Rows& rows = c.composite.at(0).rows;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList v;
        for (const char* col : {"Kod", "DruhPozemkov", "Pocet", "Celkova", "Priemerna", "Najmensia", "Najvatsia"})
            v << rows.value(r, col).toString();
        lines << v.join(u'|');
    }
    // land kind 99 is unknown and left out; the average is rounded (217.5 -> 218)
    EXPECT_EQ(lines, (QStringList{"2|orná pôda|1|1200|1200|1200|1200", "5|záhrada|2|435|218|95|340",
                                  "7|trvalý trávnatý porast|1|560|560|560|560",
                                  "13|zastavaná plocha a nádvorie|3|1365|455|150|815"}));
    // The E summary is checked only for its template.
    EXPECT_EQ(landKindSummary(*conn, header, UCreateTable::Register::E).composite.at(0).templateName,
              QStringLiteral("Rep18.pts"));
}

TEST_F(ListPrintsTest, BuildingPrintsAndTheListInTheViewsOrder)
{
    // Three different keys, so a mix-up shows: 100 is the building's own sheet, 500 the sheet of
    // the land under it, and 6 the parcel.
    const ViewRecord building = row({{"CLV", qint64(100)}, {"PACLV", qint64(500)}, {"IDPA", qint64(6)}});
    // The numbers follow the building menu: 1 prints the parcel, 2 the building's sheet, 3 the
    // land's sheet and 4 the list of buildings.
    const PrintJob land = printBuilding(*conn, header, 1, building, "CLV");
    EXPECT_EQ(column(land.composite.at(0), "CPA_Kmen"), QStringList{"55"});
    // the owners of the land's sheet without a share column (the statement has none to give)
    const QString landText = land.composite.layout().plainText();
    // The owner must be present first, otherwise the two checks for missing share texts would also
    // pass on a print without owners.
    EXPECT_TRUE(landText.contains(QStringLiteral("Nulový Podiel"))) << landText.toStdString();
    EXPECT_FALSE(landText.contains(QStringLiteral("0/0"))) << landText.toStdString();
    EXPECT_FALSE(landText.contains(QStringLiteral("Spoluvlastnícky"))) << landText.toStdString();
    // the parcel print keeps the owners' shares; an empty code text prints no line of its own
    const QString parcelText =
        printParcel(*conn, header, view("DT1"), 1, row({{"IDEP", qint64(6)}, {"CLV", qint64(500)}, {"IDVL", QVariant()}}))
            .composite.layout()
            .plainText();
    // The same land, parcel 6 on sheet 500, but printed through the parcel menu, where the share
    // text must appear.
    EXPECT_TRUE(parcelText.contains(QStringLiteral("Spoluvlastnícky"))) << parcelText.toStdString();
    EXPECT_FALSE(parcelText.contains(QStringLiteral("Druh chránenej nehnuteľnosti"))) << parcelText.toStdString();
    EXPECT_FALSE(parcelText.contains(QStringLiteral("0 –"))) << parcelText.toStdString();
    EXPECT_EQ(printBuilding(*conn, header, 2, building, "CLV").composite.at(0).params.value(3), QStringLiteral("100"));
    const PrintJob other = printBuilding(*conn, header, 3, building, "CLV");
    EXPECT_EQ(other.composite.at(0).params.value(3), QStringLiteral("500"));
    EXPECT_EQ(other.composite.templateNames().mid(0, 2), (QStringList{"Rep21.pts", "Rep12.pts"}));

    struct Case { const char* index; QStringList pec; };
    // CLV and PEC happen to give the same order on this data, so only CPA_Kmen, which moves
    // building 15 ahead of 13 and 14, shows that the index has an effect.
    const Case cases[] = {{"CLV", {"12", "13", "14", "15"}}, {"PEC", {"12", "13", "14", "15"}}, {"CPA_Kmen", {"12", "15", "13", "14"}}};
    for (const Case& c : cases) {
        const PrintJob list = printBuilding(*conn, header, 4, building, c.index);
        // The list has two parts, and the building rows are in the second, which is why the next
        // check reads part 1.
        EXPECT_EQ(list.composite.templateNames(), (QStringList{"Rep25.pts", "Rep26.pts"}));
        EXPECT_EQ(column(list.composite.at(1), "PEC"), c.pec) << c.index;
    }
}

TEST_F(ListPrintsTest, EveryStatementRunsOnTheSchema)
{
    for (const auto& [name, command] : listStatements()) {
        // Caught inside the loop, so one failing statement is reported by name and the remaining
        // ones still run.
        try {
            db::Statement st = command.prepare(*conn);
            // The rows are read to the end because some errors appear only while rows are being
            // computed, not when the statement is prepared. Their content is not checked here.
            while (st.step()) {
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << name.toStdString() << ": " << e.what();
        }
    }
}
