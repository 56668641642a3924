#include "mainwindow/ControlGrid.h"

#include <algorithm>

ControlGrid::ControlGrid(QWidget* parent) : QListView(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFrameShape(QFrame::StyledPanel);
}

int ControlGrid::topRecord() const
{
    return indexAt(QPoint(1, 1)).row();
}

void ControlGrid::setRowCount(int rows)
{
    rows = std::max(0, rows);
    if (rows == mRowCount)
        return;
    mRowCount = rows;
    scheduleDelayedItemsLayout();
}

int ControlGrid::panelHeight(int fallback) const
{
    if (mRowCount <= 0)
        return fallback;
    return std::max(1, viewport()->height() / mRowCount);
}

void ControlGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The panels' height follows the grid's (uniform sizes are cached until the next layout).
    if (mRowCount > 0)
        scheduleDelayedItemsLayout();
}
