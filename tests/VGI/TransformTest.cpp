#include "VGI/COnePXHowMuchCM.h"
#include "VGI/COption.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(COnePXHowMuchCM, AxisConventionsAndBackConversion)
{
    COnePXHowMuchCM t;
    t.setPrepocitanaSuma(0, 0, 1000, 500, 1000, 500);
    EXPECT_EQ(t.getPrepocitanaSumaY(), 1);
    EXPECT_EQ(t.getPrepocitanaSumaX(), 1);
    EXPECT_EQ(t.getPicX(250), 750);   // the column comes from Y, which runs right to left
    EXPECT_EQ(t.getPicY(100), 100);   // the row comes from X, which runs down
    EXPECT_EQ(t.getPicX(1000), 0);    // the largest Y is on the left edge
    EXPECT_EQ(t.getPicY(500), 500);   // the largest X is on the bottom edge
    EXPECT_EQ(t.getPointY(750), 250);
    EXPECT_EQ(t.getPointX(100), 100);
}

TEST(COnePXHowMuchCM, PixelsRoundHalfEvenAndOnlyXComesBackWhole)
{
    COnePXHowMuchCM t;
    t.setPrepocitanaSuma(0, 0, 100, 100, 50, 50);  // sX = sY = 2
    // getPicY: (50*2 - (100 - x)) / 2 -> x = 5 gives 2.5, x = 7 gives 3.5
    EXPECT_EQ(t.getPicY(5), 2);
    EXPECT_EQ(t.getPicY(7), 4);
    EXPECT_EQ(t.getPicX(5), 50 - 2);
    EXPECT_EQ(t.getPicX(7), 50 - 4);
    COnePXHowMuchCM u;
    u.setPrepocitanaSuma(0, 0, 10, 1000, 10, 10);  // sX = 100, sY = 1
    EXPECT_EQ(u.getPointX(1.236), 124);          // 123.6 -> 124
    EXPECT_DOUBLE_EQ(u.getPointY(3.25), 6.75);   // Y keeps its fraction
}

TEST(COnePXHowMuchCM, ZeroSizesAndExtentsNeverDivideByZero)
{
    COnePXHowMuchCM t;
    EXPECT_EQ(t.getPicX(5), 0);
    EXPECT_EQ(t.getPicY(5), 0);
    t.setPrepocitanaSuma(0, 0, 100, 100, 0, 0);
    EXPECT_EQ(t.getPicX(5), 0);
    t.setPrepocitanaSuma(0, 0, 100, 100, 50, 50);
    t.setPrepocitanaSuma(0, 0, 100, 100, 0, 0);  // a minimised window keeps the last size
    EXPECT_EQ(t.getIMaxY(), 50);
    EXPECT_EQ(t.getPicY(100), 50);
    t.setPrepocitanaSuma(5, 5, 5, 5, 50, 50);    // zero extent
    EXPECT_EQ(t.getPicX(5), 0);
    EXPECT_EQ(t.getPicY(1e300), 0);
}

TEST(COnePXHowMuchCM, HistoryKeepsTenNewestFirst)
{
    COnePXHowMuchCM t;
    t.setPrepocitanaSuma(1, 2, 3, 4, 10, 10);
    EXPECT_EQ(t.getFromListOfTRPointsByPlaceNumber(0), (TRPoint{1, 3, 2, 4})) << "empty history gives the current extent";
    for (int i = 0; i < 11; ++i)
        t.addToListOfTRPoints(i, i, i + 1, i + 1);
    EXPECT_EQ(t.listOfTRPointsCount(), 10);
    EXPECT_EQ(t.getFromListOfTRPointsByPlaceNumber(0).Ymin, 10);
    EXPECT_EQ(t.getFromListOfTRPointsByPlaceNumber(9).Ymin, 1);  // entry 0 recorded first is gone
    COnePXHowMuchCM five;
    for (int i = 0; i < 5; ++i)
        five.addToListOfTRPoints(i, i, i + 1, i + 1);
    EXPECT_EQ(five.getFromListOfTRPointsByPlaceNumber(12).Ymin, 4);
    EXPECT_EQ(five.getFromListOfTRPointsByPlaceNumber(-1).Ymin, 4);
    five.setIndikatorPoslednejPolohe(3);
    EXPECT_TRUE(five.getIsIndikatorPoslednejPoloheLessListOfTRPointsCount());
    five.setIndikatorPoslednejPolohe(4);
    EXPECT_FALSE(five.getIsIndikatorPoslednejPoloheLessListOfTRPointsCount());
}

TEST(COption, ScreenTestFollowsTheBoundingBoxTable)
{
    COption o;
    o.setImageSize(100, 200);  // height first
    const int W = 200, H = 100;
    // Representative x and y ranges of each class: in, low (left/top), high (right/bottom),
    // across, out.
    const int xs[5][2] = {{10, 190}, {-10, 50}, {50, W + 10}, {-10, W + 10}, {-20, -10}};
    const int ys[5][2] = {{10, 90}, {-10, 50}, {50, H + 10}, {-10, H + 10}, {H + 10, H + 20}};
    const bool expected[5][5] = {
        // y: in     low    high   across out
        {true, true, true, true, false},     // x in
        {true, true, true, false, false},    // x left
        {true, true, true, false, false},    // x right
        {true, false, false, false, false},  // x across
        {false, false, false, false, false}, // x out
    };
    int trueCount = 0;
    for (int xi = 0; xi < 5; ++xi)
        for (int yi = 0; yi < 5; ++yi) {
            const bool r = o.getScreeBoolean(QPoint(xs[xi][0], ys[yi][0]), QPoint(xs[xi][1], ys[yi][1]));
            EXPECT_EQ(r, expected[xi][yi]) << "x class " << xi << ", y class " << yi;
            trueCount += r;
        }
    EXPECT_EQ(trueCount, 11);
    EXPECT_TRUE(o.getScreeBoolean(QPoint(0, 0), QPoint(W, H))) << "0, W and H count as in";
    EXPECT_TRUE(o.getScreeBoolean(QPoint(-50, 40), QPoint(W + 50, 40)));
    EXPECT_FALSE(o.getScreeBoolean(QPoint(-10, -10), QPoint(W + 10, H + 10)));
}

TEST(COption, StrictlyInsideBothWindows)
{
    COption o;
    // windows: Y 0..100, X 0..100 (last) and Y 10..90, X 10..90 (recent); points are (x, y)
    EXPECT_TRUE(o.ISvalodiReszhalmaz(50, 50, 60, 60, 0, 0, 100, 100, 10, 10, 90, 90));
    EXPECT_FALSE(o.ISvalodiReszhalmaz(50, 50, 90, 60, 0, 0, 100, 100, 10, 10, 90, 90)) << "on the recent border";
    EXPECT_FALSE(o.ISvalodiReszhalmaz(0, 50, 60, 60, 0, 0, 100, 100, 0, 0, 100, 100)) << "on the last border";
    EXPECT_FALSE(o.ISvalodiReszhalmaz(50, 50, 60, 95, 0, 0, 100, 100, 10, 10, 90, 90));
}

TEST(COnePXHowMuchCM, FarCoordinatesClampOnceAndExactXKeepsItsFraction)
{
    COnePXHowMuchCM t;
    t.setPrepocitanaSuma(0, 0, 1000, 500, 1000, 500);  // one unit per pixel
    struct Case { double coordinate; int column; int row; } cases[] = {
        {1e32, INT_MIN, INT_MAX}, {-1e32, INT_MAX, INT_MIN}, {1e300, INT_MIN, INT_MAX},
        {3e9, INT_MIN, INT_MAX},
        {-2147482000.0, 2147483000, -2147482000},  // within int's range only once the width is added
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.getPicX(c.coordinate), c.column) << c.coordinate;
        EXPECT_EQ(t.getPicY(c.coordinate), c.row) << c.coordinate;
    }
    EXPECT_EQ(t.getPicX(std::nan("")), 0);
    EXPECT_DOUBLE_EQ(t.getPicXF(1e32), 1000 - 1e32);
    EXPECT_DOUBLE_EQ(t.getPicYF(250.5), 250.5);
    EXPECT_DOUBLE_EQ(t.getPointXExact(100.3), 100.3);
    EXPECT_EQ(t.getPointX(100.3), 100);
}
