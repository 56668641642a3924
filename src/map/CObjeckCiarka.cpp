#include "map/CObjeckCiarka.h"

#include "map/CUZnaky.h"
#include "map/LayerPainter.h"
#include "VGI/CGEOALG.h"
#include "core/Error.h"
#include "platform/math/Rounding.h"
#include "platform/math/TColor.h"

#include <QPolygon>
#include <QPolygonF>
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

// The part of the segment a-b inside the box [x0, x1] x [y0, y1] as parameters t0 <= t1 of
// a + t (b - a) (Liang-Barsky clipping); false when it misses the box.
bool clipSegment(QPointF a, QPointF b, double x0, double y0, double x1, double y1, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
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
    return clip(-dx, a.x() - x0) && clip(dx, x1 - a.x()) && clip(-dy, a.y() - y0) && clip(dy, y1 - a.y())
        && t0 <= t1;
}

// Whether the segment passes through the image [0, w] x [0, h].
bool crossesImage(QPoint a, QPoint b, int w, int h)
{
    double t0 = 0, t1 = 1;
    return clipSegment(QPointF(a), QPointF(b), 0, 0, w, h, t0, t1);
}

// A pixel position for drawing: the rounded pixel where it is one, else the exact value.
QPointF drawnPixel(QPointF exact, QPoint rounded)
{
    constexpr double kExact = 1e9;
    if (std::abs(exact.x()) < kExact && std::abs(exact.y()) < kExact)
        return QPointF(rounded);
    return exact;
}

QPointF clampToBox(QPointF p, double x0, double y0, double x1, double y1)
{
    return QPointF(std::clamp(p.x(), x0, x1), std::clamp(p.y(), y0, y1));
}

// Whether a pixel position still has sub-pixel precision in a double: beyond this, positions
// along an edge measured from that end are noise.
bool precise(QPointF p)
{
    constexpr double kPrecise = 1e12;
    return std::abs(p.x()) < kPrecise && std::abs(p.y()) < kPrecise;
}

// Most symbols laid along one edge: far more than a clipped edge has room for.
constexpr int kMaxSymbolsPerEdge = 100000;

// The pen of a colour value, converted once per colour.
QColor penColor(qint32 tcolor)
{
    switch (tcolor) {
    case kBlack: return Qt::black;
    default: return math::colorFromTColor(quint32(tcolor));
    }
}

} // namespace

struct CObjeckCiarka::Clip
{
    QPointF G1, G2;        // the edge's ends in pixels (swapped when flipped)
    bool flipped = false;  // measured from the second end: the first is too far for any precision
    double t0 = 0, t1 = 1; // the part within the widened image, as parameters of G1 + t (G2 - G1)
    QPointF C1, C2;        // the ends of that part
    double lengthPx = 0;   // |G2 - G1|
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the widened image
    int W = 0, H = 0;                        // the image

    bool holds(QPointF p) const { return p.x() >= x0 && p.x() <= x1 && p.y() >= y0 && p.y() <= y1; }

    // The part of the edge within the image widened by margin pixels (at most the clip's box):
    // its parameters and ends; false when the edge stays farther out.
    struct Part
    {
        double t0 = 0, t1 = 1;
        QPointF a, b;
        double m = 0;
        bool holds(QPointF p, int w, int h) const
        {
            return p.x() >= -m && p.x() <= w + m && p.y() >= -m && p.y() <= h + m;
        }
    };
    bool part(double margin, Part& p) const
    {
        p.m = std::min(margin, double(kClipMargin));
        if (!clipSegment(G1, G2, -p.m, -p.m, W + p.m, H + p.m, p.t0, p.t1))
            return false;
        const QPointF d = G2 - G1;
        p.a = clampToBox(G1 + d * p.t0, -p.m, -p.m, W + p.m, H + p.m);
        p.b = clampToBox(G1 + d * p.t1, -p.m, -p.m, W + p.m, H + p.m);
        return true;
    }
};

CObjeckCiarka::CObjeckCiarka(const LineView& view, const CUZnaky& znaky, const CGEOALG& geoalg,
                             const std::atomic<bool>* stop)
    : mView(view), mZnaky(znaky), mGeoalg(geoalg), mStop(stop)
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
    // A step that rounds to no pixel puts every symbol on the edge's first point, where none is
    // accepted: there is nothing to place.
    if (step <= 0)
        return result;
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

std::vector<QPoint> CObjeckCiarka::clippedSymbolPoints(const RLine& line, const Clip& c, int height) const
{
    std::vector<QPoint> result;
    const RSymbol& s = line.symbol;
    // Only symbols whose anchor is near enough the image to reach into it.
    Clip::Part near;
    if (!c.part(4.0 * std::abs(double(height)) + 16, near))
        return result;
    const double meanScale = (mView.transform.getPrepocitanaSumaX() + mView.transform.getPrepocitanaSumaY()) / 2;
    if (!(meanScale > 0) || !(c.lengthPx > 0) || !std::isfinite(c.lengthPx))
        return result;
    // As on a whole edge: no symbols on an edge that is horizontal or vertical on the screen.
    if (c.G1.x() == c.G2.x() || c.G1.y() == c.G2.y())
        return result;
    const int step = math::roundToInt((s.width / 2 + s.posun) / meanScale);
    if (step <= 0)
        return result;
    const QPointF dir = (c.G2 - c.G1) / c.lengthPx;
    const double d = mGeoalg.DistanceD(line.x1, line.y1, line.x2, line.y2);
    auto add = [&](QPointF p) {
        if (near.holds(p, c.W, c.H))
            result.push_back(math::roundToPoint(p));
    };
    switch (s.symbolPlace1) {
    case SymbolPlace::Period: {
        // Point k lies (k + 1) steps from the first end; only those on the clipped part are made,
        // counted from where it begins. Where the first end is that far, the part seen lies in
        // the edge's last stretch, which has none.
        if (c.flipped)
            break;
        const double unit = s.width + s.posun;
        const double n = unit > 0 ? math::roundHalfEven(d / unit) : 0;
        if (!(n > 0))
            break;
        const double begin = near.t0 * c.lengthPx;  // distance of the part's start from the first end
        const double visible = std::hypot(near.b.x() - near.a.x(), near.b.y() - near.a.y());
        const double first = std::max(1.0, std::ceil(begin / step));  // the first k + 1 on the part
        const double last = std::min(n, std::ceil(c.lengthPx / step) - 1);
        double offset = first * step - begin;
        if (!(offset >= 0) || offset > step)
            offset = 0;  // no precision left this far out: the phase does not matter
        for (double j = first; j <= last && offset <= visible && int(result.size()) < kMaxSymbolsPerEdge; ++j) {
            add(near.a + dir * offset);
            offset += step;
        }
        break;
    }
    case SymbolPlace::Uprostred:
        add((c.G1 + c.G2) / 2);
        break;
    case SymbolPlace::koncich:
        if (d > 1.9 * (s.width + s.posun) && step < c.lengthPx) {
            add(c.G1 + dir * step);
            add(c.G2 - dir * step);
        }
        break;
    default:
        break;
    }
    return result;
}

void CObjeckCiarka::drawPattern(const RLine& line, double periodPx, const Clip* clip, QPoint P1, QPoint P2,
                                LayerPainter& bt)
{
    const std::vector<double> pattern(line.dots.begin(), line.dots.end());
    const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    const double length = mGeoalg.DistanceD(line.x1, line.y1, line.x2, line.y2);
    // A pattern finer than a pixel cannot be seen: the edge is drawn whole.
    const bool whole = !(period > 0) || !(length > 0) || !(periodPx >= 1);
    double x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
    Clip::Part seen;
    if (!whole && clip) {
        // The pieces of the part that can show only (the image widened by the pen), starting at a
        // whole period so they lie where the whole edge has them, and ending two periods beyond
        // the part so its last stretch (drawn as one piece) stays outside the image.
        if (!clip->part(line.lineLatitude + 2.0, seen))
            return;
        const double s0 = std::floor(seen.t0 * length / period) * period;
        const double s1 = s0 + (std::ceil((seen.t1 - seen.t0) * length / period) + 2) * period;
        x1 = line.x1 + (line.x2 - line.x1) * (s0 / length);
        y1 = line.y1 + (line.y2 - line.y1) * (s0 / length);
        if (s1 < length) {
            x2 = line.x1 + (line.x2 - line.x1) * (s1 / length);
            y2 = line.y1 + (line.y2 - line.y1) * (s1 / length);
        }
    }
    const double part = mGeoalg.DistanceD(x1, y1, x2, y2);
    if (whole || !(part / period <= kMaxPatternPeriods)) {
        if (clip)
            bt.line(clip->C1, clip->C2);
        else
            bt.line(P1, P2);  // an edge of a file too long to split: drawn whole
        return;
    }
    const std::vector<CLine> pieces = mGeoalg.getSzaggatottVonalat(CLine(x1, y1, x2, y2), pattern);
    mWork += qint64(pieces.size());
    for (const CLine& piece : pieces) {
        if (stopped())
            return;
        if (!clip) {
            bt.line(getTPoint(piece.getX1(), piece.getY1()), getTPoint(piece.getX2(), piece.getY2()));
            continue;
        }
        const QPointF a = exactPixel(piece.getX1(), piece.getY1()), b = exactPixel(piece.getX2(), piece.getY2());
        double t0 = 0, t1 = 1;
        if (!clipSegment(a, b, -seen.m, -seen.m, clip->W + seen.m, clip->H + seen.m, t0, t1))
            continue;
        bt.line(math::roundToPoint(a + (b - a) * t0), math::roundToPoint(a + (b - a) * t1));
    }
}

void CObjeckCiarka::drawEdge(const RLine& line, QPoint P1, QPoint P2, LayerPainter& bt)
{
    ++mEdges;
    ++mWork;
    const Qt::PenStyle rememberedStyle = bt.style();
    const QColor rememberedColor = bt.color();
    bt.setColor(penColor(line.color));
    if (line.symbol.symbolNum != 0) {
        // Symbols come before the edge's own width is set: they take the width the previous
        // edge left.
        const std::vector<QPoint> places = getSymbolpoints(line, P1, P2);
        mWork += qint64(places.size());
        for (QPoint p : places) {
            if (stopped())
                break;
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
        const double pixels = std::hypot(double(P2.x()) - P1.x(), double(P2.y()) - P1.y());
        const double length = mGeoalg.DistanceD(line.x1, line.y1, line.x2, line.y2);
        const double period = std::accumulate(line.dots.begin(), line.dots.end(), 0.0);
        const double periodPx = length > 0 ? period * pixels / length : 0;
        drawPattern(line, periodPx, nullptr, P1, P2, bt);
    }
    bt.setStyle(rememberedStyle);
    bt.setColor(rememberedColor);
}

void CObjeckCiarka::drawClippedEdge(const RLine& line, const Clip& c, LayerPainter& bt)
{
    ++mEdges;
    ++mWork;
    const Qt::PenStyle rememberedStyle = bt.style();
    const QColor rememberedColor = bt.color();
    bt.setColor(penColor(line.color));
    const QPoint Q1 = math::roundToPoint(c.C1), Q2 = math::roundToPoint(c.C2);
    if (line.symbol.symbolNum != 0) {
        const int size = getSymbolSizePx(line.mierka, line.symbol.height);
        const int h = math::roundToInt(line.mierkovFaktor * size);
        const std::vector<QPoint> places = clippedSymbolPoints(line, c, h);
        mWork += qint64(places.size());
        for (QPoint p : places) {
            if (stopped())
                break;
            if (p.x() > 0 && p.y() > 0)  // turned towards the edge's own second point
                mZnaky.getListCoordinator2(bt, line.symbol.symbolNum, c.flipped ? Q2 : Q1, c.flipped ? Q1 : Q2, p, h);
        }
    }
    bt.setWidth(line.lineLatitude);
    if (line.dots.size() < 2) {
        bt.setStyle(line.stil);
        bt.line(c.C1, c.C2);
    } else {
        bt.setStyle(rememberedStyle);
        const double length = mGeoalg.DistanceD(line.x1, line.y1, line.x2, line.y2);
        const double period = std::accumulate(line.dots.begin(), line.dots.end(), 0.0);
        drawPattern(line, length > 0 ? period * c.lengthPx / length : 0, &c, Q1, Q2, bt);
    }
    bt.setStyle(rememberedStyle);
    bt.setColor(rememberedColor);
}

void CObjeckCiarka::getBitmapFromObjectPolygonList(const PointList& points, int mierka, LayerPainter& bt)
{
    if (points.size() < 2)
        return;
    const COption& option = mView.option;
    const int W = option.getImageWidth(), H = option.getImageHeight();
    Clip c;
    c.x0 = -kClipMargin;
    c.y0 = -kClipMargin;
    c.x1 = W + kClipMargin;
    c.y1 = H + kClipMargin;
    c.W = W;
    c.H = H;
    QPoint P1 = getTPoint(points[0].getPointX(), points[0].getPointY());
    QPointF F1 = exactPixel(points[0].getPointX(), points[0].getPointY());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (stopped())
            return;
        const TObjektPoint& a = points[i];
        const TObjektPoint& b = points[i + 1];
        const QPoint P2 = getTPoint(b.getPointX(), b.getPointY());
        const QPointF F2 = exactPixel(b.getPointX(), b.getPointY());
        const bool skipped = mView.skipDrawn
            && option.ISvalodiReszhalmaz(a.getPointX(), a.getPointY(), b.getPointX(), b.getPointY(), mView.last.Ymin,
                                         mView.last.Xmin, mView.last.Ymax, mView.last.Xmax, mView.recent.Ymin,
                                         mView.recent.Xmin, mView.recent.Ymax, mView.recent.Xmax);
        if (!skipped) {
            if (c.holds(F1) && c.holds(F2)) {
                // The box test lets through every edge that lies in the image or leaves it on one
                // side; an edge that crosses the image from one corner's outside to another's is
                // drawn too.
                if (option.getScreeBoolean(P1, P2) || crossesImage(P1, P2, W, H))
                    drawEdge(getRLine(a.getKreslKluc(), mierka, a.getPointX(), a.getPointY(), b.getPointX(),
                                      b.getPointY(), a.getMierkovyFakto()),
                             P1, P2, bt);
            } else {
                c.G1 = drawnPixel(F1, P1);
                c.G2 = drawnPixel(F2, P2);
                // Positions along the edge are measured from an end near enough for a pixel's
                // precision; an edge with both ends that far is not drawn.
                c.flipped = !precise(c.G1);
                if (c.flipped)
                    std::swap(c.G1, c.G2);
                if (precise(c.G1) && clipSegment(c.G1, c.G2, c.x0, c.y0, c.x1, c.y1, c.t0, c.t1)) {
                    const QPointF d = c.G2 - c.G1;
                    c.lengthPx = std::hypot(d.x(), d.y());
                    c.C1 = clampToBox(c.G1 + d * c.t0, c.x0, c.y0, c.x1, c.y1);
                    c.C2 = clampToBox(c.G1 + d * c.t1, c.x0, c.y0, c.x1, c.y1);
                    RLine line = getRLine(a.getKreslKluc(), mierka, a.getPointX(), a.getPointY(), b.getPointX(),
                                          b.getPointY(), a.getMierkovyFakto());
                    if (c.flipped) {
                        std::swap(line.x1, line.x2);
                        std::swap(line.y1, line.y2);
                    }
                    drawClippedEdge(line, c, bt);
                }
            }
        }
        P1 = P2;
        F1 = F2;
    }
}

void CObjeckCiarka::fillPolygonIfDlzny(const PointList& points, LayerPainter& bt, qint32 colorVrstve)
{
    if (points.size() < 2)
        return;
    const int W = mView.option.getImageWidth(), H = mView.option.getImageHeight();
    const double x0 = -kClipMargin, y0 = -kClipMargin, x1 = W + kClipMargin, y1 = H + kClipMargin;
    QPolygonF poly;
    poly.reserve(int(points.size()));
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    bool far = false;
    for (const TObjektPoint& p : points) {
        const QPointF f = exactPixel(p.getPointX(), p.getPointY());
        if (!std::isfinite(f.x()) || !std::isfinite(f.y()))
            return;
        const QPointF q = drawnPixel(f, getTPoint(p.getPointX(), p.getPointY()));
        poly << q;
        minX = std::min(minX, q.x());
        maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
        far = far || q.x() < x0 || q.x() > x1 || q.y() < y0 || q.y() > y1;
    }
    // Filled when any part of it meets the image; QPainter clips the rest.
    if (maxX < 0 || maxY < 0 || minX > W || minY > H)
        return;
    if (far) {
        // A polygon reaching far out is cut to the widened image first (Sutherland-Hodgman, one
        // side at a time); the cut runs outside the image, so what shows is unchanged.
        auto cut = [&](auto inside, auto cross) {
            QPolygonF out;
            for (int k = 0; k < poly.size(); ++k) {
                const QPointF a = poly[k], b = poly[(k + 1) % poly.size()];
                const bool ina = inside(a), inb = inside(b);
                if (ina)
                    out << a;
                if (ina != inb)
                    out << cross(a, b);
            }
            poly = out;
        };
        const auto atX = [](double x) {
            return [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
        };
        const auto atY = [](double y) {
            return [y](QPointF a, QPointF b) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
        };
        cut([&](QPointF q) { return q.x() >= x0; }, atX(x0));
        cut([&](QPointF q) { return q.x() <= x1; }, atX(x1));
        cut([&](QPointF q) { return q.y() >= y0; }, atY(y0));
        cut([&](QPointF q) { return q.y() <= y1; }, atY(y1));
        for (QPointF& q : poly)
            q = clampToBox(q, x0, y0, x1, y1);
        if (poly.size() < 2)
            return;
    }
    QPainter& p = bt.ready();
    const QBrush previous = p.brush();
    p.setBrush(math::colorFromTColor(quint32(colorVrstve)));
    if (far)
        p.drawPolygon(poly);
    else
        p.drawPolygon(poly.toPolygon());
    p.setBrush(previous);
}
