#pragma once

#include "VGI/COnePXHowMuchCM.h"
#include "VGI/COption.h"
#include "VGI/TObjektPolygon.h"

#include <QPoint>
#include <QPointF>
#include <QtGlobal>
#include <atomic>
#include <span>
#include <vector>

class CGEOALG;
class CUZnaky;
class LayerPainter;

// What the line painter reads of a drawing pass: the transform, the image, the two drawn-area
// windows and whether edges inside them may be skipped. The skip is allowed only when the pass
// starts from the previous pixels (after a right-drag pan); a pass on a blank picture draws
// everything it sees.
struct LineView
{
    COnePXHowMuchCM transform;
    COption option;
    TRPoint last;    // the window drawn before the current one
    TRPoint recent;  // the current window
    bool skipDrawn = false;
};

// The map's line work: every edge of a polygon in the style its first point's drawing key
// selects (pen colour, width, style, a dash pattern in map units, symbols along the edge), and
// the fill of marked objects. An edge or polygon with a point farther than kClipMargin pixels
// outside the image is first clipped to the image widened by that margin, so dashes, symbols
// and fills cost what is near the view, whatever coordinates a file holds. A raised stop flag
// ends the work at the next edge, dash piece or symbol. One instance per layer pass; the thread
// of that pass.
class CObjeckCiarka
{
public:
    enum class SymbolPlace : quint8 { Period, Uprostred, pociatok, konci, koncich, prerusCir, pociatokLine };

    struct RSymbol
    {
        SymbolPlace symbolPlace1 = SymbolPlace::Period;
        bool symbolFlip = false;
        int symbolNum = 0;
        qint32 color = 0;
        double height = 0;
        double width = 0;
        double posun = 0;
        double period = 0;
        int faktor = 0;
    };

    struct RLine
    {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        RSymbol symbol;
        qint32 color = 0;
        int lineLatitude = 1;
        Qt::PenStyle stil = Qt::SolidLine;
        double mierkovFaktor = 1;
        int mierka = 0;
        std::span<const double> dots;  // dash, gap, ... in map units; empty for none
    };

    CObjeckCiarka(const LineView& view, const CUZnaky& znaky, const CGEOALG& geoalg,
                  const std::atomic<bool>* stop = nullptr);

    // Pixels beyond the image's edges within which edges are drawn as they are; a symbol whose
    // anchor lies farther out than this is not drawn.
    static constexpr int kClipMargin = 1024;

    // Draws the polygon's edges as an open chain (n points give n - 1 edges).
    void getBitmapFromObjectPolygonList(const PointList& points, int mierka, LayerPainter& bt);
    // Fills a marked polygon with its colour (a blue-first value) when any part of it meets the
    // image; the part outside is clipped. Outlined with the current pen.
    void fillPolygonIfDlzny(const PointList& points, LayerPainter& bt, qint32 colorVrstve);

    // The style of a drawing key (the key table).
    static RLine getRLine(int key, int mierka, double x1, double y1, double x2, double y2, double mierkovFaktor);
    int getSymbolSizePx(int mierka, double height) const;
    std::vector<QPoint> getSymbolpoints(const RLine& line, QPoint P1, QPoint P2) const;
    QPoint getTPoint(double pointX, double pointY) const
    {
        return QPoint(mView.transform.getPicX(pointY), mView.transform.getPicY(pointX));
    }

    qint64 edgesDrawn() const { return mEdges; }
    // What the drawn edges cost: one for each edge, symbol place and dash piece made.
    qint64 work() const { return mWork; }

    // The pixel of a map point, unrounded and unclamped.
    QPointF exactPixel(double pointX, double pointY) const
    {
        return QPointF(mView.transform.getPicXF(pointY), mView.transform.getPicYF(pointX));
    }

private:
    struct Clip;
    bool stopped() const { return mStop && mStop->load(std::memory_order_relaxed); }
    void drawEdge(const RLine& line, QPoint P1, QPoint P2, LayerPainter& bt);
    void drawClippedEdge(const RLine& line, const Clip& clip, LayerPainter& bt);
    std::vector<QPoint> clippedSymbolPoints(const RLine& line, const Clip& clip, int height) const;
    void drawPattern(const RLine& line, double periodPx, const Clip* clip, QPoint P1, QPoint P2, LayerPainter& bt);

    const LineView& mView;
    const CUZnaky& mZnaky;
    const CGEOALG& mGeoalg;
    const std::atomic<bool>* mStop;
    qint64 mEdges = 0;
    qint64 mWork = 0;
};
