#pragma once

#include <memory>
#include <vector>

class TObjektMapa;
namespace core {
class Feedback;
}

// A window in map units. Two boxes meet when their closed intervals overlap on both axes, so
// boxes that only touch at an edge or a corner meet too.
struct MapBox
{
    double ymin = 0, xmin = 0, ymax = 0, xmax = 0;

    bool meets(const MapBox& o) const
    {
        return ymin <= o.ymax && o.ymin <= ymax && xmin <= o.xmax && o.xmin <= xmax;
    }
    bool contains(const MapBox& o) const
    {
        return ymin <= o.ymin && o.ymax <= ymax && xmin <= o.xmin && o.xmax <= xmax;
    }
    bool isValid() const { return ymin <= ymax && xmin <= xmax; }
};

// The spatial index of one map: the bounding box of every object (its polygons' points and its
// texts' anchor points) in an R-tree, so that a zoomed drawing pass, the parcel under the cursor
// and the search visit only what lies near the window. Built once per map on a worker thread
// (the map is read-only then); afterwards read-only, so any thread may query it. The map must
// outlive the index's use; the map window keeps both together.
class MapIndex
{
public:
    // A cancel of feedback ends the build between objects (core::SilentAbort).
    explicit MapIndex(const TObjektMapa& mapa, const core::Feedback* feedback = nullptr);
    ~MapIndex();
    MapIndex(const MapIndex&) = delete;
    MapIndex& operator=(const MapIndex&) = delete;

    // The objects whose box meets the window, in file order (the order they are drawn in).
    std::vector<int> objectsIn(const MapBox& window) const;

    // The parcel object under the point: the last "KLADPAR" or "UOV" object with at least one
    // text whose first polygon holds the point by the even-odd rule; -1 when there is none.
    int parcelAt(const TObjektMapa& mapa, double y, double x) const;

private:
    struct Tree;
    std::unique_ptr<Tree> mTree;
    std::vector<MapBox> mBoxes;
};

// The even-odd test on a polygon's points (map Y, X): for each edge from point j to point i,
// j starting at the last point, the edge counts when Xi <= x < Xj or Xj <= x < Xi, and the
// result toggles when the edge's Y at x lies beyond y. Fewer than two points hold nothing.
class TObjektPolygon;
bool polygonContains(const TObjektPolygon& polygon, double y, double x);
