#pragma once

#include "windows/DetailWindow.h"
#include "windows/PanelGrid.h"

class QLabel;

// "Stavby": a parcel and the buildings standing on it. A building's number shows its parcel's
// subdivision padded to three digits ("/007") and its part unpadded; the list shows as many
// panels as the window has room for (layoutBuildingsList, on every resize).
class TFStavbyFromParcely : public detail::DetailWindow
{
    Q_OBJECT
public:
    explicit TFStavbyFromParcely(QWidget* parent = nullptr);

    // The rows the command asks for; the list shows fewer when the window is too low.
    void setBuildingRows(int rows);
    void layoutBuildingsList();

    QLabel* Label_Parcela = nullptr;
    detail::PanelGrid* DBCtrlGrid_Parc = nullptr;
    QLabel* Label_Stavby = nullptr;
    detail::PanelGrid* DBCtrlGrid_Stavby = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int mRows = 1;
};
