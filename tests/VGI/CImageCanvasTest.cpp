/*
 * Checks how the canvas combines the ranges of its maps, finds map names by point or by window,
 * and remembers the previous view window. The maps are built in memory by one helper, so no map
 * file is needed.
 */
#include "VGI/CGEOALG.h"
#include "VGI/CImageCanvas.h"

#include <gtest/gtest.h>

namespace {

// The range is given with Y before X. The district name is made from the municipality: "Obec1"
// gives "Obec1-okres".
std::shared_ptr<TObjektMapa> mapa(double ymin, double xmin, double ymax, double xmax, const QString& name,
                                  const QString& obec = QString())
{
    auto m = std::make_shared<TObjektMapa>();
    m->setRozsahVykresu(ymin, xmin, ymax, xmax);
    m->setKatasterMeno(name);
    m->setObecName(obec);
    m->setOkresName(obec + "-okres");
    return m;
}

} // namespace

TEST(CImageCanvas, UnionAndRoundedDrawingSize)
{
    CGEOALG g;
    CImageCanvas c(g);
    c.setBitmapWidth();
    EXPECT_EQ(c.getBitmapWidth(), 0) << "no maps";
    c.addListObjectMapa(mapa(0, 0, 100.25, 50, "A"));
    c.addListObjectMapa(mapa(100.25, 10, 202.5, 60.5, "B"));  // side by side in Y
    EXPECT_EQ(c.povodneRozmery.Ymin, 0);
    EXPECT_EQ(c.povodneRozmery.Ymax, 202.5);
    EXPECT_EQ(c.povodneRozmery.Xmax, 60.5);
    c.setBitmapWidth();
    c.setBitmapHeight();
    // Both spans end in a half: 202.5 becomes 202 and 60.5 becomes 60, where rounding up would
    // give 203 and 61.
    EXPECT_EQ(c.getBitmapWidth(), 202) << "the union's span 202.5, halves to even";
    EXPECT_EQ(c.getBitmapHeight(), 60);
    // The point is given as X, then Y. Y 100.25 ends map A and begins map B.
    EXPECT_EQ(c.getKatasterMeno(20, 100.25), "A") << "a shared edge belongs to the first map";
    EXPECT_EQ(c.getKatasterMeno(55, 150), "B");
    EXPECT_EQ(c.getKatasterMeno(500, 150), "");
    c.listObjectMapaClear();
    EXPECT_EQ(c.getKatasterMeno(20, 50), "");
    // After clearing, the union starts afresh: Ymin becomes 5 and does not stay at 0.
    c.addListObjectMapa(mapa(5, 6, 7, 8, "C"));
    EXPECT_EQ(c.povodneRozmery.Ymin, 5);
    EXPECT_EQ(c.povodneRozmery.Xmax, 8);
}

TEST(CImageCanvas, NamesOfTheMapsInAWindow)
{
    CGEOALG g;
    // An empty first name leaves no separator, an empty middle one leaves its gap, and equal names
    // are repeated.
    struct Case { const char* first; const char* middle; const char* last; const char* expected; } cases[] = {
        {"", "Obec2", "Obec3", "Obec2, Obec3"},
        {"Obec1", "", "Obec3", "Obec1, , Obec3"},
        {"Obec1", "Obec1", "Obec1", "Obec1, Obec1, Obec1"},
    };
    for (const Case& k : cases) {
        CImageCanvas c(g);
        c.addListObjectMapa(mapa(0, 0, 10, 10, "A", k.first));
        c.addListObjectMapa(mapa(10, 0, 20, 10, "B", k.middle));
        c.addListObjectMapa(mapa(20, 0, 30, 10, "C", k.last));
        // left edge Y 25, top X 2, right edge Y 5, bottom X 8
        EXPECT_EQ(c.getObecByDomain(25, 2, 5, 8), QString(k.expected));
    }
    CImageCanvas c(g);
    c.addListObjectMapa(mapa(0, 0, 10, 10, "A", "Obec1"));
    EXPECT_EQ(c.getObecByDomain(10, 0, 0, 10), "") << "identical intervals do not overlap";
    // This window reaches past the map on all four sides and finds it.
    EXPECT_EQ(c.getOkresByDomain(12, -1, -2, 11), "Obec1-okres");
}

TEST(CImageCanvas, ViewWindowKeepsTheLastOne)
{
    CGEOALG g;
    CImageCanvas c(g);
    c.setRozsahVykresu(1, 2, 3, 4);
    c.setRozsahVykresu(5, 6, 7, 8);
    // last holds the values of the first call, recent those of the second.
    EXPECT_EQ(c.YMinSik.last, 1);
    EXPECT_EQ(c.YMinSik.recent, 5);
    EXPECT_EQ(c.XMaxSik.last, 4);
    EXPECT_EQ(c.XMaxSik.recent, 8);
    EXPECT_EQ(c.Ymax, 7);
}
