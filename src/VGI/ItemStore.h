#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// The polygons or texts of one map's objects, kept in large chunks that never move, so that an
// object views its items instead of holding an allocation of its own. Owned by its map; filled
// on one thread, then read from any.
template <class T>
class ItemStore
{
public:
    // Moves the items into the store, side by side; the result stays valid while the store lives.
    std::span<T> add(std::span<T> items)
    {
        if (items.empty())
            return {};
        if (mChunks.empty() || mChunks.back().capacity - mChunks.back().used < items.size()) {
            const size_t capacity = std::max(items.size(), kChunk);
            mChunks.push_back({std::make_unique<T[]>(capacity), capacity, 0});
        }
        Chunk& c = mChunks.back();
        T* at = c.data.get() + c.used;
        std::move(items.begin(), items.end(), at);
        c.used += items.size();
        return {at, items.size()};
    }

private:
    static constexpr size_t kChunk = 4096;
    struct Chunk
    {
        std::unique_ptr<T[]> data;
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
