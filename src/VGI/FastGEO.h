#pragma once

// Plane geometry on points given as pairs of doubles. Stateless; any thread.
namespace FastGEO {

double PointDistance(double x1, double y1, double x2, double y2);
double PointDistanceSquare(double x1, double y1, double x2, double y2);
// The rim counts as inside.
bool InsideCircle(double px, double py, double cx, double cy, double radius);
void NearestOnSegment(double x1, double y1, double x2, double y2, double px, double py,
                      double& nx, double& ny);
// Foot of the perpendicular on the unbounded line; a segment of length zero gives its first end.
void NearestOnLine(double x1, double y1, double x2, double y2, double px, double py,
                   double& nx, double& ny);
// The point at the distance from s towards t; s itself when s and t coincide.
void PointAlong(double sx, double sy, double tx, double ty, double distance, double& nx, double& ny);
bool IsEqual(double a, double b, double tolerance);
bool IsEqual(double a, double b);
// Crossings of a segment with a circle: count 0, 1 or 2; outputs the case does not set stay
// as they were.
void SegmentCircleCrossing(double x1, double y1, double x2, double y2, double cx, double cy,
                           double radius, int& count, double& ix1, double& iy1, double& ix2,
                           double& iy2);

} // namespace FastGEO
