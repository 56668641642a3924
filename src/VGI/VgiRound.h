#pragma once

#include <cmath>
#include <limits>

namespace vgi {

// Rounding of the map: every floating value that becomes a whole number (pixels, scale values,
// sizes, text angles) goes to the nearest integer with halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). Never qRound or std::round, which round halves away from zero.
inline double roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    double r = std::floor(v);
    const double diff = v - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    return r;
}

// Pixel values are kept within +-2^30: far-off points at deep zoom stay drawable without
// overflow, and NaN (a degenerate view) becomes 0 instead of undefined behaviour.
inline constexpr double kPixelLimit = 1073741824.0;

inline int roundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = roundHalfEven(v);
    if (r >= kPixelLimit)
        return int(kPixelLimit);
    if (r <= -kPixelLimit)
        return -int(kPixelLimit);
    return int(r);
}

} // namespace vgi
