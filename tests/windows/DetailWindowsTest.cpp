/*
 * Runs the detail commands on the fixture's small area database and checks which window, or which
 * notice, each one produces. A test builds a view with its current record, passes both to a
 * DetailCommands method, and the callback given to the commands receives the finished dialog in
 * place of showing it. The contents are inspected inside that callback; afterwards the test only
 * asks whether a window came at all. Messages are caught by a RecordingUi. The DetailLayouts tests
 * at the end call the number and layout functions directly, with no database or window.
 */
#include "WindowsFixture.h"

#include "core/MessageTexts.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "windows/DetailCommands.h"
#include "windows/DetailLayouts.h"
#include "windows/TFDetailParcely.h"
#include "windows/TFPV.h"
#include "windows/TFParcely.h"
#include "windows/TFStavbyFromParcely.h"
#include "windows/TFVlastikParcelyCE.h"
#include "windows/TFVlastnik.h"

#include <QLabel>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace detail;

namespace {

// Runs the commands with the window handed to a check in place of being shown.
struct Commands : ::testing::Test
{
    // Members are built in the order of declaration, so the database must stay above commands,
    // which takes area.dm in its initializer.
    WindowsFixture area;
    dialogs::RecordingUi ui;
    // Stands after ui so that it is built on a live object and ends before ui is destroyed.
    dialogs::RecordingUi::Scope scope{ui};
    // Compared with nullptr only. The window's contents belong in check, which runs while the
    // command still has the dialog.
    QDialog* shown = nullptr;
    // Does nothing by default, because calling an empty std::function would throw in tests that
    // set no check.
    std::function<void(QDialog&)> check = [](QDialog&) {};
    // The lambda holds this and reads check when a window arrives, so a test can set a new check
    // between two calls on the same commands object.
    DetailCommands commands{area.dm, nullptr, [this](QDialog& w) {
                                shown = &w;
                                check(w);
                            }};

    // A view (named by its code) and its current record.
    struct Call
    {
        viewtables::DataView view;
        ViewRecord record;
    };
    // The code has to be one that viewOfCode knows, since its result is dereferenced without a
    // test.
    static viewtables::DataView view(const char* code) { return *viewtables::viewOfCode(QLatin1String(code)); }
    static Call record(const char* code, const QList<QPair<QString, QVariant>>& values)
    {
        // Columns and values are parallel lists: {{"ID_PK", 1}, {"CLV", 5}} becomes columns ID_PK,
        // CLV and values 1, 5. Both must grow together, or a name would point at another field's
        // value.
        Call c{view(code), {}};
        for (const auto& [k, v] : values) {
            c.record.columns << k;
            c.record.values << v;
        }
        return c;
    }
    // A record with neither columns nor values stands for a view that has no current row.
    static Call empty(const char* code) { return Call{view(code), {}}; }
    template <class F>
    void call(F f, const Call& c)
    {
        (commands.*f)(c.view, c.record);
    }
    // Joins kind and text, as in "warning:...", so one list comparison checks the kind, the
    // wording and the number of messages.
    QStringList notices() const
    {
        QStringList out;
        for (const auto& s : ui.shown)
            out << s.kind + u':' + s.message;
        return out;
    }
};

// Gives one text per row, as the grid formats it. A grid without a model yields an empty list, so
// a comparison with expected rows fails normally and no null pointer is followed.
QStringList column(const PanelGrid* grid, const QString& fields)
{
    QStringList out;
    for (int r = 0; grid->rowsModel() && r < grid->rowsModel()->rowCount(); ++r)
        out << grid->fieldText(r, fields);
    return out;
}

// Three fields read as one text. The form depends on the grid: the parcel list gives "15  /3", the
// detail window "00012/000/0".
const QString kNumber = QStringLiteral("CPA_Kmen/CPA_Podl/CPA_Diel");

} // namespace

TEST_F(Commands, EmptyCasesShowTheirNoticeAndNoWindow)
{
    using Run = void (DetailCommands::*)(viewtables::DataView, const ViewRecord&);
    // The first four records are filled in but lead to no rows: user 9 has no parcels, sheet 99 is
    // not in the data, parcel 1003 has no building and sheet 6 has no owners. In the fourth, E
    // parcel 3 is stored on sheet 8, which does have an owner, so notice 1 also shows that the
    // sheet number comes from the record's CLV.
    const struct {
        const char* name;
        Run run;
        Call record;
        int notice;
    } cases[] = {
        {"user without parcels C", &DetailCommands::showUserParcels, record("NJ", {{"CEL_PK", 9}}), 5},
        {"sheet without parcels", &DetailCommands::showOwnerParcels, record("VL", {{"ID_PK", 1}, {"CLV", 99}}), 3},
        {"parcel without buildings", &DetailCommands::showParcelBuildings,
         record("DT1", {{"IDEP", 1003}, {"IDVL", 1}}), 2},
        {"parcel whose sheet has no owners", &DetailCommands::showParcelOwners,
         record("DT2", {{"IDEP", 3}, {"IDVL", 3}, {"CLV", 6}}), 1},
        // An empty view: notice 10 and no statement, for every command (the owners and buildings
        // ones included).
        {"empty users", &DetailCommands::showUserParcels, empty("NJ"), 10},
        {"empty owners", &DetailCommands::showOwnerParcels, empty("VL"), 10},
        {"empty owners, sheet", &DetailCommands::showSheetOwners, empty("VL"), 10},
        {"empty owners, legal data", &DetailCommands::showLegalData, empty("VL"), 10},
        {"empty parcels, detail", &DetailCommands::showParcelDetail, empty("DT1"), 10},
        {"empty parcels, owners", &DetailCommands::showParcelOwners, empty("DT2"), 10},
        {"empty parcels, buildings", &DetailCommands::showParcelBuildings, empty("DT3"), 10},
        {"empty buildings, detail", &DetailCommands::showBuildingDetail, empty("DT4"), 10},
        {"empty buildings, owners", &DetailCommands::showBuildingOwners, empty("DT4"), 10},
        {"record without its key", &DetailCommands::showBuildingDetail, record("DT4", {{"IDVL", 1}}), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so messages and the window pointer of the case
        // before must be cleared, or they would count for this one.
        ui.shown.clear();
        shown = nullptr;
        call(c.run, c.record);
        EXPECT_EQ(notices(), QStringList{"warning:" + getWarnText(c.notice)});
        EXPECT_EQ(shown, nullptr);
    }
}

TEST_F(Commands, SheetWithThreeCAndTwoEParcelsListsBothAtTheirHeights)
{
    // The check is set before the call because the window is handed over during it. The
    // static_cast tests nothing: the command has to open a TFParcely for the reads below to be
    // valid.
    check = [](QDialog& w) {
        auto& p = static_cast<TFParcely&>(w);
        EXPECT_EQ(p.windowTitle(), "Parcely");
        EXPECT_EQ(p.formValue(), ParcelyMode::SheetParcels);
        // isHidden() is used because the dialog is never shown here: isVisible() would be false
        // for every child, while isHidden() tells apart those that were hidden explicitly.
        EXPECT_FALSE(p.DBCtrlGrid_VL->isHidden());
        EXPECT_TRUE(p.DBCtrlGrid_NJ->isHidden());
        EXPECT_EQ(column(p.DBCtrlGrid_VL, "VLA"), QStringList{"Novák Ján"});
        EXPECT_EQ(column(p.DBCtrlGrid_VL, "CIT"), QStringList{"1/2"});
        EXPECT_EQ(p.DBCtrlGrid_ParcelyPA->rowCount(), 3);
        EXPECT_EQ(p.DBCtrlGrid_ParcelyEP->rowCount(), 2);
        // Zero parts keep their place but do not show.
        EXPECT_EQ(column(p.DBCtrlGrid_ParcelyPA, kNumber), (QStringList{"12    ", "15  /3", "16/2  "}));
        EXPECT_EQ(column(p.DBCtrlGrid_ParcelyEP, kNumber), (QStringList{"30    ", "31/5/2"}));
        EXPECT_EQ(column(p.DBCtrlGrid_ParcelyPA, "KNDRP").first(), "orná pôda");
        // The three C rows take 150, and two rows alone need a list height of 130, as the tests
        // with two parcels show. Together that makes the 280 expected on the next line.
        EXPECT_EQ(p.DBCtrlGrid_ParcelyEP->y(), p.DBCtrlGrid_ParcelyPA->y() + 150);
        EXPECT_EQ(p.ScrollBox1->height(), 280);
        EXPECT_EQ(p.ScrollBox1->y(), 87);
        EXPECT_EQ(p.Label_Vlastnosti->y(), 70);
    };
    call(&DetailCommands::showOwnerParcels, record("VL", {{"ID_PK", 1}, {"CLV", 5}}));
    ASSERT_NE(shown, nullptr);
}

TEST_F(Commands, SheetWithParcelsEOnlyShowsThemRightUnderTheLabel)
{
    check = [](QDialog& w) {
        auto& p = static_cast<TFParcely&>(w);
        EXPECT_EQ(p.formValue(), ParcelyMode::SheetParcelsE);
        EXPECT_TRUE(p.DBCtrlGrid_ParcelyPA->isHidden());
        EXPECT_FALSE(p.DBCtrlGrid_ParcelyEP->isHidden());
        EXPECT_EQ(p.DBCtrlGrid_ParcelyEP->y(), 3);
        // The fixture's insert into KN_EP names no CEL column, and the field still shows, as five
        // zeros.
        EXPECT_EQ(column(p.DBCtrlGrid_ParcelyEP, "CEL"), QStringList{"00000"});
    };
    call(&DetailCommands::showOwnerParcels, record("VL", {{"ID_PK", 3}, {"CLV", 8}}));
    ASSERT_NE(shown, nullptr);
}

TEST_F(Commands, UserParcelsShowTheUserOverHisParcelsC)
{
    check = [](QDialog& w) {
        auto& p = static_cast<TFParcely&>(w);
        EXPECT_EQ(p.formValue(), ParcelyMode::UserParcels);
        EXPECT_FALSE(p.Panel_NJ->isHidden());
        EXPECT_TRUE(p.DBCtrlGrid_VL->isHidden());
        EXPECT_EQ(column(p.DBCtrlGrid_NJ, "NAJ"), QStringList{"Družstvo Roľník"});
        // Two parcels of two stems: two rows.
        EXPECT_EQ(p.DBCtrlGrid_ParcelyPA->rowCount(), 2);
        // With the user on top the list starts at 62, higher than the 87 used under an owner, so
        // the two modes need separate expectations.
        EXPECT_EQ(p.ScrollBox1->y(), 62);
        EXPECT_EQ(p.ScrollBox1->height(), 130);
    };
    call(&DetailCommands::showUserParcels, record("NJ", {{"CEL_PK", 7}}));
    ASSERT_NE(shown, nullptr);
}

TEST_F(Commands, ParcelDetailLooksTheKeyUpInTheRowsRegister)
{
    // The C parcel 12 and the E parcel 30 share the key 1001: the view (or PR) decides.
    const struct {
        // DT1 and DT2 come with an empty PR, so there the view alone picks the register. DT3
        // appears twice with the same key, and only PR differs between C and E.
        const char* code;
        const char* pr;
        QString number;
        QString reg;
    } cases[] = {
        {"DT1", "", "00012/000/0", "C"},
        {"DT2", "", "00030/000/0", "E"},
        {"DT3", "C", "00012/000/0", "C"},
        {"DT3", "E", "00030/000/0", "E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + c.pr);
        shown = nullptr;
        // Captures c by reference, which is valid only during this turn of the loop; the call
        // below uses the check at once, and the next turn replaces it.
        check = [&](QDialog& w) {
            auto& d = static_cast<TFDetailParcely&>(w);
            EXPECT_EQ(d.windowTitle(), "Detail parcely");
            EXPECT_EQ(column(d.DBCtrlGrid_Par_C, kNumber).value(0), c.number);
            EXPECT_EQ(column(d.DBCtrlGrid_Detail_C, "PR"), QStringList{c.reg});
            EXPECT_EQ(column(d.DBCtrlGrid_Detail_C, "VLA"), QStringList{"Novák Ján"});
            EXPECT_EQ(d.DBCtrlGrid_Detail_C->y(), d.DBCtrlGrid_Par_C->y() + 40);
        };
        call(&DetailCommands::showParcelDetail, record(c.code, {{"IDEP", 1001}, {"IDVL", 1}, {"PR", c.pr}}));
        ASSERT_NE(shown, nullptr);
    }
}

TEST_F(Commands, BuildingsOfAParcelCAndOfAParcelE)
{
    // Both buildings have CPA_Diel 0, and that part is left out of the text: 12, 7, 0 reads
    // "00012/007", with no third part.
    check = [](QDialog& w) {
        auto& s = static_cast<TFStavbyFromParcely&>(w);
        EXPECT_EQ(s.windowTitle(), "Stavby");
        EXPECT_EQ(column(s.DBCtrlGrid_Parc, "VLA"), QStringList{"Novák Ján"});
        // Subdivisions padded to three digits, longer ones as they are.
        EXPECT_EQ(column(s.DBCtrlGrid_Stavby, kNumber), (QStringList{"00012/007", "00012/1234"}));
        EXPECT_EQ(s.DBCtrlGrid_Stavby->rowCount(), 2);
    };
    call(&DetailCommands::showParcelBuildings, record("DT1", {{"IDEP", 1001}, {"IDVL", 1}}));
    ASSERT_NE(shown, nullptr);

    // The E parcel with the same key: its own building, found by the parcel's CPA.
    shown = nullptr;
    check = [](QDialog& w) {
        auto& s = static_cast<TFStavbyFromParcely&>(w);
        EXPECT_EQ(column(s.DBCtrlGrid_Stavby, "PKK"), QStringList{"sklad"});
        EXPECT_EQ(column(s.DBCtrlGrid_Parc, kNumber), QStringList{"00030/000/0"});
    };
    // Key 1001 leads to the KN_EP row with CPA 2001, and building 3 has CPA_FK 2001. Using 1001
    // itself as the CPA would find the two buildings of the C parcel instead, which the check for
    // "sklad" would catch.
    call(&DetailCommands::showParcelBuildings, record("DT3", {{"IDEP", 1001}, {"IDVL", 1}, {"PR", "E"}}));
    ASSERT_NE(shown, nullptr);
}

TEST_F(Commands, OwnersOfASheetAParcelAndABuilding)
{
    check = [](QDialog& w) {
        auto& v = static_cast<TFVlastnik&>(w);
        // Numbers are padded to a fixed width here: sheet 5 to five digits, and the order numbers
        // 1 and 2 below to three.
        EXPECT_EQ(column(v.DBCtrlGrid1, "CLV"), QStringList{"00005"});
        EXPECT_EQ(column(v.DBCtrlGrid_Vlast, "VLA"), (QStringList{"Novák Ján", "Nováková Mária"}));
        EXPECT_EQ(column(v.DBCtrlGrid_Vlast, "PCS"), (QStringList{"001", "002"}));
    };
    call(&DetailCommands::showSheetOwners, record("VL", {{"ID_PK", 1}, {"CLV", 5}}));
    ASSERT_NE(shown, nullptr);

    // The C and the E parcel with key 1001 are both on sheet 5, so the same two shares are
    // expected under all three views. This loop therefore doesn't tell the registers apart; the
    // parcel detail test does.
    for (const char* code : {"DT1", "DT2", "DT3"}) {
        SCOPED_TRACE(code);
        shown = nullptr;
        check = [](QDialog& w) {
            auto& o = static_cast<TFVlastikParcelyCE&>(w);
            EXPECT_FALSE(o.DBCtrlGrid_Parc_C->rowsModel()->rowCount() == 0);
            EXPECT_EQ(column(o.DBCtrlGrid_Vlast, "CIT"), (QStringList{"1/2", "1/2"}));
            EXPECT_FALSE(o.DBCtrlGrid_Vlast->isHidden());
        };
        call(&DetailCommands::showParcelOwners, record(code, {{"IDEP", 1001}, {"IDVL", 1}, {"CLV", 5}, {"PR", "C"}}));
        ASSERT_NE(shown, nullptr);
    }

    // A building whose sheet has no owner rows: the parcel header, no owners list.
    shown = nullptr;
    check = [](QDialog& w) {
        auto& o = static_cast<TFVlastikParcelyCE&>(w);
        EXPECT_EQ(column(o.DBCtrlGrid_Parc_C, "NAJ"), QStringList{"Družstvo Roľník"});
        EXPECT_TRUE(o.DBCtrlGrid_Vlast->isHidden());
    };
    // Parcel 1001 is stored on sheet 5, but the record says CLV 6, and the owners follow the
    // record. Unlike showParcelOwners, which answers a sheet without owners with notice 1, this
    // command still opens its window.
    call(&DetailCommands::showBuildingOwners, record("DT4", {{"IDPA", 1001}, {"CLV", 6}}));
    ASSERT_NE(shown, nullptr);
}

TEST_F(Commands, BuildingDetailShowsItsParcel)
{
    check = [](QDialog& w) {
        auto& d = static_cast<TFDetailParcely&>(w);
        EXPECT_EQ(column(d.DBCtrlGrid_Detail_C, "DRP_DRP"), QStringList{"orná pôda"});
        EXPECT_EQ(column(d.DBCtrlGrid_Detail_C, "CIT"), QStringList{"1/2"});
    };
    // Buildings carry the parcel's key in IDPA, where the parcel views use IDEP, yet the window is
    // the same TFDetailParcely.
    call(&DetailCommands::showBuildingDetail, record("DT4", {{"IDPA", 1001}, {"IDVL", 1}}));
    ASSERT_NE(shown, nullptr);
}

TEST_F(Commands, LegalDataHidesEmptySectionsAndMovesTheOthersUp)
{
    check = [](QDialog& w) {
        auto& pv = static_cast<TFPV&>(w);
        EXPECT_EQ(pv.windowTitle(), "Právnické údaje");
        // Sheet 5 has one row for each of the three sections, so none is hidden here. The case
        // with an empty section is worked through with legalDataLayout({2, 0, 1}) in
        // ListsFitTheWindow.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(pv.grids[i]->isHidden()) << i;
        EXPECT_EQ(column(pv.DBCtrlGrid1, "POZ"), QStringList{"Kúpna zmluva"});
        EXPECT_EQ(column(pv.DBCtrlGrid2, "POZ"), QStringList{"Dedičstvo celého listu"});
        EXPECT_EQ(column(pv.DBCtrlGrid3, "POZ"), QStringList{"Poznámka k listu"});
        // Each heading follows the real bottom of the grid above it, with a gap of 8, so the
        // position depends on how many rows that grid got.
        EXPECT_EQ(pv.labels[1]->y(), pv.DBCtrlGrid1->y() + pv.DBCtrlGrid1->height() + 8);
        EXPECT_EQ(pv.DBCtrlGrid1->rowCount(), 1);
    };
    call(&DetailCommands::showLegalData, record("VL", {{"ID_PK", 1}, {"CLV", 5}}));
    ASSERT_NE(shown, nullptr);
}

TEST(DetailLayouts, NumberPainters)
{
    // The two functions treat a zero part differently. A parcel number keeps it as a segment
    // flagged false, so "0", "3" gives 15, /0, /3 with only /0 false. A building number drops it
    // together with its slash, giving "", "", "/", "3". Only the building's first part is padded:
    // 7 becomes 007, while 3 stays 3 and 1234 is not cut.
    const struct {
        const char* podl;
        const char* diel;
        QList<Segment> parcel;
        std::array<QString, 4> building;
    } cases[] = {
        {"0", "0", {{"15", true}, {"/0", false}, {"/0", false}}, {"", "", "", ""}},
        {"0", "3", {{"15", true}, {"/0", false}, {"/3", true}}, {"", "", "/", "3"}},
        {"7", "0", {{"15", true}, {"/7", true}, {"/0", false}}, {"/", "007", "", ""}},
        {"1234", "12", {{"15", true}, {"/1234", true}, {"/12", true}}, {"/", "1234", "/", "12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.podl) + "/" + c.diel);
        EXPECT_EQ(parcelNumberSegments("15", c.podl, c.diel), c.parcel);
        EXPECT_EQ(buildingNumberLabels(c.podl, c.diel), c.building);
    }
}

TEST(DetailLayouts, ListsFitTheWindow)
{
    // Parcels: 3 C + 2 E in a high window, and the limit by the room left.
    ParcelyLayout l = parcelyLayout(ParcelyMode::SheetParcels, 900, 520, 3, 2);
    EXPECT_EQ(l.gridETop - l.gridCTop, 150);
    EXPECT_EQ(l.listHeight, 280);
    l = parcelyLayout(ParcelyMode::SheetParcels, 900, 300, 3, 2);
    // The same five rows would need 280, but a height of 300 leaves 300 - 87 - 40 = 173, where 87
    // is the top of the list in this mode. The smaller value wins.
    EXPECT_EQ(l.listHeight, 300 - 87 - 40);
    l = parcelyLayout(ParcelyMode::SheetParcelsE, 900, 520, 0, 2);
    EXPECT_EQ(l.gridETop, 3);
    EXPECT_EQ(l.listHeight, 130);
    // Buildings: fewer rows in a low window, never fewer than one.
    EXPECT_EQ(buildingsRowCount(600, 100, 3), 3);
    EXPECT_EQ(buildingsRowCount(300, 100, 5), 2);
    EXPECT_EQ(buildingsRowCount(120, 100, 5), 1);
    // Legal data: titles and notes without titles of acquisition.
    const auto s = legalDataLayout({2, 0, 1}, 8, 18);
    EXPECT_TRUE(s[0].shown && !s[1].shown && s[2].shown);
    EXPECT_EQ(s[0].rows, 2);
    EXPECT_EQ(s[2].rows, 1);
    // The empty middle section takes no room: the third heading comes right after the two rows of
    // the first grid, 2 * 65 + 8 = 138 below that grid's top.
    EXPECT_EQ(s[2].labelTop, s[0].gridTop + 2 * 65 + 8);
}
