#pragma once

#include "VGI/TObjektPoint.h"

#include <cstddef>
#include <vector>

// The points of one map's polygons, kept in a few large blocks that never move. A map of a whole
// cadastral area holds hundreds of thousands of points; one block per few megabytes (backed by
// huge pages where the system offers them) instead of one allocation per polygon keeps reading
// fast and the memory compact. Owned by its map; one thread at a time.
void* allocateHugePageAware(size_t bytes);
void freeHugePageAware(void* p) noexcept;

class PointStore
{
public:
    PointStore() = default;
    ~PointStore();
    PointStore(const PointStore&) = delete;
    PointStore& operator=(const PointStore&) = delete;

    // Copies the points into the store; the result stays valid while the store lives.
    const TObjektPoint* add(const TObjektPoint* points, size_t count);

private:
    struct Block
    {
        TObjektPoint* data;
        size_t capacity;
        size_t used;
    };
    void grow(size_t atLeast);

    std::vector<Block> mBlocks;
};

// An allocator for the few large arrays of a map (its object list): blocks of 2 MB and more are
// aligned to huge pages and marked for them; smaller ones come from malloc. Stateless.
template <class T>
struct HugePageAllocator
{
    using value_type = T;
    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(allocateHugePageAware(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { freeHugePageAware(p); }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept { return true; }
};

void* allocateHugePageAware(size_t bytes);
void freeHugePageAware(void* p) noexcept;
