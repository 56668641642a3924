#pragma once

#include "VGI/CLine.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

class QPaintDevice;
namespace db { class Statement; }

// The map's geometry service: crossings inside a segment, dashes along a segment, the screen's
// pixels per millimetre, the scale bar's values, rectangle and interval tests. No state; one
// instance lives in the map's process-wide objects, and any thread may call it.
class CGEOALG
{
public:
    // Pixels per millimetre of the device; 96 dpi (3.78 px/mm) where it reports no physical size.
    void PixelsPerMM(const QPaintDevice& canvas, double& x, double& y) const;
    void countScaleAndScaleLeftSide(double canvasScale, double& scale, double& scaleLefSide) const;
    // The crossing of the circle with the segment that lies inside the segment; x and y are
    // written only when one is found.
    void LineCircle(double x1, double y1, double x2, double y2, double origoX, double origoY,
                    double r, double& x, double& y) const;
    // The same on pixel points, accepted only when both coordinates lie strictly between the
    // ends; result keeps its value otherwise.
    void getLineCircle(QPoint p1, QPoint p2, QPoint origo, int r, QPoint& result) const;
    double DistanceD(double x1, double y1, double x2, double y2) const;
    bool IsInRectagle(double minX, double maxX, double minY, double maxY, double x, double y) const;
    bool dimain1HatarosDomain2(double domain1MIN, double domain1MAX, double domain2MIN,
                               double domain2MAX) const;
    // The visible pieces of a dashed segment; values alternate dash and gap lengths.
    std::vector<CLine> getSzaggatottVonalat(const CLine& line, const std::vector<double>& values) const;
    // Both x values first.
    void getKetPontKozeppontja(double x1, double x2, double y1, double y2, double& x3, double& y3) const;
    // The text of column colName in record rowValue (1-based) of the statement's result; the
    // statement is run from its start. Null and rows outside the result give "".
    QString getDataSetValue(const QString& colName, int rowValue, db::Statement& ds) const;
    // Index of the first value with which str begins, ignoring case; -1 when none.
    int StringToCaseSelect(const QString& str, const QStringList& values) const;
};
