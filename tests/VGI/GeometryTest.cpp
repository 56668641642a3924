/*
 * Pins down the plane geometry helpers with small cases whose results can be worked out by hand.
 * FastGEO is called through static functions, CGEOALG through an object, and many results come
 * back through reference arguments. Such outputs are first set to values no right answer has,
 * which shows whether a call wrote them or left them alone. Edge cases get the most room: touching
 * ends, segments without length, empty patterns and a zero scale.
 */
#include "VGI/CGEOALG.h"
#include "VGI/FastGEO.h"
#include "platform/math/Rounding.h"

#include <gtest/gtest.h>
#include <QImage>
#include <cmath>
#include <limits>

TEST(FastGEO, SegmentCircleCrossingCases)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2, cx, cy, r;
        int count;
        double ix1, iy1, ix2, iy2;  // checked by count
    } cases[] = {
        {"wholly inside gives its own ends", -1, 0, 1, 0, 0, 0, 5, 2, -1, 0, 1, 0},
        {"tangent gives one point", -5, 1, 5, 1, 0, 0, 1, 1, 0, 1, 0, 0},
        {"nearest point is an end, both outside", 2, 0, 10, 0, 0, 0, 1.5, 0, 0, 0, 0, 0},
        {"one end inside", 0, 0, 10, 0, 0, 0, 3, 2, 0, 0, 3, 0},
        {"second end inside", 10, 0, 0, 0, 0, 0, 3, 2, 0, 0, 3, 0},
        {"through the centre", -10, 0, 10, 0, 0, 0, 4, 2, -4, 0, 4, 0},
        {"chord off centre", -10, 3, 10, 3, 0, 0, 5, 2, -4, 3, 4, 3},
        {"passes outside", -10, 6, 10, 6, 0, 0, 5, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a call that leaves the count unset fails.
        int count = -1;
        double a = 99, b = 99, d = 99, e = 99;
        FastGEO::SegmentCircleCrossing(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy, c.r, count, a, b, d, e);
        EXPECT_EQ(count, c.count) << c.name;
        if (count >= 1) {
            EXPECT_NEAR(a, c.ix1, 1e-9) << c.name;
            EXPECT_NEAR(b, c.iy1, 1e-9) << c.name;
        }
        if (count == 2) {
            EXPECT_NEAR(d, c.ix2, 1e-9) << c.name;
            EXPECT_NEAR(e, c.iy2, 1e-9) << c.name;
        }
        if (count == 0) {
            EXPECT_EQ(a, 99) << c.name << ": unset outputs stay";
        }
    }
}

TEST(FastGEO, DegenerateSegmentsDoNotDivideByZero)
{
    // Both calls get a segment whose ends coincide; the answer is that single point, whatever
    // distance is asked for.
    double x = 7, y = 7;
    FastGEO::NearestOnLine(1, 1, 1, 1, 5, 5, x, y);
    EXPECT_EQ(x, 1);
    FastGEO::PointAlong(2, 2, 2, 2, 3, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_TRUE(FastGEO::InsideCircle(3, 0, 0, 0, 3));  // the rim counts as inside
    // The tolerance lies between these two differences: 1e-13 still counts as equal, 1e-11 does
    // not.
    EXPECT_TRUE(FastGEO::IsEqual(1.0, 1.0 + 1e-13));
    EXPECT_FALSE(FastGEO::IsEqual(1.0, 1.0 + 1e-11));
}

TEST(CGEOALG, LineCircleFindsThePointAlongInEveryDirection)
{
    CGEOALG g;
    struct Case { double x1, y1, x2, y2, ex, ey; } cases[] = {
        {0, 0, 10, 0, 3, 0},    // horizontal
        {0, 0, 0, -10, 0, -3},  // vertical
        {0, 0, 6, 8, 1.8, 2.4}, // slanted
    };
    for (const auto& c : cases) {
        double x = -1, y = -1;
        // The circle is centred on the segment's start, so the result is the point 3 units along
        // it. For the slanted case the length is 10, and 3/10 of (6, 8) is (1.8, 2.4).
        g.LineCircle(c.x1, c.y1, c.x2, c.y2, c.x1, c.y1, 3, x, y);
        EXPECT_NEAR(x, c.ex, 1e-9);
        EXPECT_NEAR(y, c.ey, 1e-9);
    }
    double x = -1, y = -1;
    // The segment is 2 long and the radius 3, so there is no crossing and the output keeps its old
    // value.
    g.LineCircle(0, 0, 2, 0, 0, 0, 3, x, y);  // the circle holds the whole segment
    EXPECT_EQ(x, -1);
}

TEST(CGEOALG, GetLineCircleNeedsBothCoordinatesBetweenAndRounds)
{
    CGEOALG g;
    QPoint result(-7, -7);
    g.getLineCircle(QPoint(0, 0), QPoint(10, 0), QPoint(0, 0), 3, result);
    EXPECT_EQ(result, QPoint(-7, -7)) << "horizontal pixel segments never give a point";
    // The length is 10, so 5 units along lies half way, at (3, 4).
    g.getLineCircle(QPoint(0, 0), QPoint(6, 8), QPoint(0, 0), 5, result);
    EXPECT_EQ(result, QPoint(3, 4));
    result = QPoint(-7, -7);
    g.getLineCircle(QPoint(0, 0), QPoint(10, 10), QPoint(0, 0), 4, result);  // (2.828.., 2.828..)
    EXPECT_EQ(result, QPoint(3, 3));
}

TEST(CGEOALG, DashesAlongASegment)
{
    CGEOALG g;
    // Dash and gap take 4 units: dashes start at 0, 4 and 8, and the last one ends with the
    // segment.
    auto pieces = g.getSzaggatottVonalat(CLine(0, 0, 10, 0), {2, 2});
    ASSERT_EQ(pieces.size(), 3u);
    const double expect[3][2] = {{0, 2}, {4, 6}, {8, 10}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pieces[i].getX1(), expect[i][0], 1e-9);
        EXPECT_NEAR(pieces[i].getX2(), expect[i][1], 1e-9);
    }
    // One dash with its gap needs 4 units and the segment has 3, so it comes back whole.
    pieces = g.getSzaggatottVonalat(CLine(0, 0, 3, 0), {2, 2});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], CLine(0, 0, 3, 0));
    // An exact multiple of the pattern: the last gap ends on the end and the rest is drawn.
    pieces = g.getSzaggatottVonalat(CLine(0, 0, 0, 8), {2, 2});
    ASSERT_EQ(pieces.size(), 3u);
    // The third piece covers 6 to 8, where the pattern alone would leave a gap.
    EXPECT_NEAR(pieces[2].getY1(), 6, 1e-9);
    EXPECT_NEAR(pieces[2].getY2(), 8, 1e-9);
    // A pattern without length terminates with the whole segment.
    for (auto pattern : {std::vector<double>{}, std::vector<double>{0, 0}}) {
        pieces = g.getSzaggatottVonalat(CLine(0, 0, 5, 0), pattern);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0], CLine(0, 0, 5, 0));
    }
}

TEST(CGEOALG, IntervalTestIsStrict)
{
    CGEOALG g;
    // Overlap alone is not enough: a shared end gives false, even for identical intervals.
    struct Case { double a, b, c, d; bool expected; } cases[] = {
        {0, 10, 2, 5, true},    // holds
        {2, 5, 0, 10, true},    // inside
        {0, 5, 2, 10, true},    // overlaps the lower end
        {2, 10, 0, 5, true},    // overlaps the upper end
        {0, 10, 0, 5, false},   // shared lower end
        {0, 10, 5, 10, false},  // shared upper end
        {0, 10, 0, 10, false},  // identical
        {0, 5, 5, 10, false},   // touching
        {0, 5, 6, 10, false},   // apart
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.dimain1HatarosDomain2(c.a, c.b, c.c, c.d), c.expected) << c.a << " " << c.b << " " << c.c << " " << c.d;
}

TEST(CGEOALG, ScaleBarValues)
{
    CGEOALG g;
    double scale = 0, left = 0;
    g.countScaleAndScaleLeftSide(3.7, scale, left);
    // The bar takes a round value not below the input, and left is that value divided by the
    // input: 5 / 3.7 = 1.351, and 1 / 0.5 = 2 below. An input of 0 gives 1 for both instead of
    // dividing.
    EXPECT_EQ(scale, 5);
    EXPECT_NEAR(left, 1.35135135, 1e-6);
    g.countScaleAndScaleLeftSide(0.5, scale, left);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(left, 2);
    g.countScaleAndScaleLeftSide(0, scale, left);  // no view yet
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(left, 1);
}

TEST(CGEOALG, SmallHelpers)
{
    CGEOALG g;
    EXPECT_TRUE(g.IsInRectagle(0, 10, 0, 5, 10, 5));  // the border counts
    EXPECT_FALSE(g.IsInRectagle(0, 10, 0, 5, 10.1, 5));
    double x = 0, y = 0;
    g.getKetPontKozeppontja(0, 10, 2, 4, x, y);  // both x first
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
    // The name matches in either letter case and with more text after it; the result is its index
    // in the list, or -1.
    EXPECT_EQ(g.StringToCaseSelect("kladpar 12", {"UOV", "KLADPAR"}), 1);
    EXPECT_EQ(g.StringToCaseSelect("hranica", {"UOV", "KLADPAR"}), -1);
    QImage image(100, 100, QImage::Format_RGB32);
    // An image without a resolution must still give a positive, finite number of pixels per
    // millimetre.
    image.setDotsPerMeterX(0);
    g.PixelsPerMM(image, x, y);
    EXPECT_GT(x, 0);
    EXPECT_TRUE(std::isfinite(x));
}
