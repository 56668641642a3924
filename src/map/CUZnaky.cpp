#include "map/CUZnaky.h"

#include "map/LayerPainter.h"
#include "core/Error.h"
#include "platform/math/Rounding.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Symbol heights come from the files' scale factors: a height beyond any screen is cut to this.
constexpr int kMaxHeight = 16384;

int saneHeight(int h)
{
    return std::clamp(h, -kMaxHeight, kMaxHeight);
}

// The local frame of one symbol: local points are offsets from the anchor, turned about the
// centre by theta (clockwise positive).
struct Frame
{
    QPoint anchor;
    QPoint centre;
    double theta = 0;
    int H = 1;

    // n/d of H, truncated toward zero.
    int f(int n, int d = 1) const { return int(qint64(n) * H / d); }
    // A decimal part of H, rounded half to even.
    int dec(double v) const { return math::roundToInt(v * H); }
    QPoint pt(int lx, int ly) const { return CUZnaky::turnPoint(anchor + QPoint(lx, ly), centre, theta); }
    // Not turned (the ticks of symbols 1, 2 and 5).
    QPoint raw(int lx, int ly) const { return anchor + QPoint(lx, ly); }
};

void polyline(LayerPainter& bt, std::initializer_list<QPoint> pts)
{
    QPolygon poly;
    poly.reserve(int(pts.size()));
    for (QPoint p : pts)
        poly << p;
    bt.ready().drawPolyline(poly);
}

void polyline(LayerPainter& bt, const QPolygon& poly)
{
    bt.ready().drawPolyline(poly);
}

void circle(LayerPainter& bt, const Frame& fr, int cx, int cy, int r)
{
    const QPoint c = fr.pt(cx, cy);
    const QPoint s = c + QPoint(r, 0);
    CUZnaky::arcThrough(bt, c, s, s);
}

void arc(LayerPainter& bt, const Frame& fr, QPoint c, QPoint s, QPoint e)
{
    CUZnaky::arcThrough(bt, fr.pt(c.x(), c.y()), fr.pt(s.x(), s.y()), fr.pt(e.x(), e.y()));
}

void filled(LayerPainter& bt, const Frame& fr, std::initializer_list<QPoint> local)
{
    QPolygon poly;
    for (QPoint p : local)
        poly << fr.pt(p.x(), p.y());
    bt.ready().drawPolygon(poly);
}

// A rectangle of width w and height t about (cx, cy) with seven strokes inside.
void hatchedBox(LayerPainter& bt, const Frame& fr, int cx, int cy, int w, int t)
{
    const int left = cx - w / 2, right = cx + w / 2, top = cy - t / 2, bottom = cy + t / 2;
    polyline(bt, {fr.pt(left, top), fr.pt(left, bottom), fr.pt(right, bottom), fr.pt(right, top), fr.pt(left, top)});
    const int in = fr.f(1, 16);
    QPolygon s;
    s << fr.pt(right, top);
    for (int k = 1; k <= 7; ++k) {
        const int y = top + k * t / 8;
        const QPoint r = fr.pt(right - in, y), l = fr.pt(left + in, y);
        if (k % 2)
            s << r << l;
        else
            s << l << r;
    }
    s << fr.pt(left + in, bottom);
    polyline(bt, s);
}

void hatchedRing(LayerPainter& bt, const Frame& fr, int cx, int cy, QPoint first, int corners, double step,
                 std::initializer_list<std::pair<double, double>> strokes, int s)
{
    const QPoint c(cx, cy);
    QPolygon ring;
    for (int i = 0; i < corners; ++i) {
        const QPoint q = CUZnaky::turnPoint(c + first, c, step * i);
        ring << fr.pt(q.x(), q.y());
    }
    ring << ring.front();
    polyline(bt, ring);
    QPolygon serp;
    for (const auto& [u, v] : strokes)
        serp << fr.pt(cx + math::roundToInt(u * s), cy + math::roundToInt(v * s));
    polyline(bt, serp);
}

void hatchedOctagon(LayerPainter& bt, const Frame& fr, int cx, int cy, int s)
{
    hatchedRing(bt, fr, cx, cy, QPoint(-s, -s / 3), 8, 45,
                {{0.333, -1}, {0.333, -0.750}, {-0.295, -0.766}, {-0.571, -0.590}, {0.590, -0.571},
                 {0.766, -0.295}, {-0.750, -0.333}, {-0.821, -0.014}, {0.821, 0.014}, {0.750, 0.333},
                 {-0.766, 0.295}, {-0.590, 0.571}, {0.571, 0.590}, {0.295, 0.766}, {-0.333, 0.750}},
                s);
}

void hatchedDecagon(LayerPainter& bt, const Frame& fr, int cx, int cy, int s)
{
    hatchedRing(bt, fr, cx, cy, QPoint(-s, 0), 10, 36,
                {{-0.309, -0.951}, {-0.309, -0.826}, {0.236, -0.850}, {0.487, -0.735}, {-0.549, -0.690},
                 {-0.735, -0.487}, {0.690, -0.549}, {0.826, -0.309}, {-0.850, -0.236}, {-0.881, 0.039},
                 {0.881, -0.039}, {0.850, 0.236}, {-0.826, 0.309}, {-0.690, 0.549}, {0.735, 0.487},
                 {0.549, 0.690}, {-0.487, 0.735}, {-0.236, 0.850}, {-0.309, 0.951}},
                s);
}

// An arrow from the anchor: shaft of length L along the local x axis, barbs from the tip back to
// the shaft's middle, `across` pixels to either side; the figure turned counterclockwise by d.
void arrow(LayerPainter& bt, QPoint a, int L, int across, double d, bool dottedShaft)
{
    const double r = d * kPi / 180;
    const double c = std::cos(r), s = std::sin(r);
    auto turn = [&](double dx, double dy) {
        return QPoint(a.x() + math::roundToInt(dx * c + dy * s), a.y() + math::roundToInt(-dx * s + dy * c));
    };
    const QPoint tip = turn(L, 0);
    const Qt::PenStyle remembered = bt.style();
    if (dottedShaft)
        bt.setStyle(Qt::DotLine);
    bt.line(a, tip);
    bt.setStyle(remembered);
    bt.line(tip, turn(L / 2.0, across));
    bt.line(tip, turn(L / 2.0, -across));
}

// Every tabled symbol except the arrows and the S of 22/23, drawn in its frame.
void drawTabled(LayerPainter& bt, int n, const Frame& fr)
{
    auto P = [&](int x, int y) { return fr.pt(x, y); };
    auto L = [&](QPoint a, QPoint b) { bt.line(a, b); };
    auto F = [&](int num, int den) { return fr.f(num, den); };
    auto D = [&](double v) { return fr.dec(v); };
    const int H = fr.H;
    switch (n) {
    case 1:
        circle(bt, fr, 0, 0, H);
        L(fr.raw(-F(1, 16), 0), fr.raw(F(1, 16), 0));
        break;
    case 2:
        bt.setStyle(Qt::DotLine);
        circle(bt, fr, 0, -F(1, 2), H);
        L(fr.raw(-F(1, 16), -F(1, 2)), fr.raw(F(1, 16), -F(1, 2)));
        bt.setStyle(Qt::SolidLine);
        break;
    case 3:
    case 4:
        circle(bt, fr, 0, -F(1, 2), H);
        L(P(D(-0.707), D(0.207)), P(D(0.707), D(-1.207)));
        L(P(D(0.707), D(0.207)), P(D(-0.707), D(-1.207)));
        break;
    case 5:
        circle(bt, fr, 0, 0, F(1, 2));
        L(fr.raw(-F(1, 32), 0), fr.raw(F(1, 32), 0));
        break;
    case 6:
        circle(bt, fr, 0, 0, F(1, 2));
        L(P(D(-0.354), D(0.354)), P(D(0.354), D(-0.354)));
        L(P(D(0.354), D(0.354)), P(D(-0.354), D(-0.354)));
        L(P(0, -F(1, 2)), P(0, -H));
        L(P(0, -H), P(-F(1, 4), -F(2, 3)));
        L(P(0, -H), P(F(1, 4), -F(2, 3)));
        break;
    case 7:
        hatchedBox(bt, fr, -2 * H, 0, H, F(1, 2));
        hatchedBox(bt, fr, 0, 0, H, F(1, 2));
        hatchedOctagon(bt, fr, H, 0, F(1, 4));
        break;
    case 8:
        hatchedOctagon(bt, fr, 0, 0, F(1, 4));
        hatchedBox(bt, fr, -F(13, 8), 0, F(7, 4), F(1, 2));
        hatchedBox(bt, fr, F(13, 8), 0, F(7, 4), F(1, 2));
        break;
    case 9:
        hatchedOctagon(bt, fr, -F(3, 2), 0, F(1, 2));
        hatchedOctagon(bt, fr, 0, 0, F(1, 2));
        hatchedOctagon(bt, fr, F(3, 2), 0, F(1, 2));
        break;
    case 10:
        hatchedOctagon(bt, fr, -2 * H, 0, F(1, 2));
        hatchedOctagon(bt, fr, 2 * H, 0, F(1, 2));
        break;
    case 11:
        L(P(F(3, 2), -F(1, 4)), P(F(5, 2), F(1, 4)));
        L(P(F(3, 2), F(1, 4)), P(F(5, 2), -F(1, 4)));
        L(P(2 * H, 0), P(2 * H, F(1, 2)));
        L(P(-F(5, 2), -F(1, 4)), P(-F(3, 2), F(1, 4)));
        L(P(-F(5, 2), F(1, 4)), P(-F(3, 2), -F(1, 4)));
        L(P(-2 * H, 0), P(-2 * H, F(1, 2)));
        break;
    case 12:
        hatchedOctagon(bt, fr, -F(3, 2), 0, F(1, 2));
        hatchedOctagon(bt, fr, F(3, 2), 0, F(1, 2));
        break;
    case 13:
        polyline(bt, {P(0, 0), P(0, -F(1, 3)), P(0, F(2, 3))});
        break;
    case 14:
        L(P(0, 0), P(0, H));
        break;
    case 15:
        L(P(0, 0), P(0, -H));
        break;
    case 16:
        L(P(-F(1, 2), H), P(0, 0));
        L(P(0, 0), P(F(1, 2), H));
        break;
    case 17:
        L(P(-F(1, 2), -H), P(0, 0));
        L(P(0, 0), P(F(1, 2), -H));
        break;
    case 18:
        L(P(-F(1, 2), 0), P(-F(1, 2), -F(2, 3)));
        L(P(F(1, 2), 0), P(F(1, 2), -F(2, 3)));
        break;
    case 19:
        L(P(-F(1, 2), 0), P(-F(1, 2), H));
        L(P(F(1, 2), 0), P(F(1, 2), H));
        break;
    case 20:
        polyline(bt, {P(-H, 0), P(D(-0.866), -F(1, 2)), P(-F(1, 2), D(-0.866)), P(0, -H), P(F(1, 2), D(-0.866)),
                      P(D(0.866), -F(1, 2)), P(H, 0)});
        break;
    case 21:
        polyline(bt, {P(H, 0), P(D(0.866), F(1, 2)), P(F(1, 2), D(0.866)), P(0, H), P(-F(1, 2), D(0.866)),
                      P(D(-0.866), F(1, 2)), P(-H, 0)});
        break;
    case 29:
        arc(bt, fr, {0, -F(1, 6)}, {0, F(1, 6)}, {0, -F(1, 2)});
        arc(bt, fr, {0, -F(5, 6)}, {0, -F(7, 6)}, {0, -F(1, 2)});
        L(P(0, 0), P(0, -F(7, 6)));
        break;
    case 30:
        L(P(0, -F(1, 6)), P(F(1, 3), -F(1, 6)));
        circle(bt, fr, 0, -F(1, 2), F(1, 3));
        break;
    case 31:
        circle(bt, fr, 0, -F(3, 4), F(1, 2));
        L(P(0, 0), P(0, -F(1, 4)));
        L(P(0, 0), P(F(1, 2), 0));
        break;
    case 32:
        L(P(-F(1, 4), 0), P(-F(1, 4), -H));
        L(P(F(1, 4), 0), P(F(1, 4), -H));
        break;
    case 34:
        L(P(-F(1, 3), 0), P(0, -H));
        L(P(0, -H), P(F(1, 3), 0));
        L(P(F(1, 3), 0), P(F(2, 3), 0));
        break;
    case 40:
        L(P(-F(1, 2), -H), P(0, 0));
        L(P(0, 0), P(F(1, 2), -H));
        L(P(-F(1, 2), 0), P(-F(1, 4), 0));
        L(P(F(1, 2), 0), P(F(1, 4), 0));
        break;
    case 41:
        L(P(0, 0), P(0, -H));
        L(P(-F(1, 2), -F(1, 2)), P(F(1, 2), -F(1, 2)));
        break;
    case 42:
        arc(bt, fr, {0, -F(3, 4)}, {F(1, 4), -F(3, 4)}, {-F(1, 4), -F(3, 4)});
        arc(bt, fr, {0, -F(1, 4)}, {-F(1, 4), -F(1, 4)}, {F(1, 4), -F(1, 4)});
        L(P(-F(1, 4), -F(3, 4)), P(-F(1, 4), -F(1, 4)));
        L(P(F(1, 4), -F(3, 4)), P(F(1, 4), -F(1, 4)));
        L(P(-F(1, 4), -F(1, 2)), P(F(1, 4), -F(1, 2)));
        break;
    case 44:
        L(P(0, 0), P(0, -F(1, 4)));
        L(P(0, -F(3, 4)), P(0, -H));
        filled(bt, fr, {{-F(1, 4), -F(3, 4)}, {F(1, 4), -F(3, 4)}, {F(1, 4), -F(1, 4)}, {-F(1, 4), -F(1, 4)}});
        break;
    case 45:
        circle(bt, fr, 0, 0, F(1, 5));
        break;
    case 46:
        L(P(-F(1, 2), 0), P(F(1, 2), 0));
        break;
    case 50:
        L(P(0, 0), P(0, -H));
        L(P(-F(1, 4), -F(3, 4)), P(F(1, 4), -F(3, 4)));
        break;
    case 51:
        circle(bt, fr, 0, 0, F(1, 3));
        L(P(0, -F(1, 3)), P(0, -H));
        L(P(-F(1, 3), D(-0.556)), P(F(1, 3), D(-0.556)));
        break;
    case 67:
        L(P(0, 0), P(-H, H));
        break;
    case 68:
        L(P(0, 0), P(D(-1.206), D(-0.739)));
        break;
    case 69:
        L(P(0, 0), P(D(0.541), D(-1.307)));
        break;
    case 70:
        L(P(0, 0), P(D(1.375), D(0.330)));
        break;
    case 71:
        L(P(-H, -F(1, 2)), P(0, 0));
        L(P(0, 0), P(-H, F(1, 2)));
        break;
    case 72:
        L(P(H, -F(1, 2)), P(0, 0));
        L(P(0, 0), P(H, F(1, 2)));
        break;
    case 108:
        hatchedDecagon(bt, fr, 0, 0, F(1, 2));
        break;
    case 109:
        hatchedBox(bt, fr, 0, 0, H, H);
        break;
    case 192:
        L(P(-F(1, 2), 0), P(-F(1, 3), 0));
        L(P(-F(1, 3), 0), P(-F(1, 3), -F(1, 2)));
        L(P(-F(1, 3), -F(1, 2)), P(0, 0));
        L(P(0, 0), P(F(1, 2), 0));
        break;
    case 226:
        polyline(bt, {P(-F(1, 2), -H), P(-F(1, 4), -H), P(0, 0), P(F(1, 4), -H), P(F(1, 2), -H)});
        break;
    case 239:
        L(P(-F(1, 2), 0), P(-F(3, 2), 0));
        L(P(F(1, 2), 0), P(F(3, 2), 0));
        break;
    case 247:
        circle(bt, fr, 0, 0, F(1, 2));
        L(P(F(1, 2), 0), P(-F(1, 2), 0));
        break;
    case 254:
        arc(bt, fr, {-F(1, 4), -F(2, 3)}, {0, -F(2, 3)}, {-F(1, 2), -F(2, 3)});
        arc(bt, fr, {F(1, 4), -F(2, 3)}, {F(1, 2), -F(2, 3)}, {0, -F(2, 3)});
        arc(bt, fr, {-F(1, 8), -F(11, 24)}, {0, -F(11, 24)}, {-F(1, 4), -F(11, 24)});
        arc(bt, fr, {F(1, 8), -F(11, 24)}, {F(1, 4), -F(11, 24)}, {0, -F(11, 24)});
        circle(bt, fr, 0, 0, F(1, 4));
        L(P(0, -F(1, 4)), P(0, -F(2, 3)));
        break;
    case 263:
        hatchedDecagon(bt, fr, 0, 0, F(1, 4));
        hatchedBox(bt, fr, -F(13, 8), 0, F(7, 4), F(1, 2));
        hatchedBox(bt, fr, F(13, 8), 0, F(7, 4), F(1, 2));
        L(P(-F(5, 2), -F(1, 2)), P(-F(5, 2), F(1, 2)));
        L(P(-F(3, 4), -F(1, 2)), P(-F(3, 4), F(1, 2)));
        L(P(F(5, 2), -F(1, 2)), P(F(5, 2), F(1, 2)));
        L(P(F(3, 4), -F(1, 2)), P(F(3, 4), F(1, 2)));
        break;
    case 431:
        arc(bt, fr, {0, -F(1, 2)}, {F(1, 4), D(-0.722)}, {F(1, 4), D(-0.278)});
        polyline(bt, {P(F(1, 4), -H), P(F(1, 4), -F(1, 6)), P(F(1, 3), 0)});
        break;
    case 432: {
        const int fifth = F(1, 5), half = F(1, 2), q3 = -F(3, 4), m2 = -F(1, 2);
        L(P(0, -H), P(-5, 0));
        L(P(fifth, -H), P(fifth - 5, 0));
        L(P(-3, m2), P(-3 - half, m2));
        L(P(-4, q3), P(-4 - half, q3));
        L(P(fifth + half - 3, m2), P(fifth - 3, m2));
        L(P(fifth + half - 4, q3), P(fifth - 4, q3));
        break;
    }
    case 433:
        circle(bt, fr, 0, -F(3, 4), F(1, 12));
        L(P(-F(1, 2), -F(2, 3)), P(F(1, 2), -F(2, 3)));
        L(P(0, -F(2, 3)), P(-F(1, 4), 0));
        L(P(0, -F(2, 3)), P(F(1, 4), 0));
        break;
    case 434:
        arc(bt, fr, {0, -F(1, 4)}, {0, -F(1, 2)}, {0, 0});
        arc(bt, fr, {0, F(1, 4)}, {0, F(1, 2)}, {0, 0});
        break;
    case 435:
        L(P(-F(1, 2), 0), P(0, -H));
        L(P(F(1, 2), 0), P(0, -H));
        L(P(-F(1, 4), -F(1, 2)), P(F(3, 4), -F(1, 2)));
        break;
    case 436:
        L(P(-F(1, 8), -F(3, 4)), P(-F(1, 8), -F(3, 8)));
        L(P(-F(1, 8), -F(3, 8)), P(0, -F(5, 8)));
        L(P(0, -F(5, 8)), P(0, -F(1, 8)));
        L(P(0, -F(1, 8)), P(-F(1, 8), -F(1, 4)));
        L(P(0, -F(1, 8)), P(F(1, 8), -F(1, 4)));
        filled(bt, fr, {{-F(1, 8), -F(1, 8)}, {F(1, 4), -F(1, 8)}, {F(1, 4), F(1, 4)}, {-F(1, 8), F(1, 4)}});
        break;
    case 479:
        arc(bt, fr, {0, -F(1, 2)}, {F(1, 6), -F(2, 3)}, {-F(1, 6), -F(1, 2)});
        L(P(-F(1, 6), -F(1, 6)), P(-F(1, 6), D(-0.834)));
        break;
    default:
        break;  // not a symbol of the table: nothing
    }
}

// The S of two half circles across an edge (22 and 23 on a line).
void sAcrossEdge(LayerPainter& bt, QPoint p1, QPoint p2, QPoint p, int H)
{
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    const QPoint n(sign(p2.y() - p1.y()), sign(p1.x() - p2.x()));
    const int k = H / 3;
    CUZnaky::arcThrough(bt, p + k * n, p + 2 * k * n, p);
    CUZnaky::arcThrough(bt, p - k * n, p - 2 * k * n, p);
}

} // namespace

QPoint CUZnaky::turnPoint(QPoint q, QPoint centre, double theta)
{
    const double r = theta * kPi / 180;
    const double dx = q.x() - centre.x(), dy = q.y() - centre.y();
    const double c = std::cos(r), s = std::sin(r);
    return QPoint(centre.x() + math::roundToInt(dx * c - dy * s), centre.y() + math::roundToInt(dx * s + dy * c));
}

double CUZnaky::vectorAngle(QPoint a, QPoint b)
{
    const double dot = double(a.x()) * b.x() + double(a.y()) * b.y();
    const double la = std::sqrt(double(a.x()) * a.x() + double(a.y()) * a.y());
    const double lb = std::sqrt(double(b.x()) * b.x() + double(b.y()) * b.y());
    const double product = la * lb;
    double g = product == 0 ? 0 : std::acos(std::clamp(dot / product, -1.0, 1.0)) * 180 / kPi;
    if (b.y() < 0)
        g = 360 - g;
    return g;
}

void CUZnaky::arcThrough(LayerPainter& bt, QPoint centre, QPoint start, QPoint end)
{
    const double dx = double(start.x()) - centre.x(), dy = double(start.y()) - centre.y();
    const int r = math::roundToInt(std::sqrt(dx * dx + dy * dy));
    if (r <= 0) {
        bt.ready().drawPoint(centre);
        return;
    }
    // Angles counterclockwise from three o'clock with y pointing down on the screen.
    auto angleOf = [&](QPoint p) {
        return std::atan2(-(double(p.y()) - centre.y()), double(p.x()) - centre.x()) * 180 / kPi;
    };
    const double a0 = angleOf(start);
    double span = angleOf(end) - a0;
    while (span <= 0)
        span += 360;  // a span of 0 (start == end) is the full circle
    while (span > 360)
        span -= 360;
    const QRect box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    bt.ready().drawArc(box, math::roundToInt(a0 * 16), math::roundToInt(span * 16));
}

void CUZnaky::getListCoordinator(LayerPainter& bt, int znakCislo, int x, int y, int height, double angle) const
{
    const QPoint a(x, y);
    const int H = saneHeight(height);
    switch (znakCislo) {
    case 22:
    case 23:
        return;  // line symbols only
    case 238:
        arrow(bt, a, H, 5, gonToDeg(angle + 300), false);
        return;
    case 488:
    case 489:
        arrow(bt, a, math::roundToInt(3.0 * H), 3, gonToDeg(angle), znakCislo == 488);
        return;
    default:
        break;
    }
    Frame fr;
    fr.anchor = a;
    fr.centre = a;
    fr.theta = 360 - gonToDeg(angle + 300);
    fr.H = H;
    drawTabled(bt, znakCislo, fr);
}

void CUZnaky::getListCoordinator2(LayerPainter& bt, int znakCislo, QPoint p1, QPoint p2, QPoint p, int height) const
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("CUZnaky.getListCoordinator2"), [&] {
        const int H = saneHeight(height);
        if (znakCislo == 22 || znakCislo == 23) {
            sAcrossEdge(bt, p1, p2, p, H);
            return;
        }
        if (znakCislo == 41)
            return;  // a point symbol only
        const QPoint v(p2.x() - p1.x(), p1.y() - p2.y());
        const double g = vectorAngle(QPoint(1, 0), v);
        switch (znakCislo) {
        case 238:
            arrow(bt, p, H, 5, g, false);
            return;
        case 488:
        case 489:
            arrow(bt, p, H, 3, g, znakCislo == 488);
            return;
        default:
            break;
        }
        Frame fr;
        fr.anchor = turnPoint(p, p1, g);
        fr.centre = p1;
        fr.theta = 360 - gonToDeg(degToGon(g));
        fr.H = H;
        drawTabled(bt, znakCislo, fr);
    });
}
