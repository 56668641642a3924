#include "platform/math/Rounding.h"

#include <cfenv>
#include <climits>
#include <cmath>

namespace math {

double roundHalfEven(double value)
{
    // std::nearbyint follows the current rounding mode; the program never changes it from
    // FE_TONEAREST, which rounds halves to even. Set here once more, so that a library that left
    // another mode behind on this thread cannot change the program's results.
    if (std::fegetround() != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    return std::nearbyint(value);
}

int roundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = roundHalfEven(value);
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

QPoint roundToPoint(const QPointF& point)
{
    return {roundToInt(point.x()), roundToInt(point.y())};
}

} // namespace math
