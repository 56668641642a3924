#pragma once

#include "VGI/PointStore.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// The polygons or texts of one map's objects, kept in chunks of a huge page that never move, so
// that an object views its items instead of holding an allocation of its own. Owned by its map;
// filled on one thread, then read from any.
template <class T>
class ItemStore
{
public:
    ItemStore() = default;
    ItemStore(const ItemStore&) = delete;
    ItemStore& operator=(const ItemStore&) = delete;
    ~ItemStore()
    {
        for (Chunk& c : mChunks) {
            std::destroy_n(c.data, c.used);
            HugePageAllocator<T>().deallocate(c.data, c.capacity);
        }
    }

    // Moves the items into the store, side by side; the result stays valid while the store lives.
    std::span<T> add(std::span<T> items)
    {
        if (items.empty())
            return {};
        if (mChunks.empty() || mChunks.back().capacity - mChunks.back().used < items.size()) {
            const size_t capacity = std::max(items.size(), kChunk);
            mChunks.reserve(mChunks.size() + 1);
            mChunks.push_back({HugePageAllocator<T>().allocate(capacity), capacity, 0});
        }
        Chunk& c = mChunks.back();
        T* at = c.data + c.used;
        // Each item is built in place, so a chunk is written once; "used" counts only built ones.
        for (T& item : items) {
            std::construct_at(c.data + c.used, std::move(item));
            ++c.used;
        }
        return {at, items.size()};
    }

private:
    static constexpr size_t kChunk = (size_t(2) << 20) / sizeof(T);  // one huge page
    struct Chunk
    {
        T* data;
        size_t capacity;
        size_t used;
    };
    std::vector<Chunk> mChunks;
};

// The items of one object: a view of its map's store, or (for an object built item by item
// outside a reader) items of its own.
template <class T>
class ObjectItems
{
public:
    ObjectItems() = default;
    ObjectItems(const ObjectItems& o) { *this = o; }
    ObjectItems(ObjectItems&& o) noexcept { *this = std::move(o); }
    ObjectItems& operator=(const ObjectItems& o)
    {
        if (this != &o) {
            mOwn = o.mOwn ? std::make_unique<std::vector<T>>(*o.mOwn) : nullptr;
            mView = mOwn ? std::span<const T>(*mOwn) : o.mView;
        }
        return *this;
    }
    ObjectItems& operator=(ObjectItems&& o) noexcept
    {
        if (this != &o) {
            mOwn = std::move(o.mOwn);
            mView = o.mView;
            o.mView = {};
        }
        return *this;
    }

    void view(std::span<const T> items)
    {
        mOwn.reset();
        mView = items;
    }
    void add(T&& item)
    {
        if (!mOwn)
            mOwn = std::make_unique<std::vector<T>>(mView.begin(), mView.end());
        mOwn->push_back(std::move(item));
        mView = *mOwn;
    }
    std::span<const T> items() const { return mView; }

private:
    std::span<const T> mView;
    std::unique_ptr<std::vector<T>> mOwn;
};
