/*
 * Describes the data views in one constant table and translates between a view, its page, its
 * stored selection text and the texts it shows. The table gives a view its captions, object names,
 * row height and panel items; dataView finds an entry by view and viewOfPage by page number.
 * selectedDBGridKeys joins the keys of the views and of the code lists into one list, and
 * selectionOf turns a position in that list back into a view or a code list. The tables are built
 * on first use and then only read.
 */
#include "mainwindow/DataViews.h"

#include "core/CKiszolgalo.h"
#include "database/ViewTables.h"
#include "windows/CodeListGrid.h"

#include <QLocale>

#include <cmath>

namespace dataviews {

namespace {

// The three parcel views share one layout: every label and field at the same place. The label
// names are the ones the sort menu's items frame.
QList<PanelItem> parcelItems()
{
    // The items stand on four lines, at 6, 30, 54 and 78, which fit the row height of 137 given
    // for the parcel views. An item can name several columns, separated by slashes, as the parcel
    // number does.
    return {
        {"Label12", "Parcelné číslo:", 8, 6, "CPA_Kmen/CPA_Podl/CPA_Diel", 118, 120},
        {"Label19", "Súpisné číslo:", 260, 6, "PEC", 360, 70},
        {"Label20", "Výmera[m2]", 450, 6, "VYM", 530, 90},
        {"Label21", "Podiel:", 640, 6, "CITMEN", 695, 90},
        {"Label13", "List vlastníctva:", 8, 30, "CLV", 118, 90},
        {"Label14", "Meno:", 260, 30, "VLA", 310, 560},
        {"Label15", "Evidenčný list:", 8, 54, "CEL_PK", 118, 90},
        {"Label16", "IČO/RČ užívateľa:", 260, 54, "ICO", 390, 160},
        {"Label17", "Meno (adresa) užívateľa:", 8, 78, "NAJ", 180, 690},
    };
}

} // namespace

QString DataViewDef::viewCode() const
{
    // Code and table are looked up from the view and not stored in the entry, so they cannot
    // disagree with the definitions in viewtables.
    return viewtables::codeOfView(view);
}

viewtables::View DataViewDef::viewTable() const
{
    return viewtables::identityOf(view).table;
}

const std::array<DataViewDef, viewtables::kViewCount>& dataViews()
{
    using viewtables::DataView;
    // The entries must stand in the order of the DataView values, because dataView uses the value
    // as index. The page number is independent of that position: the parcels E are on page 12 and
    // the buildings, last in the table, on page 4. The three parcel views also share one popup
    // menu name. A function-local static is initialised once, also with several threads, and the
    // references handed out stay valid while the program runs.
    static const std::array<DataViewDef, viewtables::kViewCount> views{{
        // Users: two lines in a row of 34 pixels.
        {DataView::Users, "Užívatelia", 0, "DBCtrlGrid_NJ", "DS_NJ", "uzivatelia", "PMNJ", "Panel_UzivatelButtons",
         "Užívatelia", Qt::Key_U, "BitBtn_UzivatelSearch", "Hladať", "BitBtn_UzivatelTriedit", "Triedit podla...",
         "Label_CEL", 34,
         {{"Label_CEL", "Číslo ev. listu", 8, 1, "CEL_PK", 120, 100},
          {"Label_NJICO", "IČO/RČ", 260, 1, "ICO", 320, 160},
          {"Label9", "Priezvisko, meno a adresa nájomníka", 8, 16, "NAJ", 260, 610}}},
        // Owners: three lines in a row of 60 pixels, the name over two of them.
        {DataView::Owners, "Vlastníci", 1, "DBCtrlGrid_VL", "DS_VL", "vlastnici", "PMVL", "Panel_VlastniciButtons",
         "Vlastníci", Qt::Key_V, "BitBtn_VlastniciSearch", "Hladat", "BitBtn_VlastniciTriedit", "Triedit podla...",
         "Label2", 60,
         {{"Label1", "Číslo list. vlat.:", 8, 2, "CLV", 125, 70},
          {"Label3", "pol.vz", 205, 2, "PVZC/PVZR", 250, 100},
          {"Label4", "Číslo poradia:", 360, 2, "PCS", 460, 50},
          {"Label7", "Podiel:", 520, 2, "CITMEN", 575, 90},
          {"Label6", "R.Č.:", 675, 2, "RCI", 710, 130},
          {"Label2", "Priezvisko, meno a adresa vlastníka", 8, 17, "VLA", 260, 610, true},
          {"Label5", "R.Č.(ICO):", 8, 32, "ICO", 90, 160}}},
        {DataView::Flats, "Byty a bytové priestory", 2, "DBCtrlGrid_Byty", "DS_Byty", "bytyNebyt", "PM_Byty",
         "Panel_BytANebytPriestButtons", "Byty a Nebytové pries", Qt::Key_B, "BitBtn_BytANebytPriestSearch", "Hladať",
         "BitBtn_BytANebytPriestTriedit", "Triediť podla...", "Label18", 150,
         {{"Label18", "ČLV:", 8, 6, "CLV", 48, 70},
          {"Label22", "P.Č. vl.:", 130, 6, "PCS", 195, 50},
          {"Label23", "Číslo zmeny:", 260, 6, "PVZC/PVZR", 355, 110},
          {"Label24", "Podiel:", 480, 6, "CITMEN", 535, 90},
          {"Label_Byty_VLA", "VLA:", 8, 34, "VLA", 48, 820},
          {"", "", 8, 62, "BNP", 8, 190},
          {"Label_Byty_CisloBytu", "", 210, 62, "BPCIB", 300, 40},
          {"Label_Byty_CNP", "", 345, 62, "", 0, 0},
          {"Label25", "", 395, 62, "", 0, 0},
          {"Label_Byty_CIB", "", 410, 62, "", 0, 0},
          {"Label27", "Číslo podlažia", 8, 90, "CIP", 110, 50},
          {"Label26", "Vchod:", 170, 90, "CIV", 220, 60},
          {"Label28", "Súpisné číslo:", 300, 90, "PEC", 400, 70},
          {"Label30", "Užitková plocha:", 490, 90, "VYM", 610, 80}}},
        {DataView::ParcelsC, "Parcely 'C'", 3, "DBCtrlGrid_Parc_C", "DS_ParcelyC", "parcelyC", "PM_ParcelyC",
         "Panel_ParcelyCButtons", "Parcely C", Qt::Key_C, "BitBtn_ParcelyCSearch", "Hladať", "BitBtn_ParcelyCTriedit",
         "Triedit podla...", "Label12", 137, parcelItems()},
        {DataView::ParcelsE, "Parcely 'E'", 12, "DBCtrlGrid_Parcely_E", "DS_ParcelyE", "parcelyE", "PM_ParcelyC",
         "Panel_ParcelyEButtons", "Parcely E", Qt::Key_E, "BitBtn_ParcelyESearch", "Hladať", "BitBtn_ParcelyETriedit",
         "Triedit podla...", "Label12", 137, parcelItems()},
        {DataView::AllParcels, "Všetky parcely", 13, "DBCtrlGrid_VsetkyParcely", "DS_VsetkyParcely", "vsetkyParcely",
         "PM_ParcelyC", "Panel_VsetkyParcelyButtons", "Všetky parcely", Qt::Key_P, "BitBtn_VsetkyParcelySearch", "Hladať",
         "BitBtn_VsetkyParcelyTriedit", "Triedit podla...", "Label12", 137, parcelItems()},
        {DataView::Buildings, "Stavby na pozemku", 4, "DBCtrlGrid_stavNaPoz", "DS_StavbyNaPozemku", "stavbyNaPozemku",
         "PM_StavbyNaPozemku", "Panel_StavbyButtons", "Stavby na pozem.", Qt::Key_S, "BitBtn_StavbySearch", "Hladať",
         "BitBtn_StavbyTriedit", "Triediť podľa...", "Label33", 80,
         {{"Label33", "Číslo parcely", 8, 4, "CPAALL", 105, 110},
          {"Label34", "Súpisné č.", 230, 4, "PEC", 300, 60},
          {"Label35", "Výmera[m2]", 380, 4, "VYM", 460, 80},
          {"Label36", "Druh stavby", 560, 4, "PKK", 645, 260},
          {"Label37", "Čislo listu vlast.s", 8, 24, "CLV", 135, 70},
          {"Label38", "Číslo listu vlast.p", 230, 24, "PACLV", 360, 70},
          {"Label39", "Vlastník: ", 8, 44, "VLA", 80, 790}}},
    }};
    return views;
}

const DataViewDef& dataView(viewtables::DataView view)
{
    // The index is not range-checked, so view must be one of the values that the table covers.
    return dataViews()[std::size_t(view)];
}

std::optional<viewtables::DataView> viewOfPage(int page)
{
    // Pages are searched and not indexed, because their numbers have gaps: 4 gives the buildings
    // and 12 the parcels E, while 5 belongs to no view and gives nullopt.
    for (const DataViewDef& v : dataViews())
        if (v.page == page)
            return v.view;
    return std::nullopt;
}

const QStringList& selectedDBGridKeys()
{
    static const QStringList keys = [] {
        QStringList out;
        // The views come in the order of viewTables(), not of dataViews(), and before the code
        // lists. selectionOf reads positions by the same order, so a change here must be made
        // there too.
        for (const viewtables::ViewDef& table : viewtables::viewTables())
            out.append(QLatin1String(dataView(viewtables::dataViewOf(table.number)).iniKey));
        for (const codelists::CodeListDef& list : codelists::codeLists())
            out.append(QLatin1String(list.iniKey));
        return out;
    }();
    return keys;
}

int matchSelectedDBGrid(const QString& value)
{
    // The result is a position in selectedDBGridKeys(); selectionOf treats a negative one as no
    // match.
    return CKiszolgalo::StringToCaseSelect(value, selectedDBGridKeys());
}

Selection selectionOf(const QString& value)
{
    const int index = matchSelectedDBGrid(value);
    // The first kViewCount positions are views. The position goes through the number of the view
    // table because the two tables may be ordered differently; -1 stands for no code list.
    if (index >= 0 && index < viewtables::kViewCount)
        return {viewtables::dataViewOf(viewtables::viewTables()[std::size_t(index)].number), -1};
    // Code lists follow the views, so position kViewCount + 2 is code list 2. This holds only
    // while viewTables() has exactly kViewCount entries.
    if (index >= viewtables::kViewCount && index < selectedDBGridKeys().size())
        return {std::nullopt, index - viewtables::kViewCount};
    return {};
}

QString displayText(const QVariant& value)
{
    // Tested before the type, since a null number would otherwise be shown as 0.
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Whole numbers are shown without decimals or exponent: 1250.0 becomes "1250". Infinity
        // and NaN are excluded first, and the limit of 1e15 keeps the cast to qint64 in range and
        // exact, as doubles hold whole numbers exactly up to 2^53, about 9e15.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // The C locale gives a decimal point whatever the user's settings are. Fifteen digits hide
        // binary rounding: 0.1 + 0.2 shows as "0.3", not 0.30000000000000004.
        return QLocale::c().toString(d, 'g', 15);
    }
    return value.toString();
}

FlatsTexts flatsTexts(const QString& bnp, const QString& cnp, const QString& cib)
{
    // Only the exact text "Byt" counts as a flat; its other three texts are empty, so nothing of a
    // former record remains when they are applied. Any other value, also an empty one, is treated
    // as a non-residential space, whose number is made of two parts: cnp "12" and cib "3" give
    // "12", "-" and "3".
    if (bnp == QLatin1String("Byt"))
        return {QStringLiteral("Číslo Bytu:"), {}, {}, {}};
    return {QStringLiteral("Priestor č.:"), cnp, QStringLiteral("-"), cib};
}

} // namespace dataviews
