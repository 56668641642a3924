/*
 * Presents copied rows to Qt views through a list of shown columns. mSource maps each shown column
 * to its result column; resolve() builds it anew whenever the columns or the rows change, and
 * data() and headerData() read through it. When mColumns is not empty it runs parallel to mSource,
 * so one section number indexes both.
 */
#include "platform/db/RowsModel.h"

#include "platform/db/Error.h"

#include <QSize>

namespace db {

RowsModel::RowsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Without a list the map is the identity: three result columns give 0, 1, 2. With one, keys "b",
// "a" over columns a, b give 1, 0. It changes no member, so a throw leaves the model as it was.
QList<int> RowsModel::resolve(const QList<GridColumn>& columns, const Rows& rows) const
{
    QList<int> source;
    if (columns.isEmpty()) {
        for (int i = 0; i < rows.columnCount(); ++i)
            source << i;
        return source;
    }
    for (const GridColumn& c : columns) {
        const int i = rows.columnIndex(c.key);
        // Rows not yet set (no column names) show the list's titles over no data.
        if (i < 0 && !rows.columns.isEmpty())
            throw Error(QStringLiteral("Stĺpec %1 neexistuje").arg(c.key));
        source << i;
    }
    return source;
}

void RowsModel::setColumns(const QList<GridColumn>& columns)
{
    // Resolved before the reset starts: a throw after beginResetModel() would leave the views
    // waiting for its end.
    QList<int> source = resolve(columns, mRows);
    beginResetModel();
    mColumns = columns;
    mSource = std::move(source);
    endResetModel();
}

// The new rows are checked against the current list before anything is replaced.
void RowsModel::setRows(Rows rows)
{
    QList<int> source = resolve(mColumns, rows);
    beginResetModel();
    mRows = std::move(rows);
    mSource = std::move(source);
    endResetModel();
}

// Keeps the column names, so resolve() still finds the list's keys and, without a list, the titles
// stay.
void RowsModel::clear()
{
    setRows(Rows{mRows.columns, {}});
}

// Searches all result columns, also those the list does not show.
QVariant RowsModel::value(int row, const QString& key) const
{
    const int c = mRows.columnIndex(key);
    if (row < 0 || row >= mRows.rowCount() || c < 0)
        return {};
    return mRows.value(row, c);
}

// Returns a position among the shown columns, not in the result. With keys "b", "a" over columns
// a, b, "a" gives 1.
int RowsModel::columnOf(const QString& key) const
{
    for (int i = 0; i < mSource.size(); ++i) {
        const QString name = mColumns.isEmpty() ? mRows.columns.at(mSource.at(i)) : mColumns.at(i).key;
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RowsModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : mRows.rowCount();
}

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mSource.size());
}

namespace {

// A column's alignment, for its cells and its title; nothing without a column list.
QVariant alignmentOf(const GridColumn* column)
{
    return column ? QVariant::fromValue(column->alignment) : QVariant();
}

} // namespace

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    // Also guarantees that row and column are in range for the at() calls below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int source = mSource.at(index.column());
    // A source of -1 marks a column listed before the rows had names; it reads as null.
    const QVariant v = source < 0 ? QVariant() : mRows.value(index.row(), source);
    const GridColumn* column = mColumns.isEmpty() ? nullptr : &mColumns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // The format also receives null values and must cope with them.
        if (column && column->format)
            return column->format(v);
        return v.isNull() ? QString() : v.toString();
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return alignmentOf(column);
    default:
        return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row titles and sections out of range go to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= mSource.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn* column = mColumns.isEmpty() ? nullptr : &mColumns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        if (column)
            return column->header.isEmpty() ? column->key : column->header;
        return mRows.columns.at(mSource.at(section));
    case Qt::BackgroundRole:
        if (column && column->titleColor.isValid())
            return column->titleColor;
        return {};
    case Qt::SizeHintRole:
        // The height of -1 leaves only the width set.
        if (column && column->width > 0)
            return QSize(column->width, -1);
        return {};
    case Qt::TextAlignmentRole:
        return alignmentOf(column);
    default:
        return {};
    }
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace db
