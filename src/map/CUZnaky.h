#pragma once

#include <QPoint>

class LayerPainter;

// Paints the cadastral map's symbols by number: a point symbol at a pixel turned by its angle
// (gon), or a symbol on an edge turned to follow the edge. Shapes are built in a local frame in
// units of the height H (fractions by integer division, decimals rounded half to even) and
// turned about the anchor. Draws with the painter's current pen and brush and changes only the
// pen style, where a symbol says so. No state; any thread, one painter per thread.
class CUZnaky
{
public:
    // Point symbol znakCislo with its anchor at (x, y), H = height pixels, turned
    // counterclockwise on the screen by 0.9 x angle degrees. Unknown numbers paint nothing.
    void getListCoordinator(LayerPainter& bt, int znakCislo, int x, int y, int height, double angle) const;
    // Symbol znakCislo at p on the edge p1-p2, its local x axis along the edge towards p2.
    void getListCoordinator2(LayerPainter& bt, int znakCislo, QPoint p1, QPoint p2, QPoint p, int height) const;

    // Angles with a quarter-turn offset.
    static double gonToDeg(double g) { return g * 0.9 + 90; }
    static double degToGon(double d) { return (d - 90) / 0.9; }
    // Turns q about the centre by theta degrees, clockwise on the screen for a positive theta;
    // each offset is rounded half to even before it is added.
    static QPoint turnPoint(QPoint q, QPoint centre, double theta);
    // The angle from a to b in degrees, counterclockwise with y upwards, in [0, 360).
    static double vectorAngle(QPoint a, QPoint b);
    // The counterclockwise arc about the centre from start to end; start == end is a full circle.
    static void arcThrough(LayerPainter& bt, QPoint centre, QPoint start, QPoint end);
};
