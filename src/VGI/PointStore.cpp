/*
 * Stores map points compactly in large blocks that stay where they were allocated. add finds room
 * in the last block, calling grow when there is too little, and encode turns each point's
 * remaining codes into one word or a row of mRows. The blocks come from allocateHugePageAware,
 * which the allocator template in the header uses too.
 */
#include "VGI/PointStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <type_traits>

// Points are written into raw memory and released without destructor calls, which needs a trivial
// type.
static_assert(std::is_trivially_copyable_v<StoredPoint> && std::is_trivially_destructible_v<StoredPoint>);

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
        // The size becomes a multiple of the alignment, as aligned_alloc expects; a request for
        // 300 KB thus takes 2 MB.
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
    const size_t previous = mBlocks.empty() ? kFirstBlock / 2 : mBlocks.back().capacity * sizeof(StoredPoint);
    // Blocks go 2, 4, 8, 8 MB, unless one call needs more. The rounding below makes up for
    // capacity counting whole points: 87381 points of 24 bytes are 8 bytes short of 2 MB.
    size_t bytes = std::max(atLeast * sizeof(StoredPoint), std::min(previous * 2, kLargestBlock));
    if (bytes >= kHugePage)
        bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    Block b{static_cast<StoredPoint*>(allocateHugePageAware(bytes)), 0, 0};
    b.capacity = bytes / sizeof(StoredPoint);
    mBlocks.push_back(b);
}

quint32 PointStore::encode(const TObjektPoint& p)
{
    const auto small = [](int v, int limit) { return v >= 0 && v < limit; };
    // Bit for bit: -0.0 is not "no angle".
    const double angle = p.getAngle(), scale = p.getMierkovyFakto();
    quint64 angleBits, scaleBits;
    std::memcpy(&angleBits, &angle, sizeof angle);
    std::memcpy(&scaleBits, &scale, sizeof scale);
    constexpr double one = 1.0;
    quint64 oneBits;
    std::memcpy(&oneBits, &one, sizeof one);
    // Seven bits each for the first three codes and ten for the last fill bits 0 to 30, leaving
    // bit 31 for kRowFlag. Codes 3, 1, 2 and 5 pack to 3 + 128 + 32768 + 10485760 = 10518659.
    if (angleBits == 0 && scaleBits == oneBits && small(p.getBazovyBod(), 128) && small(p.getZostavajuciBod(), 128)
        && small(p.getPovodVzniku(), 128) && small(p.getCisloZnaku(), 1024))
        return quint32(p.getBazovyBod()) | quint32(p.getZostavajuciBod()) << 7 | quint32(p.getPovodVzniku()) << 14
               | quint32(p.getCisloZnaku()) << 21;
    // The row number shares the word with the flag, so it must stay below bit 31.
    if (mRows.size() >= kRowFlag)
        throw std::length_error("too many points with codes of their own");
    mRows.push_back({angle, scale, p.getBazovyBod(), p.getZostavajuciBod(), p.getPovodVzniku(), p.getCisloZnaku()});
    return kRowFlag | quint32(mRows.size() - 1);
}

const StoredPoint* PointStore::add(const TObjektPoint* points, size_t count)
{
    if (count == 0)
        return nullptr;
    // One call's points must be contiguous, so a remainder that is too small is left unused.
    if (mBlocks.empty() || mBlocks.back().capacity - mBlocks.back().used < count)
        grow(count);
    Block& b = mBlocks.back();
    StoredPoint* at = b.data + b.used;
    for (size_t i = 0; i < count; ++i) {
        const TObjektPoint& p = points[i];
        at[i] = StoredPoint{p.getPointY(), p.getPointX(), p.getKreslKluc(), encode(p)};
    }
    // Raised only after every point is encoded; if encode throws, the next call reuses these
    // slots.
    b.used += count;
    return at;
}
