#include "mainwindow/StartUpGeometry.h"

#include "platform/math/Rounding.h"

#include <cstdlib>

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
    // 1.-3. the button panel, the grid panel below it and the search panel below that
    l.buttons = QRect(right, 0, W - 203, buttonsHeight);
    const int G = std::abs(H - buttonsHeight - hladatHeight - statusbarHeight - 53);
    l.dbGrid = QRect(right, l.buttons.bottom() + 1, W - 203, G);
    l.hladat = QRect(right, l.dbGrid.bottom() + 1, W - 203, hladatHeight);
    // 4. the side column
    const int treeHeight = math::roundToInt(H / 2.0) - 60;
    const int T = (H - statusbarHeight - treeHeight - 60) / 3;
    l.treePanel = QRect(0, 0, SideColumnWidth, treeHeight);
    l.informPanel = QRect(0, l.treePanel.bottom() + 1, SideColumnWidth, T + 80);
    l.organizaciaPanel = QRect(0, l.informPanel.bottom() + 1, SideColumnWidth, T - 10);
    l.applicationPanel = QRect(0, l.organizaciaPanel.bottom() + 1, SideColumnWidth, T - 70);
    // 5. the status bar below the side column, over the whole width
    const int statusTop = treeHeight + (T + 80) + (T - 10) + (T - 70);
    l.statusbar = QRect(0, statusTop, W, statusbarHeight);
    return l;
}

} // namespace startup
