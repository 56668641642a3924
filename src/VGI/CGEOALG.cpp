/*
 * Computes crossings, dashes, scale values and interval tests for the map, and also reads one cell
 * of a query result and matches a text against prefixes. The circle crossings come from FastGEO
 * and are filtered here to those inside the segment; when none qualifies the output arguments keep
 * what the caller put in them. The dash builder depends on that, walking along a line by repeated
 * calls of LineCircle.
 */
#include "VGI/CGEOALG.h"

#include "VGI/FastGEO.h"
#include "platform/math/Rounding.h"
#include "core/Error.h"
#include "platform/db/Statement.h"

#include <QPaintDevice>
#include <cmath>
#include <numeric>

namespace {

// The bounds may come in either order and are themselves excluded, so equal bounds accept nothing.
bool StrictlyBetween(double a, double b, double v)
{
    return v > std::min(a, b) && v < std::max(a, b);
}

constexpr double kFallbackPixelsPerMM = 96.0 / 25.4;

} // namespace

void CGEOALG::PixelsPerMM(const QPaintDevice& canvas, double& x, double& y) const
{
    const int wmm = canvas.widthMM();
    const int hmm = canvas.heightMM();
    // The cast keeps the fraction: 1920 pixels over 500 mm are 3.84, not 3. Each axis falls back
    // on its own.
    x = wmm > 0 ? double(canvas.width()) / wmm : kFallbackPixelsPerMM;
    y = hmm > 0 ? double(canvas.height()) / hmm : kFallbackPixelsPerMM;
}

void CGEOALG::countScaleAndScaleLeftSide(double canvasScale, double& scale, double& scaleLefSide) const
{
    scaleLefSide = 1;
    if (!std::isfinite(canvasScale) || canvasScale == 0) {  // no view yet: nothing to divide by
        scale = 1;
        return;
    }
    if (canvasScale > 1) {
        // The ratio s / m stays 1 / canvasScale through both loops; only the final rounding of
        // scale can shift it. For canvasScale 4, s = 0.25 and m = 1 grow to 2.5 and 10, are halved
        // to 0.625 and 2.5, and give scaleLefSide 1.25 and scale 5.
        double s = 1 / canvasScale;
        double m = 1;
        while (s > 0 && s < 1) {
            s *= 10;
            m *= 10;
        }
        // The halving goes one step too far, to below 1, and the doubling afterwards takes that
        // step back, which leaves scaleLefSide from 1 up to but not including 2.
        do {
            s /= 2;
            m /= 2;
        } while (s >= 1);
        scaleLefSide = s * 2;
        scale = math::roundHalfEven(m * 2);
    } else {
        scaleLefSide = 1 / canvasScale;
        scale = 1;
    }
}

void CGEOALG::LineCircle(double x1, double y1, double x2, double y2, double origoX, double origoY,
                         double r, double& x, double& y) const
{
    int count = 0;
    double ax = 0, ay = 0, bx = 0, by = 0;
    FastGEO::SegmentCircleCrossing(x1, y1, x2, y2, origoX, origoY, r, count, ax, ay, bx, by);
    if (count == 0)
        return;
    // One coordinate is enough, because on a horizontal or vertical segment the other has equal
    // bounds and can never pass. The first crossing wins when both qualify.
    if (StrictlyBetween(x1, x2, ax) || StrictlyBetween(y1, y2, ay)) {
        x = ax;
        y = ay;
    } else if (count == 2 && (StrictlyBetween(x1, x2, bx) || StrictlyBetween(y1, y2, by))) {
        x = bx;
        y = by;
    }
}

void CGEOALG::getLineCircle(QPoint p1, QPoint p2, QPoint origo, int r, QPoint& result) const
{
    int count = 0;
    double ax = 0, ay = 0, bx = 0, by = 0;
    FastGEO::SegmentCircleCrossing(p1.x(), p1.y(), p2.x(), p2.y(), origo.x(), origo.y(), r, count,
                                   ax, ay, bx, by);
    if (count == 0)
        return;
    // Both coordinates must pass here, unlike in LineCircle, so a horizontal or vertical segment
    // never changes result.
    auto accepted = [&](double px, double py) {
        return StrictlyBetween(p1.x(), p2.x(), px) && StrictlyBetween(p1.y(), p2.y(), py);
    };
    if (accepted(ax, ay))
        result = QPoint(math::roundToInt(ax), math::roundToInt(ay));
    else if (count == 2 && accepted(bx, by))
        result = QPoint(math::roundToInt(bx), math::roundToInt(by));
}

double CGEOALG::DistanceD(double x1, double y1, double x2, double y2) const
{
    return FastGEO::PointDistance(x1, y1, x2, y2);
}

bool CGEOALG::IsInRectagle(double minX, double maxX, double minY, double maxY, double x, double y) const
{
    return minX <= x && x <= maxX && minY <= y && y <= maxY;
}

// Each interval must come as minimum, then maximum. The comparisons are strict, so intervals that
// only touch, such as 0 to 5 and 5 to 9, do not count as overlapping.
bool CGEOALG::dimain1HatarosDomain2(double d1min, double d1max, double d2min, double d2max) const
{
    if (d1min < d2min && d1max > d2max)
        return true;  // domain1 holds domain2
    if (d1min < d2min && d2min < d1max && d1max < d2max)
        return true;  // domain1 overlaps the lower end of domain2
    if (d1min > d2min && d1max > d2max && d2max > d1min)
        return true;  // domain1 overlaps the upper end of domain2
    if (d1min > d2min && d1max < d2max)
        return true;  // domain1 lies inside domain2
    return false;
}

// For a line from 0 to 25 on the x axis and values 6, 4, two full patterns fit and give the pieces
// 0 to 6 and 10 to 16; the remaining 5 become the piece 20 to 25.
std::vector<CLine> CGEOALG::getSzaggatottVonalat(const CLine& line, const std::vector<double>& values) const
{
    return core::withErrorContext(core::Context::MessageFirst, QStringLiteral("CGEOALG.getSzaggatottVonalat"), [&] {
        std::vector<CLine> result;
        double remaining = DistanceD(line.getX1(), line.getY1(), line.getX2(), line.getY2());
        const double period = std::accumulate(values.begin(), values.end(), 0.0);
        double curX = line.getX1(), curY = line.getY1();
        const double endX = line.getX2(), endY = line.getY2();
        // A pattern without length would never advance: the segment is then one piece.
        if (period > 0 && std::isfinite(period) && std::isfinite(remaining)) {
            while (remaining >= period && remaining > 0) {
                for (size_t i = 0; i < values.size(); ++i) {
                    // The next point starts as the current one because LineCircle writes nothing
                    // when it finds no crossing strictly inside the rest of the line; the position
                    // then stays put.
                    double nextX = curX, nextY = curY;
                    LineCircle(curX, curY, endX, endY, curX, curY, values[i], nextX, nextY);
                    // The index restarts with every pattern, so with an odd number of values the
                    // last dash of one pattern is followed directly by the first dash of the next.
                    if (i % 2 == 0)
                        result.emplace_back(curX, curY, nextX, nextY);
                    curX = nextX;
                    curY = nextY;
                }
                remaining -= period;
            }
        }
        // The rest, shorter than one pattern, is always drawn whatever part of the pattern it is.
        result.emplace_back(curX, curY, endX, endY);
        return result;
    });
}

void CGEOALG::getKetPontKozeppontja(double x1, double x2, double y1, double y2, double& x3, double& y3) const
{
    x3 = (x1 + x2) * 0.5;
    y3 = (y1 + y2) * 0.5;
}

QString CGEOALG::getDataSetValue(const QString& colName, int rowValue, db::Statement& ds) const
{
    ds.reset();
    int row = 0;
    while (ds.step()) {
        // Rows are reached only by stepping through those before them, so the cost grows with
        // rowValue. A value below 1 never matches and runs through the whole result.
        if (++row == rowValue) {
            const QVariant v = ds.value(colName);  // throws when the column is absent
            const QString value = v.isNull() ? QString() : v.toString();
            // The text is already held in value, so the statement can be reset and left ready for
            // its next use.
            ds.reset();
            return value;
        }
    }
    ds.reset();
    return QString();
}

int CGEOALG::StringToCaseSelect(const QString& str, const QStringList& values) const
{
    // List order decides, not the length of the match: "Roads" against "Road", "Roads" gives 0, so
    // a longer prefix has to stand before a shorter one it begins with.
    for (int i = 0; i < values.size(); ++i)
        if (str.startsWith(values[i], Qt::CaseInsensitive))
            return i;
    return -1;
}
