/*
 * Draws a read-only table whose row colours and sort mark are looked up on the grid at paint time.
 * The delegate and the header each hold a pointer back to the grid that is their Qt parent: the
 * delegate asks it for a row's colour, the header for the sort field and a column's field. Nothing
 * here reorders rows: a press on a title leaves as sortRequested, and the triangle moves only when
 * setSortField is called.
 */
#include "windows/CatalogueGrid.h"

#include "core/CKiszolgalo.h"
#include "core/Colors.h"
#include "core/TitleHeader.h"
#include "platform/db/RowsModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Paints in two layers: the row colour over the whole cell, then the base delegate's text on top
// of it.
class RowPainter : public QStyledItemDelegate
{
public:
    explicit RowPainter(CatalogueGrid* grid) : QStyledItemDelegate(grid), mGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, mGrid->rowColour(index.row(), option.state & QStyle::State_Selected));
        QStyleOptionViewItem o(option);
        // With these flags left on, the style would draw its own highlight and focus frame over
        // the colour that already shows the selection.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    CatalogueGrid* mGrid;
};

// The titles with the sort column's triangle.
class SortHeader : public TitleHeader
{
public:
    explicit SortHeader(CatalogueGrid* grid) : TitleHeader(grid), mGrid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        TitleHeader::paintSection(painter, rect, logicalIndex);
        const QString field = mGrid->fieldOfColumn(logicalIndex);
        // The empty check matters while no sort field is set: a column without a key would
        // otherwise equal the empty sort field and get a triangle.
        if (!field.isEmpty() && field == mGrid->sortField()) {
            // Saving and restoring keeps pen and brush changes of the triangle from reaching the
            // sections painted next.
            painter->save();
            CKiszolgalo::drawdbgridheaderTriangle(painter, rect, field, true, {field});
            painter->restore();
        }
    }

private:
    CatalogueGrid* mGrid;
};

} // namespace

CatalogueGrid::CatalogueGrid(QWidget* parent) : QTableView(parent)
{
    auto* header = new SortHeader(this);
    header->setDefaultTitleColour(colors::SkyBlue);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setCursor(Qt::PointingHandCursor);
    // A plain QHeaderView starts with clicks off and then sends no sectionPressed, so the
    // connection below depends on this.
    header->setSectionsClickable(true);
    setHorizontalHeader(header);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setItemDelegate(new RowPainter(this));
    mModel = new db::RowsModel(this);
    setModel(mModel);
    // A press on a title sorts by its column; logicalIndexAt gives -1 beside the titles.
    connect(header, &QHeaderView::sectionPressed, this, [this](int column) {
        const QString field = fieldOfColumn(column);
        if (!field.isEmpty())
            emit sortRequested(field);
    });
}

// The window's rule gets the 0-based row, the default colours a 1-based record number: without a
// rule, row 0 is coloured as record 1.
QColor CatalogueGrid::rowColour(int row, bool current) const
{
    return mColour ? mColour(row, current) : colors::rowColour(row + 1, current);
}

// The triangle exists only in the header's painting, so the header's viewport has to be repainted
// for the mark to move.
void CatalogueGrid::setSortField(const QString& field)
{
    mSortField = field;
    horizontalHeader()->viewport()->update();
}

// Measures with the header's own bold font. A title 50 pixels wide in a header 20 high needs 50 +
// 2 * 20 + 8 = 98: a column of 80 grows to 98, one of 120 stays, and a second call changes
// nothing.
void CatalogueGrid::fitTitles()
{
    QHeaderView* header = horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int height = header->sizeHint().height();
    for (int c = 0; c < mModel->columnCount(); ++c) {
        const QString title = mModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The triangle takes the cell's right end, as wide as the title row is high; a centred
        // title keeps as much room on its left.
        setColumnWidth(c, std::max(columnWidth(c), metrics.horizontalAdvance(title) + 2 * height + 8));
    }
}

// The range check turns the -1 of a press beside the titles into an empty field, which both the
// press handler and the header's painting treat as no column.
QString CatalogueGrid::fieldOfColumn(int column) const
{
    const QList<db::GridColumn> columns = mModel->columns();
    return column >= 0 && column < columns.size() ? columns.at(column).key : QString();
}
