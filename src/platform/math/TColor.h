#pragma once

#include <QColor>
#include <QtGlobal>

namespace math {

// Windows colour values as the program's settings and tables store them: 0x00BBGGRR, blue in
// the high byte ($FF0000 is blue, $0000FF is red). The high byte of the 32-bit value is ignored
// (system-colour flags have no meaning here). Safe from any thread.
QColor colorFromTColor(quint32 tcolor);

} // namespace math
