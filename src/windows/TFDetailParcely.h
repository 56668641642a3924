#pragma once

#include "windows/DetailWindow.h"
#include "windows/PanelGrid.h"

// "Detail parcely": the parcel's number and area at the top, the full detail (one panel of 199
// pixels per owner row) 45 pixels below.
class TFDetailParcely : public detail::DetailWindow
{
    Q_OBJECT
public:
    explicit TFDetailParcely(QWidget* parent = nullptr);

    // The header at the top left, the detail area 45 pixels below.
    void placeDetailPanels();

    detail::PanelGrid* DBCtrlGrid_Par_C = nullptr;
    detail::PanelGrid* DBCtrlGrid_Detail_C = nullptr;

    static constexpr int DetailPanelHeight = 199;
    static constexpr int DetailTop = 45;
};
