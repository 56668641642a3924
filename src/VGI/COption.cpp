/*
 * Answers drawing questions with plain comparisons and no clipping. For pixels, each axis is
 * classified separately and the two results are combined; for map coordinates, both ends are
 * tested against two windows.
 */
#include "VGI/COption.h"

#include <algorithm>

namespace {

enum class Extent { In, Low, High, Across, Out };

// Both borders count as inside. With size 100, -5 and 50 give Low, -5 and 120 give Across, 120 and
// 130 give Out.
Extent classify(int a, int b, int size)
{
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    const bool loIn = lo >= 0 && lo <= size;
    const bool hiIn = hi >= 0 && hi <= size;
    if (loIn && hiIn)
        return Extent::In;
    if (lo < 0 && hiIn)
        return Extent::Low;
    if (loIn && hi > size)
        return Extent::High;
    if (lo < 0 && hi > size)
        return Extent::Across;
    return Extent::Out;
}

bool strictlyInside(double x, double y, double ymin, double xmin, double ymax, double xmax)
{
    // A point on the border is outside, so an empty window contains nothing.
    return x > xmin && x < xmax && y > ymin && y < ymax;
}

} // namespace

bool COption::getScreeBoolean(QPoint p1, QPoint p2) const
{
    const Extent x = classify(p1.x(), p2.x(), imageWidth);
    const Extent y = classify(p1.y(), p2.y(), imageHeight);
    using E = Extent;
    if (x == E::Across)
        return y == E::In;
    if (y == E::Across)
        return x == E::In;
    // Three extents per axis give nine cases, and the two Across cases above make eleven. A box
    // over a corner passes even if its line misses the image: (-10, 5) to (5, -10).
    return x != E::Out && y != E::Out;
}

bool COption::ISvalodiReszhalmaz(double p1x, double p1y, double p2x, double p2y, double lastYmin,
                                 double lastXmin, double lastYmax, double lastXmax, double recentYmin,
                                 double recentXmin, double recentYmax, double recentXmax) const
{
    return ISvalodiReszhalmaz2(p1x, p1y, p2x, p2y, lastYmin, lastXmin, lastYmax, lastXmax,
                               recentYmin, recentXmin, recentYmax, recentXmax);
}

bool COption::ISvalodiReszhalmaz2(double p1x, double p1y, double p2x, double p2y, double lastYmin,
                                  double lastXmin, double lastYmax, double lastXmax, double recentYmin,
                                  double recentXmin, double recentYmax, double recentXmax) const
{
    // A rectangle is convex, so two inner ends mean the whole segment is inside. Points are passed
    // x first, windows y first.
    return strictlyInside(p1x, p1y, lastYmin, lastXmin, lastYmax, lastXmax)
        && strictlyInside(p2x, p2y, lastYmin, lastXmin, lastYmax, lastXmax)
        && strictlyInside(p1x, p1y, recentYmin, recentXmin, recentYmax, recentXmax)
        && strictlyInside(p2x, p2y, recentYmin, recentXmin, recentYmax, recentXmax);
}
