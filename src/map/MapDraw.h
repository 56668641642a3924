#pragma once

#include "map/CObjeckCiarka.h"
#include "map/MapIndex.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TObjektMapa;
class TObjektVrstva;

// One map of a drawing pass: the map (read-only while drawn), its spatial index when it is built
// (without one every object is visited), and the marks of its objects (object index -> colour)
// as they were when the pass started.
struct MapToDraw
{
    std::shared_ptr<const TObjektMapa> mapa;
    std::shared_ptr<const MapIndex> index;
    std::shared_ptr<const QHash<int, qint32>> marks;
};

// Everything a drawing pass reads, filled on the GUI thread and read-only afterwards, so the
// layers can be drawn on worker threads while the user goes on working with the window.
struct DrawInput
{
    LineView view;                // transform, image, drawn-area windows, skip allowed
    int width = 0;                // the image size in pixels
    int height = 0;
    std::vector<MapToDraw> maps;  // the maps to draw, in list order
    QString fontFamily;           // the window's font family for the texts
    quint64 generation = 0;

    // The window in map units, widened by a pixel on every side so that an anchor rounded onto
    // the image's edge is still visited.
    MapBox window() const;
};

// What a layer function gives back: its picture, how much it drew and any failure's text.
struct LayerResult
{
    QImage image;
    qint64 drawn = 0;
    qint64 work = 0;  // the line work's cost: edges, symbol places and dash pieces made
    QString error;
};

// A transparent ARGB layer picture of the pass's size.
QImage newLayerImage(int width, int height);

// Whether the map's extent meets the window: a plain closed-interval overlap on both axes.
bool mapMeetsView(const TObjektMapa& mapa, const TRPoint& view);

// The three layers. Each checks the stop flag after every polygon, symbol, text and object (the
// line work also after every edge, dash piece and symbol along an edge) and returns what it has
// drawn so far when it is raised. Any thread.
LayerResult drawPolygons(const DrawInput& in, const std::atomic<bool>& stop);
LayerResult drawSymbols(const DrawInput& in, const std::atomic<bool>& stop);
LayerResult drawTexts(const DrawInput& in, const std::atomic<bool>& stop);

// The text a map object shows: a marked object's text carries the parcel's area.
QString displayText(const QString& text, const QString& vymera, bool marked);

// The search markers' layer, drawn by the map commands when the search bar is open; an empty
// function draws none.
using SearchLayerFunction = std::function<LayerResult(const DrawInput&, const std::atomic<bool>&)>;
