/*
 * Stacks a one-line header grid over the detail grid and sets their geometry once, from the
 * constructor.
 */
#include "windows/TFDetailParcely.h"

#include "windows/DetailPanels.h"

TFDetailParcely::TFDetailParcely(QWidget* parent)
    : DetailWindow(QStringLiteral("Detail parcely"), QSize(880, DetailTop + DetailPanelHeight + 14), parent)
{
    setObjectName(QStringLiteral("FDetailParcely"));
    DBCtrlGrid_Par_C = new detail::PanelGrid(detail::panels::detailHeader(), 26, this);
    DBCtrlGrid_Par_C->setObjectName(QStringLiteral("DBCtrlGrid_Par_C"));
    DBCtrlGrid_Detail_C = new detail::PanelGrid(detail::panels::detail(), DetailPanelHeight, this);
    DBCtrlGrid_Detail_C->setObjectName(QStringLiteral("DBCtrlGrid_Detail_C"));
    placeDetailPanels();
}

void TFDetailParcely::placeDetailPanels()
{
    // Both grids take the window's width at the time of the call and keep their own heights; at
    // 880 pixels wide each becomes 870.
    DBCtrlGrid_Par_C->setGeometry(5, 5, width() - 10, DBCtrlGrid_Par_C->height());
    DBCtrlGrid_Detail_C->setGeometry(5, DetailTop, width() - 10, DBCtrlGrid_Detail_C->height());
}
