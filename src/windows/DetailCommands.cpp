/*
 * Turns the current record of a data view into a filled detail window. A command first takes its
 * keys from the record, then in most cases counts the rows to expect, opens a model for each list,
 * hands the models to the window through adopt and ends in run(). The counts decide whether a
 * notice replaces the window, which grids appear and how many panels they get. Windows are local
 * objects of the command, so they and the models they own last only until run() returns.
 */
#include "windows/DetailCommands.h"

#include "core/MessageTexts.h"
#include "database/DetailStatements.h"
#include "database/TDM.h"
#include "database/UCreateTable.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "windows/TFDetailParcely.h"
#include "windows/TFPV.h"
#include "windows/TFParcely.h"
#include "windows/TFStavbyFromParcely.h"
#include "windows/TFVlastikParcelyCE.h"
#include "windows/TFVlastnik.h"

#include <optional>

namespace detail {

namespace {

using Q = TDM::Query;
using UCreateTable::Register;

// A key of the record as a whole number; none when the field is missing or not a number.
std::optional<qint64> key(const ViewRecord& record, const char* field)
{
    // Going through text lets numeric and text columns take the same route; an empty text fails
    // both conversions below and gives no key.
    const QString text = record.value(QLatin1String(field)).toString().trimmed();
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (ok)
        return v;
    // Whole numbers that arrive in real notation are accepted too: "123.0" fails as an integer but
    // gives 123 here. A fraction is cut off, so "12.7" gives 12.
    const double d = text.toDouble(&ok);
    return ok ? std::optional<qint64>(qint64(d)) : std::nullopt;
}

// The register of a parcel view's record: parcels C and E by their view, all parcels by PR.
std::optional<Register> registerOf(viewtables::DataView view, const ViewRecord& record)
{
    // Views that hold no parcels have no register; callers must test for that before they build a
    // statement that needs one.
    switch (view) {
    case viewtables::DataView::ParcelsC: return Register::C;
    case viewtables::DataView::ParcelsE: return Register::E;
    case viewtables::DataView::AllParcels:
        return UCreateTable::registerOf(record.value(QStringLiteral("PR")).toString());
    default: return std::nullopt;
    }
}

void notice(int number)
{
    dialogs::ui().warning(getWarnText(number));
}

// The record's keys, or notice 10 when the view is empty or a key is missing.
template <std::size_t N>
std::optional<std::array<qint64, N>> keys(const ViewRecord& record, const char* const (&fields)[N])
{
    // N is deduced from the braced field list at the call, and the values keep its order, so
    // {"IDEP", "IDVL"} can be unpacked as [idep, idvl]. Changing the order of the fields means
    // changing the unpacking too.
    std::array<qint64, N> out{};
    if (record.isEmpty()) {
        notice(10);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const auto k = key(record, fields[i]);
        // One unusable key is enough to stop: the caller gets a complete array or nothing, and the
        // user sees a single notice.
        if (!k) {
            notice(10);
            return std::nullopt;
        }
        out[i] = *k;
    }
    return out;
}

} // namespace

DetailCommands::DetailCommands(TDM& dm, QWidget* parent, Show show) : mDm(dm), mParent(parent), mShow(std::move(show)) {}

// Expects a statement that returns its number in the first row under the column numOfValue; a
// result without rows counts as 0.
qint64 DetailCommands::count(const SqlCommand& command)
{
    const db::Rows rows = mDm.getDataSource(command);
    return rows.isEmpty() ? 0 : rows.value(0, QStringLiteral("numOfValue")).toLongLong();
}

// The window belongs to the calling command and is destroyed when that command returns. exec()
// blocks until the dialog closes; a supplied Show must likewise be done with the reference when it
// returns.
void DetailCommands::run(QDialog& window)
{
    if (mShow)
        mShow(window);
    else
        window.exec();
}

// Opens the user's own row first, then counts the parcels; with none, notice 5 appears and the
// opened model is dropped without a window.
void DetailCommands::showUserParcels(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"CEL_PK"});
    if (!k)
        return;
    const qint64 u = (*k)[0];
    auto user = mDm.openModel(Q::QDSNJParcely, detailsql::getUser(u));
    const qint64 n = count(detailsql::countUserParcels(u));
    if (n == 0) {
        notice(5);
        return;
    }
    auto parcels = mDm.openModel(Q::QDSParcelyPA, detailsql::getUserParcels(u));
    TFParcely window(mParent);
    window.DBCtrlGrid_NJ->setRowsModel(window.adopt(std::move(user)));
    window.DBCtrlGrid_ParcelyPA->setRowsModel(window.adopt(std::move(parcels)));
    window.DBCtrlGrid_ParcelyPA->setRowCount(int(n));
    window.DBCtrlGrid_ParcelyPA->show();
    // The mode is set once both grids have their models and the parcel grid its row count.
    window.setFormValue(detail::ParcelyMode::UserParcels);
    run(window);
}

// Parcels of the sheet come in two lists, C and E, and notice 3 appears only if both are empty.
// With 2 C and 3 E parcels both grids are shown in mode SheetParcels; with 0 and 3 only the E grid
// is, in mode SheetParcelsE.
void DetailCommands::showOwnerParcels(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"ID_PK", "CLV"});
    if (!k)
        return;
    const auto [id, lv] = *k;
    auto owner = mDm.openModel(Q::QDSVL, detailsql::getOwner(id));
    const qint64 nC = count(detailsql::countSheetParcelsC(lv));
    const qint64 nE = count(detailsql::countSheetParcelsE(lv));
    if (nC == 0 && nE == 0) {
        notice(3);
        return;
    }
    TFParcely window(mParent);
    window.DBCtrlGrid_VL->setRowsModel(window.adopt(std::move(owner)));
    // A register without parcels gets neither a statement nor a model, and show() is not called on
    // its grid.
    if (nC > 0) {
        window.DBCtrlGrid_ParcelyPA->setRowsModel(window.adopt(mDm.openModel(Q::QDSParcelyPA, detailsql::getSheetParcelsC(lv))));
        window.DBCtrlGrid_ParcelyPA->setRowCount(int(nC));
        window.DBCtrlGrid_ParcelyPA->show();
    }
    if (nE > 0) {
        window.DBCtrlGrid_ParcelyEP->setRowsModel(window.adopt(mDm.openModel(Q::QDSParcelyEP, detailsql::getSheetParcelsE(lv))));
        window.DBCtrlGrid_ParcelyEP->setRowCount(int(nE));
        window.DBCtrlGrid_ParcelyEP->show();
    }
    window.setFormValue(nC > 0 ? detail::ParcelyMode::SheetParcels : detail::ParcelyMode::SheetParcelsE);
    run(window);
}

// A sheet without owners is no reason for a notice here: the window still opens with the upper
// grid, and the list of owners is left unfilled.
void DetailCommands::showSheetOwners(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"ID_PK", "CLV"});
    if (!k)
        return;
    const auto [id, lv] = *k;
    TFVlastnik window(mParent);
    window.DBCtrlGrid1->setRowsModel(window.adopt(mDm.openModel(Q::QDSVL, detailsql::getOwner(id))));
    const qint64 n = count(detailsql::countSheetOwners(lv));
    if (n > 0) {
        window.DBCtrlGrid_Vlast->setRowsModel(window.adopt(mDm.openModel(Q::QDSVlastnik, detailsql::getSheetOwners(lv))));
        // At most 4 panels are laid out, while the model holds the full result: 9 owners give 4
        // panels, 2 give 2. The explicit qint64 is needed because n and the literal 4 differ in
        // type.
        window.DBCtrlGrid_Vlast->setRowCount(int(std::min<qint64>(n, 4)));
        window.DBCtrlGrid_Vlast->show();
    }
    run(window);
}

// All three lists depend on the sheet number alone and are opened without counting first, so a
// sheet with no legal data still gets its window.
void DetailCommands::showLegalData(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"CLV"});
    if (!k)
        return;
    const qint64 lv = (*k)[0];
    TFPV window(mParent);
    window.DBCtrlGrid1->setRowsModel(window.adopt(mDm.openModel(Q::QTitulky, UCreateTable::getTitulky(lv))));
    window.DBCtrlGrid2->setRowsModel(window.adopt(mDm.openModel(Q::QTitulkyNadob, UCreateTable::getTitulkyNadob(lv))));
    window.DBCtrlGrid3->setRowsModel(window.adopt(mDm.openModel(Q::QPoznIneUdaje, UCreateTable::getPoznIneUdaje(lv))));
    // Called after all three grids have received their models.
    window.layoutLegalData();
    window.setWindowTitle(QStringLiteral("Právnické údaje"));
    run(window);
}

void DetailCommands::showParcelDetail(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"IDEP", "IDVL"});
    if (!k)
        return;
    const auto [idep, idvl] = *k;
    TFDetailParcely window(mParent);
    // Both grids run the same statement, each under its own query, so neither shares a model with
    // the other. A record without a register opens the window with both grids unfilled.
    if (const auto reg = registerOf(view, record)) {
        const SqlCommand detail = UCreateTable::getDetailParcely(idep, idvl, *reg);
        window.DBCtrlGrid_Par_C->setRowsModel(window.adopt(mDm.openModel(Q::QDetailParcely_OneRow, detail)));
        window.DBCtrlGrid_Detail_C->setRowsModel(window.adopt(mDm.openModel(Q::QDetailParcely, detail)));
    }
    run(window);
}

// The view picks the statement for the header, while the owners come from the sheet number in each
// case. Views other than the three parcel views set the count to 0 and so end in notice 1, like a
// sheet without owners.
void DetailCommands::showParcelOwners(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"IDEP", "IDVL", "CLV"});
    if (!k)
        return;
    const auto [idep, idvl, lv] = *k;
    qint64 n = count(detailsql::countSheetOwners(lv));
    std::unique_ptr<db::RowsModel> header;
    if (view == viewtables::DataView::ParcelsC) {
        if (n > 0)
            header = mDm.openModel(Q::QDSVlastnikParcelyCEOneRow, UCreateTable::getVlastnikParcelyCEOneRow(idep));
    } else if (view == viewtables::DataView::ParcelsE) {
        // This header is opened whatever the count is; with no owners the check below discards it.
        header = mDm.openModel(Q::QDSVlastnikParcelyCEOneRow, detailsql::getParcelEOwnerHeader(idep, idvl));
    } else if (view == viewtables::DataView::AllParcels) {
        if (n > 0)
            header = mDm.openModel(Q::QDSVlastnikParcelyCEOneRow,
                                   UCreateTable::getDetailParcely(idep, idvl, *registerOf(view, record)));
    } else {
        n = 0;
    }
    if (n < 1) {
        notice(1);
        return;
    }
    // From here on the header is set: each branch that leaves n at 1 or more has opened it.
    TFVlastikParcelyCE window(mParent);
    window.DBCtrlGrid_Parc_C->setRowsModel(window.adopt(std::move(header)));
    window.DBCtrlGrid_Vlast->setRowsModel(window.adopt(mDm.openModel(Q::QDSVlastnikParcely, detailsql::getSheetOwners(lv))));
    window.DBCtrlGrid_Vlast->setRowCount(int(std::min<qint64>(n, 4)));
    window.DBCtrlGrid_Vlast->show();
    run(window);
}

void DetailCommands::showParcelBuildings(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"IDEP", "IDVL"});
    if (!k)
        return;
    const auto [idep, idvl] = *k;
    const auto reg = registerOf(view, record);
    // No register counts as no buildings. The return below therefore also guards the later uses of
    // *reg, and has to stay ahead of them.
    const qint64 n = reg ? count(detailsql::countParcelBuildings(idep, *reg)) : 0;
    if (n < 1) {
        notice(2);
        return;
    }
    TFStavbyFromParcely window(mParent);
    window.DBCtrlGrid_Parc->setRowsModel(
        window.adopt(mDm.openModel(Q::QStavbyDetailParc, UCreateTable::getDetailParcely(idep, idvl, *reg))));
    window.DBCtrlGrid_Stavby->setRowsModel(window.adopt(mDm.openModel(Q::QDSStavby, detailsql::getParcelBuildings(idep, *reg))));
    // The full count is passed on, without the limit of 4 used for owners.
    window.setBuildingRows(int(n));
    run(window);
}

// Unlike a parcel's detail, the two grids use different statements, and no register is needed
// since the building's IDPA and IDVL select the rows.
void DetailCommands::showBuildingDetail(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"IDPA", "IDVL"});
    if (!k)
        return;
    const auto [idpa, idvl] = *k;
    TFDetailParcely window(mParent);
    window.DBCtrlGrid_Par_C->setRowsModel(
        window.adopt(mDm.openModel(Q::QDetailParcely_OneRow, UCreateTable::getDetailParcelyStavbyOneRow(idpa, idvl))));
    window.DBCtrlGrid_Detail_C->setRowsModel(
        window.adopt(mDm.openModel(Q::QDetailParcely, UCreateTable::getDetailParcelyStavby(idpa, idvl))));
    run(window);
}

// Uses the same window as showParcelOwners but gives no notice for a sheet without owners: the
// header is shown and the owner list stays unfilled.
void DetailCommands::showBuildingOwners(viewtables::DataView view, const ViewRecord& record)
{
    const auto k = keys(record, {"IDPA", "CLV"});
    if (!k)
        return;
    const auto [idpa, lv] = *k;
    const qint64 n = count(detailsql::countSheetOwners(lv));
    TFVlastikParcelyCE window(mParent);
    window.DBCtrlGrid_Parc_C->setRowsModel(
        window.adopt(mDm.openModel(Q::QDSVlastnikParcelyCEOneRow, detailsql::getBuildingParcelHeader(idpa))));
    if (n > 0) {
        window.DBCtrlGrid_Vlast->setRowsModel(
            window.adopt(mDm.openModel(Q::QDSVlastnikParcely, detailsql::getSheetOwners(lv))));
        window.DBCtrlGrid_Vlast->setRowCount(int(std::min<qint64>(n, 4)));
        window.DBCtrlGrid_Vlast->show();
    }
    run(window);
}

} // namespace detail
