/*
 * Converts between map coordinates and pixels for one view window and keeps a list of earlier
 * windows. setPrepocitanaSuma must run first, since it stores the window and the map units per
 * pixel that the conversions use. Pixel columns start at Ymax and grow as Y falls; pixel rows
 * start at Xmin and grow with X.
 */
#include "VGI/COnePXHowMuchCM.h"

#include "platform/math/Rounding.h"

#include <climits>
#include <cmath>

namespace {

// A pixel position computed in double, rounded once and clamped once into int's range; NaN is 0.
int clampedPixel(double v)
{
    if (std::isnan(v))
        return 0;
    // The limits are tested before the cast because converting a double outside int's range is
    // undefined.
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

} // namespace

void COnePXHowMuchCM::setPrepocitanaSuma(double ymin, double xmin, double ymax, double xmax, int width, int height)
{
    Ymin = ymin;
    Xmin = xmin;
    Ymax = ymax;
    Xmax = xmax;
    // A size that is not positive keeps the earlier one, and the scale is then worked out from
    // that.
    if (width > 0)
        IMaxY = width;
    if (height > 0)
        IMaxX = height;
    prepocitanaSumaY = IMaxY > 0 ? (Ymax - Ymin) / IMaxY : 0;
    prepocitanaSumaX = IMaxX > 0 ? (Xmax - Xmin) / IMaxX : 0;
}

int COnePXHowMuchCM::getPicX(double pointY) const
{
    const double sY = prepocitanaSumaY;
    // Written as a negation so that a NaN scale is caught along with zero and negative ones.
    if (!(sY > 0))
        return 0;
    // With width 100 and Y from 0 to 200 the scale is 2; Y 150 gives 100 - 75 = 25.
    return clampedPixel(double(IMaxY) - math::roundHalfEven((IMaxY * sY - (Ymax - pointY)) / sY));
}

int COnePXHowMuchCM::getPicY(double pointX) const
{
    const double sX = prepocitanaSumaX;
    if (!(sX > 0))
        return 0;
    return clampedPixel(math::roundHalfEven((IMaxX * sX - (Xmax - pointX)) / sX));
}

double COnePXHowMuchCM::getPicXF(double pointY) const
{
    const double sY = prepocitanaSumaY;
    return sY > 0 ? (Ymax - pointY) / sY : 0;
}

double COnePXHowMuchCM::getPicYF(double pointX) const
{
    const double sX = prepocitanaSumaX;
    return sX > 0 ? IMaxX - (Xmax - pointX) / sX : 0;
}

double COnePXHowMuchCM::getPointY(double picX) const
{
    const double sY = prepocitanaSumaY;
    // The inverse of getPicXF: in the same window column 25 gives 75 * 2 - 200 + 200 = 150. A zero
    // scale gives Ymax.
    return (IMaxY - picX) * sY - IMaxY * sY + Ymax;
}

double COnePXHowMuchCM::getPointX(double picY) const
{
    return math::roundHalfEven(getPointXExact(picY));
}

double COnePXHowMuchCM::getPointXExact(double picY) const
{
    const double sX = prepocitanaSumaX;
    return picY * sX - IMaxX * sX + Xmax;
}

void COnePXHowMuchCM::addToListOfTRPoints(double ymin, double xmin, double ymax, double xmax)
{
    // Room is made before the insert, so the list never grows past kHistorySize; the newest window
    // is at index 0.
    while (listOfTRPoints.size() >= kHistorySize)
        listOfTRPoints.removeAt(kHistorySize - 1);
    listOfTRPoints.prepend(TRPoint{ymin, ymax, xmin, xmax});
}

bool COnePXHowMuchCM::getIsIndikatorPoslednejPoloheLessListOfTRPointsCount() const
{
    // True while an older entry follows the current position: of three entries, positions 0 and 1
    // pass and 2 does not.
    return indikatorPoslednejPolohe + 1 < listOfTRPoints.size();
}

TRPoint COnePXHowMuchCM::getFromListOfTRPointsByPlaceNumber(int i) const
{
    if (listOfTRPoints.isEmpty())
        return TRPoint{Ymin, Ymax, Xmin, Xmax};
    if (i >= 0 && i < listOfTRPoints.size())
        return listOfTRPoints[i];
    // An index out of range gets the newest window.
    return listOfTRPoints.front();
}
