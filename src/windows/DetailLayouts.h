#pragma once

#include "windows/PanelGrid.h"

#include <QRect>
#include <QString>

#include <array>

// The layout rules and number painters of the detail windows as pure functions, so the windows
// and their tests share them. Plain integer arithmetic; any thread.
namespace detail {

// A parcel number in the parcel lists: the stem, then "/" and the subdivision, then "/" and the
// part; a subdivision or part "0" stays in its place but does not show (15, 15/2, 15/2/1; 15/0/3
// shows 15, a gap, then /3).
QList<Segment> parcelNumberSegments(const QString& stem, const QString& subdivision, const QString& part);
// The four labels after the stem in the buildings list: "/" and the subdivision padded with zeros
// to three digits (7 -> "007", 1234 as it is) when it is not 0, then "/" and the part unpadded
// when it is not 0; empty labels for a 0.
std::array<QString, 4> buildingNumberLabels(const QString& subdivision, const QString& part);

// What the parcels window shows: the parcels of a user, of a sheet with parcels C, or of a sheet
// with parcels E only.
enum class ParcelyMode { UserParcels, SheetParcels, SheetParcelsE };
// The layout of the parcels window by its mode.
inline constexpr int ParcelPanelHeight = 50;
struct ParcelyLayout
{
    bool userShown = false;   // user header panel and grid
    QRect userPanel;
    QRect userGrid;
    bool ownerShown = false;  // owner header grid
    int labelTop = 0;         // "Vlastnosti parcely:"
    int listTop = 0;          // the scroll area of the parcel lists
    int listHeight = 0;
    int gridCTop = 0;         // inside the scroll area
    int gridETop = 0;
};
ParcelyLayout parcelyLayout(ParcelyMode mode, int windowWidth, int windowHeight, int rowsC, int rowsE);

// The legal-data window: each section has a row count of 2 with more than one record, 1 with one,
// and is hidden with none; the first shown section keeps the first place, each further one
// begins gap pixels below the bottom of the last shown one (label there, grid under it).
struct LegalSection
{
    bool shown = false;
    int rows = 0;
    int labelTop = 0;
    int gridTop = 0;
};
inline constexpr int LegalPanelHeight = 65;
std::array<LegalSection, 3> legalDataLayout(const std::array<int, 3>& records, int firstTop, int labelHeight,
                                            int panelHeight = LegalPanelHeight, int gap = 8);

// The buildings list: the panels shown at once, fewer when the window leaves no room for all:
// available = window height - grid top - 30; at least one panel.
inline constexpr int BuildingPanelHeight = 72;
int buildingsRowCount(int windowHeight, int gridTop, int rows);

} // namespace detail
