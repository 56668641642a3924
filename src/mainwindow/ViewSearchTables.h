#pragma once

#include "database/ViewTables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed tables behind searching and sorting the seven data views: the index tags of each
// view table, the sort menu's items per view and the search field per view and sort choice.
// Pure data; any thread.
namespace viewsearch {

// The view whose caption the text is, compared without regard to case; none for none.
std::optional<viewtables::DataView> viewOfCaption(const QString& caption);

// An index of a view table: its tag and the fields it orders by.
struct IndexTag
{
    QString name;
    QStringList fields;
};
// The view table's tags in order of creation; the first is not necessarily the active one.
QList<IndexTag> indexTags(viewtables::DataView view);
// The tag made active when the view table is loaded.
QString defaultIndex(viewtables::DataView view);

// One item of the sort menu: its caption, the index it makes active, and the panel label that
// becomes the search label (its object name and caption).
struct SortItem
{
    QString caption;
    QString index;
    QString label;
    QString labelCaption;
};
// The sort items of the view, item 1 first (users 2, parcels C 6, the others 3).
QList<SortItem> sortItems(viewtables::DataView view);
// Item number k (1-based) of the view, or none.
std::optional<SortItem> sortItem(viewtables::DataView view, int k);

// The search label and field for a view and sort choice. A row with an empty field sets the
// label only; no row (nullopt) leaves the label unchanged and searches nothing.
struct SearchRow
{
    QString label;
    QString field;
    bool numberOnly = false;
};
std::optional<SearchRow> searchRow(viewtables::DataView view, int sortChoice);
// Every field searched in the view (the keys computed when its rows are loaded).
QStringList searchFields(viewtables::DataView view);

// The number gate of a number-only search: digits with an optional sign that fit a 32-bit
// integer.
bool isSearchNumber(const QString& text);

} // namespace viewsearch
