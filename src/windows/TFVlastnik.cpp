/*
 * Shows a sheet header with the owners list under it. The widgets are created by the constructor,
 * the list hidden, and positioned in resizeEvent at fixed heights.
 */
#include "windows/TFVlastnik.h"

#include "windows/DetailPanels.h"

#include <QLabel>

TFVlastnik::TFVlastnik(QWidget* parent) : DetailWindow(QStringLiteral("Vlastníci"), QSize(900, 520), parent)
{
    setObjectName(QStringLiteral("FVlastnik"));
    DBCtrlGrid1 = new detail::PanelGrid(detail::panels::sheetHeader(), 26, this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    Label_Vlastnici = detail::boldLabel(this, QStringLiteral("Label_Vlastnici"), QStringLiteral("Vlastníci:"));
    DBCtrlGrid_Vlast = new detail::PanelGrid(detail::panels::owner(), 93, this);
    DBCtrlGrid_Vlast->setObjectName(QStringLiteral("DBCtrlGrid_Vlast"));
    DBCtrlGrid_Vlast->hide();
}

void TFVlastnik::resizeEvent(QResizeEvent* event)
{
    DetailWindow::resizeEvent(event);
    DBCtrlGrid1->setGeometry(5, 5, width() - 10, DBCtrlGrid1->height());
    Label_Vlastnici->move(8, 40);
    // The list's limit is the space below this line less a 10 pixel margin, and at least 93: a
    // window 520 high gives 450.
    const int top = 60;
    // The owners' row count stays as the command set it while the window has room for it.
    DBCtrlGrid_Vlast->setGeometry(5, top, width() - 10, std::min(DBCtrlGrid_Vlast->height(), std::max(93, height() - top - 10)));
}
