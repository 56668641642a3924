// The drawing layers on their own: line styles by drawing key, symbols, texts and marks, drawn
// into small fixed images and probed at computed pixels.
#include "MapFixtures.h"
#include "map/CUZnaky.h"
#include "VGI/CGEOALG.h"
#include "map/LayerPainter.h"
#include "map/MapDraw.h"
#include "map/MapIndex.h"
#include "map/MapRenderer.h"
#include "core/Feedback.h"
#include "support/HeldWork.h"
#include "support/StopCheck.h"

#include <QSignalSpy>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace maptest;

namespace {

// A view of w x h pixels over Y [y0, y0 + w * s], X [x0, x0 + h * s].
DrawInput inputFor(const std::shared_ptr<TObjektMapa>& map, int w, int h, double s, double y0 = 0, double x0 = 0)
{
    DrawInput in;
    in.view.transform.setPrepocitanaSuma(y0, x0, y0 + w * s, x0 + h * s, w, h);
    in.view.option.setImageSize(h, w);
    in.width = w;
    in.height = h;
    in.fontFamily = QStringLiteral("DejaVu Sans");
    in.maps.push_back(MapToDraw{map, std::make_shared<MapIndex>(*map), nullptr});
    return in;
}

const std::atomic<bool> kGo{false};

} // namespace

// One horizontal edge (row 100, columns 20..180) per key, at 0.1 map units per pixel.
TEST(LineStyles, WidthColourAndBreaksByKey)
{
    struct Case { int key; QColor color; int width; bool broken; } cases[] = {
        {1, Qt::black, 1, false},   {2, Qt::black, 4, false},  {3, Qt::black, 1, false},
        {4, Qt::blue, 1, true},     {13, Qt::black, 1, true},  {404, Qt::yellow, 4, false},
        {413, QColor(0, 128, 0), 6, true}, {415, Qt::blue, 1, true}, {204, Qt::red, 1, true},
        {460, Qt::red, 1, false},   {999, Qt::black, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto map = newMap("M", 0, 0, 20, 20);
        // Y 18 -> column 20, Y 2 -> column 180; X 10 -> row 100.
        addObject(*map, "KLADPAR", {{{18, 10, c.key}, {2, 10, c.key}}});
        const LayerResult r = drawPolygons(inputFor(map, 200, 200, 0.1), kGo);
        int width = 0;  // the widest column of the middle part
        for (int x = 60; x <= 140; ++x)
            width = std::max(width, inked(r.image, QRect(x, 80, 1, 41)));
        int row = 100;
        while (row < 120 && inked(r.image, QRect(40, row, 120, 1)) == 0)
            ++row;
        bool coloured = false;
        for (int x = 60; x <= 140 && !coloured; ++x)
            coloured = isColor(r.image, x, row, c.color);
        EXPECT_TRUE(coloured);
        const int along = inked(r.image, QRect(40, 100, 120, 1));
        EXPECT_EQ(along < 120, c.broken) << along;
    }
}

TEST(LineStyles, SymbolsAlongEdges)
{
    // 60 puts one S in the middle of any edge; 289 (one symbol a step in from each end) and 204
    // (symbols at a period) find their places by crossings strictly inside the edge, so an
    // axis-parallel edge takes none of theirs.
    struct Case { int key; bool slanted; bool symbols; } cases[] = {
        {60, true, true}, {60, false, true}, {289, true, true}, {289, false, false}, {204, true, true}, {204, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.slanted ? " slanted" : " straight"));
        auto map = newMap("M", 0, 0, 20, 20);
        addObject(*map, "X", {{{18, 2, c.key}, {2, c.slanted ? 18.0 : 2.0, c.key}}});
        const LayerResult r = drawPolygons(inputFor(map, 200, 200, 0.1), kGo);
        int off = 0;  // ink more than a pixel away from the edge's own line
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool onLine = c.slanted ? std::abs(x - y) <= 1 : std::abs(y - 20) <= 1;
                off += !onLine && inked(r.image, QRect(x, y, 1, 1));
            }
        EXPECT_EQ(off > 0, c.symbols) << off;
    }
}

TEST(LineStyles, EdgeCrossingTheWholeImageIsDrawn)
{
    // From beyond the top-left corner to beyond the bottom-right one: both ends outside on both
    // axes, the middle across the image.
    auto map = newMap("M", 0, 0, 20, 20);
    addObject(*map, "X", {{{30, -10}, {-10, 30}}});
    const LayerResult r = drawPolygons(inputFor(map, 200, 200, 0.1), kGo);
    EXPECT_GT(inked(r.image, QRect(95, 95, 10, 10)), 0);
    // One that passes beside the image is not.
    auto beside = newMap("M", 0, 0, 20, 20);
    addObject(*beside, "X", {{{25, 25}, {-5, 21}}});  // below the image, wider than it
    EXPECT_EQ(drawPolygons(inputFor(beside, 200, 200, 0.1), kGo).drawn, 0);
}

TEST(LineStyles, PassOnBlankPictureDrawsEdgesInsideTheDrawnWindows)
{
    auto map = newMap("M", 0, 0, 20, 20);
    addObject(*map, "X", {{{15, 10}, {5, 10}}});
    DrawInput in = inputFor(map, 200, 200, 0.1);
    in.view.last = in.view.recent = TRPoint{0, 20, 0, 20};  // the edge lies inside both windows
    EXPECT_GT(inked(drawPolygons(in, kGo).image, QRect(0, 0, 200, 200)), 0) << "blank picture: drawn";
    in.view.skipDrawn = true;
    EXPECT_EQ(inked(drawPolygons(in, kGo).image, QRect(0, 0, 200, 200)), 0) << "reused picture: skipped";
}

TEST(Marks, MarkedParcelIsFilledAlsoWhenPartlyOutside)
{
    auto map = newMap("M", 0, 0, 40, 40);
    // A square of 30 units from Y 35 to 5 and X 25 to 55: its lower part lies below the view.
    const int i = addObject(*map, "KLADPAR", {square(35, 25, 30)});
    DrawInput in = inputFor(map, 200, 200, 0.2);  // Y 0..40, X 0..40
    auto marks = std::make_shared<QHash<int, qint32>>();
    marks->insert(i, 0x00FFFF);  // yellow
    in.maps[0].marks = marks;
    const LayerResult r = drawPolygons(in, kGo);
    // Inside: Y 20 -> column 100, X 35 -> row 175.
    EXPECT_TRUE(isColor(r.image, 100, 175, Qt::yellow));
    EXPECT_TRUE(isColor(r.image, 60, 190, Qt::yellow));
}

TEST(Marks, MarkedTextCarriesTheArea)
{
    EXPECT_EQ(displayText("1234/5", "678", true), "1234/5[678 m2]");
    EXPECT_EQ(displayText("1234/5", "678", false), "1234/5");
}

// Every tabled symbol paints at H = 32; other numbers paint nothing.
TEST(Symbols, EveryTabledNumberPaints)
{
    const int painted[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,   10,  11,  12,  13,  14,  15,  16,  17,  18,
                           19, 20, 21, 29, 30, 31, 32, 34, 40,  41,  42,  44,  45,  46,  50,  51,  67,  68,
                           69, 70, 71, 72, 108, 109, 192, 226, 238, 239, 247, 254, 263, 431, 432, 433, 434, 435,
                           436, 479, 488, 489};
    CUZnaky z;
    for (int n : painted) {
        QImage img = newLayerImage(300, 300);
        {
            LayerPainter bt(img);
            z.getListCoordinator(bt, n, 150, 150, 32, 0);
        }
        EXPECT_GT(inked(img, img.rect()), 0) << "symbol " << n;
    }
    for (int n : {22, 23, 24, 33, 43, 66, 107, 500}) {
        QImage img = newLayerImage(300, 300);
        {
            LayerPainter bt(img);
            z.getListCoordinator(bt, n, 150, 150, 32, 0);
        }
        EXPECT_EQ(inked(img, img.rect()), 0) << "symbol " << n;
    }
    QImage img = newLayerImage(300, 300);
    {
        LayerPainter bt(img);
        z.getListCoordinator2(bt, 41, QPoint(10, 10), QPoint(200, 200), QPoint(100, 100), 32);
    }
    EXPECT_EQ(inked(img, img.rect()), 0) << "41 is a point symbol only";
}

TEST(Symbols, TurnsCounterclockwiseAndKeepsTicksAndPenStyle)
{
    CUZnaky z;
    auto draw = [&](int n, double angle, Qt::PenStyle before = Qt::SolidLine) {
        QImage img = newLayerImage(300, 300);
        LayerPainter bt(img);
        bt.setStyle(before);
        z.getListCoordinator(bt, n, 150, 150, 32, angle);
        EXPECT_EQ(bt.style(), n == 2 ? Qt::SolidLine : before) << n;
        return img;
    };
    // 14: a stroke down at 0 gon, to the right at 100 gon (a counterclockwise quarter turn).
    EXPECT_EQ(inkBox(draw(14, 0)), QRect(150, 150, 1, 33));
    EXPECT_EQ(inkBox(draw(14, 100)), QRect(150, 150, 33, 1));
    // 2 at 100 gon: the circle's centre moves H/2 left; the tick stays H/2 above the anchor.
    const QImage two = draw(2, 100);
    const QRect box = inkBox(two);
    EXPECT_NEAR(box.center().x(), 150 - 16, 2);
    EXPECT_NEAR(box.center().y(), 150, 2);
    EXPECT_GT(inked(two, QRect(148, 134, 5, 1)), 0) << "the tick, not turned";
    // 488: a shaft of 3 H straight up; the pen style afterwards is the one it had.
    const QImage arrow = draw(488, 0, Qt::DashLine);
    EXPECT_NEAR(inkBox(arrow).top(), 150 - 96, 1);
    EXPECT_LT(inked(arrow, QRect(150, 60, 1, 80)), 80) << "dotted shaft";
}

TEST(Symbols, TickStaysAndArrowTurnsWithTheAngle)
{
    CUZnaky z;
    // 1 at 50 gon: the circle about the anchor and its tick are the same as at 0.
    QImage a = newLayerImage(300, 300), b = newLayerImage(300, 300);
    {
        LayerPainter pa(a), pb(b);
        z.getListCoordinator(pa, 1, 150, 150, 32, 0);
        z.getListCoordinator(pb, 1, 150, 150, 32, 50);
    }
    EXPECT_EQ(a, b);
    // 238 at 50 gon: the shaft points up-right at 45 degrees, the barbs about it.
    QImage arrow = newLayerImage(300, 300);
    {
        LayerPainter bt(arrow);
        z.getListCoordinator(bt, 238, 150, 150, 40, 50);
    }
    const QRect box = inkBox(arrow);
    EXPECT_EQ(box.left(), 150);
    EXPECT_EQ(box.bottom(), 150);
    EXPECT_NEAR(box.right(), 150 + 28, 2);
    EXPECT_NEAR(box.top(), 150 - 28, 2);
    // The barbs mirror each other about the shaft: each inked pixel has its mirror inked, within
    // a pixel.
    int pixels = 0, unmatched = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!inked(arrow, QRect(x, y, 1, 1)))
                continue;
            ++pixels;
            const int mx = 150 + (150 - y), my = 150 - (x - 150);
            unmatched += inked(arrow, QRect(mx - 1, my - 1, 3, 3)) == 0;
        }
    EXPECT_LT(unmatched, pixels / 10 + 1);
}

TEST(Symbols, SOnAHorizontalEdgeBulgesLeftAboveAndRightBelow)
{
    CUZnaky z;
    QImage img = newLayerImage(300, 300);
    {
        LayerPainter bt(img);
        z.getListCoordinator2(bt, 23, QPoint(0, 150), QPoint(300, 150), QPoint(150, 150), 30);
    }
    // k = 10: half circles of radius 10 above (centre (150, 140)) and below (centre (150, 160)).
    EXPECT_GT(inked(img, QRect(138, 132, 8, 16)), 0) << "upper, left";
    EXPECT_EQ(inked(img, QRect(155, 132, 8, 6)), 0) << "upper, right";
    EXPECT_GT(inked(img, QRect(155, 152, 8, 16)), 0) << "lower, right";
    EXPECT_EQ(inked(img, QRect(138, 162, 8, 6)), 0) << "lower, left";
}

TEST(Symbols, LineSymbolFollowsTheEdge)
{
    CUZnaky z;
    // Symbol 11 on an edge straight down the screen: its crosses lie above and below p.
    QImage img = newLayerImage(300, 300);
    {
        LayerPainter bt(img);
        z.getListCoordinator2(bt, 11, QPoint(150, 0), QPoint(150, 300), QPoint(150, 150), 20);
    }
    EXPECT_GT(inked(img, QRect(130, 180, 40, 30)), 0);
    EXPECT_GT(inked(img, QRect(130, 90, 40, 30)), 0);
    EXPECT_EQ(inked(img, QRect(0, 140, 130, 20)), 0);
}

TEST(Texts, RotatedAndAnchoredByReferencePoint)
{
    // Text height 4 map units at 0.1 units per pixel: 40 pixels.
    struct Case { int ref; int angle; } cases[] = {{1, 0}, {2, 0}, {3, 0}, {7, 0}, {1, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ref " << c.ref << " angle " << c.angle);
        auto map = newMap("M", 0, 0, 60, 60);
        addObject(*map, "KLADPAR", {}, {{30, 30, QStringLiteral("1234/5"), c.ref, 4, c.angle}});
        const LayerResult r = drawTexts(inputFor(map, 600, 600, 0.1), kGo);
        ASSERT_EQ(r.drawn, 1);
        const QRect box = inkBox(r.image);
        ASSERT_TRUE(box.isValid());
        if (c.angle == 100) {
            EXPECT_GT(box.height(), box.width());
            EXPECT_NEAR(box.left(), 300, 12) << "the top of the cell is at the anchor";
            EXPECT_NEAR(box.bottom(), 300, 6) << "the text runs up from the anchor";
            continue;
        }
        EXPECT_GT(box.width(), box.height());
        EXPECT_GE(box.top(), 298);
        EXPECT_LE(box.top(), 315);
        const int expected = c.ref == 2 ? box.center().x() : c.ref == 3 ? box.right() : box.left();
        EXPECT_NEAR(expected, 300, 5);
    }
}

TEST(Index, ACancelledBuildEndsWithoutAnIndex)
{
    // The map window cancels the build of a map it no longer shows, or when it closes.
    const auto map = longDottedEdges();
    core::Feedback feedback;
    EXPECT_NO_THROW(MapIndex(*map, &feedback));
    feedback.cancel();
    EXPECT_THROW(MapIndex(*map, &feedback), core::SilentAbort);
}

TEST(Index, FindsWhatMeetsTheWindowAndTheParcelUnderAPoint)
{
    auto map = newMap("M", 0, 0, 100, 100);
    const int a = addObject(*map, "KLADPAR", {square(20, 0, 20)}, {{10, 10, "1"}});
    const int b = addObject(*map, "KLADPAR", {square(40, 0, 20)}, {{30, 10, "2"}});
    const int c = addObject(*map, "BUDOVA", {square(20, 0, 20)}, {{10, 10, "B"}});
    const int d = addObject(*map, "KLADPAR", {square(90, 80, 10)});  // no text
    MapIndex idx(*map);
    EXPECT_EQ(idx.objectsIn(MapBox{0, 0, 19, 19}), (std::vector<int>{a, c}));
    EXPECT_EQ(idx.objectsIn(MapBox{20, 20, 25, 25}), (std::vector<int>{a, b, c})) << "touching counts";
    EXPECT_EQ(idx.objectsIn(MapBox{50, 50, 70, 70}), std::vector<int>{});
    EXPECT_EQ(idx.parcelAt(*map, 10, 10), a) << "a building is not a parcel";
    EXPECT_EQ(idx.parcelAt(*map, 30, 10), b);
    EXPECT_EQ(idx.parcelAt(*map, 85, 85), -1) << "a parcel without text is none";
    EXPECT_EQ(idx.parcelAt(*map, 60, 60), -1);
    (void)d;
}

TEST(Pass, MapMeetsTheViewByClosedIntervals)
{
    auto map = newMap("M", 0, 0, 100, 100);
    struct Case { TRPoint view; bool meets; } cases[] = {
        {{50, 150, 0, 80}, true},      // Y overlaps, X from the map's own minimum (equal edges)
        {{100, 200, 100, 200}, true},  // touching at a corner
        {{20, 30, 20, 30}, true},      // inside
        {{-50, 150, -50, 150}, true},  // around
        {{101, 200, 0, 100}, false},
        {{0, 100, -20, -1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapMeetsView(*map, c.view), c.meets) << c.view.Ymin << " " << c.view.Xmin;
}

TEST(Pass, LateSearchLayerIsLaidInWhenItFinishes)
{
    auto map = newMap("M", 0, 0, 20, 20);
    addObject(*map, "X", {{{18, 10}, {2, 10}}});
    MapRenderer renderer;
    Hold search;  // the search layer finishes only after the pass
    renderer.setSearchLayer([gate = search.gate()](const DrawInput& in, const std::atomic<bool>&) {
        gate.wait();
        LayerResult r;
        r.image = newLayerImage(in.width, in.height);
        r.image.setPixelColor(5, 5, Qt::red);
        return r;
    });
    QImage white(200, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    QSignalSpy finished(&renderer, &MapRenderer::passFinished);
    renderer.start(inputFor(map, 200, 200, 0.1), white, true);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(isColor(renderer.composite(), 5, 5, Qt::red)) << "the pass ended before the search layer";
    search.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return isColor(renderer.composite(), 5, 5, Qt::red); }, 60000));
    EXPECT_TRUE(isColor(renderer.composite(), 100, 100, Qt::black));
}

TEST(Guards, HeightsAndLengthsFromAFileStayBounded)
{
    // A symbol of an absurd height, a text of an absurd height and a dashed edge far longer than
    // any map: each is drawn (clipped) and the pass ends.
    auto map = newMap("M", 0, 0, 20, 20);
    addObject(*map, "X", {{{10, 10, 1, 1, 0}}}, {{10, 10, QStringLiteral("7"), 1, 1e9, 0}});
    addObject(*map, "Y", {{{1e7, 10, 204}, {-1e7, 12, 204}}});
    DrawInput in = inputFor(map, 200, 200, 0.1);
    EXPECT_GT(drawSymbols(in, kGo).drawn, 0);
    EXPECT_EQ(drawTexts(in, kGo).drawn, 1);
    const LayerResult edges = drawPolygons(in, kGo);
    EXPECT_EQ(edges.drawn, 1);
    EXPECT_GT(inked(edges.image, QRect(0, 100, 200, 21)), 0);
    // An edge to a point 1e32 units away (a wide pen and a filled mark too): drawn where it
    // crosses the view, from Y 10 (column 100) leftwards along X 5 (row 50).
    addObject(*map, "Z", {{{1e32, 5, 413}, {10, 5, 413}, {10, 1e32, 413}, {1e32, 5, 413}}});
    in.maps[0].index = std::make_shared<MapIndex>(*map);
    const LayerResult far = drawPolygons(in, kGo);
    EXPECT_TRUE(far.error.isEmpty());
    int green = 0;
    for (int x = 0; x < 100; ++x)
        green += isColor(far.image, x, 50, QColor(0, 128, 0));
    EXPECT_GT(green, 20) << "the dashes along row 50";
    EXPECT_FALSE(isColor(far.image, 150, 50, QColor(0, 128, 0))) << "nothing right of Y 10";
    in.maps[0].marks = std::make_shared<QHash<int, qint32>>(QHash<int, qint32>{{2, 0x00FFFF}});
    EXPECT_TRUE(isColor(drawPolygons(in, kGo).image, 50, 150, Qt::yellow)) << "the mark's fill below the edge";
}

TEST(LineStyles, SymbolSizeAndPlaces)
{
    CUZnaky z;
    CGEOALG g;
    LineView v;
    v.transform.setPrepocitanaSuma(0, 0, 100, 100, 200, 200);  // 0.5 units per pixel
    v.option.setImageSize(200, 200);
    CObjeckCiarka c(v, z, g);
    EXPECT_EQ(c.getSymbolSizePx(1000, 2), 4);
    LineView far = v;
    far.transform.setPrepocitanaSuma(0, 0, 2000, 2000, 200, 200);  // 10 units per pixel
    EXPECT_EQ(CObjeckCiarka(far, z, g).getSymbolSizePx(1000, 2), 1) << "0.2 rounds to 0, which becomes 1";

    // Key 289: symbols one step ((0.5 + 3.5) / 0.5 = 8 pixels) in from each end,
    // only on edges longer than 1.9 x 4.5 = 8.55 units.
    struct Case { double y2, x2; size_t points; } cases[] = {{50 + 8, 50, 1}, {50 + 6.4, 50 + 6.4, 2}};
    for (const Case& k : cases) {
        const auto line = CObjeckCiarka::getRLine(289, 1000, 50, 50, k.x2, k.y2, 1);
        const QPoint p1 = c.getTPoint(50, 50), p2 = c.getTPoint(k.x2, k.y2);
        const std::vector<QPoint> pts = c.getSymbolpoints(line, p1, p2);
        EXPECT_EQ(pts.size(), k.points);
        if (k.points == 2) {
            EXPECT_NEAR(std::hypot(pts[0].x() - p1.x(), pts[0].y() - p1.y()), 8, 1);
            EXPECT_NEAR(std::hypot(pts[1].x() - p2.x(), pts[1].y() - p2.y()), 8, 1);
        } else {
            EXPECT_EQ(pts[0], QPoint(-1, -1));
        }
    }
}

namespace {

// A 30 x 30 grid of 20-unit parcels at Y 300000.., X 1200000.. with their numbers; every third
// parcel's boundary has key 204 (red dashes with symbols), the others key 1. The centre parcel's
// second point can get a Y from elsewhere, as a slip of the keyboard gives it.
std::shared_ptr<TObjektMapa> gridMap(double farY = 0)
{
    const int n = 30;
    const double y0 = 300000, x0 = 1200000, cell = 20;
    auto m = newMap("G", y0, x0, y0 + n * cell, x0 + n * cell);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            std::vector<Pt> ring = square(y0 + (i + 1) * cell, x0 + j * cell, cell, (i + j) % 3 ? 1 : 204);
            if (i == n / 2 && j == n / 2 && farY != 0)
                ring[1].y = farY;
            addObject(*m, "KLADPAR", {ring}, {{y0 + (i + 0.5) * cell, x0 + (j + 0.5) * cell, QString::number(i * n + j)}});
        }
    return m;
}

// A view of 400 x 300 pixels at s units per pixel centred on the grid's centre.
DrawInput centredOnGrid(const std::shared_ptr<TObjektMapa>& map, double s)
{
    return inputFor(map, 400, 300, s, 300300 - 200 * s, 1200300 - 150 * s);
}

} // namespace

TEST(Pass, OneAbsurdCoordinateCostsNoMoreThanTheViewShows)
{
    const auto plain = gridMap();
    const std::shared_ptr<TObjektMapa> far[] = {gridMap(1e32), gridMap(300300.0 * 1000)};
    for (double s : {0.01, 0.1, 1.0, 10.0, 25.0, 100.0, 1000.0}) {
        SCOPED_TRACE(s);
        const LayerResult base = drawPolygons(centredOnGrid(plain, s), kGo);
        for (const auto& map : far) {
            const LayerResult r = drawPolygons(centredOnGrid(map, s), kGo);
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            // Edges, dash pieces and symbol places made: at most twice those of the plain map
            // (and a handful where the plain map shows almost nothing).
            EXPECT_LE(r.work, 2 * base.work + 64) << base.work;
            EXPECT_GE(r.drawn, base.drawn - 2);
            const LayerResult symbols = drawSymbols(centredOnGrid(map, s), kGo);
            const LayerResult texts = drawTexts(centredOnGrid(map, s), kGo);
            EXPECT_TRUE(symbols.error.isEmpty() && texts.error.isEmpty());
        }
    }
}

TEST(Pass, AStopEndsThePassWhateverTheMapHolds)
{
    // 200,000 long dotted edges: a hundred times the 2,000 that a pass draws within a fraction of
    // a second, so the pass cannot draw half of them before the stop that follows its start. The
    // stop's goal is 100 ms; the time it took is printed.
    constexpr int kEdges = 200000;
    const auto dotted = longDottedEdges(kEdges);
    const DrawInput in = inputFor(dotted, 800, 600, 0.5, 100000 - 200, 0);
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> running{false};
        LayerResult r;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            running = true;
            r = drawPolygons(in, stop);
        }));
        worker->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return running.load(); }, 60000));
        QElapsedTimer t;
        t.start();
        stop = true;
        ASSERT_TRUE(worker->wait(120000)) << "the stop was lost";
        reportStopLatency("the drawing pass's edge layer", t.elapsed(), 100);
        EXPECT_LT(r.drawn, kEdges / 2) << "the pass went on after the stop";
    }
    // Through the renderer, as the closing window stops it: no pass ends.
    MapRenderer renderer;
    QSignalSpy finished(&renderer, &MapRenderer::passFinished);
    QImage white(800, 600, QImage::Format_RGB32);
    white.fill(Qt::white);
    renderer.start(in, white, false);
    {
        const StopWatchdog watchdog("the renderer's pass");
        QElapsedTimer t;
        t.start();
        renderer.stopAndWait();
        reportStopLatency("the renderer's pass", t.elapsed(), 100);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
}
