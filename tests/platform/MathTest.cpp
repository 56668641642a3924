/*
 * Runs small tables of inputs through the rounding and colour helpers and compares each result
 * with the expected one, including doubles that no int can hold.
 */
#include "platform/math/Rounding.h"
#include "platform/math/TColor.h"

#include <climits>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const struct { double in; double out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, -0.0},
        {811.5, 812}, {808.5, 808}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},
    };
    for (const auto& c : cases) {
        // The -0.0 expected for -0.5 compares equal to 0.0, so the sign of a zero result is not
        // checked.
        EXPECT_EQ(math::roundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(math::roundToInt(c.in), int(c.out)) << c.in;
    }
}

TEST(Rounding, ConversionToIntNeverOverflows)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(math::roundToInt(std::nan("")), 0);
    EXPECT_EQ(math::roundToInt(inf), INT_MAX);
    EXPECT_EQ(math::roundToInt(-inf), INT_MIN);
    // 1e12 lies outside a 32-bit int, where a plain cast is undefined behaviour; the nearer limit
    // is expected instead.
    EXPECT_EQ(math::roundToInt(1e12), INT_MAX);
    EXPECT_EQ(math::roundToInt(-1e12), INT_MIN);
    EXPECT_EQ(math::roundToPoint(QPointF(2.5, -3.5)), QPoint(2, -4));
}

TEST(TColor, ValuesAreBlueFirst)
{
    // The lowest byte is red: 0x123456 gives red 0x56, green 0x34, blue 0x12. The top byte of
    // 0xFF123456 changes nothing.
    const struct { quint32 tcolor; QColor color; } cases[] = {
        {0xFF0000, QColor(0, 0, 255)}, {0x0000FF, QColor(255, 0, 0)}, {0x00FF00, QColor(0, 255, 0)},
        {0x123456, QColor(0x56, 0x34, 0x12)}, {0xFF123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(math::colorFromTColor(c.tcolor), c.color) << std::hex << c.tcolor;
    }
}
