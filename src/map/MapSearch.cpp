/*
 * Turns the hits of a map search into red markers on a layer picture. buildMapTexts() prepares the
 * lookup from wording to point; for each map of the pass drawSearchMarks() lets markedPoints()
 * resolve the hits through it, converts the points to pixels and has drawSearchMarker() paint
 * them. Points carry map Y in x() and map X in y() all the way, and the pixel conversion relies on
 * that order.
 */
#include "map/MapSearch.h"

#include "VGI/TObjektMapa.h"
#include "platform/math/Rounding.h"

#include <QPainter>
#include <cmath>

std::shared_ptr<const MapTexts> buildMapTexts(const TObjektMapa& mapa)
{
    auto texts = std::make_shared<MapTexts>();
    // insert() replaces the value of a key already present, so the order of these loops decides
    // which point a repeated wording keeps.
    for (const TObjektVrstva& o : mapa.getObjektVrstvaList())
        for (const TObjektText& t : o.getTextList())
            texts->insert(t.getText(), QPointF(t.getPoint().getPointY(), t.getPoint().getPointX()));
    return texts;
}

std::vector<QPointF> markedPoints(const SearchMarks& marks, const TObjektMapa& mapa, const MapTexts& texts)
{
    std::vector<QPointF> points;
    // A name starting "KN123456" gives the prefix "KN" and the code "123456"; whatever follows the
    // eighth character is ignored.
    const QString name = mapa.getKatasterMeno().toUpper();
    const QString prefix = name.left(2);
    const QString code = name.mid(2, 6);
    for (const THladatParcelaMenoMapu& r : marks.results) {
        // chopped() must not be asked for more characters than the string has, hence the minimum
        // for short names. This comparison is case-sensitive, while the prefix and code below are
        // compared in upper case.
        if (!marks.allMaps && r.mapaMeno.chopped(std::min<qsizetype>(2, r.mapaMeno.size()))
                                  != mapa.getMenoSuboru().chopped(std::min<qsizetype>(2, mapa.getMenoSuboru().size())))
            continue;
        for (const TParcelaCisloMapaSuborZnak& h : r.parcelaCisloMapaSuborZnakList) {
            if (h.MapaSuborZnak.toUpper() != prefix || h.katasterCislo.toUpper() != code)
                continue;
            auto it = texts.constFind(h.ParcelaCislo);
            // A hit listed twice yields its point twice, and its marker is then drawn and counted
            // twice.
            if (it != texts.constEnd())
                points.push_back(*it);
        }
    }
    return points;
}

void drawSearchMarker(QImage& image, QPoint p)
{
    const int r = image.width() / 16;
    // Rotation keeps lengths, so the cross ends lie on the circle. With a width of 1600, r is 100
    // and turned(0, r) is p + (-71, 71).
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    const auto turned = [&](int dx, int dy) {
        return p + QPoint(math::roundToInt(dx * c - dy * s), math::roundToInt(dx * s + dy * c));
    };
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(p, r, r);
    painter.drawLine(turned(0, r), turned(0, -r));
    painter.drawLine(turned(r, 0), turned(-r, 0));
}

LayerResult drawSearchMarks(const SearchMarks& marks, const DrawInput& in, const std::atomic<bool>& stop)
{
    LayerResult result;
    result.image = newLayerImage(in.width, in.height);
    if (marks.results.empty())
        return result;
    for (const MapToDraw& m : in.maps) {
        if (stop.load(std::memory_order_relaxed))
            break;
        auto it = marks.texts.find(m.mapa.get());
        if (it == marks.texts.end() || !it->second)
            continue;
        for (const QPointF& pt : markedPoints(marks, *m.mapa, *it->second)) {
            // This leaves only the loop over points; the check at the head of the outer loop then
            // ends the pass.
            if (stop.load(std::memory_order_relaxed))
                break;
            const double px = in.view.transform.getPicX(pt.x()), py = in.view.transform.getPicY(pt.y());
            // The bound also keeps the conversion to int below within range. Points slightly
            // outside the picture pass, so the visible part of their marker is still drawn.
            if (std::abs(px) > 1e6 || std::abs(py) > 1e6)
                continue;  // far off the picture
            drawSearchMarker(result.image, QPoint(int(px), int(py)));
            ++result.drawn;
        }
    }
    return result;
}
