/*
 * Answers, from tables written out in code, which indexes, sort items and search field belong to
 * each data view. A caption resolves to a view, and that view then selects a case in each of the
 * other lookups. The sort item number ties the tables together: item k of sortItems and row k of
 * searchRow concern the same column, and the index an item names is among the view's indexTags. A
 * change to one table therefore has to be carried into the others. Lists are built anew on each
 * call, so callers own what they get.
 */
#include "mainwindow/ViewSearchTables.h"

#include "database/ViewTables.h"
#include "mainwindow/DataViews.h"

#include <QRegularExpression>

namespace viewsearch {

using viewtables::DataView;

namespace {

// The order counts: parcels sort by CPA_Kmen first, CPA_Podl breaks ties, then CPA_Diel.
const QStringList CisloParc{QStringLiteral("CPA_Kmen"), QStringLiteral("CPA_Podl"), QStringLiteral("CPA_Diel")};

// CisloParc is the one composite tag; every other name doubles as the single field it orders by,
// so it must be spelled exactly like that field.
IndexTag tag(const char* name)
{
    const QString n = QString::fromLatin1(name);
    return {n, n == QLatin1String("CisloParc") ? CisloParc : QStringList{n}};
}

// Positions are part of the contract: sortItems cuts this list by position for the other parcel
// views, and searchRow numbers its cases in the same order.
QList<SortItem> parcelsCItems()
{
    return {
        {QStringLiteral("Číslo parcely"), QStringLiteral("CisloParc"), QStringLiteral("Label12"), QStringLiteral("Parcelné číslo:")},
        {QStringLiteral("Meno vlastníka"), QStringLiteral("VLA"), QStringLiteral("Label14"), QStringLiteral("Meno:")},
        {QStringLiteral("Číslo listu vlastníctva"), QStringLiteral("CLV"), QStringLiteral("Label13"), QStringLiteral("List vlastníctva:")},
        {QStringLiteral("Meno užívateľa"), QStringLiteral("NAJ"), QStringLiteral("Label17"), QStringLiteral("Meno (adresa) užívateľa:")},
        {QStringLiteral("Číslo evidenčného listu"), QStringLiteral("CEL_PK"), QStringLiteral("Label15"), QStringLiteral("Evidenčný list:")},
        {QStringLiteral("Súpisné číslo"), QStringLiteral("PEC"), QStringLiteral("Label19"), QStringLiteral("Súpisné číslo:")},
    };
}

} // namespace

std::optional<DataView> viewOfCaption(const QString& caption)
{
    // The whole caption must match apart from case, and the first match wins.
    for (const dataviews::DataViewDef& v : dataviews::dataViews())
        if (caption.compare(QString::fromUtf8(v.caption), Qt::CaseInsensitive) == 0)
            return v.view;
    return std::nullopt;
}

QList<IndexTag> indexTags(DataView view)
{
    switch (view) {
    case DataView::Users: return {tag("CEL_PK"), tag("NAJ")};
    case DataView::Owners: return {tag("CLV"), tag("VLA")};
    case DataView::Flats: return {tag("CLV"), tag("VLA"), tag("PEC")};
    case DataView::ParcelsC:
    case DataView::ParcelsE: return {tag("CisloParc"), tag("VLA"), tag("CLV"), tag("NAJ"), tag("CEL_PK"), tag("PEC")};
    case DataView::AllParcels: return {tag("CisloParc"), tag("VLA"), tag("CLV"), tag("CEL_PK"), tag("PEC")};
    // Buildings order by CPA_Kmen alone, not by the composite CisloParc.
    case DataView::Buildings: return {tag("CLV"), tag("CPA_Kmen"), tag("PEC")};
    }
    return {};
}

// In each view this is the index of sort item 1, so the freshly loaded order agrees with the first
// menu entry.
QString defaultIndex(DataView view)
{
    switch (view) {
    case DataView::Users: return QStringLiteral("CEL_PK");
    case DataView::Owners:
    case DataView::Flats: return QStringLiteral("CLV");
    case DataView::ParcelsC:
    case DataView::ParcelsE:
    case DataView::AllParcels: return QStringLiteral("CisloParc");
    case DataView::Buildings: return QStringLiteral("CPA_Kmen");
    }
    return {};
}

QList<SortItem> sortItems(DataView view)
{
    switch (view) {
    case DataView::Users:
        return {
            {QStringLiteral("Podľa čísla katastra"), QStringLiteral("CEL_PK"), QStringLiteral("Label_CEL"), QStringLiteral("Číslo ev. listu")},
            {QStringLiteral("Podla nájomníka"), QStringLiteral("NAJ"), QStringLiteral("Label9"), QStringLiteral("Priezvisko, meno a adresa nájomníka")},
        };
    case DataView::Owners:
        return {
            {QStringLiteral("Čislu listu vlastníka"), QStringLiteral("CLV"), QStringLiteral("Label1"), QStringLiteral("Číslo list. vlat.:")},
            {QStringLiteral("Meno vlastnika"), QStringLiteral("VLA"), QStringLiteral("Label2"), QStringLiteral("Priezvisko, meno a adresa vlastníka")},
        };
    case DataView::Flats:
        return {
            {QStringLiteral("Číslo listu vlastníctva"), QStringLiteral("CLV"), QStringLiteral("Label18"), QStringLiteral("ČLV:")},
            {QStringLiteral("Meno vlastníka"), QStringLiteral("VLA"), QStringLiteral("Label_Byty_VLA"), QStringLiteral("VLA:")},
            {QStringLiteral("Súpisné číslo"), QStringLiteral("PEC"), QStringLiteral("Label28"), QStringLiteral("Súpisné číslo:")},
        };
    case DataView::ParcelsC: return parcelsCItems();
    case DataView::ParcelsE:
    // Keeps the parcel number, owner and CLV items; for these views sortItem gives none from k = 4
    // on.
    case DataView::AllParcels: return parcelsCItems().mid(0, 3);
    case DataView::Buildings:
        return {
            {QStringLiteral("Číslo parcely"), QStringLiteral("CPA_Kmen"), QStringLiteral("Label33"), QStringLiteral("Číslo parcely")},
            {QStringLiteral("Súpisné číslo"), QStringLiteral("PEC"), QStringLiteral("Label34"), QStringLiteral("Súpisné č.")},
            {QStringLiteral("Číslo listu vlastníctva"), QStringLiteral("CLV"), QStringLiteral("Label37"), QStringLiteral("Čislo listu vlast.s")},
        };
    }
    return {};
}

std::optional<SortItem> sortItem(DataView view, int k)
{
    const QList<SortItem> items = sortItems(view);
    // Zero is refused here, although searchRow accepts it. Owners has two items: k = 2 returns
    // items[1], k = 3 returns none.
    if (k < 1 || k > items.size())
        return std::nullopt;
    return items[k - 1];
}

std::optional<SearchRow> searchRow(DataView view, int k)
{
    auto row = [](const char* label, const char* field, bool number) {
        return SearchRow{QString::fromUtf8(label), QString::fromLatin1(field), number};
    };
    switch (view) {
    case DataView::Owners:
        if (k == 1) return row("Hladať podľa čísla katastra:", "CLV", true);
        // Choice 0 shares the row of item 2 here; in the other views it shares that of item 1.
        if (k == 0 || k == 2) return row("Hladať podľa vlastnika:", "VLA", false);
        break;
    case DataView::Users:
        if (k == 0 || k == 1) return row("Hladať podľa čísla evid. list.:", "CEL_PK", true);
        if (k == 2) return row("Hladať podľa najomníka:", "NAJ", false);
        break;
    case DataView::ParcelsC:
    case DataView::ParcelsE:
    case DataView::AllParcels: {
        const bool registerC = view == DataView::ParcelsC;
        switch (k) {
        case 0:
        // The sort uses all three parts of the parcel number, but the search looks at CPA_Kmen
        // only.
        case 1: return row("Hladať podľa číslo parcely:", "CPA_Kmen", true);
        case 2: return row("Hladať podľa mena vlastníka:", "VLA", false);
        case 3: return row("Hladať podľa čísla vlastníctva:", "CLV", true);
        // Outside ParcelsC, choices 4 and 5 still return a row, with an empty field, so the label
        // changes while nothing is searched. Choice 6 returns no row there, which leaves the label
        // alone.
        case 4: return registerC ? row("Hladať podľa mena užívateľa:", "NAJ", false)
                                 : row("Hladať podľa mena užívateľa:", "", false);
        case 5: return registerC ? row("Hladať podľa číslo evidenčného listu:", "CEL_PK", true)
                                 : row("Hladať podľa číslo evidenčného listu:", "", false);
        case 6:
            if (registerC) return row("Hladať podľa súpisné čislo:", "PEC", true);
            break;
        default: break;
        }
        // The breaks above leave only the inner switch; without this one, control would run on
        // into the Buildings case.
        break;
    }
    case DataView::Buildings:
        if (k == 0 || k == 1) return row("Hladať podľa číslo parcely:", "CPA_Kmen", true);
        if (k == 2) return row("Hladať podľa súpisné čislá:", "PEC", true);
        if (k == 3) return row("Hladať podľa číslo vlastníctva:", "CLV", true);
        break;
    case DataView::Flats:
        if (k == 0 || k == 1) return row("Hladať podľa číslo listu vlastníctva:", "CLV", true);
        if (k == 2) return row("Hladať podľa mena vlastníka:", "VLA", false);
        if (k == 3) return row("Hladať podľa súpisné čísla:", "PEC", true);
        break;
    }
    return std::nullopt;
}

// Derived from searchRow, so a new row is picked up here without a second list, provided its
// choice is at most 8.
QStringList searchFields(DataView view)
{
    QStringList fields;
    // Choices without a row, label-only rows and repeats are skipped. For Owners, 0 gives VLA, 1
    // gives CLV and 2 repeats VLA, so the result is VLA, CLV.
    for (int choice = 0; choice <= 8; ++choice)
        if (const auto r = searchRow(view, choice); r && !r->field.isEmpty() && !fields.contains(r->field))
            fields.append(r->field);
    return fields;
}

bool isSearchNumber(const QString& text)
{
    // The pattern is compiled once and kept. It is needed besides toInt, which would accept
    // leading blanks.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return false;
    bool ok = false;
    // Only the range verdict is used: 2147483647 passes, 2147483648 clears ok.
    text.toInt(&ok, 10);
    return ok;
}

} // namespace viewsearch
