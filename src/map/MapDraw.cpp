/*
 * Draws one pass over the maps as three separate transparent pictures: line work, symbols and
 * texts. Each layer function runs inside guarded, which makes the picture and turns exceptions
 * into text, and walks the maps through forEachObject. Polygons with more than one point are line
 * work and those with exactly one are symbols, so the two layers share the same lists without
 * drawing anything twice. Symbols and texts pass through anchorDrawn, which places them and drops
 * those not needed. Painters and fonts are made anew in each call, and the input is only read.
 */
#include "map/MapDraw.h"

#include "map/CUZnaky.h"
#include "map/LayerPainter.h"
#include "VGI/CGEOALG.h"
#include "VGI/TObjektMapa.h"
#include "core/Error.h"
#include "platform/math/Rounding.h"

#include <QFontMetrics>
#include <QTransform>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace {

// The objects of a map that a pass visits: those the index finds in the window, or all.
template <class F>
bool forEachObject(const DrawInput& in, const MapToDraw& m, const std::atomic<bool>& stop, F&& f)
{
    const auto& objects = m.mapa->getObjektVrstvaList();
    const MapBox window = in.window();
    const MapBox mapBox{m.mapa->getMinY(), m.mapa->getMinX(), m.mapa->getMaxY(), m.mapa->getMaxX()};
    // When the window holds the whole map the query would find everything anyway, so it is
    // skipped. Both branches go in ascending object order, so what lies on top doesn't change with
    // the branch taken. The index must have been built from this same map, as its numbers are used
    // as positions in the list.
    if (m.index && !window.contains(mapBox)) {
        for (int i : m.index->objectsIn(window)) {
            if (stop.load(std::memory_order_relaxed))
                return false;
            f(i, objects[size_t(i)]);
        }
    } else {
        for (size_t i = 0; i < objects.size(); ++i) {
            if (stop.load(std::memory_order_relaxed))
                return false;
            f(int(i), objects[i]);
        }
    }
    // False means stopped, and the callers then leave their loop over the maps.
    return true;
}

// An anchor is drawn when its pixel is on the image and, in a pass that starts from the
// previous pixels, when it was not inside both drawn windows already.
bool anchorDrawn(const DrawInput& in, const TObjektPoint& pt, QPoint& pixel)
{
    const LineView& v = in.view;
    // Set even when the answer is false, so callers may use it only after true.
    pixel = QPoint(v.transform.getPicX(pt.getPointY()), v.transform.getPicY(pt.getPointX()));
    if (pixel.x() < 0 || pixel.y() < 0 || !v.option.getScreeBoolean(pixel, pixel))
        return false;
    if (v.skipDrawn
        && v.option.ISvalodiReszhalmaz(pt.getPointX(), pt.getPointY(), pt.getPointX(), pt.getPointY(), v.last.Ymin,
                                       v.last.Xmin, v.last.Ymax, v.last.Xmax, v.recent.Ymin, v.recent.Xmin,
                                       v.recent.Ymax, v.recent.Xmax))
        return false;
    return true;
}

// Runs a layer's drawing and keeps exceptions from leaving the calling thread. On failure the
// result holds the error text beside whatever was already painted. The painter must live inside f,
// so that it has ended before the picture is handed back.
template <class F>
LayerResult guarded(const DrawInput& in, F&& f)
{
    LayerResult r;
    r.image = newLayerImage(in.width, in.height);
    // No picture means f is not run, and the result is empty with no error text.
    if (r.image.isNull())
        return r;
    try {
        f(r);
    } catch (const std::exception& e) {
        r.error = core::errorMessage(e);
    }
    return r;
}

} // namespace

MapBox DrawInput::window() const
{
    const COnePXHowMuchCM& t = view.transform;
    // Absolute values make the window grow outwards even for a negative step: 100 to 200 with a
    // step of -0.5 becomes 99.5 to 200.5.
    const double my = std::abs(t.getPrepocitanaSumaY()), mx = std::abs(t.getPrepocitanaSumaX());
    return MapBox{t.getYmin() - my, t.getXmin() - mx, t.getYmax() + my, t.getXmax() + mx};
}

QImage newLayerImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so without the fill the layer would cover the others
    // with garbage.
    image.fill(Qt::transparent);
    return image;
}

bool mapMeetsView(const TObjektMapa& mapa, const TRPoint& view)
{
    return MapBox{mapa.getMinY(), mapa.getMinX(), mapa.getMaxY(), mapa.getMaxX()}.meets(
        MapBox{view.Ymin, view.Xmin, view.Ymax, view.Xmax});
}

QString displayText(const QString& text, const QString& vymera, bool marked)
{
    if (!marked)
        return text;
    // For text "12/3" and area "450" this gives "12/3[450 m2]".
    return text + QLatin1Char('[') + vymera + QStringLiteral(" m2]");
}

LayerResult drawPolygons(const DrawInput& in, const std::atomic<bool>& stop)
{
    return guarded(in, [&](LayerResult& r) {
        LayerPainter bt(r.image);
        bt.setBrush(Qt::black);
        CUZnaky znaky;
        CGEOALG geoalg;
        CObjeckCiarka ciarka(in.view, znaky, geoalg, &stop);
        for (const MapToDraw& m : in.maps) {
            const int mierka = m.mapa->getMierka();
            const bool ok = forEachObject(in, m, stop, [&](int i, const TObjektVrstva& o) {
                // Stays null for an unmarked object; otherwise it points into the pass's own
                // marks, which don't change while drawing.
                const qint32* mark = nullptr;
                if (m.marks) {
                    auto it = m.marks->constFind(i);
                    if (it != m.marks->constEnd())
                        mark = &it.value();
                }
                for (const TObjektPolygon& p : o.getObjektPolygonList()) {
                    // Leaves only this object; the check in forEachObject then ends the walk
                    // before another object is visited.
                    if (stop.load(std::memory_order_relaxed))
                        return;
                    if (p.count() <= 1)
                        continue;
                    ciarka.getBitmapFromObjectPolygonList(p.getObjektPointList(), mierka, bt);
                    if (mark)
                        ciarka.fillPolygonIfDlzny(p.getObjektPointList(), bt, *mark);
                }
            });
            if (!ok)
                break;
        }
        // Reached after a stop as well, so a partial picture comes with its true counts; they are
        // edges, not polygons.
        r.drawn = ciarka.edgesDrawn();
        r.work = ciarka.work();
    });
}

LayerResult drawSymbols(const DrawInput& in, const std::atomic<bool>& stop)
{
    return guarded(in, [&](LayerResult& r) {
        LayerPainter bt(r.image);
        bt.setBrush(Qt::black);  // the layer's black brush fills symbols 44 and 436
        CUZnaky znaky;
        const double sX = in.view.transform.getPrepocitanaSumaX();
        for (const MapToDraw& m : in.maps) {
            const int mierka = m.mapa->getMierka();
            const bool ok = forEachObject(in, m, stop, [&](int, const TObjektVrstva& o) {
                for (const TObjektPolygon& p : o.getObjektPolygonList()) {
                    if (stop.load(std::memory_order_relaxed))
                        return;
                    if (p.count() != 1)
                        continue;
                    const TObjektPoint& pt = p.getObjektPointList()[0];
                    QPoint pixel;
                    if (!anchorDrawn(in, pt, pixel))
                        continue;
                    // Height times map scale over 1000 gives map units, and the step turns them
                    // into pixels: scale 2000, height 3 and step 0.5 give 6 units, so 12 pixels.
                    // Without a positive step the size is 1.
                    int s = sX > 0 ? math::roundToInt(mierka * pt.getVyskaTextu() / 1000 / sX) : 1;
                    // Zoomed far out the size rounds to 0; the floor keeps the symbol on the
                    // picture.
                    s = std::max(s, 1);
                    znaky.getListCoordinator(bt, pt.getCisloZnaku(), pixel.x(), pixel.y(), s, pt.getAngle());
                    ++r.drawn;
                }
            });
            if (!ok)
                break;
        }
    });
}

namespace {

// Pixel limit for the height and the width of a text alike, applied before a font is made.
constexpr int kMaxTextHeight = 4096;

// Fonts by height, width and angle, with their ascent and advance measure; one per layer pass.
class FontCache
{
public:
    explicit FontCache(const QString& family) : mFamily(family) {}

    // The metrics sit behind a pointer because QFontMetrics has no default constructor, and an
    // entry is created empty and then filled.
    struct Entry
    {
        QFont font;
        std::unique_ptr<QFontMetrics> metrics;
    };

    // The reference stays valid while the cache lives, since std::map doesn't move its elements on
    // insertion; drawTexts relies on this when it remembers a font's address.
    const Entry& get(int h, int w)
    {
        auto key = std::make_pair(h, w);
        auto it = mFonts.find(key);
        if (it != mFonts.end())
            return it->second;
        QFont f(mFamily);
        f.setPixelSize(h);
        f.setWeight(QFont::Normal);
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
        f.setStyleHint(QFont::SansSerif);
        // The width is the average character width the text asks for, as a stretch of the font.
        const int avg = QFontMetrics(f).averageCharWidth();
        // A wanted width of 6 where the font averages 8 gives a stretch of 75. The bounds are
        // those setStretch accepts, and a font reporting no width keeps its natural one.
        if (avg > 0)
            f.setStretch(std::clamp(math::roundToInt(100.0 * w / avg), 1, 4000));
        Entry e;
        e.font = f;
        // Measured after the stretch is set, or centred and right-aligned texts would be shifted
        // by the unstretched width.
        e.metrics = std::make_unique<QFontMetrics>(f);
        return mFonts.emplace(key, std::move(e)).first->second;
    }

private:
    QString mFamily;
    std::map<std::pair<int, int>, Entry> mFonts;
};

} // namespace

LayerResult drawTexts(const DrawInput& in, const std::atomic<bool>& stop)
{
    return guarded(in, [&](LayerResult& r) {
        QPainter painter(&r.image);
        painter.setPen(Qt::black);
        FontCache fonts(in.fontFamily);
        const double sX = in.view.transform.getPrepocitanaSumaX();
        // The font last given to the painter, compared by address to save setting it again for
        // runs of equal texts.
        const QFont* current = nullptr;
        for (const MapToDraw& m : in.maps) {
            const int mierka = m.mapa->getMierka();
            const bool ok = forEachObject(in, m, stop, [&](int i, const TObjektVrstva& o) {
                const bool marked = m.marks && m.marks->contains(i);
                for (const TObjektText& t : o.getTextList()) {
                    if (stop.load(std::memory_order_relaxed))
                        return;
                    QPoint pixel;
                    if (!anchorDrawn(in, t.getPoint(), pixel))
                        continue;
                    const double units = sX > 0 ? mierka * t.getVyskaTextu() / 1000 / sX : 0;
                    // A text taller than several views (a height from a file) is cut to that.
                    const int h = std::clamp(math::roundToInt(units), 1, kMaxTextHeight);
                    // Characters are taken as half as wide as the text is high: 12 pixels high
                    // asks for 6 wide.
                    const int w = std::clamp(math::roundToInt(units / 2), 1, kMaxTextHeight);
                    const FontCache::Entry& e = fonts.get(h, w);
                    if (current != &e.font) {
                        painter.setFont(e.font);
                        current = &e.font;
                    }
                    // Composed before measuring, so the alignment counts the area added to a
                    // marked text.
                    const QString s = displayText(t.getText(), t.getVymera(), marked);
                    // The reference point: 1/4 left, 2/5 centre, 3/6 right; the anchor is the top
                    // of the text cell.
                    int dx = 0;
                    // A text 40 pixels wide starts 20 left of the anchor when centred and 40 left
                    // when right-aligned.
                    switch (t.getVztaznyBodText()) {
                    case 2:
                    case 5: dx = -e.metrics->horizontalAdvance(s) / 2; break;
                    case 3:
                    case 6: dx = -e.metrics->horizontalAdvance(s); break;
                    default: break;
                    }
                    // Angles count 400 to the full circle: 100 becomes 90 degrees, and 33 becomes
                    // 29.7, rounded to 30.
                    const double degrees = math::roundHalfEven(t.getUholTextu() * 0.9);
                    QTransform tr;
                    tr.translate(pixel.x(), pixel.y());
                    // Qt turns clockwise for positive angles, hence the minus. Coming after the
                    // translation, the rotation is about the anchor, and dx then runs along the
                    // slanted line.
                    if (degrees != 0)
                        tr.rotate(-degrees);
                    painter.setTransform(tr);
                    // drawText takes the baseline, so the ascent moves the text down until its top
                    // meets the anchor.
                    painter.drawText(QPoint(dx, e.metrics->ascent()), s);
                    ++r.drawn;
                }
            });
            if (!ok)
                break;
        }
    });
}
