#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The main window's size and layout rules as pure functions of the screen and window sizes, so
// they can be checked for any screen.
namespace startup {

// Height at start: screen height x 3 / 4, halves to the even neighbour (1082 -> 812, 1078 -> 808).
int startUpHeight(QSize screen);
// Smallest size: screen width x 3 div 4, screen height x 3 div 4.
QSize minimumSizeFor(QSize screen);
// Top-left that centres a window of the given size: floor halves of both.
QPoint centredTopLeft(QSize screen, QSize window);

// Geometry of the main window's panels for a window W x H (setFormComponents).
struct FormLayout
{
    QRect treePanel;        // Panel_ListTreeview
    QRect informPanel;      // Panel_ListBoxInform
    QRect organizaciaPanel; // Panel_ListBoxOrganizacia
    QRect applicationPanel; // Panel_ApplicationInform
    QRect statusbar;        // Panel_Statusbar
    QRect buttons;          // Panel_Buttons
    QRect dbGrid;           // Panel_DBGrid (its height is G)
    QRect hladat;           // Panel_hladat
};

inline constexpr int SideColumnWidth = 205;

// The panels' heights that the layout takes as given.
FormLayout computeFormLayout(int W, int H, int buttonsHeight, int hladatHeight, int statusbarHeight);

// Panel rows of a data grid in a grid panel of height G: trunc(G / rowPixels), at least 1.
int gridRows(int G, int rowPixels);

} // namespace startup
