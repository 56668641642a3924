#pragma once

#include "platform/db/Rows.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>

namespace db {

// One column of a grid over copied rows.
struct GridColumn
{
    QString key;     // result column name (matched without regard to case)
    QString header;  // title text; the key when empty
    int width = 0;   // pixels; 0 leaves it to the view
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor titleColor;  // the title cell's colour; invalid for the view's own
    // Display text of a value; empty for the default (null as "", numbers and text as they are).
    std::function<QString(const QVariant&)> format;
};

// A read-only table model over copied rows (db::Rows) for the grids, with a column list: the
// columns shown, in order, with their titles, widths, alignments, title colours and display
// formats. Without a column list it shows every column of the rows under its own name. The rows
// are replaced as a whole (setRows) inside a model reset; no statement stays behind the model.
// GUI thread only; owned by the caller (QObject parent or unique_ptr).
class RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RowsModel(QObject* parent = nullptr);

    // Sets the columns; throws db::Error when a key is not a column of the current rows.
    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> columns() const { return mColumns; }
    // Replaces the rows; throws db::Error (and keeps the old rows) when a column of the list is
    // missing from them.
    void setRows(Rows rows);
    const Rows& rows() const { return mRows; }
    void clear();

    // The raw value of a row in a result column (null when the row or column is absent).
    QVariant value(int row, const QString& key) const;
    // The column's position in the model for a key; -1 when not shown.
    int columnOf(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<int> resolve(const QList<GridColumn>& columns, const Rows& rows) const;

    QList<GridColumn> mColumns;
    QList<int> mSource;  // result column of each shown column
    Rows mRows;
};

} // namespace db
