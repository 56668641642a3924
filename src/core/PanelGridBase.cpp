/*
 * Configures list views that show one panel per row and paints the parts such panels have in
 * common. The painting helpers work from the style option of the row being drawn, and
 * isTopVisible() asks the view itself which row is on top, so no state is kept here.
 */
#include "core/PanelGridBase.h"

#include <QListView>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace panelgrid {

void setUpView(QListView* view)
{
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::StyledPanel);
}

int topVisibleRow(const QAbstractItemView* view)
{
    // The point is in viewport coordinates, just inside the topmost panel; where there is no item,
    // indexAt() returns an invalid index, whose row is -1.
    return view->indexAt(QPoint(1, 1)).row();
}

bool isTopVisible(const QStyleOptionViewItem& option, int row)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Also false when the option carries no item view as its widget.
    return view && topVisibleRow(view) == row;
}

QColor paintGround(QPainter* painter, const QStyleOptionViewItem& option)
{
    const QRect& r = option.rect;
    const bool current = option.state & QStyle::State_Selected;
    const QColor ground = current ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0);
    painter->fillRect(r, ground);
    // The painter keeps this grey pen after the call.
    painter->setPen(QColor(0xA0, 0xA0, 0xA0));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    return ground;
}

QFont valueFont(const QFont& labelFont)
{
    QFont font = labelFont;
    font.setBold(true);
    return font;
}

void paintLabelFrame(QPainter* painter, const QRect& frame, const QPoint& topLeft)
{
    if (frame.isNull())
        return;
    const QColor cyan = searchLabelColor();
    painter->setPen(cyan);
    painter->setBrush(cyan);
    // Pen and brush have the same colour, so this is a filled block; the label's text has to be
    // painted after it to stay visible.
    painter->drawRect(frame.translated(topLeft));
}

} // namespace panelgrid
