#pragma once

#include "VGI/TObjektPoint.h"

#include <span>
#include <vector>

// The points of one line, outline or (with one point) symbol, in file order. A polygon read
// from a file views points kept in its map's point store (valid while the map lives); one built
// point by point holds its own.
class TObjektPolygon
{
public:
    TObjektPolygon() = default;
    // A view of points that live elsewhere (the map's point store).
    TObjektPolygon(const TObjektPoint* points, int count) : mData(points), mCount(count) {}
    TObjektPolygon(const TObjektPolygon& o) { *this = o; }
    TObjektPolygon(TObjektPolygon&& o) noexcept { *this = std::move(o); }
    TObjektPolygon& operator=(const TObjektPolygon& o)
    {
        if (this != &o) {
            mOwn = o.mOwn;
            mData = o.ownsPoints() ? mOwn.data() : o.mData;
            mCount = o.mCount;
        }
        return *this;
    }
    TObjektPolygon& operator=(TObjektPolygon&& o) noexcept
    {
        if (this != &o) {
            const bool owns = o.ownsPoints();
            mOwn = std::move(o.mOwn);
            mData = owns ? mOwn.data() : o.mData;
            mCount = o.mCount;
            o.mData = nullptr;
            o.mCount = 0;
        }
        return *this;
    }

    void addToObjektPointList(const TObjektPoint& point)
    {
        if (!ownsPoints())
            mOwn.assign(mData, mData + mCount);
        mOwn.push_back(point);
        mData = mOwn.data();
        mCount = int(mOwn.size());
    }
    std::span<const TObjektPoint> getObjektPointList() const { return {mData, size_t(mCount)}; }
    int count() const { return mCount; }
    bool isEmpty() const { return mCount == 0; }

private:
    bool ownsPoints() const { return !mOwn.empty() && mData == mOwn.data(); }

    std::vector<TObjektPoint> mOwn;
    const TObjektPoint* mData = nullptr;
    int mCount = 0;
};
