#pragma once

#include "windows/DetailLayouts.h"
#include "windows/DetailWindow.h"
#include "windows/PanelGrid.h"

class QFrame;
class QLabel;
class QScrollArea;

// "Parcely": the parcels of a user (the user over the parcels C) or of an ownership sheet (the
// owner over the parcels C and E, or over the parcels E only). The
// lists start hidden; the command shows the ones it fills and gives them their row counts. A zero
// subdivision or part of a parcel number keeps its place but does not show. Laid out by the mode
// on every resize.
class TFParcely : public detail::DetailWindow
{
    Q_OBJECT
public:
    explicit TFParcely(QWidget* parent = nullptr);

    void setFormValue(detail::ParcelyMode mode);
    detail::ParcelyMode formValue() const { return mMode; }
    // Lays the window out by the mode (detail::parcelyLayout).
    void setFormComponents();

    detail::PanelGrid* DBCtrlGrid_VL = nullptr;
    QFrame* Panel_NJ = nullptr;
    detail::PanelGrid* DBCtrlGrid_NJ = nullptr;
    QLabel* Label_Vlastnosti = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    detail::PanelGrid* DBCtrlGrid_ParcelyPA = nullptr;
    detail::PanelGrid* DBCtrlGrid_ParcelyEP = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    detail::ParcelyMode mMode = detail::ParcelyMode::UserParcels;
};
