#pragma once

#include "VGI/PointStore.h"
#include "VGI/TObjektPoint.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// The points of a polygon as a sequence of whole points (each made on access from the way it is
// kept). A view: valid while its polygon lives, and for a map's polygon while the map lives.
class PointList
{
    // Where the points are: whole points, or points kept in a map's store.
    struct Source
    {
        const TObjektPoint* points = nullptr;
        const StoredPoint* stored = nullptr;
        const PointStore* store = nullptr;
        TObjektPoint at(size_t i) const { return points ? points[i] : store->point(stored[i]); }
    };

public:
    PointList() = default;
    PointList(const TObjektPoint* points, size_t count) : mSource{points, nullptr, nullptr}, mCount(count) {}
    PointList(const StoredPoint* points, const PointStore* store, size_t count)
        : mSource{nullptr, points, store}, mCount(count)
    {
    }

    class iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TObjektPoint;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TObjektPoint;

        iterator() = default;
        iterator(const Source& source, size_t i) : mSource(source), mI(i) {}
        TObjektPoint operator*() const { return mSource.at(mI); }
        TObjektPoint operator[](difference_type n) const { return mSource.at(size_t(difference_type(mI) + n)); }
        iterator& operator++() { ++mI; return *this; }
        iterator operator++(int) { iterator t = *this; ++mI; return t; }
        iterator& operator--() { --mI; return *this; }
        iterator operator--(int) { iterator t = *this; --mI; return t; }
        iterator& operator+=(difference_type n) { mI = size_t(difference_type(mI) + n); return *this; }
        iterator& operator-=(difference_type n) { mI = size_t(difference_type(mI) - n); return *this; }
        friend iterator operator+(iterator a, difference_type n) { return a += n; }
        friend iterator operator+(difference_type n, iterator a) { return a += n; }
        friend iterator operator-(iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) { return difference_type(a.mI) - difference_type(b.mI); }
        friend bool operator==(const iterator& a, const iterator& b) { return a.mI == b.mI; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.mI <=> b.mI; }

    private:
        Source mSource;  // a copy: an iterator may outlive a temporary list
        size_t mI = 0;
    };

    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    TObjektPoint operator[](size_t i) const { return mSource.at(i); }
    TObjektPoint front() const { return mSource.at(0); }
    TObjektPoint back() const { return mSource.at(mCount - 1); }
    iterator begin() const { return iterator(mSource, 0); }
    iterator end() const { return iterator(mSource, mCount); }

private:
    Source mSource;
    size_t mCount = 0;
};

// The points of one line, outline or (with one point) symbol, in file order. A polygon read
// from a file views points kept in its map's point store (valid while the map lives); one built
// point by point holds its own.
class TObjektPolygon
{
public:
    TObjektPolygon() = default;
    // A view of points kept in a map's store.
    TObjektPolygon(const StoredPoint* points, const PointStore* store, int count)
        : mStored(points), mStore(store), mCount(count)
    {
    }
    TObjektPolygon(const TObjektPolygon& o) { *this = o; }
    TObjektPolygon(TObjektPolygon&& o) noexcept { *this = std::move(o); }
    TObjektPolygon& operator=(const TObjektPolygon& o)
    {
        if (this != &o) {
            mStored = o.mStored;
            mStore = o.mStore;
            mCount = o.mCount;
            mOwn = o.mOwn ? std::make_unique<std::vector<TObjektPoint>>(*o.mOwn) : nullptr;
        }
        return *this;
    }
    TObjektPolygon& operator=(TObjektPolygon&& o) noexcept
    {
        if (this != &o) {
            mStored = o.mStored;
            mStore = o.mStore;
            mCount = o.mCount;
            mOwn = std::move(o.mOwn);
            o.mStored = nullptr;
            o.mStore = nullptr;
            o.mCount = 0;
        }
        return *this;
    }

    void addToObjektPointList(const TObjektPoint& point)
    {
        if (!mOwn) {
            const PointList stored = getObjektPointList();
            mOwn = std::make_unique<std::vector<TObjektPoint>>(stored.begin(), stored.end());
            mStored = nullptr;
            mStore = nullptr;
        }
        mOwn->push_back(point);
        mCount = int(mOwn->size());
    }
    PointList getObjektPointList() const
    {
        return mOwn ? PointList(mOwn->data(), mOwn->size()) : PointList(mStored, mStore, size_t(mCount));
    }
    int count() const { return mCount; }
    bool isEmpty() const { return mCount == 0; }

private:
    const StoredPoint* mStored = nullptr;
    const PointStore* mStore = nullptr;
    std::unique_ptr<std::vector<TObjektPoint>> mOwn;  // the points of a polygon built point by point
    int mCount = 0;
};
