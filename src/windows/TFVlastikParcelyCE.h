#pragma once

#include "windows/DetailWindow.h"
#include "windows/PanelGrid.h"

class QLabel;

// "Vlastníci" of a parcel or a building: the parcel at the top, the owners of its sheet below
// (hidden while the sheet has none).
class TFVlastikParcelyCE : public detail::DetailWindow
{
    Q_OBJECT
public:
    explicit TFVlastikParcelyCE(QWidget* parent = nullptr);

    detail::PanelGrid* DBCtrlGrid_Parc_C = nullptr;
    QLabel* Label_Vlastnici = nullptr;
    detail::PanelGrid* DBCtrlGrid_Vlast = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
