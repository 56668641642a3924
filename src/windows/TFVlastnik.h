#pragma once

#include "windows/DetailWindow.h"
#include "windows/PanelGrid.h"

class QLabel;

// "Vlastníci": the owners of an ownership sheet under the sheet's number; the owners list starts
// hidden and is shown by the command when the sheet has owners.
class TFVlastnik : public detail::DetailWindow
{
    Q_OBJECT
public:
    explicit TFVlastnik(QWidget* parent = nullptr);

    detail::PanelGrid* DBCtrlGrid1 = nullptr;
    QLabel* Label_Vlastnici = nullptr;
    detail::PanelGrid* DBCtrlGrid_Vlast = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
