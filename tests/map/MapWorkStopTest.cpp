// The map's background work is stopped, not waited out: the map window closed while its drawing
// pass, index and overview run, and the area going (the main window then stops the map's jobs)
// while the reopening reads a map and the caches load. The work is endless, or far longer than
// the test waits before it stops it, so each case shows that it was stopped: it ends and what it
// would have delivered never arrives. How long each stop took is printed for the benchmark.
#include "AreaFixture.h"
#include "MapFixtures.h"
#include "map/MapView.h"
#include "map/TFVGI.h"
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COpenVgiSubor.h"
#include "VGI/CVrstvaVrstve.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Ui.h"
#include "support/EndlessLines.h"
#include "support/StopCheck.h"
#include "support/ThreadState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace maptest;

namespace {

// A map of 500 x 500 units crossed by n dotted edges (drawing key 415): the dots stay wider than
// a pixel in the view and in the overview, so each takes long to draw while the map holds little
// (40,000 of them take seconds to draw).
std::shared_ptr<TObjektMapa> dottedCrossings(int n)
{
    auto m = newMap(QStringLiteral("KN111111"), 0, 0, 500, 500);
    TObjektVrstva o;
    o.setMenoVrstvy(QStringLiteral("KLADPAR"));
    for (int i = 0; i < n; ++i) {
        TObjektPoint a, b;
        a.setPoint(0, 500.0 * i / n);
        b.setPoint(500, 500 - 500.0 * i / n);
        a.setKreslKluc(415);
        b.setKreslKluc(415);
        o.addObjektPolygonList(m->storePolygon({a, b}));
    }
    m->addToObjektVrstvaList(std::move(o));
    return m;
}

// The map file KN123456 of n numbered parcels on a grid of 10-unit cells.
QByteArray parcelsVgi(int n)
{
    const int side = int(std::ceil(std::sqrt(double(n))));
    QByteArray b;
    b.reserve(qsizetype(n) * 120);
    b.append("&V KN123456\n&R 0 0 ").append(QByteArray::number(10 * side)).append(' ');
    b.append(QByteArray::number(10 * side)).append(" 1000\n");
    for (int i = 0; i < n; ++i) {
        const QByteArray y1 = QByteArray::number(10 * (i % side) + 1), y9 = QByteArray::number(10 * (i % side) + 9);
        const QByteArray x1 = QByteArray::number(10 * (i / side) + 1), x9 = QByteArray::number(10 * (i / side) + 9);
        const QByteArray number = QByteArray::number(i + 1);
        b.append("&O KLADPAR ").append(number).append("\n&L P ").append(y9).append(' ').append(x1);
        b.append("\n; L ").append(y1).append(' ').append(x1).append("\n; L ").append(y1).append(' ').append(x9);
        b.append("\n; L ").append(y9).append(' ').append(x9).append("\n; L ").append(y9).append(' ').append(x1);
        b.append("\n&T ").append(QByteArray::number(10 * (i % side) + 5)).append(' ');
        b.append(QByteArray::number(10 * (i / side) + 5)).append(" '").append(number).append("' D=2 H=2.5 U=0\n");
    }
    return b.append("&K\n");
}

class MapWorkStop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGlobalVar& g = CGlobalVar::instance();
        mSettings = {g.GetSettingUkazatMiesto(), g.GetSettingVyznacitParcelu(), g.GetSettingHladat()};
        g.SetSettingUkazatMiesto(true);
        g.SetSettingVyznacitParcelu(false);
        g.SetSettingHladat(false);
    }
    void TearDown() override
    {
        w.reset();
        vgi.reset();
        CGlobalVar& g = CGlobalVar::instance();
        g.SetSettingUkazatMiesto(mSettings[0]);
        g.SetSettingVyznacitParcelu(mSettings[1]);
        g.SetSettingHladat(mSettings[2]);
    }
    void showWindow(QSize view)
    {
        w = std::make_unique<TFVGI>(MapWindowContext{vgi.get(), nullptr, 4.0});
        w->Image1->setFixedSize(view);
        w->show();
    }

    AreaFixture area;  // its program folder is the test's
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope uiScope{ui};
    std::unique_ptr<VgiObjects> vgi;
    std::unique_ptr<TFVGI> w;
    std::array<bool, 3> mSettings{};
};

} // namespace

TEST_F(MapWorkStop, ClosingTheWindowStopsItsDrawingIndexAndOverview)
{
    // The pass and the index start with the window; the overview a second after the maps are
    // shown. The window is closed once with no overview (the window shows none) and once after
    // the overview's drawing has begun. The pass takes far longer than that: over half a minute
    // here.
    struct Case
    {
        const char* what;
        bool overview;
    } cases[] = {{"the pass and the index", false}, {"the pass and the overview", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGlobalVar::instance().SetSettingUkazatMiesto(c.overview);
        vgi = std::make_unique<VgiObjects>();
        vgi->imageCanvas().addListObjectMapa(dottedCrossings(160000));
        showWindow(QSize(800, 600));
        QSignalSpy passes(w.get(), &TFVGI::passFinished);
        QSignalSpy overviewsStarted(w.get(), &TFVGI::overviewStarted);
        QSignalSpy overviews(w.get(), &TFVGI::overviewDrawn);
        // The pass starts on a timer of no delay, which fires before one started after it.
        bool passStarted = false;
        QTimer::singleShot(1, [&passStarted] { passStarted = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return passStarted; }, 120000));
        if (c.overview) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return overviewsStarted.count() > 0; }, 120000))
                << "the overview did not start";
        }
        ASSERT_TRUE(w->inKreslit()) << "the pass ended before the window was closed";
        ASSERT_EQ(overviews.count(), 0) << "the overview ended before the window was closed";

        {
            const StopWatchdog watchdog(std::string("closing the map window (") + c.what + ")");
            QElapsedTimer t;
            t.start();
            w->close();
            w.reset();
            reportStopLatency(std::string("the map window closed (") + c.what + ")", t.elapsed(), 200);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(passes.count(), 0);
        EXPECT_EQ(overviews.count(), 0);
        vgi.reset();
    }
}

TEST_F(MapWorkStop, TheAreaGoingStopsTheReopeningAndTheCacheLoads)
{
    // The reopening reads a map behind the window's "Pracujem ...", and its parcels' areas come
    // from an area database whose parcel table never ends, so the read never ends by itself; it
    // is stopped while it reads the lines of a large map, or while a small map waits for the
    // look-up. Meanwhile both caches load from files that never end.
    area.area().exec(QStringLiteral(
        "DROP TABLE KN_PA; CREATE VIEW KN_PA AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
        "SELECT i AS CPA_Kmen, 0 AS CPA_Podl, 0 AS CPA_Diel, 1 AS VYM, i AS ID_PK FROM n"));
    const TempProgramFolder& folder = area.folder;
    folder.write(files::OpenedFileTxt, folder.file("VGI/OpenedFile/KN123456.vgi").toUtf8() + "\r\n");
    struct Case
    {
        const char* what;
        int parcels;
        bool blocked;  // stopped once the reopening has read its lines and waits for the look-up
    } cases[] = {{"reading the lines", 100000, false}, {"waiting for the look-up", 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("VGI/OpenedFile/KN123456.vgi", parcelsVgi(c.parcels));
        QFile::remove(folder.file(files::TerminatedThreadLog));
        // No cache file yet, so neither cache starts loading with the objects.
        for (QLatin1String cacheFile : {files::DlzneVrstvyFileName, files::VrstvaVrstveFileName})
            QFile::remove(folder.file(cacheFile));
        vgi = std::make_unique<VgiObjects>();
        for (MapCacheFile* cache : std::initializer_list<MapCacheFile*>{&vgi->dlznyVrstvy(), &vgi->vrstvaVrstve()}) {
            folder.write(QFileInfo(cache->filePath()).fileName(), "");
            // Files that never end.
            cache->setDeviceFactory([](const QString&) { return std::make_unique<EndlessLines>("KN123456;1-255\r\n"); });
            cache->Init();
        }
        COpenVgiSubor& opener = vgi->openVgiSubor();
        opener.openSavedVGIPath();
        showWindow(QSize(400, 300));
        ASSERT_TRUE(QTest::qWaitFor([&] { return opener.getListVGIFileName().size() == 1; }, 120000));
        if (c.blocked) {
            // The reopening's thread has read the small map and sleeps until the look-up answers,
            // which it never does.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                const pid_t reopening = threadNamed("COpenVgiSubor");
                return reopening != 0 && threadSleeps(reopening);
            }, 120000)) << "the reopening never waited";
        }
        ASSERT_TRUE(opener.isReopening());
        EXPECT_TRUE(w->Panel_ImWorking->isVisible());

        QElapsedTimer t;
        t.start();
        vgi->stopJobs();  // as the main window does before the area goes
        EXPECT_FALSE(opener.isReopening());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return vgi->dlznyVrstvy().getThreadSuspended() && vgi->vrstvaVrstve().getThreadSuspended();
        }, 60000));
        reportStopLatency(std::string("the map's jobs stopped as the area goes (") + c.what + ")", t.elapsed(), 200);
        QCoreApplication::processEvents();
        EXPECT_EQ(vgi->imageCanvas().listObjectMapaCount(), 0) << "a map read in part is not kept";
        EXPECT_TRUE(ui.shown.isEmpty()) << "a stop is no failure";
        EXPECT_TRUE(vgi->dlznyVrstvy().isPartial());
        EXPECT_TRUE(vgi->vrstvaVrstve().isPartial());
        QFile log(folder.file(files::TerminatedThreadLog));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), "terminatedThread-CReadVgiSilently\r\nTerminated-COpenVgiSubor\r\n");
        w.reset();
        vgi.reset();
    }
}
