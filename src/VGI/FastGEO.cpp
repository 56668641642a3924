/*
 * Computes distances, nearest points and circle crossings on plain doubles, returning points
 * through reference parameters. The small functions feed SegmentCircleCrossing: it sorts the
 * segment's ends with InsideCircle, finds the foot of the perpendicular from the centre, and steps
 * from that foot by half a chord with PointAlong.
 */
#include "VGI/FastGEO.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace FastGEO {

double PointDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt(PointDistanceSquare(x1, y1, x2, y2));
}

double PointDistanceSquare(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return dx * dx + dy * dy;
}

bool InsideCircle(double px, double py, double cx, double cy, double radius)
{
    return PointDistanceSquare(px, py, cx, cy) <= radius * radius;
}

void NearestOnSegment(double x1, double y1, double x2, double y2, double px, double py,
                      double& nx, double& ny)
{
    const double vx = x2 - x1, vy = y2 - y1;
    const double wx = px - x1, wy = py - y1;
    const double c1 = vx * wx + vy * wy;
    // Also catches a segment of length zero, where c1 is 0, so the division below never meets a
    // zero c2.
    if (c1 <= 0) {
        nx = x1;
        ny = y1;
        return;
    }
    const double c2 = vx * vx + vy * vy;
    if (c2 <= c1) {
        nx = x2;
        ny = y2;
        return;
    }
    // Here 0 < c1 < c2, so the foot lies between the ends: for (0,0)-(10,0) and the point (4,3),
    // 40 / 100 gives (4,0).
    const double ratio = c1 / c2;
    nx = x1 + ratio * vx;
    ny = y1 + ratio * vy;
}

void NearestOnLine(double x1, double y1, double x2, double y2, double px, double py,
                   double& nx, double& ny)
{
    const double vx = x2 - x1, vy = y2 - y1;
    const double c2 = vx * vx + vy * vy;
    if (c2 == 0) {  // no direction: the segment is its first end
        nx = x1;
        ny = y1;
        return;
    }
    const double ratio = (vx * (px - x1) + vy * (py - y1)) / c2;
    nx = x1 + ratio * vx;
    ny = y1 + ratio * vy;
}

void PointAlong(double sx, double sy, double tx, double ty, double distance, double& nx, double& ny)
{
    const double d = PointDistance(sx, sy, tx, ty);
    if (d == 0) {
        nx = sx;
        ny = sy;
        return;
    }
    // The ratio is not clamped: a distance above d lands beyond t, a negative one behind s.
    const double ratio = distance / d;
    nx = sx + (tx - sx) * ratio;
    ny = sy + (ty - sy) * ratio;
}

bool IsEqual(double a, double b, double tolerance)
{
    const double diff = a - b;
    const bool oneSided = diff >= -tolerance && diff <= tolerance;
    assert(oneSided == (std::fabs(diff) <= tolerance) && "Error - Illogical error in equality check. (IsEqual)");
    return oneSided;
}

bool IsEqual(double a, double b)
{
    // The tolerance is absolute: from 8192 up, neighbouring doubles are at least 1.8e-12 apart, so
    // there only identical values pass.
    return IsEqual(a, b, 1e-12);
}

void SegmentCircleCrossing(double x1, double y1, double x2, double y2, double cx, double cy,
                           double radius, int& count, double& ix1, double& iy1, double& ix2,
                           double& iy2)
{
    count = 0;
    const bool in1 = InsideCircle(x1, y1, cx, cy, radius);
    const bool in2 = InsideCircle(x2, y2, cx, cy, radius);
    // A segment wholly inside reports its own ends, which need not lie on the rim.
    if (in1 && in2) {
        count = 2;
        ix1 = x1; iy1 = y1;
        ix2 = x2; iy2 = y2;
        return;
    }
    if (in1 || in2) {
        double px, py;
        NearestOnLine(x1, y1, x2, y2, cx, cy, px, py);
        const double h = PointDistance(px, py, cx, cy);
        // Rounding can put h just above the radius when the inner end is on the rim; the clamp
        // keeps the root from becoming NaN.
        const double a = std::sqrt(std::max(0.0, radius * radius - h * h));
        count = 2;
        if (in1) {
            ix1 = x1; iy1 = y1;
            PointAlong(px, py, x2, y2, a, ix2, iy2);
        } else {
            ix1 = x2; iy1 = y2;
            PointAlong(px, py, x1, y1, a, ix2, iy2);
        }
        return;
    }
    double px, py;
    NearestOnSegment(x1, y1, x2, y2, cx, cy, px, py);
    // Both ends are outside here, so if the nearest point is an end, the whole segment is outside.
    if ((IsEqual(px, x1) && IsEqual(py, y1)) || (IsEqual(px, x2) && IsEqual(py, y2)))
        return;
    const double h = PointDistance(px, py, cx, cy);
    if (h > radius)
        return;
    if (IsEqual(h, radius)) {
        count = 1;
        ix1 = px; iy1 = py;
        return;
    }
    count = 2;
    if (IsEqual(h, 0)) {
        PointAlong(cx, cy, x1, y1, radius, ix1, iy1);
        PointAlong(cx, cy, x2, y2, radius, ix2, iy2);
        return;
    }
    // Half the chord, by Pythagoras: radius 5 and h 3 give 4, so the crossings lie 4 to each side
    // of the foot, the first one towards (x1, y1).
    const double a = std::sqrt(std::max(0.0, radius * radius - h * h));
    PointAlong(px, py, x1, y1, a, ix1, iy1);
    PointAlong(px, py, x2, y2, a, ix2, iy2);
}

} // namespace FastGEO
