#pragma once

#include "map/MapDraw.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class TObjektMapa;

// One hit of the map search: the parcel number as the map writes it, the register prefix of the
// map it belongs on ("KN" or "UO") and the six-digit area code.
struct TParcelaCisloMapaSuborZnak
{
    QString ParcelaCislo;
    QString MapaSuborZnak;
    QString katasterCislo;
};

// The hits of one searched map entry (the map's name as the map list shows it).
struct THladatParcelaMenoMapu
{
    QString mapaMeno;
    std::vector<TParcelaCisloMapaSuborZnak> parcelaCisloMapaSuborZnakList;
};

// The texts of a map by their wording, each with the point of its last occurrence (objects and
// texts in file order, the last one wins). Built once per map and shared read-only.
using MapTexts = QHash<QString, QPointF>;  // x = map Y, y = map X
std::shared_ptr<const MapTexts> buildMapTexts(const TObjektMapa& mapa);

// What the marker layer reads: the last search's results, the map texts of every loaded map, and
// whether all maps are shown. Immutable once handed to a pass.
struct SearchMarks
{
    bool allMaps = false;
    std::vector<THladatParcelaMenoMapu> results;
    std::unordered_map<const TObjektMapa*, std::shared_ptr<const MapTexts>> texts;
};

// The map points to mark on one map: the hits of the results that count for it (every result
// with all maps shown, else those of the entry that agrees with the map's name without their last
// two characters) whose prefix and area code are the map's area name's, found among its texts
// exactly; a hit without a text gets no point.
std::vector<QPointF> markedPoints(const SearchMarks& marks, const TObjektMapa& mapa, const MapTexts& texts);

// Draws one marker at pixel p: a red circle of radius width / 16 and a cross through p turned by
// 45 degrees (ends rounded half to even), 3-pixel pen, no antialiasing.
void drawSearchMarker(QImage& image, QPoint p);

// The marker layer of a pass over the maps of the input.
LayerResult drawSearchMarks(const SearchMarks& marks, const DrawInput& in, const std::atomic<bool>& stop);
