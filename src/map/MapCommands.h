#pragma once

#include "map/MapDraw.h"

#include <memory>

class TFVGI;
class TObjektMapa;

// A parcel object of a loaded map (the one under the cursor, or one found by a search).
struct MapHit
{
    std::shared_ptr<TObjektMapa> mapa;
    int objekt = -1;
    bool isValid() const { return mapa && objekt >= 0; }
};

// The commands the map window calls at the places where they attach: the map data, search,
// marks, measuring, print, save and settings. The window works without them (its controls stay
// disabled). Whoever opens the window passes them in; the window calls them on the GUI thread and
// never owns them. Each has a default that does nothing.
class MapCommands
{
public:
    virtual ~MapCommands() = default;

    // Once, when the window has made its controls: enable and connect the menu items, the popup
    // items, the search bar, the mark bar and the tool buttons this set of commands serves.
    virtual void attach(TFVGI&) {}
    // Loading, for each loaded map in list order: bind the map to its area database.
    virtual void mapaLoaded(TFVGI&, TObjektMapa&) {}
    // The shown maps or the chosen map changed: fill the information label.
    virtual void fillInformationLabel(TFVGI&) {}
    // The window became active the first time (after the reopened maps are shown).
    virtual void activated(TFVGI&) {}
    // A left click (no drag, measuring off) while the mark bar is visible, on a parcel object.
    virtual void parcelClicked(TFVGI&, const MapHit&) {}
    // The second measuring click: map Y and X of both clicks.
    virtual void measured(TFVGI&, double y1, double x1, double y2, double x2) {}
    // The view's popup menu is about to open over the parcel (possibly none) under the cursor.
    virtual void popupAboutToShow(TFVGI&, const MapHit&) {}
    // "Tlač", "Uložiť ako" and "Konfigurácia".
    virtual void print(TFVGI&) {}
    virtual void saveAs(TFVGI&) {}
    virtual void configure(TFVGI&) {}
    // The search markers' layer, drawn in every pass while the search bar is visible.
    virtual SearchLayerFunction searchLayer() { return {}; }
    // The window is closing (before the caches are saved).
    virtual void closing(TFVGI&) {}
};
