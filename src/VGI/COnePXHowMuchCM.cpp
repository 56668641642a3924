#include "VGI/COnePXHowMuchCM.h"

#include "platform/math/Rounding.h"

#include <cmath>

void COnePXHowMuchCM::setPrepocitanaSuma(double ymin, double xmin, double ymax, double xmax, int width, int height)
{
    Ymin = ymin;
    Xmin = xmin;
    Ymax = ymax;
    Xmax = xmax;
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
    if (!(sY > 0))
        return 0;
    return IMaxY - math::roundToInt((IMaxY * sY - (Ymax - pointY)) / sY);
}

int COnePXHowMuchCM::getPicY(double pointX) const
{
    const double sX = prepocitanaSumaX;
    if (!(sX > 0))
        return 0;
    return math::roundToInt((IMaxX * sX - (Xmax - pointX)) / sX);
}

double COnePXHowMuchCM::getPointY(double picX) const
{
    const double sY = prepocitanaSumaY;
    return (IMaxY - picX) * sY - IMaxY * sY + Ymax;
}

double COnePXHowMuchCM::getPointX(double picY) const
{
    const double sX = prepocitanaSumaX;
    return math::roundHalfEven(picY * sX - IMaxX * sX + Xmax);
}

void COnePXHowMuchCM::addToListOfTRPoints(double ymin, double xmin, double ymax, double xmax)
{
    while (listOfTRPoints.size() >= kHistorySize)
        listOfTRPoints.removeAt(kHistorySize - 1);
    listOfTRPoints.prepend(TRPoint{ymin, ymax, xmin, xmax});
}

bool COnePXHowMuchCM::getIsIndikatorPoslednejPoloheLessListOfTRPointsCount() const
{
    return indikatorPoslednejPolohe + 1 < listOfTRPoints.size();
}

TRPoint COnePXHowMuchCM::getFromListOfTRPointsByPlaceNumber(int i) const
{
    if (listOfTRPoints.isEmpty())
        return TRPoint{Ymin, Ymax, Xmin, Xmax};
    if (i >= 0 && i < listOfTRPoints.size())
        return listOfTRPoints[i];
    return listOfTRPoints.front();
}
