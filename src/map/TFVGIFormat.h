#pragma once

// Shared by the map window's view navigation and its mouse handling.

#include <QLocale>
#include <QString>

namespace mapwindow {

// Map units per pixel that zooming in may not go below.
inline constexpr double kMinUnitsPerPixel = 0.01;

// Two decimals with the locale's decimal separator and no grouping ("#0.00").
inline QString fmt2(double v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', 2);
}

} // namespace mapwindow
