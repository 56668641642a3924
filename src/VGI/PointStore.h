#pragma once

#include "VGI/TObjektPoint.h"

#include <QtGlobal>
#include <cstddef>
#include <vector>

// A point as a map keeps it: the coordinates and drawing key, and the other codes of its record
// packed in one word. Codes that fit (B, C and G from 0 to 127, S from 0 to 1023, no angle and a
// scale factor of 1, as nearly every point of a cadastral map has them) stand in the word itself;
// any other set of codes is a row of its store, which the word names.
struct StoredPoint
{
    double y;
    double x;
    qint32 kreslKluc;
    quint32 codes;
};
static_assert(sizeof(StoredPoint) == 24);

// The points of one map's polygons, kept in a few large blocks that never move. A map of a whole
// cadastral area holds millions of points; one block per few megabytes (backed by huge pages
// where the system offers them) instead of one allocation per polygon keeps reading fast and the
// memory compact. Owned by its map; filled on one thread, then read from any.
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
    const StoredPoint* add(const TObjektPoint* points, size_t count);

    // The full point of a stored one.
    TObjektPoint point(const StoredPoint& s) const
    {
        TObjektPoint p;
        p.setPoint(s.y, s.x);
        p.setKreslKluc(s.kreslKluc);
        if (s.codes & kRowFlag) {
            const Codes& c = mRows[s.codes & ~kRowFlag];
            p.setAngle(c.angle);
            p.setMierkovyFaktor(c.mierkovyFaktor);
            p.setBazovyBod(c.bazovyBod);
            p.setZostavajuciBod(c.zostavajuciBod);
            p.setPovodVzniku(c.povodVzniku);
            p.setCisloZnaku(c.cisloZnaku);
        } else {
            p.setBazovyBod(int(s.codes & 0x7F));
            p.setZostavajuciBod(int((s.codes >> 7) & 0x7F));
            p.setPovodVzniku(int((s.codes >> 14) & 0x7F));
            p.setCisloZnaku(int((s.codes >> 21) & 0x3FF));
        }
        return p;
    }

private:
    static constexpr quint32 kRowFlag = 0x80000000u;
    struct Codes
    {
        double angle;
        double mierkovyFaktor;
        qint32 bazovyBod, zostavajuciBod, povodVzniku, cisloZnaku;
    };
    struct Block
    {
        StoredPoint* data;
        size_t capacity;
        size_t used;
    };
    void grow(size_t atLeast);
    quint32 encode(const TObjektPoint& p);

    std::vector<Block> mBlocks;
    std::vector<Codes> mRows;  // the codes that do not fit a word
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
