/*
 * Holds the loaded maps and answers questions about their extents, their names and the current
 * view window. Y is the horizontal axis and X the vertical one, so widths come from Y and heights
 * from X. The union of extents grows as maps are added, while the drawing size changes only when
 * one of its setters is called, so those have to run again after the list changes.
 */
#include "VGI/CImageCanvas.h"

#include "VGI/CGEOALG.h"
#include "platform/math/Rounding.h"

#include <algorithm>

CImageCanvas::CImageCanvas(const CGEOALG& geoalg) : mGeoalg(geoalg) {}

void CImageCanvas::addListObjectMapa(std::shared_ptr<TObjektMapa> mapa)
{
    if (listObjectMapa.empty()) {
        // The first map replaces the stored extents instead of widening them; otherwise the
        // initial zeros would count, and a map spanning 500 to 600 would give 0 to 600.
        povodneRozmery = TPovodnyS{mapa->getMinY(), mapa->getMaxY(), mapa->getMinX(), mapa->getMaxX()};
    } else {
        povodneRozmery.Ymin = std::min(povodneRozmery.Ymin, mapa->getMinY());
        povodneRozmery.Xmin = std::min(povodneRozmery.Xmin, mapa->getMinX());
        povodneRozmery.Ymax = std::max(povodneRozmery.Ymax, mapa->getMaxY());
        povodneRozmery.Xmax = std::max(povodneRozmery.Xmax, mapa->getMaxX());
    }
    listObjectMapa.push_back(std::move(mapa));
}

void CImageCanvas::listObjectMapaClear()
{
    // Only the list is emptied. The union of extents and the drawing size keep their values until
    // they are cleared or set, and a map still held through objektMapaPtr stays alive.
    listObjectMapa.clear();
}

double CImageCanvas::getMapaBitmapWidth(int i) const
{
    // The index is not checked, so it must lie below listObjectMapaCount().
    const TObjektMapa& m = getObjektMapa(i);
    return m.getMaxY() - m.getMinY();
}

double CImageCanvas::getMapaBitmapHeight(int i) const
{
    const TObjektMapa& m = getObjektMapa(i);
    return m.getMaxX() - m.getMinX();
}

void CImageCanvas::setBitmapWidth()
{
    if (listObjectMapa.empty()) {
        bitmapWidth = 0;
        return;
    }
    double lo = listObjectMapa.front()->getMinY(), hi = listObjectMapa.front()->getMaxY();
    for (const auto& m : listObjectMapa) {
        lo = std::min(lo, m->getMinY());
        hi = std::max(hi, m->getMaxY());
    }
    // The span is rounded, not its ends: 0.4 to 10.6 gives 10.2 and so 10, where rounded ends
    // would give 11.
    bitmapWidth = math::roundToInt(hi - lo);
}

void CImageCanvas::setBitmapHeight()
{
    if (listObjectMapa.empty()) {
        bitmapHeght = 0;
        return;
    }
    double lo = listObjectMapa.front()->getMinX(), hi = listObjectMapa.front()->getMaxX();
    for (const auto& m : listObjectMapa) {
        lo = std::min(lo, m->getMinX());
        hi = std::max(hi, m->getMaxX());
    }
    bitmapHeght = math::roundToInt(hi - lo);
}

void CImageCanvas::setRozsahVykresu(double ymin, double xmin, double ymax, double xmax)
{
    // The old edges must be saved before they are overwritten below. Setting Ymin to 100 and then
    // to 200 leaves YMinSik with recent 200 and last 100; if the edges are cleared in between,
    // last is 0.
    YMinSik = TSik{ymin, Ymin};
    XMinSik = TSik{xmin, Xmin};
    YMaxSik = TSik{ymax, Ymax};
    XMaxSik = TSik{xmax, Xmax};
    Ymin = ymin;
    Xmin = xmin;
    Ymax = ymax;
    Xmax = xmax;
}

QString CImageCanvas::getKatasterMeno(double x, double y) const
{
    // Where extents overlap, the map added earlier answers.
    for (const auto& m : listObjectMapa)
        if (x >= m->getMinX() && x <= m->getMaxX() && y >= m->getMinY() && y <= m->getMaxY())
            return m->getKatasterMeno();
    return QString();
}

template <class Name>
QString CImageCanvas::namesByDomain(double leftY, double topX, double rightY, double bottomX, Name name) const
{
    QString result;
    for (const auto& m : listObjectMapa) {
        // Y falls from left to right across the window, so the right edge is passed as the
        // minimum: left 500 and right 300 are tested as 300 to 500. X grows downwards, so the top
        // edge is its minimum. Equal names are not merged.
        if (!mGeoalg.dimain1HatarosDomain2(m->getMinY(), m->getMaxY(), rightY, leftY)
            || !mGeoalg.dimain1HatarosDomain2(m->getMinX(), m->getMaxX(), topX, bottomX))
            continue;
        // While the result is empty a name replaces it, so empty names leave no separator at the
        // front but do in the middle.
        if (result.isEmpty())
            result = name(*m);
        else
            result += QStringLiteral(", ") + name(*m);
    }
    return result;
}

QString CImageCanvas::getObecByDomain(double leftY, double topX, double rightY, double bottomX) const
{
    return namesByDomain(leftY, topX, rightY, bottomX, [](const TObjektMapa& m) { return m.getObecName(); });
}

QString CImageCanvas::getOkresByDomain(double leftY, double topX, double rightY, double bottomX) const
{
    return namesByDomain(leftY, topX, rightY, bottomX, [](const TObjektMapa& m) { return m.getOkresName(); });
}
