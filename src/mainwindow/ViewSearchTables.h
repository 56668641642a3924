#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed tables behind searching and sorting the seven data views: the index tags of each
// view table, the sort menu's items per view and the search field per view code and sort choice.
// Pure data; any thread.
//
// Views are numbered 0..6 in the order of their buttons and glyphs (viewtables::DataView), and
// their codes are the ones of viewtables::dataViewIdentities().
namespace viewsearch {

inline constexpr int ViewCount = 7;

// The view code of view k, and back (-1 for an unknown code).
QString viewCode(int k);
int viewOfCode(const QString& code);
// The view's caption as the title label shows it ("Užívatelia", ..., "Stavby na pozemku").
QString viewCaption(int k);
// The view whose caption the text is, compared without regard to case; -1 for none.
int indexOfText(const QString& caption);

// An index of a view table: its tag and the fields it orders by.
struct IndexTag
{
    QString name;
    QStringList fields;
};
// The view table's tags in order of creation; the first is not necessarily the active one.
QList<IndexTag> indexTags(int k);
// The tag made active when the view table is loaded.
QString defaultIndex(int k);

// One item of the sort menu: its caption, the index it makes active, and the panel label that
// becomes the search label (its object name and caption).
struct SortItem
{
    QString caption;
    QString index;
    QString label;
    QString labelCaption;
};
// The sort items of view k, item 1 first (users 2, parcels C 6, the others 3).
QList<SortItem> sortItems(int k);
// Item number k (1-based) of view v, or none.
std::optional<SortItem> sortItem(int v, int k);

// The search label and field for a view code and sort choice. A row with an empty field sets the
// label only; no row (nullopt) leaves the label unchanged and searches nothing.
struct SearchRow
{
    QString label;
    QString field;
    bool numberOnly = false;
};
std::optional<SearchRow> searchRow(const QString& viewCode, int sortChoice);
// Every field searched in view k (the keys computed when its rows are loaded).
QStringList searchFields(int k);

// The number gate of a number-only search: digits with an optional sign that fit a 32-bit
// integer.
bool isSearchNumber(const QString& text);

} // namespace viewsearch
