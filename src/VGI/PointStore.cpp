#include "VGI/PointStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<TObjektPoint> && std::is_trivially_destructible_v<TObjektPoint>);

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kFirstBlock = kHugePage;
// From this size on a block takes whole huge pages: a few faults of 2 MB instead of hundreds of 4 KB.
constexpr size_t kHugeFrom = size_t(256) << 10;
constexpr size_t kLargestBlock = size_t(8) << 20;
}

void* allocateHugePageAware(size_t bytes)
{
    void* p = nullptr;
    if (bytes >= kHugeFrom) {
        bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, bytes);
        if (p)
            madvise(p, bytes, MADV_HUGEPAGE);  // a hint; without huge pages nothing changes
    } else {
        p = std::malloc(bytes);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

void freeHugePageAware(void* p) noexcept
{
    std::free(p);
}

PointStore::~PointStore()
{
    for (const Block& b : mBlocks)
        freeHugePageAware(b.data);
}

void PointStore::grow(size_t atLeast)
{
    const size_t previous = mBlocks.empty() ? kFirstBlock / 2 : mBlocks.back().capacity * sizeof(TObjektPoint);
    size_t bytes = std::max(atLeast * sizeof(TObjektPoint), std::min(previous * 2, kLargestBlock));
    if (bytes >= kHugePage)
        bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    Block b{static_cast<TObjektPoint*>(allocateHugePageAware(bytes)), 0, 0};
    b.capacity = bytes / sizeof(TObjektPoint);
    mBlocks.push_back(b);
}

const TObjektPoint* PointStore::add(const TObjektPoint* points, size_t count)
{
    if (count == 0)
        return nullptr;
    if (mBlocks.empty() || mBlocks.back().capacity - mBlocks.back().used < count)
        grow(count);
    Block& b = mBlocks.back();
    TObjektPoint* at = b.data + b.used;
    std::memcpy(static_cast<void*>(at), points, count * sizeof(TObjektPoint));
    b.used += count;
    return at;
}
