/*
 * Builds small maps in memory for the drawing tests and measures the images drawn from them. A
 * test makes an empty map with a fixed extent, appends objects to it and keeps the returned
 * indexes to refer to them later. The pixel helpers share one notion of ink, so counts and
 * bounding boxes agree.
 */
#include "MapFixtures.h"

#include <QColor>

namespace maptest {

std::shared_ptr<TObjektMapa> newMap(const QString& name, double ymin, double xmin, double ymax, double xmax)
{
    auto m = std::make_shared<TObjektMapa>();
    m->setMenoSuboru(name);
    m->setRozsahVykresu(ymin, xmin, ymax, xmax);
    m->setMierka(1000);
    m->setKatasterMeno(name);
    return m;
}

int addObject(TObjektMapa& map, const QString& name, std::initializer_list<std::vector<Pt>> polygons,
              std::initializer_list<Text> texts)
{
    TObjektVrstva o;
    o.setMenoVrstvy(name);
    // Object numbers start at 1 while the returned index starts at 0: the first object gets number
    // 1 and index 0.
    o.setCisloObjektu(int(map.getObjektVrstvaList().size()) + 1);
    for (const auto& poly : polygons) {
        std::vector<TObjektPoint> pts;
        for (const Pt& p : poly) {
            TObjektPoint tp;
            tp.setPoint(p.y, p.x);
            tp.setKreslKluc(p.key);
            tp.setCisloZnaku(p.symbol);
            tp.setAngle(p.angle);
            pts.push_back(tp);
        }
        // The points are stored in the map; the object holds what storePolygon returns for them.
        o.addObjektPolygonList(map.storePolygon(pts));
    }
    for (const Text& t : texts) {
        TObjektText ot;
        TObjektPoint tp;
        tp.setPoint(t.y, t.x);
        ot.setPoint(tp);
        ot.setText(t.text);
        ot.setVztaznyBodText(t.ref);
        ot.setVyskaTextu(t.height);
        ot.setUholTextu(t.angle);
        o.addObjektTextList(std::move(ot));
    }
    map.addToObjektVrstvaList(std::move(o));
    return int(map.getObjektVrstvaList().size()) - 1;
}

std::shared_ptr<TObjektMapa> longDottedEdges(int n)
{
    auto m = newMap("D", 0, 0, 200000, 200);
    TObjektVrstva o;
    o.setMenoVrstvy(QStringLiteral("D"));
    for (int i = 0; i < n; ++i) {
        TObjektPoint a, b;
        // The places repeat after 2,000 edges: i = 1999 starts at X 199.9, i = 2000 at 0 again.
        a.setPoint(0, 0.1 * (i % 2000));
        b.setPoint(199999, 0.1 * (i % 2000) + 50);
        a.setKreslKluc(415);
        b.setKreslKluc(415);
        o.addObjektPolygonList(m->storePolygon({a, b}));
    }
    m->addToObjektVrstvaList(std::move(o));
    return m;
}

std::vector<Pt> square(double y, double x, double s, int key)
{
    // Y falls from y to y - s while X grows, and the first point is repeated to close the ring.
    return {{y, x, key}, {y - s, x, key}, {y - s, x + s, key}, {y, x + s, key}, {y, x, key}};
}

namespace {
bool isInk(QRgb p)
{
    // Fully transparent pixels are excluded first, since their colour bits may be anything.
    return qAlpha(p) > 0 && (p & 0xFFFFFF) != 0xFFFFFF;
}
} // namespace

int inked(const QImage& image, const QRect& r)
{
    int n = 0;
    // Clipping keeps pixel() within the image; a rectangle wholly outside becomes empty and gives
    // 0.
    const QRect c = r.intersected(image.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            n += isInk(image.pixel(x, y));
    return n;
}

QRect inkBox(const QImage& image)
{
    // Stays invalid when nothing is inked, which callers can test with isValid().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool isColor(const QImage& image, int x, int y, QColor c)
{
    // The pixel must lie inside the image. Each channel may differ by up to 39: red 216 still
    // passes for 255, 215 does not.
    const QColor p = QColor::fromRgba(image.pixel(x, y));
    return qAlpha(image.pixel(x, y)) > 200 && std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40
        && std::abs(p.blue() - c.blue()) < 40;
}

} // namespace maptest
