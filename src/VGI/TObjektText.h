#pragma once

#include "VGI/TObjektPoint.h"

#include <QString>

// One text of a map object with its anchor point and the parcel area looked up for it. The anchor
// is a position: its coordinates are kept, its codes are those of a new point.
class TObjektText
{
public:
    void setPoint(const TObjektPoint& point)
    {
        pointY = point.getPointY();
        pointX = point.getPointX();
    }
    void setText(const QString& v) { text = v; }
    void setVymera(const QString& v) { vymera = v; }
    void setVztaznyBodText(int v) { vztaznyBodText = v; }
    void setFontTextu(int v) { fontTextu = v; }
    void setVyskaTextu(double v) { vyskaTextu = v; }
    void setFarbaTextu(int v) { farbaTextu = v; }
    void setUholTextu(int v) { uholTextu = v; }

    TObjektPoint getPoint() const
    {
        TObjektPoint p;
        p.setPoint(pointY, pointX);
        return p;
    }
    const QString& getText() const { return text; }
    const QString& getVymera() const { return vymera; }
    int getVztaznyBodText() const { return vztaznyBodText; }
    int getFontTextu() const { return fontTextu; }
    double getVyskaTextu() const { return vyskaTextu; }
    int getFarbaTextu() const { return farbaTextu; }
    int getUholTextu() const { return uholTextu; }

private:
    double pointY = 0;
    double pointX = 0;
    double vyskaTextu = 1;
    QString text;
    QString vymera;
    int vztaznyBodText = 1;
    int fontTextu = 1;
    int farbaTextu = 1;
    int uholTextu = 0;
};
