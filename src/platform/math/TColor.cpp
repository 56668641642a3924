/*
 * Unpacks a packed integer into an opaque QColor.
 */
#include "platform/math/TColor.h"

namespace math {

QColor colorFromTColor(quint32 tcolor)
{
    // Masks keep each channel within 0-255: 0x102030 gives (48, 32, 16).
    return QColor(int(tcolor & 0xFF), int((tcolor >> 8) & 0xFF), int((tcolor >> 16) & 0xFF));
}

} // namespace math
