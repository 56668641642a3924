/*
 * Finds the objects of a map near a window or under a point without walking the whole list. The
 * constructor boxes each object's polygon and text points and packs the boxes into an R-tree.
 * objectsIn answers from the boxes alone, and parcelAt refines that answer with the exact test in
 * polygonContains. Results are positions in the map's object list, so an index fits only the map
 * it was built from, with that list unchanged.
 */
#include "map/MapIndex.h"

#include "VGI/TObjektMapa.h"
#include "core/Feedback.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <limits>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;  // (Y, X)
using BBox = bg::model::box<BPoint>;
using Entry = std::pair<BBox, int>;

BBox toBox(const MapBox& b)
{
    return BBox(BPoint(b.ymin, b.xmin), BPoint(b.ymax, b.xmax));
}

void widen(MapBox& b, double y, double x)
{
    b.ymin = std::min(b.ymin, y);
    b.ymax = std::max(b.ymax, y);
    b.xmin = std::min(b.xmin, x);
    b.xmax = std::max(b.xmax, x);
}

} // namespace

// Defined here so that the Boost types stay out of the header.
struct MapIndex::Tree
{
    bgi::rtree<Entry, bgi::quadratic<16>> rtree;
};

MapIndex::MapIndex(const TObjektMapa& mapa, const core::Feedback* feedback) : mTree(std::make_unique<Tree>())
{
    const auto& objects = mapa.getObjektVrstvaList();
    mBoxes.resize(objects.size());
    std::vector<Entry> entries;
    entries.reserve(objects.size());
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < objects.size(); ++i) {
        // Asked once per 256 objects to keep the check cheap; a cancel throws out of the
        // constructor, so no half-built index exists.
        if (feedback && i % 256 == 0)
            feedback->throwIfCancelled();
        // Starts inside out, so the first point sets all four sides. An object without points
        // stays that way and is kept out of the tree, though it still has its place in mBoxes.
        MapBox b{inf, inf, -inf, -inf};
        for (const TObjektPolygon& p : objects[i].getObjektPolygonList())
            for (const TObjektPoint& pt : p.getObjektPointList())
                widen(b, pt.getPointY(), pt.getPointX());
        for (const TObjektText& t : objects[i].getTextList())
            widen(b, t.getPoint().getPointY(), t.getPoint().getPointX());
        mBoxes[i] = b;
        if (b.isValid())
            entries.emplace_back(toBox(b), int(i));
    }
    if (feedback)
        feedback->throwIfCancelled();
    // The range constructor packs the tree in one go (far faster than inserting one by one).
    mTree->rtree = decltype(mTree->rtree)(entries.begin(), entries.end());
}

// Placed after Tree is complete, as unique_ptr needs that to delete it.
MapIndex::~MapIndex() = default;

std::vector<int> MapIndex::objectsIn(const MapBox& window) const
{
    std::vector<int> result;
    if (!window.isValid())
        return result;
    mTree->rtree.query(bgi::intersects(toBox(window)),
                       boost::make_function_output_iterator([&](const Entry& e) { result.push_back(e.second); }));
    // The tree gives no useful order; drawing order and the last-wins rule of parcelAt both need
    // ascending positions.
    std::sort(result.begin(), result.end());
    return result;
}

bool polygonContains(const TObjektPolygon& polygon, double y, double x)
{
    const auto pts = polygon.getObjektPointList();
    if (pts.size() < 2)
        return false;
    // Counts the edges crossed on the side of greater y; an odd number means inside.
    bool inside = false;
    size_t j = pts.size() - 1;
    for (size_t i = 0; i < pts.size(); j = i++) {
        const double xi = pts[i].getPointX(), yi = pts[i].getPointY();
        const double xj = pts[j].getPointX(), yj = pts[j].getPointY();
        // The half-open range counts a corner shared by two edges once, and passes over edges of
        // constant x, which would divide by zero below.
        if ((xi <= x && x < xj) || (xj <= x && x < xi)) {
            // For an edge from y 0, x 0 to y 10, x 10 and a point at y 1, x 4, the crossing is at
            // 4, beyond 1, so the state flips.
            if ((yj - yi) * (x - xi) / (xj - xi) + yi > y)
                inside = !inside;
        }
    }
    return inside;
}

int MapIndex::parcelAt(const TObjektMapa& mapa, double y, double x) const
{
    const auto& objects = mapa.getObjektVrstvaList();
    int found = -1;
    // A window shrunk to the point finds the objects whose box covers it, edges included.
    for (int i : objectsIn(MapBox{y, x, y, x})) {
        const TObjektVrstva& o = objects[size_t(i)];
        if (o.getTextList().empty() || o.getObjektPolygonList().empty())
            continue;
        const QString& name = o.getMenoVrstvy();
        if (name != QLatin1String("KLADPAR") && name != QLatin1String("UOV"))
            continue;
        // Only the first polygon decides, and -1 is returned when no object passes.
        if (polygonContains(o.getObjektPolygonList().front(), y, x))
            found = i;  // the last one wins
    }
    return found;
}
