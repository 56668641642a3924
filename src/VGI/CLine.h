#pragma once

// A segment of four doubles, read-only after creation. Value type; any thread.
class CLine
{
public:
    CLine() = default;
    CLine(double x1, double y1, double x2, double y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}

    double getX1() const { return x1; }
    double getY1() const { return y1; }
    double getX2() const { return x2; }
    double getY2() const { return y2; }

    bool operator==(const CLine&) const = default;

private:
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
