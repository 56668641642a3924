#pragma once

#include "VGI/TObjektMapa.h"

#include <QString>
#include <memory>
#include <vector>

class CGEOALG;

// The keeper of the loaded maps: the maps in reading order (it owns them), the union of their
// extents, the drawing size, and the current and previous view window, which the map window and
// the line drawer read directly. One process-wide instance; GUI thread only (readers hand their
// maps over by queued calls).
class CImageCanvas
{
public:
    struct TPovodnyS { double Ymin = 0, Ymax = 0, Xmin = 0, Xmax = 0; };
    // One edge of the view window: the window just set and the one before it.
    struct TSik { double recent = 0, last = 0; };

    explicit CImageCanvas(const CGEOALG& geoalg);

    // Appends a map, widening the union of the extents.
    void addListObjectMapa(std::shared_ptr<TObjektMapa> mapa);
    void listObjectMapaClear();
    int listObjectMapaCount() const { return int(listObjectMapa.size()); }
    TObjektMapa& getObjektMapa(int i) const { return *listObjectMapa[size_t(i)]; }
    std::shared_ptr<TObjektMapa> objektMapaPtr(int i) const { return listObjectMapa[size_t(i)]; }
    QString getMapaMeno(int i) const { return getObjektMapa(i).getMenoSuboru(); }
    double getMapaBitmapWidth(int i) const;
    double getMapaBitmapHeight(int i) const;

    // The union's Y (width) and X (height) span, rounded half to even; 0 without maps.
    void setBitmapWidth();
    void setBitmapHeight();
    void setBitmapW(int width) { bitmapWidth = width; }
    void setBitmapH(int height) { bitmapHeght = height; }
    int getBitmapWidth() const { return bitmapWidth; }
    int getBitmapHeight() const { return bitmapHeght; }

    // The new view window; each edge keeps the previous one as last.
    void setRozsahVykresu(double ymin, double xmin, double ymax, double xmax);
    void clearPovodneRozmery() { povodneRozmery = TPovodnyS(); }
    void clearYminXminYmaxXmax() { Ymin = Xmin = Ymax = Xmax = 0; }

    // X first. The area name of the first map whose extent holds the point, edges included.
    QString getKatasterMeno(double x, double y) const;
    // The window: the Y of its left edge, the X of its top edge, the Y of its right edge and the
    // X of its bottom edge. Names of the maps that overlap it, joined by ", ".
    QString getObecByDomain(double leftY, double topX, double rightY, double bottomX) const;
    QString getOkresByDomain(double leftY, double topX, double rightY, double bottomX) const;

    // Read directly by the map window and the line drawer.
    int bitmapWidth = 0;
    int bitmapHeght = 0;
    double Ymin = 0, Xmin = 0, Ymax = 0, Xmax = 0;
    TPovodnyS povodneRozmery;
    TSik YMaxSik, YMinSik, XMaxSik, XMinSik;

private:
    template <class Name>
    QString namesByDomain(double leftY, double topX, double rightY, double bottomX, Name name) const;

    const CGEOALG& mGeoalg;
    std::vector<std::shared_ptr<TObjektMapa>> listObjectMapa;
};
