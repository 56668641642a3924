#pragma once

#include "VGI/TObjektMapa.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

namespace maptest {

// A point of a fixture polygon: map Y, X and its drawing key (and a symbol number and angle).
struct Pt
{
    double y, x;
    int key = 1;
    int symbol = 0;
    double angle = 0;
};

struct Text
{
    double y, x;
    QString text;
    int ref = 1;       // reference point
    double height = 2; // map units at scale 1 : 1000
    int angle = 0;     // gon
};

// A map of scale 1 : 1000 with the extent given (Y min, X min, Y max, X max).
std::shared_ptr<TObjektMapa> newMap(const QString& name, double ymin, double xmin, double ymax, double xmax);
// Appends an object with its polygons and texts; returns its index.
int addObject(TObjektMapa& map, const QString& name, std::initializer_list<std::vector<Pt>> polygons,
              std::initializer_list<Text> texts = {});
// A closed square ring of side s with its top-left... corner (ymax side) at (y, x): points
// (y, x), (y - s, x), (y - s, x + s), (y, x + s), (y, x).
std::vector<Pt> square(double y, double x, double s, int key = 1);

// n dotted edges of 199,999 units (drawing key 415) in one object of the map "D", at 2,000 places
// 0.1 units apart (past 2,000 they lie over the first ones): long to draw at any view that shows
// them (at 0.5 units per pixel, across a view of 800 x 600 pixels).
std::shared_ptr<TObjektMapa> longDottedEdges(int n = 2000);

// Pixels of the image that differ from white (and from transparent) inside the rectangle.
int inked(const QImage& image, const QRect& r);
// The bounding box of the inked pixels.
QRect inkBox(const QImage& image);
// True when the pixel is (near) this colour.
bool isColor(const QImage& image, int x, int y, QColor c);

} // namespace maptest
