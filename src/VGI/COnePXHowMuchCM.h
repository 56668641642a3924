#pragma once

#include <QList>

// One map extent.
struct TRPoint
{
    double Ymin = 0;
    double Ymax = 0;
    double Xmin = 0;
    double Xmax = 0;
    bool operator==(const TRPoint&) const = default;
};

// The map window's world-to-pixel transform and its view history (newest first, at most ten).
// The map's X runs down the screen and its Y runs right to left: the pixel column comes from
// the map's Y, the pixel row from the map's X. A copyable value; the map window owns the one in
// use and hands copies to drawing passes. GUI thread for the window's instance.
class COnePXHowMuchCM
{
public:
    // Stores the extent and the image size. A non-positive width or height (a minimised
    // window) keeps the previous size, so no scale becomes infinite.
    void setPrepocitanaSuma(double Ymin, double Xmin, double Ymax, double Xmax, int width, int height);

    // Pixel column and row, computed in double and clamped once into int's range: a coordinate
    // far outside the view gives the nearest end of the range, never an overflow.
    int getPicX(double pointY) const;
    int getPicY(double pointX) const;
    // The same positions unrounded and unclamped (0 while the extent is empty), for clipping a
    // segment to the view before it becomes pixels.
    double getPicXF(double pointY) const;
    double getPicYF(double pointX) const;
    double getPointY(double picX) const;
    // Map X of a pixel row, rounded to whole map units (what the coordinate boxes show).
    double getPointX(double picY) const;
    // Map X of a pixel row, not rounded (what hit tests and zooming use).
    double getPointXExact(double picY) const;

    double getPrepocitanaSumaX() const { return prepocitanaSumaX; }
    double getPrepocitanaSumaY() const { return prepocitanaSumaY; }
    double getYmin() const { return Ymin; }
    double getXmin() const { return Xmin; }
    double getYmax() const { return Ymax; }
    double getXmax() const { return Xmax; }
    int getIMaxY() const { return IMaxY; }

    void addToListOfTRPoints(double Ymin, double Xmin, double Ymax, double Xmax);
    void setIndikatorPoslednejPolohe(int indikatorPoslednejPoloheParam) { indikatorPoslednejPolohe = indikatorPoslednejPoloheParam; }
    int getIndikatorPoslednejPolohe() const { return indikatorPoslednejPolohe; }
    bool getIsIndikatorPoslednejPoloheLessListOfTRPointsCount() const;
    // Entry i, or the newest when there is no entry i; the current extent when the history is
    // still empty.
    TRPoint getFromListOfTRPointsByPlaceNumber(int i) const;
    int listOfTRPointsCount() const { return int(listOfTRPoints.size()); }

    bool operator==(const COnePXHowMuchCM&) const = default;

    static constexpr int kHistorySize = 10;

private:
    double prepocitanaSumaX = 0;
    double prepocitanaSumaY = 0;
    double Ymin = 0, Xmin = 0, Ymax = 0, Xmax = 0;
    QList<TRPoint> listOfTRPoints;
    int indikatorPoslednejPolohe = 0;
    int IMaxY = 0;
    int IMaxX = 0;
};
