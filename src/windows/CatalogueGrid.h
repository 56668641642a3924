#pragma once

#include <QTableView>

#include <functional>

namespace db {
class RowsModel;
}

// The read-only grid of the catalogue windows: the organisation's catalogue rows with sky-blue
// titles, the sort column's title marked with the red triangle, a hand cursor over the titles,
// and rows painted by the window's colour rule. A press on a column's title asks the window to
// sort by it (sortRequested with the column's field); a press beside the titles does nothing.
// GUI thread; owned by its window, the model too.
class CatalogueGrid : public QTableView
{
    Q_OBJECT
public:
    explicit CatalogueGrid(QWidget* parent = nullptr);

    db::RowsModel* rowsModel() const { return mModel; }
    // The colour of a row (0-based) by its values and whether it is the current one.
    using RowColour = std::function<QColor(int row, bool current)>;
    void setRowColour(RowColour colour) { mColour = std::move(colour); }
    QColor rowColour(int row, bool current) const;
    // The field whose title carries the sort triangle.
    void setSortField(const QString& field);
    QString sortField() const { return mSortField; }
    // Widens every column whose title would run under the sort triangle (narrower ones only).
    void fitTitles();
    // The field of a shown column; "" for none.
    QString fieldOfColumn(int column) const;

signals:
    void sortRequested(const QString& field);

private:
    db::RowsModel* mModel = nullptr;
    RowColour mColour;
    QString mSortField;
};
