#pragma once

#include <QColor>

// The Windows system colours that the program's windows always painted with and that have no
// Qt palette role: the caption gradients of Windows' default scheme and the sky blue of the grid
// titles and odd rows. One set for every window, so all of them agree. Constants; any thread.
namespace colors {

// clGradientActiveCaption: the selected row of a list, the main window's button panel.
inline const QColor GradientActiveCaption{0xB9, 0xD1, 0xEA};
// clGradientInactiveCaption: even rows, the main window's ground.
inline const QColor GradientInactiveCaption{0xD7, 0xE4, 0xF2};
// clSkyBlue ($F0CAA6 blue-first): grid titles and odd rows.
inline const QColor SkyBlue{0xA6, 0xCA, 0xF0};

// The row colour of a list by its record number (1-based) and selection: odd rows sky blue, even
// ones the inactive caption gradient, the selected one the active caption gradient.
inline QColor rowColour(int recordNumber, bool selected)
{
    if (selected)
        return GradientActiveCaption;
    return recordNumber % 2 == 1 ? SkyBlue : GradientInactiveCaption;
}

} // namespace colors
