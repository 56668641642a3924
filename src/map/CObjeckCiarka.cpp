#include "map/CObjeckCiarka.h"

#include "map/CUZnaky.h"
#include "map/LayerPainter.h"
#include "VGI/CGEOALG.h"
#include "core/Error.h"
#include "platform/math/Rounding.h"
#include "platform/math/TColor.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr qint32 kBlack = 0x000000;
constexpr qint32 kBlue = 0xFF0000;
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kYellow = 0x00FFFF;
constexpr qint32 kGreen = 0x008000;

constexpr double kDots204[] = {2, 2};
constexpr double kDots413[] = {1, 1};
constexpr double kDots415[] = {1, 0.8, 0.3, 0.8};

using Place = CObjeckCiarka::SymbolPlace;

// More periods of a dash pattern than any real edge has (a 100 km edge of 1-unit dashes).
constexpr double kMaxPatternPeriods = 100000;

// Whether the segment passes through the image [0, w] x [0, h] (Liang-Barsky clipping).
bool crossesImage(QPoint a, QPoint b, int w, int h)
{
    double t0 = 0, t1 = 1;
    const double dx = double(b.x()) - a.x(), dy = double(b.y()) - a.y();
    auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    return clip(-dx, a.x()) && clip(dx, w - double(a.x())) && clip(-dy, a.y()) && clip(dy, h - double(a.y()));
}

// The pen of a colour value, converted once per colour.
QColor penColor(qint32 tcolor)
{
    switch (tcolor) {
    case kBlack: return Qt::black;
    default: return math::colorFromTColor(quint32(tcolor));
    }
}

} // namespace

CObjeckCiarka::CObjeckCiarka(const LineView& view, const CUZnaky& znaky, const CGEOALG& geoalg)
    : mView(view), mZnaky(znaky), mGeoalg(geoalg)
{
}

CObjeckCiarka::RLine CObjeckCiarka::getRLine(int key, int mierka, double x1, double y1, double x2, double y2,
                                             double mierkovFaktor)
{
    RLine r;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.mierka = mierka;
    r.mierkovFaktor = mierkovFaktor;
    r.color = kBlack;
    r.lineLatitude = 1;
    r.stil = Qt::SolidLine;
    auto symbol = [&](int num, Place place, double height, double width, double posun, double period, int faktor,
                      qint32 color) {
        r.symbol = RSymbol{place, false, num, color, height, width, posun, period, faktor};
    };
    switch (key) {
    case 2: r.lineLatitude = 4; break;
    case 4: r.color = kBlue; r.stil = Qt::DotLine; break;
    case 13:
    case 15: r.stil = Qt::DotLine; break;
    case 60: symbol(23, Place::Uprostred, 1, 1, 0, 0, 0, kBlack); break;
    case 61: r.stil = Qt::DotLine; symbol(23, Place::Uprostred, 1, 1, 0, 0, 0, kBlack); break;
    case 204:
        r.color = kRed;
        r.dots = kDots204;
        symbol(192, Place::Period, 1, 1, 11, 100, 1, kRed);
        break;
    case 289: symbol(10, Place::koncich, 1, 1, 3.5, 0, 1, kBlack); break;
    case 298: symbol(11, Place::koncich, 2, 10, 10, 0, 1, kBlack); break;
    case 325: symbol(263, Place::koncich, 2, 10, 7, 0, 1, kBlack); break;
    case 404: r.color = kYellow; r.lineLatitude = 4; break;
    case 413: r.color = kGreen; r.lineLatitude = 6; r.dots = kDots413; break;
    case 415: r.color = kBlue; r.stil = Qt::DotLine; r.dots = kDots415; break;
    case 460:
    case 461: r.color = kRed; break;
    default: break;  // keys 1 and 3 and every other key: black, 1 pixel, solid
    }
    return r;
}

int CObjeckCiarka::getSymbolSizePx(int mierka, double height) const
{
    const double sX = mView.transform.getPrepocitanaSumaX();
    if (!(sX > 0))
        return 1;
    const int px = math::roundToInt(mierka * (height / 1000) / sX);
    return px == 0 ? 1 : px;
}

std::vector<QPoint> CObjeckCiarka::getSymbolpoints(const RLine& line, QPoint P1, QPoint P2) const
{
    const QPoint none(-1, -1);
    std::vector<QPoint> result{none};
    const double d = mGeoalg.DistanceD(line.x1, line.y1, line.x2, line.y2);
    const double meanScale = (mView.transform.getPrepocitanaSumaX() + mView.transform.getPrepocitanaSumaY()) / 2;
    if (!(meanScale > 0))
        return result;
    const RSymbol& s = line.symbol;
    const int step = math::roundToInt((s.width / 2 + s.posun) / meanScale);
    auto along = [&](QPoint from, int radius) {
        QPoint p = none;
        mGeoalg.getLineCircle(P1, P2, from, radius, p);
        return p;
    };
    switch (s.symbolPlace1) {
    case SymbolPlace::Period: {
        const double unit = s.width + s.posun;
        int n = unit > 0 ? math::roundToInt(d / unit) : 0;
        if (n <= 0)
            break;
        // Points beyond the edge's pixel length find no crossing and draw nothing: a long edge
        // from a file does not make more of them than fit on it.
        const double pixels = std::hypot(double(P2.x()) - P1.x(), double(P2.y()) - P1.y());
        if (step > 0)
            n = int(std::min<double>(n, pixels / step + 1));
        result.clear();
        for (int k = 0; k < n; ++k)
            result.push_back(along(P1, (k + 1) * step));
        break;
    }
    case SymbolPlace::Uprostred:
        result = {QPoint((P1.x() + P2.x()) / 2, (P1.y() + P2.y()) / 2)};
        break;
    case SymbolPlace::koncich:
        if (d > 1.9 * (s.width + s.posun))
            result = {along(P1, step), along(P2, step)};
        break;
    default:
        break;
    }
    return result;
}

void CObjeckCiarka::drawEdge(const RLine& line, QPoint P1, QPoint P2, LayerPainter& bt)
{
    ++mEdges;
    const Qt::PenStyle rememberedStyle = bt.style();
    const QColor rememberedColor = bt.color();
    bt.setColor(penColor(line.color));
    if (line.symbol.symbolNum != 0) {
        // Symbols come before the edge's own width is set: they take the width the previous
        // edge left.
        for (QPoint p : getSymbolpoints(line, P1, P2)) {
            if (p.x() > 0 && p.y() > 0) {
                const int size = getSymbolSizePx(line.mierka, line.symbol.height);
                const int h = math::roundToInt(line.mierkovFaktor * size);
                mZnaky.getListCoordinator2(bt, line.symbol.symbolNum, P1, P2, p, h);
            }
        }
    }
    bt.setWidth(line.lineLatitude);
    if (line.dots.size() < 2) {
        bt.setStyle(line.stil);
        bt.line(P1, P2);
    } else {
        // Pieces of the pattern, in the style the pen had before this edge (not the key's).
        bt.setStyle(rememberedStyle);
        const std::vector<double> pattern(line.dots.begin(), line.dots.end());
        const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
        const double length = mGeoalg.DistanceD(line.x1, line.y1, line.x2, line.y2);
        if (!(period > 0) || length / period > kMaxPatternPeriods) {
            bt.line(P1, P2);  // an edge of a file too long to split: drawn whole
        } else {
            for (const CLine& piece :
                 mGeoalg.getSzaggatottVonalat(CLine(line.x1, line.y1, line.x2, line.y2), pattern))
                bt.line(getTPoint(piece.getX1(), piece.getY1()), getTPoint(piece.getX2(), piece.getY2()));
        }
    }
    bt.setStyle(rememberedStyle);
    bt.setColor(rememberedColor);
}

void CObjeckCiarka::getBitmapFromObjectPolygonList(const PointList& points, int mierka, LayerPainter& bt)
{
    if (points.size() < 2)
        return;
    const COption& option = mView.option;
    QPoint P1 = getTPoint(points[0].getPointX(), points[0].getPointY());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const TObjektPoint& a = points[i];
        const TObjektPoint& b = points[i + 1];
        const QPoint P2 = getTPoint(b.getPointX(), b.getPointY());
        // The box test lets through every edge that lies in the image or leaves it on one side;
        // an edge that crosses the image from one corner's outside to another's is drawn too.
        if ((option.getScreeBoolean(P1, P2) || crossesImage(P1, P2, option.getImageWidth(), option.getImageHeight()))
            && !(mView.skipDrawn
                 && option.ISvalodiReszhalmaz(a.getPointX(), a.getPointY(), b.getPointX(), b.getPointY(),
                                              mView.last.Ymin, mView.last.Xmin, mView.last.Ymax, mView.last.Xmax,
                                              mView.recent.Ymin, mView.recent.Xmin, mView.recent.Ymax,
                                              mView.recent.Xmax))) {
            const RLine line = getRLine(a.getKreslKluc(), mierka, a.getPointX(), a.getPointY(), b.getPointX(),
                                        b.getPointY(), a.getMierkovyFakto());
            drawEdge(line, P1, P2, bt);
        }
        P1 = P2;
    }
}

void CObjeckCiarka::fillPolygonIfDlzny(const PointList& points, LayerPainter& bt, qint32 colorVrstve)
{
    if (points.size() < 2)
        return;
    QPolygon poly;
    poly.reserve(int(points.size()));
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const TObjektPoint& p : points) {
        const QPoint q = getTPoint(p.getPointX(), p.getPointY());
        poly << q;
        minX = std::min(minX, q.x());
        maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
    }
    // Filled when any part of it meets the image; QPainter clips the rest.
    if (maxX < 0 || maxY < 0 || minX > mView.option.getImageWidth() || minY > mView.option.getImageHeight())
        return;
    QPainter& p = bt.ready();
    const QBrush previous = p.brush();
    p.setBrush(math::colorFromTColor(quint32(colorVrstve)));
    p.drawPolygon(poly);
    p.setBrush(previous);
}
