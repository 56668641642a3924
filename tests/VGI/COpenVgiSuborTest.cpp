/*
 * Drives COpenVgiSubor against real files in a temporary program folder, along its two routes:
 * reopening the saved list in the background, and opening files picked by the user. Each test lays
 * out the files first, starts one route and then compares the maps on the canvas, the recorded
 * paths, the files left on disk and the messages caught by the recording interface. Background
 * reads are awaited with qWaitFor, which keeps the event loop running meanwhile; after opnDialog2
 * the checks follow directly.
 */
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CGEOALG.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COpenVgiSubor.h"
#include "VGI/CVrstvaVrstve.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "VgiFixtures.h"

#include "platform/dialogs/Ui.h"
#include "support/EndlessLines.h"
#include "support/TempProgramFolder.h"

#include <QTest>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace {

// A file that cannot be opened gives "<missing>", so a test can tell it from an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds the text of a map with the given number of objects, numbered from 1 and each with a
// two-part line. The number makes maps of equal name distinguishable in the checks.
QByteArray smallMap(const char* name, int objects = 1)
{
    QByteArray b = QByteArray("&V ") + name + "\n&R 0 0 100 100 1000\n";
    for (int i = 1; i <= objects; ++i)
        b += "&O KLADPAR " + QByteArray::number(i) + "\n&L P 1 2\n; L 3 4\n";
    return b + "&K\n";
}

// Gives one "name:objects" text per map in canvas order, such as "KN111111:2", so one comparison
// covers order, names and how much was read.
QStringList names(const CImageCanvas& c)
{
    QStringList out;
    for (int i = 0; i < c.listObjectMapaCount(); ++i)
        out << c.getMapaMeno(i) + QLatin1Char(':') + QString::number(c.getObjektMapa(i).getObjektVrstvaList().size());
    return out;
}

} // namespace

class COpenVgiSuborTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(folder.file("VGI/OpenedFile"));
        QDir().mkpath(folder.file("INI"));
    }
    // cleanPath() removes dot segments, so the result can be compared with recorded paths as plain
    // text.
    QString opened(const QString& name) const { return QDir::cleanPath(folder.file("VGI/OpenedFile/" + name)); }

    // The order of these members matters: scope is given ui and canvas is given geoalg, so each is
    // built after the object it uses and destroyed before it.
    TempProgramFolder folder{false};
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    CGEOALG geoalg;
    CImageCanvas canvas{geoalg};
};

TEST(COpenVgiSuborPath, DisplayForm)
{
    const QString p60 = "/home/user/mapy/abc/defghijklmnopqrst/uvwxyz0123/KN123456.vgi";
    // The length is asserted because the case depends on it: the short path above stays whole,
    // while this one of 61 characters keeps its start up to "abc/" and its file name.
    ASSERT_EQ(p60.size(), 61);
    EXPECT_EQ(COpenVgiSubor::shortenPath("/short/KN123456.vgi"), "/short/KN123456.vgi");
    EXPECT_EQ(COpenVgiSubor::shortenPath(p60), "/home/user/mapy/abc/.../KN123456.vgi");
    // With no slash near the start nothing stands before the dots; with none near the end, as in
    // the next case, the whole path follows them.
    const QString noSlashEarly = QString(30, 'a') + "/" + QString(30, 'b');
    EXPECT_EQ(COpenVgiSubor::shortenPath(noSlashEarly), "..." + noSlashEarly);
    const QString noSlashLate = "/" + QString(60, 'c');
    EXPECT_EQ(COpenVgiSubor::shortenPath(noSlashLate), "/..." + noSlashLate);
}

TEST_F(COpenVgiSuborTest, ReopeningWithoutAListEndsAtOnce)
{
    COpenVgiSubor open(canvas, {}, {});
    open.openSavedVGIPath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.getEndOfRead(); }, 60000));
    // A missing list counts as a normal end, state 1; the tests below expect -1 when the reopening
    // breaks off.
    EXPECT_EQ(open.getStavOpenVgiSubor(), 1);
    EXPECT_EQ(canvas.listObjectMapaCount(), 0);
}

TEST_F(COpenVgiSuborTest, ReopeningStopsAtAFailedFileKeepingWhatWasRead)
{
    folder.write("VGI/OpenedFile/KN111111.vgi", smallMap("KN111111", 2));
    folder.write("VGI/OpenedFile/KN333333.vgi", "&O A 1\n&L P 1 2\n&O B 2\n&O C x\n&K\n");
    folder.write("VGI/OpenedFile/KN444444.vgi", smallMap("KN444444"));
    folder.write("INI/KN555555.vgi", smallMap("KN555555"));
    // The list mixes both line endings and holds, in order, a good file, a missing one, two
    // entries outside the folder, the broken one and a good one that must stay unread.
    folder.write("VGI/OpenedFile/OpenedFile.txt",
                 (opened("KN111111.vgi") + "\r\n" + opened("KN222222.vgi") + "\r\n" + folder.file("INI/KN555555.vgi") + "\n"
                  + opened("../../INI/KN555555.vgi") + "\n" + opened("KN333333.vgi") + "\n" + opened("KN444444.vgi") + "\n")
                     .toUtf8());
    canvas.addListObjectMapa(std::make_shared<TObjektMapa>());  // cleared by the reopening
    COpenVgiSubor open(canvas, {}, {});
    open.openSavedVGIPath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.getEndOfRead(); }, 60000));
    EXPECT_EQ(open.getStavOpenVgiSubor(), -1);
    EXPECT_EQ(names(canvas), QStringList({"KN111111:2", "KN333333:2"})) << "the failed file's part is kept, later files unread";
    EXPECT_EQ(open.getListVGIFilePath(), QStringList({opened("KN111111.vgi"), opened("KN222222.vgi"), opened("KN333333.vgi"),
                                                      opened("KN444444.vgi")}))
        << "the missing file is kept; paths outside VGI/OpenedFile are not used";
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, "008");
    EXPECT_TRUE(ui.shown[0].message.contains("Riadok 4")) << ui.shown[0].message.toStdString();
    // The second call on the same object must end at once with state 1, replacing the -1 of the
    // first.
    open.openSavedVGIPath();
    EXPECT_EQ(open.getStavOpenVgiSubor(), 1);
    EXPECT_FALSE(open.isReopening()) << "the reopening runs once per program run";
    open.waitReopening();
    // Runs whatever is still queued for this thread, so a late map would show up in the count
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas.listObjectMapaCount(), 2) << "a later call reads nothing";
}

TEST_F(COpenVgiSuborTest, ReopeningStopsAtADuplicateName)
{
    QDir().mkpath(folder.file("VGI/OpenedFile/sub"));
    folder.write("VGI/OpenedFile/KN111111.vgi", smallMap("KN111111"));
    // The path differs but the file name is the same, and the name decides: the second file ends
    // the reopening with -1, without a message.
    folder.write("VGI/OpenedFile/sub/KN111111.vgi", smallMap("KN111111"));
    folder.write("VGI/OpenedFile/OpenedFile.txt",
                 (opened("KN111111.vgi") + "\n" + opened("sub/KN111111.vgi") + "\n").toUtf8());
    COpenVgiSubor open(canvas, {}, {});
    open.openSavedVGIPath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.getEndOfRead(); }, 60000));
    EXPECT_EQ(open.getStavOpenVgiSubor(), -1);
    EXPECT_EQ(canvas.listObjectMapaCount(), 1);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(COpenVgiSuborTest, StopDuringReopeningLogsBothReadersAndJoins)
{
    folder.write("DlzneVrstvy.txt", "KN111111;1-255\r\n");
    folder.write("VGI/OpenedFile/KN111111.vgi", smallMap("KN111111", 3));
    folder.write("VGI/OpenedFile/KN222222.vgi", smallMap("KN222222"));
    folder.write("VGI/OpenedFile/OpenedFile.txt", (opened("KN111111.vgi") + "\n" + opened("KN222222.vgi") + "\n").toUtf8());
    // The marked-object cache loads slowly, so the reader is held inside the first file.
    CDlznyVrstvy marks;
    std::atomic<bool> release{false};
    // Blocks the cache's loader until release is set, then reports the end without having
    // delivered a line. The flag is atomic because the test thread sets it while another thread
    // polls it.
    class HeldDevice : public QIODevice
    {
    public:
        explicit HeldDevice(std::atomic<bool>& r) : mRelease(r) { open(ReadOnly); }
    protected:
        qint64 readData(char*, qint64) override
        {
            while (!mRelease.load())
                QThread::msleep(2);
            mDone = true;
            return -1;
        }
        qint64 writeData(const char*, qint64) override { return -1; }
        bool atEnd() const override { return mDone; }
    private:
        std::atomic<bool>& mRelease;
        bool mDone = false;
    };
    // The factory has to be in place before Init(), which starts the loading.
    marks.setDeviceFactory([&](const QString&) { return std::make_unique<HeldDevice>(release); });
    marks.Init();
    {
        COpenVgiSubor open(canvas, MapModelContext{false, nullptr, &marks}, [] { return true; });
        open.openSavedVGIPath();
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.getListVGIFileName().size() == 1; }, 60000));
        // The stop is requested while the reader is still held. Releasing it first could let it
        // finish the file and go on to the second.
        open.suspendThread();
        release = true;
        open.waitReopening();
        QCoreApplication::processEvents();
        // A stopped reopening does not report its end, and the map it was reading does not reach
        // the canvas.
        EXPECT_FALSE(open.getEndOfRead());
        EXPECT_EQ(canvas.listObjectMapaCount(), 0);
    }
    // Read only after the block has destroyed the opener. The reader of the single file logs
    // first, the reopening around it second.
    EXPECT_EQ(readAll(folder.file("1terminatedThread")),
              "terminatedThread-CReadVgiSilently\r\nTerminated-COpenVgiSubor\r\n");
}

TEST_F(COpenVgiSuborTest, OpeningSkipsLoadedNamesBeforeCopying)
{
    QDir().mkpath(folder.file("elsewhere"));
    folder.write("src/KN111111.vgi", smallMap("KN111111"));
    folder.write("src/KN222222.vgi", smallMap("KN222222", 2));
    folder.write("src/KN333333.vgi", smallMap("KN333333", 3));
    // Five objects instead of one: had this file replaced the loaded map, the count in names() or
    // the bytes of the copy would show it.
    folder.write("elsewhere/KN111111.vgi", smallMap("KN111111", 5));  // same name, other content
    COpenVgiSubor open(canvas, {}, {});
    open.setFileChooser([&] { return QStringList({folder.file("src/KN111111.vgi")}); });
    // true starts a new project and false, further down, adds to the one that is loaded.
    open.opnDialog2(true);
    EXPECT_TRUE(open.getOpendiaogExecuted());
    const QByteArray firstCopy = readAll(opened("KN111111.vgi"));
    open.setFileChooser([&] {
        return QStringList({folder.file("src/KN222222.vgi"), folder.file("elsewhere/KN111111.vgi"), folder.file("src/KN333333.vgi")});
    });
    open.opnDialog2(false);
    EXPECT_EQ(names(canvas), QStringList({"KN111111:1", "KN222222:2", "KN333333:3"}));
    EXPECT_EQ(readAll(opened("KN111111.vgi")), firstCopy) << "the loaded map's copy is unchanged";
    EXPECT_EQ(open.getListVGIFilePath(), QStringList({opened("KN111111.vgi"), opened("KN222222.vgi"), opened("KN333333.vgi")}));
    EXPECT_EQ(readAll(folder.file("VGI/OpenedFile/CopiedFiels.txt")), "KN111111.vgi\r\nKN222222.vgi\r\nKN333333.vgi\r\n");
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(COpenVgiSuborTest, NewProjectDeletesOnlyBareNamedCopies)
{
    folder.write("VGI/OpenedFile/old.vgi", "x");
    folder.write("INI/Settings.ini", "[a]\n");
    // Three entries: a bare file name, a path leading to the settings and a bare "..". Only the
    // first may lead to a deletion.
    folder.write("VGI/OpenedFile/CopiedFiels.txt", "old.vgi\r\n../../INI/Settings.ini\r\n..\r\n");
    folder.write("src/KN111111.vgi", smallMap("KN111111"));
    folder.write("VrstvaVrstve.txt", "KN1;1;2\r\n");
    CVrstvaVrstve nested;
    nested.Init();
    COpenVgiSubor open(canvas, MapModelContext{false, &nested, nullptr}, {});
    // A map left from the earlier project; the final check expects only the newly opened one.
    canvas.addListObjectMapa(std::make_shared<TObjektMapa>());
    open.setFileChooser([&] { return QStringList({folder.file("src/KN111111.vgi")}); });
    open.opnDialog2(true);
    EXPECT_FALSE(QFileInfo::exists(opened("old.vgi")));
    EXPECT_TRUE(QFileInfo::exists(folder.file("INI/Settings.ini")));
    // Starting a new project also removes the file behind the nested-layer object passed in the
    // context.
    EXPECT_FALSE(QFileInfo::exists(folder.file("VrstvaVrstve.txt")));
    EXPECT_EQ(readAll(folder.file("VGI/OpenedFile/CopiedFiels.txt")), "KN111111.vgi\r\n");
    EXPECT_EQ(names(canvas), QStringList({"KN111111:1"}));
}

TEST_F(COpenVgiSuborTest, NewProjectReadsAFileChosenFromItsOwnCopies)
{
    // The chosen file is also listed as an old copy, which a new project deletes. Both objects
    // must still be read, so the file's content has to survive that deletion.
    folder.write("VGI/OpenedFile/KN111111.vgi", smallMap("KN111111", 2));
    folder.write("VGI/OpenedFile/CopiedFiels.txt", "KN111111.vgi\r\n");
    COpenVgiSubor open(canvas, {}, {});
    open.setFileChooser([&] { return QStringList({opened("KN111111.vgi")}); });
    open.opnDialog2(true);
    EXPECT_EQ(names(canvas), QStringList({"KN111111:2"}));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(COpenVgiSuborTest, FailedReadsAndCopiesAreReported)
{
    folder.write("src/KN111111.vgi", "&O A 1\n&L P 1 2\n&O B x\n");
    COpenVgiSubor open(canvas, {}, {});
    open.setFileChooser([&] { return QStringList({folder.file("src/KN111111.vgi"), folder.file("src/missing.vgi")}); });
    open.opnDialog2(false);
    EXPECT_EQ(names(canvas), QStringList({"KN111111:1"})) << "the part read is kept";
    // One message is for the broken file and one for the file that could not be copied. The first
    // failure does not keep the second file from being tried.
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[0].code, "008");
    EXPECT_EQ(ui.shown[1].code, "008");
    EXPECT_EQ(open.getListVGIFilePath(), QStringList({opened("KN111111.vgi")})) << "a failed copy is not recorded";
}

TEST_F(COpenVgiSuborTest, CancellingTheDialog)
{
    COpenVgiSubor open(canvas, {}, {});
    // An empty choice means the dialog was cancelled: state 1, with nothing marked as executed.
    open.setFileChooser([] { return QStringList(); });
    open.opnDialog2(false);
    EXPECT_EQ(open.getStavOpenVgiSubor(), 1);
    EXPECT_FALSE(open.getOpendiaogExecuted());

    COpenVgiSubor byDialog(canvas, {}, {});  // the program's own file dialog, cancelled
    byDialog.opnDialog2(false);
    // The first opener used its own chooser and recorded nothing, so this single entry belongs to
    // the second one, whose dialog went to the recording interface.
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, "file");
    EXPECT_FALSE(byDialog.getOpendiaogExecuted());
    EXPECT_TRUE(byDialog.getListVGIFilePath().isEmpty());
}

TEST_F(COpenVgiSuborTest, ProcessWideObjectsStopTheirJobsWhenFreed)
{
    folder.write("VGI/OpenedFile/KN111111.vgi", smallMap("KN111111", 3));
    folder.write("VGI/OpenedFile/OpenedFile.txt", (opened("KN111111.vgi") + "\n").toUtf8());
    auto objects = std::make_unique<VgiObjects>();
    // The marked-object cache never ends by itself (a line every millisecond), so the reopening
    // is still waiting for it inside the first map when the objects are freed.
    folder.write("DlzneVrstvy.txt", "");
    // Marking on: the reader looks the objects up in that cache.
    const bool marking = CGlobalVar::instance().GetSettingVyznacitParcelu();
    CGlobalVar::instance().SetSettingVyznacitParcelu(true);
    objects->dlznyVrstvy().setDeviceFactory(
        [](const QString&) { return std::make_unique<EndlessLines>("KN111111;1-255\r\n", 1); });
    objects->dlznyVrstvy().Init();
    COpenVgiSubor& open = objects->openVgiSubor();
    open.openSavedVGIPath();
    // One name in the list shows that the reader has begun the first map, where it then waits for
    // the cache.
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.getListVGIFileName().size() == 1; }, 60000));
    EXPECT_TRUE(open.isReopening());
    // Confirms that the cache's loader is still running, so freeing the objects really has two
    // jobs to stop.
    EXPECT_FALSE(objects->dlznyVrstvy().getThreadSuspended());
    objects.reset();  // stops the cache's loader and the reopening, then joins both
    // Put back only after both jobs have been joined, so the reader does not see the setting
    // change during its work.
    CGlobalVar::instance().SetSettingVyznacitParcelu(marking);
    // Freeing the objects leaves the same two log lines, in the same order, as an explicit
    // suspendThread().
    EXPECT_EQ(readAll(folder.file("1terminatedThread")),
              "terminatedThread-CReadVgiSilently\r\nTerminated-COpenVgiSubor\r\n");
}
