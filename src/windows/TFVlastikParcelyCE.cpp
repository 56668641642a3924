/*
 * Shows a parcel header with the owners list under it. The constructor only creates the widgets
 * and hides the list; resizeEvent stacks them from the top down.
 */
#include "windows/TFVlastikParcelyCE.h"

#include "windows/DetailPanels.h"

#include <QLabel>

TFVlastikParcelyCE::TFVlastikParcelyCE(QWidget* parent)
    : DetailWindow(QStringLiteral("Vlastníci"), QSize(900, 560), parent)
{
    setObjectName(QStringLiteral("FVlastikParcelyCE"));
    DBCtrlGrid_Parc_C = new detail::PanelGrid(detail::panels::parcelHeader(), 86, this);
    DBCtrlGrid_Parc_C->setObjectName(QStringLiteral("DBCtrlGrid_Parc_C"));
    Label_Vlastnici = detail::boldLabel(this, QStringLiteral("Label_Vlastnici"), QStringLiteral("Vlastníci"));
    DBCtrlGrid_Vlast = new detail::PanelGrid(detail::panels::owner(), 97, this);
    DBCtrlGrid_Vlast->setObjectName(QStringLiteral("DBCtrlGrid_Vlast"));
    DBCtrlGrid_Vlast->hide();
}

void TFVlastikParcelyCE::resizeEvent(QResizeEvent* event)
{
    DetailWindow::resizeEvent(event);
    DBCtrlGrid_Parc_C->setGeometry(5, 5, width() - 10, DBCtrlGrid_Parc_C->height());
    const int label = DBCtrlGrid_Parc_C->y() + DBCtrlGrid_Parc_C->height() + 6;
    Label_Vlastnici->move(8, label);
    // The list keeps its height up to the room left, but at least 97 pixels. With the header 86
    // high, top is 117, and a window 560 high leaves 433.
    const int top = label + 20;
    DBCtrlGrid_Vlast->setGeometry(5, top, width() - 10, std::min(DBCtrlGrid_Vlast->height(), std::max(97, height() - top - 10)));
}
