#pragma once

#include "VGI/TObjektPoint.h"

#include <vector>

// The points of one line, outline or (with one point) symbol, in file order. A plain value held
// by its object.
class TObjektPolygon
{
public:
    void addToObjektPointList(const TObjektPoint& point) { objektPointList.push_back(point); }
    const std::vector<TObjektPoint>& getObjektPointList() const { return objektPointList; }
    int count() const { return int(objektPointList.size()); }
    bool isEmpty() const { return objektPointList.empty(); }
    void clear() { objektPointList.clear(); }

private:
    std::vector<TObjektPoint> objektPointList;
};
