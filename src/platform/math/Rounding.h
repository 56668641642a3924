#pragma once

#include <QPoint>
#include <QPointF>

namespace math {

// The program's one rounding rule: to the nearest integer, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), so that a coordinate exactly between two pixels lands on the
// same pixel in every pass. Not qRound or std::round, which round halves away from zero. Safe from any thread.
double roundHalfEven(double value);

// roundHalfEven converted to int. A value that is NaN gives 0; one outside int's range (the
// infinities included) is clamped to the nearest end of the range. No undefined conversion ever
// reaches the integer type.
int roundToInt(double value);

// Both coordinates by roundToInt.
QPoint roundToPoint(const QPointF& point);

} // namespace math
