/*
 * Checks how the map model finds objects nested in earlier ones and how it applies nesting and
 * marks from the two caches. Objects built by objekt are added to a TObjektMapa one at a time, and
 * the pairs it detects are read back from the nesting cache. naiveNesting computes the same pairs
 * by brute force and serves as the reference. The context decides the path: a known map listed in
 * the cache takes its nesting from there, an unlisted one is detected, and with the flag off
 * neither cache is used. The last test blocks the marks loader to show that a reader waits for it.
 */
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CVrstvaVrstve.h"
#include "VGI/TObjektMapa.h"

#include "support/TempProgramFolder.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <memory>
#include <unistd.h>

namespace {

// Each inner pair is (y, x), the order setPoint takes. Every object gets the same layer name, so
// cases differ only in number and points.
TObjektVrstva objekt(int cislo, const std::vector<std::vector<std::pair<double, double>>>& polygons)
{
    TObjektVrstva o;
    o.setMenoVrstvy("KLADPAR");
    o.setCisloObjektu(cislo);
    for (const auto& poly : polygons) {
        TObjektPolygon p;
        for (const auto& [y, x] : poly) {
            TObjektPoint pt;
            pt.setPoint(y, x);
            p.addToObjektPointList(pt);
        }
        o.addObjektPolygonList(std::move(p));
    }
    return o;
}

using Poly = std::vector<std::pair<double, double>>;
// The ring is left open: repeating the first point at the end would make five points, and polygons
// with different counts do not match.
const Poly square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// The full comparison of every polygon with every earlier object, as the map model defines it.
QList<QPair<int, int>> naiveNesting(const std::vector<TObjektVrstva>& objects)
{
    QList<QPair<int, int>> pairs;
    // Starts at 1 because the first object has no earlier one to lie in.
    for (size_t n = 1; n < objects.size(); ++n)
        for (const TObjektPolygon& p : objects[n].getObjektPolygonList())
            for (size_t e = 0; e < n; ++e)
                for (const TObjektPolygon& q : objects[e].getObjektPolygonList()) {
                    if (q.count() != p.count())
                        continue;
                    int count = 0;
                    for (const TObjektPoint& a : p.getObjektPointList())
                        for (const TObjektPoint& b : q.getObjektPointList())
                            if (a.getPointX() == b.getPointX() && a.getPointY() == b.getPointY()) {
                                ++count;
                                // A point of p counts once however many points of q equal it.
                                // Equal points within p count each time: (0,0), (0,0), (0,1)
                                // against (0,0), (0,1), (2,2) gives 3 of 3, a match although (2,2)
                                // is missing from p.
                                break;
                            }
                    // The test for more than 0 keeps two polygons without points from matching, as
                    // their counts are equal too.
                    if (count > 0 && count == p.count()) {
                        pairs.append({objects[e].getCisloObjektu(), objects[n].getCisloObjektu()});
                        // Leaves only the loop over q, so p gives at most one pair for an earlier
                        // object and is still compared with the next one.
                        break;
                    }
                }
    return pairs;
}

// Turns each record into one pair per nested number, outer object first, keeping the order of the
// records.
QList<QPair<int, int>> recorded(const CVrstvaVrstve& cache)
{
    QList<QPair<int, int>> pairs;
    for (const auto& r : cache.records())
        for (int nested : r.vrstvaIdList)
            pairs.append({r.vrstvaID, nested});
    return pairs;
}

} // namespace

class TObjektMapaTest : public ::testing::Test
{
protected:
    QList<QPair<int, int>> detect(std::vector<TObjektVrstva> objects)
    {
        CVrstvaVrstve cache(folder.file("VrstvaVrstve.txt"));
        cache.Init();
        TObjektMapa map;
        map.setMenoSuboru("KN123456");
        // The map is marked as known, but the cache lists no such name unless a test has written
        // the file, so detection runs. No marks cache is given.
        map.setContext(MapModelContext{true, &cache, nullptr});
        for (auto& o : objects)
            map.addToObjektVrstvaList(std::move(o));
        // Read straight after the last add, so the pairs must be in the cache by then without any
        // closing call.
        return recorded(cache);
    }
    // Reads the folder's nesting and marks caches.
    void readCaches()
    {
        // The test must write its files before this call, because Init is what loads them.
        nestedCache = std::make_unique<CVrstvaVrstve>(folder.file("VrstvaVrstve.txt"));
        marksCache = std::make_unique<CDlznyVrstvy>(folder.file("DlzneVrstvy.txt"));
        nestedCache->Init();
        marksCache->Init();
    }
    // Names the map and adds two objects of the same square, the second nested in the first.
    void addTwoSquares(TObjektMapa& map, const char* name, bool known)
    {
        map.setMenoSuboru(name);
        map.setContext(MapModelContext{known, nestedCache.get(), marksCache.get()});
        map.addToObjektVrstvaList(objekt(1, {square}));
        map.addToObjektVrstvaList(objekt(2, {square}));
    }
    // Declared before the caches and therefore destroyed after them, so the folder outlives the
    // objects that use its files.
    TempProgramFolder folder{false};
    std::unique_ptr<CVrstvaVrstve> nestedCache;
    std::unique_ptr<CDlznyVrstvy> marksCache;
};

TEST_F(TObjektMapaTest, NestingCases)
{
    using Pairs = QList<QPair<int, int>>;
    // In the last case the objects arrive as 5, 3, 4: 3 lies in 5, and 4 lies in both. The pairs
    // are found with 5 first but recorded by ascending outer number, which puts {3, 4} in front.
    struct Case { const char* name; std::vector<TObjektVrstva> objects; Pairs expected; } cases[] = {
        {"the first object is never nested", {objekt(1, {square})}, {}},
        {"another start and direction", {objekt(1, {square}), objekt(2, {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}})}, {{1, 2}}},
        {"one point differs", {objekt(1, {square}), objekt(2, {{{0, 0}, {0, 1}, {1, 1}, {1, 0.5}}})}, {}},
        {"one point more", {objekt(1, {square}), objekt(2, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}})}, {}},
        {"coinciding symbols", {objekt(1, {{{5, 5}}}), objekt(2, {{{5, 5}}})}, {{1, 2}}},
        {"partial matches in two polygons do not add up",
         {objekt(1, {{{0, 0}, {0, 1}, {9, 9}, {8, 8}}, {{1, 1}, {1, 0}, {7, 7}, {6, 6}}}), objekt(2, {square})}, {}},
        {"duplicate points of P count each time",
         {objekt(1, {{{0, 0}, {0, 1}, {2, 2}}}), objekt(2, {{{0, 0}, {0, 0}, {0, 1}}})}, {{1, 2}}},
        {"each found polygon records a pair", {objekt(1, {square}), objekt(2, {square, square})}, {{1, 2}, {1, 2}}},
        {"records of one map stay in ascending order",
         {objekt(5, {square}), objekt(3, {square}), objekt(4, {square})}, {{3, 4}, {5, 3}, {5, 4}}},
    };
    for (Case& c : cases) {
        std::vector<TObjektVrstva> copy;
        for (const auto& o : c.objects)
            copy.push_back(o);
        // Must come before detect, which moves the objects away; here they are still whole in the
        // copy.
        const auto naive = naiveNesting(copy);
        auto got = detect(std::move(c.objects));
        // Compared before sorting, since the order of the records is part of what is expected. The
        // full comparison lists pairs in the order it finds them, so both sides are sorted for the
        // second check.
        EXPECT_EQ(got, c.expected) << c.name;
        std::sort(got.begin(), got.end());
        auto sortedNaive = naive;
        std::sort(sortedNaive.begin(), sortedNaive.end());
        EXPECT_EQ(got, sortedNaive) << c.name << " (against the full comparison)";
    }
}

TEST_F(TObjektMapaTest, IndexedDetectionMatchesTheFullComparison)
{
    // A grid of shared corners with planted duplicates, reversed copies and symbols.
    QRandomGenerator rng(7);
    // The fixed seed gives the same objects on every run.
    std::vector<TObjektVrstva> objects;
    for (int i = 0; i < 400; ++i) {
        // Corners fall on whole numbers from 0 to 11, so 400 objects share many of them.
        const double y = rng.bounded(12), x = rng.bounded(12);
        Poly poly;
        switch (rng.bounded(4)) {
        case 0: poly = {{y, x}}; break;
        case 1: poly = {{y, x}, {y + 1, x}, {y + 1, x + 1}}; break;
        // The triangle of case 1 in the opposite direction, which must still match it.
        case 2: poly = {{y + 1, x + 1}, {y + 1, x}, {y, x}}; break;
        default: poly = {{y, x}, {y, x + 1}, {y + 1, x + 1}, {y + 1, x}}; break;
        }
        std::vector<Poly> polys{poly};
        // About a third of the objects get a second polygon. It has two points, a count no first
        // polygon has, so it can match only others of its kind.
        if (rng.bounded(3) == 0)
            polys.push_back({{x, y}, {x + 1, y}});
        objects.push_back(objekt(i + 1, polys));
    }
    const auto naive = naiveNesting(objects);
    // Guards against an empty success: with few pairs the comparison below would prove little.
    ASSERT_GT(naive.size(), 50);
    auto got = detect(std::move(objects));
    std::sort(got.begin(), got.end());
    auto sortedNaive = naive;
    std::sort(sortedNaive.begin(), sortedNaive.end());
    EXPECT_EQ(got, sortedNaive);
}

TEST_F(TObjektMapaTest, MarkingOffConsultsNoCache)
{
    folder.write("DlzneVrstvy.txt", "KN123456;1-255\r\n");
    readCaches();
    TObjektMapa map;
    // Object 1 has a mark in the file and the two squares coincide, yet with the flag off neither
    // a mark nor a pair may appear.
    addTwoSquares(map, "KN123456", false);
    EXPECT_TRUE(nestedCache->records().isEmpty());
    EXPECT_FALSE(map.getObjektVrstvaList()[0].getDlzny());
}

TEST_F(TObjektMapaTest, KnownMapsTakeTheirNestingFromTheCacheAndMarksApply)
{
    folder.write("VrstvaVrstve.txt", "KN123456;1;40;33\r\nOTHER;2;5\r\n");
    folder.write("DlzneVrstvy.txt", "KN123456;1-255;77-65280\r\n");
    readCaches();
    TObjektMapa map;
    addTwoSquares(map, "KN123456", true);
    // The list belongs to object 1 as the outer one and keeps the order of the file.
    EXPECT_EQ(map.getObjektVrstvaList()[0].getRetegbenLevoRetegekList(), QList<int>({40, 33}));
    EXPECT_TRUE(map.getObjektVrstvaList()[1].getRetegbenLevoRetegekList().isEmpty());
    EXPECT_EQ(nestedCache->records().size(), 2) << "nothing detected for a known map";
    EXPECT_TRUE(map.getObjektVrstvaList()[0].getDlzny());
    EXPECT_EQ(map.getObjektVrstvaList()[0].getGlobalColorVrstve(), 255);
    EXPECT_FALSE(map.getObjektVrstvaList()[1].getDlzny()) << "a mark of a missing object changes nothing";

    // A map the cache file does not list is detected.
    TObjektMapa other;
    // The flag is on here as well; the name missing from the file is what starts detection, and
    // the pair 1, 2 becomes the third record.
    addTwoSquares(other, "KN999999", true);
    EXPECT_EQ(nestedCache->records().size(), 3);
}

// A reader's thread waits for a slow loader and then sees the marks; no event loop runs.
TEST_F(TObjektMapaTest, ReaderWaitsForASlowLoader)
{
    // The file has to exist, since a cache without one counts as loaded at once and the reader
    // would have nothing to wait for.
    folder.write("DlzneVrstvy.txt", "KN123456;2-255\r\n");
    CDlznyVrstvy marks(folder.file("DlzneVrstvy.txt"));
    std::atomic<bool> release{false};
    class SlowDevice : public QIODevice
    {
    public:
        SlowDevice(std::atomic<bool>& r) : mRelease(r) { open(ReadOnly); }
    protected:
        qint64 readData(char* data, qint64 max) override
        {
            // Holds the loader until the test sets the flag. It is atomic because one thread sets
            // it while another polls it.
            while (!mRelease.load())
                QThread::msleep(5);
            const QByteArray line = "KN123456;2-255\n";
            // After the line has been given, a read returns -1; a buffer too small for it gets 0
            // and the line stays for a later call.
            if (mDone || max < line.size())
                return mDone ? -1 : 0;
            memcpy(data, line.constData(), size_t(line.size()));
            mDone = true;
            return line.size();
        }
        qint64 writeData(const char*, qint64) override { return -1; }
        bool atEnd() const override { return mDone; }
    private:
        std::atomic<bool>& mRelease;
        bool mDone = false;
    };
    marks.setDeviceFactory([&](const QString&) { return std::make_unique<SlowDevice>(release); });
    marks.Init();
    // Init has returned while the device still blocks, so the load runs on another thread.
    EXPECT_FALSE(marks.getThreadSuspended());
    bool marked = false;
    std::atomic<pid_t> readerId{0};
    std::unique_ptr<QThread> reader(QThread::create([&] {
        // Stored first, so that the test can look up this thread's state; 0 means it has not
        // started yet.
        readerId = ::gettid();
        TObjektMapa map;
        map.setMenoSuboru("KN123456");
        map.setContext(MapModelContext{true, nullptr, &marks});
        map.addToObjektVrstvaList(objekt(2, {square}));
        marked = map.getObjektVrstvaList()[0].getDlzny();
    }));
    reader->start();
    // The reader has run until it blocks, or to its end when it does not wait for the loader.
    const QDeadlineTimer guard(std::chrono::minutes(2));
    // Ends when the reader finishes, sleeps or uses up two minutes. The id is checked before it is
    // used to ask for the thread's state.
    while (!reader->isFinished() && !(readerId.load() != 0 && threadSleeps(readerId.load())) && !guard.hasExpired())
        QThread::msleep(2);
    ASSERT_FALSE(guard.hasExpired()) << "the reader neither ran to its end nor blocked";
    // Does not stop the test on failure, so the loader is still released below.
    EXPECT_FALSE(reader->isFinished()) << "the reader did not wait for the loader";
    release = true;
    ASSERT_TRUE(reader->wait(60000));
    // A plain bool is enough: it is read only after wait has confirmed that the reader ended.
    EXPECT_TRUE(marked);
    EXPECT_TRUE(marks.getThreadSuspended());
}
