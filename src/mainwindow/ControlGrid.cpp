/*
 * A list view whose panels can share the viewport's height: setRowCount stores the number,
 * panelHeight derives the height from it.
 */
#include "mainwindow/ControlGrid.h"

#include "core/PanelGridBase.h"

#include <algorithm>

ControlGrid::ControlGrid(QWidget* parent) : QListView(parent)
{
    panelgrid::setUpView(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

int ControlGrid::topRecord() const
{
    return panelgrid::topVisibleRow(this);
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
    // Integer division: 600 pixels for 7 rows give 85. The minimum of 1 holds when the viewport
    // has fewer pixels than rows.
    return std::max(1, viewport()->height() / mRowCount);
}

void ControlGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The panels' height follows the grid's (uniform sizes are cached until the next layout).
    if (mRowCount > 0)
        scheduleDelayedItemsLayout();
}
