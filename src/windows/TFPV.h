#pragma once

#include "windows/DetailLayouts.h"
#include "windows/DetailWindow.h"
#include "windows/PanelGrid.h"

#include <array>

class QLabel;

// "Právnické údaje": the titles, the titles of acquisition and the notes of an ownership sheet,
// each a label over a list of up to two panels; a section without records is hidden and the
// sections below move up (layoutLegalData).
class TFPV : public detail::DetailWindow
{
    Q_OBJECT
public:
    explicit TFPV(QWidget* parent = nullptr);

    // Gives each section its rows and lays the sections out (call after the models are set).
    void layoutLegalData();

    std::array<QLabel*, 3> labels{};                 // Label1..Label3
    std::array<detail::PanelGrid*, 3> grids{};       // DBCtrlGrid1..DBCtrlGrid3
    detail::PanelGrid*& DBCtrlGrid1 = grids[0];
    detail::PanelGrid*& DBCtrlGrid2 = grids[1];
    detail::PanelGrid*& DBCtrlGrid3 = grids[2];

    static constexpr int FirstTop = 8;
    static constexpr int LabelHeight = 18;
};
