/*
 * Fills the whole row rectangle and draws the DisplayRole text over it as a single line without
 * calling the base class, so a row shows no icon, check box or focus frame.
 */
#include "mainwindow/InformPanelDelegate.h"

#include <QPainter>

QColor InformPanelDelegate::rowColor(int row, bool selected, const QPalette& palette)
{
    if (selected)
        return palette.color(QPalette::Active, QPalette::Highlight);
    return row % 2 == 0 ? QColor(192, 192, 192) : palette.color(QPalette::Active, QPalette::Base);
}

void InformPanelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    // The view paints its other rows with the same painter, so pen and font are put back
    // afterwards.
    painter->save();
    painter->fillRect(option.rect, rowColor(index.row(), selected, option.palette));
    painter->setPen(selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText) : QColor(Qt::black));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}
