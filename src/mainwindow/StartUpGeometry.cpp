#include "mainwindow/StartUpGeometry.h"

#include "platform/math/Rounding.h"

#include <algorithm>

namespace startup {

int startUpHeight(QSize screen)
{
    return math::roundToInt(screen.height() * 3.0 / 4.0);
}

QSize minimumSizeFor(QSize screen)
{
    return {screen.width() * 3 / 4, screen.height() * 3 / 4};
}

QPoint centredTopLeft(QSize screen, QSize window)
{
    return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}

FormLayout computeFormLayout(int W, int H, int buttonsHeight, int hladatHeight, int statusbarHeight)
{
    FormLayout l;
    const int right = SideColumnWidth;
    // The button panel, the grid panel below it and the search panel below that
    l.buttons = QRect(right, 0, W - 203, buttonsHeight);
    // Heights are clamped at 0: a window too small for the panels gets empty ones, not the
    // mirrored size an absolute value would give.
    const int G = std::max(0, H - buttonsHeight - hladatHeight - statusbarHeight - 53);
    l.dbGrid = QRect(right, l.buttons.bottom() + 1, W - 203, G);
    l.hladat = QRect(right, l.dbGrid.bottom() + 1, W - 203, hladatHeight);
    // The side column
    const int treeHeight = std::max(0, math::roundToInt(H / 2.0) - 60);
    const int T = (H - statusbarHeight - treeHeight - 60) / 3;
    const int informHeight = std::max(0, T + 80);
    const int organizaciaHeight = std::max(0, T - 10);
    const int applicationHeight = std::max(0, T - 70);
    l.treePanel = QRect(0, 0, SideColumnWidth, treeHeight);
    l.informPanel = QRect(0, treeHeight, SideColumnWidth, informHeight);
    l.organizaciaPanel = QRect(0, l.informPanel.y() + informHeight, SideColumnWidth, organizaciaHeight);
    l.applicationPanel = QRect(0, l.organizaciaPanel.y() + organizaciaHeight, SideColumnWidth, applicationHeight);
    // The status bar below the side column, over the whole width
    const int statusTop = treeHeight + informHeight + organizaciaHeight + applicationHeight;
    l.statusbar = QRect(0, statusTop, W, statusbarHeight);
    return l;
}

int gridRows(int G, int rowPixels)
{
    return rowPixels > 0 ? std::max(1, G / rowPixels) : 1;
}

} // namespace startup
