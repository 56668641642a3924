#include "mainwindow/DataViews.h"

#include "core/CKiszolgalo.h"
#include "database/ViewTables.h"

#include <QLocale>

#include <cmath>

namespace dataviews {

namespace {

// The three parcel views share one layout: every label and field at the same place.
QList<PanelItem> parcelItems()
{
    return {
        {"Label12", "Parcelné číslo:", 8, 4, "CPA_Kmen/CPA_Podl/CPA_Diel", 118, 120},
        {"Label13", "Súpisné číslo:", 260, 4, "PEC", 360, 70},
        {"Label14", "Výmera[m2]", 450, 4, "VYM", 530, 90},
        {"Label15", "Podiel:", 640, 4, "CITMEN", 695, 90},
        {"Label16", "List vlastníctva:", 8, 24, "CLV", 118, 90},
        {"Label17", "Meno:", 260, 24, "VLA", 310, 560},
        {"Label19", "Evidenčný list:", 8, 44, "CEL_PK", 118, 90},
        {"Label20", "IČO/RČ užívateľa:", 260, 44, "ICO", 390, 160},
        {"Label21", "Meno (adresa) užívateľa:", 8, 64, "NAJ", 180, 690},
    };
}

} // namespace

const std::array<DataViewDef, 7>& dataViews()
{
    using namespace viewtables;
    static const std::array<DataViewDef, 7> views{{
        {0, "Užívatelia", 0, "DBCtrlGrid_NJ", "DS_NJ", "NJ", "uzivatelia", "PMNJ", Uzivatelia, "Label_CEL", 48,
         {{"Label_CEL", "Číslo ev. listu", 8, 4, "CEL_PK", 120, 100},
          {"Label_NJICO", "IČO/RČ", 260, 4, "ICO", 320, 160},
          {"Label_NAJ", "Priezvisko, meno a adresa nájomníka", 8, 24, "NAJ", 260, 610}}},
        {1, "Vlastníci", 1, "DBCtrlGrid_VL", "DS_VL", "VL", "vlastnici", "PMVL", Vlastnici, "Label2", 88,
         {{"Label1", "Číslo list. vlat.:", 8, 4, "CLV", 125, 80},
          {"Label3", "pol.vz", 230, 4, "PVZC/PVZR", 280, 110},
          {"Label4", "Číslo poradia:", 420, 4, "PCS", 520, 60},
          {"Label2", "Priezvisko, meno a adresa vlastníka", 8, 24, "VLA", 260, 610, true},
          {"Label5", "R.Č.(ICO):", 8, 64, "ICO", 90, 130},
          {"Label6", "R.Č.:", 240, 64, "RCI", 280, 130},
          {"Label7", "Podiel:", 430, 64, "CITMEN", 485, 100}}},
        {2, "Byty a bytové priestory", 2, "DBCtrlGrid_Byty", "DS_Byty", "BP", "bytyNebyt", "PM_Byty", Byty, "Label18",
         88,
         {{"Label18", "ČLV:", 8, 4, "CLV", 48, 70},
          {"Label22", "P.Č. vl.:", 130, 4, "PCS", 195, 50},
          {"Label23", "Číslo zmeny:", 260, 4, "PVZC/PVZR", 355, 110},
          {"Label24", "Podiel:", 480, 4, "CITMEN", 535, 90},
          {"Label26", "VLA:", 8, 24, "VLA", 48, 820},
          {"", "", 8, 44, "BNP", 8, 190},
          {"Label_Byty_CisloBytu", "", 210, 44, "BPCIB", 300, 40},
          {"Label_Byty_CNP", "", 345, 44, "", 0, 0},
          {"Label25", "", 395, 44, "", 0, 0},
          {"Label_Byty_CIB", "", 410, 44, "", 0, 0},
          {"Label27", "Číslo podlažia", 8, 64, "CIP", 110, 50},
          {"Label28", "Vchod:", 170, 64, "CIV", 220, 60},
          {"Label29", "Súpisné číslo:", 300, 64, "PEC", 400, 70},
          {"Label30", "Užitková plocha:", 490, 64, "VYM", 610, 80}}},
        {3, "Parcely 'C'", 3, "DBCtrlGrid_Parc_C", "DS_ParcelyC", "DT1", "parcelyC", "PM_ParcelyC", ParcelyC,
         "Label12", 88, parcelItems()},
        {4, "Parcely 'E'", 12, "DBCtrlGrid_Parcely_E", "DS_ParcelyE", "DT2", "parcelyE", "PM_ParcelyC", ParcelyE,
         "Label12", 88, parcelItems()},
        {5, "Všetky parcely", 13, "DBCtrlGrid_VsetkyParcely", "DS_VsetkyParcely", "DT3", "vsetkyParcely",
         "PM_ParcelyC", VsetkyParcely, "Label12", 88, parcelItems()},
        {6, "Stavby na pozemku", 4, "DBCtrlGrid_stavNaPoz", "DS_StavbyNaPozemku", "DT4", "stavbyNaPozemku",
         "PM_StavbyNaPozemku", StavbyNaPozemku, "Label33", 68,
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

const DataViewDef* viewByCode(const QString& code)
{
    for (const DataViewDef& v : dataViews())
        if (code == QLatin1String(v.viewCode))
            return &v;
    return nullptr;
}

const QStringList& selectedDBGridKeys()
{
    static const QStringList keys{"uzivatelia",  "bytyNebyt",          "vlastnici",           "parcelyC",
                                  "parcelyE",    "vsetkyParcely",      "stavbyNaPozemku",     "druhPozemkov",
                                  "viuzivaniaPozemkov", "druhHranenejNehnutel", "pravnyVztah", "umiestneniePoz",
                                  "druhPozemku", "druhNebytPries"};
    return keys;
}

int matchSelectedDBGrid(const QString& value)
{
    return CKiszolgalo::StringToCaseSelect(value, selectedDBGridKeys());
}

int glyphOfRestoreIndex(int index)
{
    // users, flats, owners, C, E, all, buildings -> the buttons' order users, owners, flats, ...
    static const int glyphs[] = {0, 2, 1, 3, 4, 5, 6};
    return index >= 0 && index < 7 ? glyphs[index] : -1;
}

QString displayText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QLocale::c().toString(d, 'g', 15);
    }
    return value.toString();
}

FlatsTexts flatsTexts(const QString& bnp, const QString& cnp, const QString& cib)
{
    if (bnp == QLatin1String("Byt"))
        return {QStringLiteral("Číslo Bytu:"), {}, {}, {}};
    return {QStringLiteral("Priestor č.:"), cnp, QStringLiteral("-"), cib};
}

} // namespace dataviews
