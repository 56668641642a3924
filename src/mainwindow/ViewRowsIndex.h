#pragma once

#include "core/Feedback.h"
#include "mainwindow/ViewSearchTables.h"
#include "platform/db/Rows.h"

#include <QCollatorSortKey>

#include <map>
#include <optional>
#include <vector>

// The rows of one data view as its grid holds them, with the view table's indexes and the
// incremental search over them. The grid's model shows orderedRows(); a sort makes another
// index active and the model takes the rows in the new order.
//
// The search keys (case-folded texts of the searched fields) are computed once per load; a
// keystroke only compares them, in the current order, against the folded text: no SQL and no
// conversion per row. Sort keys of the Slovak collation are made once per field on its first
// sort. GUI thread (or any one thread); owned by whoever binds the view.
class ViewRowsIndex
{
public:
    // Takes the rows (copied, implicitly shared), computes the search keys of the fields and
    // makes the first index of tags active (or keeps the rows' own order without tags). With
    // stop, a load that is cancelled ends between its steps (core::SilentAbort) and leaves the
    // index empty.
    void load(db::Rows rows, QList<viewsearch::IndexTag> tags, const QStringList& searchFields,
              const QString& activeIndex = {}, const core::Feedback* stop = nullptr);
    void clear();

    int rowCount() const { return mRows.rowCount(); }
    const db::Rows& rows() const { return mRows; }

    // Makes the tag active and orders the rows by its fields (Slovak collation for texts,
    // numbers by value, empty values first, ties in the loaded order). False for an unknown tag.
    bool setActiveIndex(const QString& tag);
    QString activeIndex() const { return mActive; }
    // Load positions of the rows in the current order.
    const std::vector<int>& order() const { return mOrder; }
    // The rows in the current order, for the grid's model.
    db::Rows orderedRows() const;
    // Position in the current order of the row loaded at position loaded; -1 when absent.
    int positionOf(int loaded) const;

    // Position in the current order of the first row whose field begins with text, compared
    // without regard to case (Unicode case folding); -1 when none does or the field is not
    // searched. Numbers are matched on their decimal text.
    int locate(const QString& field, const QString& text) const;

    // The text a search compares: case-folded, numbers as whole decimals where they are whole.
    static QString searchText(const QVariant& value);

private:
    const std::vector<QCollatorSortKey>& sortKeys(int column);
    void packSearchKeys();

    // Texts laid end to end: chars, and offsets[i]..offsets[i + 1] for the text of row i.
    struct Packed
    {
        std::vector<char16_t> chars;
        std::vector<qsizetype> offsets;
    };

    db::Rows mRows;
    QList<viewsearch::IndexTag> mTags;
    QString mActive;
    std::vector<int> mOrder;
    std::vector<int> mPosition;                 // load position -> current position
    std::map<QString, Packed> mSearchKeys;  // field (upper case) -> folded texts in load order
    // The same texts in the current order, so a keystroke walks one block of memory.
    std::map<QString, Packed> mPacked;
    std::map<int, std::vector<QCollatorSortKey>> mSortKeys;  // column -> collation keys
};
