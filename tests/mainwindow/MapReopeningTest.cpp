// The main window drives the reopening of the last run's maps: started where the area is opened
// at start-up, stopped and joined on a confirmed close.

#include "DataModules.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COpenVgiSubor.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "mainwindow/TFZavo.h"
#include "platform/dialogs/Ui.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>


namespace {

// A map of `objects` square parcels.
QByteArray map(const char* name, int objects)
{
    QByteArray b = QByteArray("&V ") + name + "\n&R 0 0 100000 100000 1000\n";
    b.reserve(objects * 80);
    for (int i = 1; i <= objects; ++i) {
        const QByteArray y = QByteArray::number(i % 1000 * 10), x = QByteArray::number(i / 1000 * 10);
        b += "&O KLADPAR " + QByteArray::number(i) + "\n&L P " + y + " " + x + "\n; L " + y + " 5\n; L 5 " + x + "\n";
    }
    return b + "&K\n";
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's objects in the program's order: the map's first, then the data modules.
struct MapObjectsScope
{
    VgiObjects objects;
    MapObjectsScope() { MapObjects = &objects; }
    ~MapObjectsScope() { MapObjects = nullptr; }
};

} // namespace

class MapReopening : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.createCatalogue();  // no area selected: the reopening starts all the same
        folder.copyShipped(QStringLiteral("Reporty"));  // the start-up checks the report templates
        QDir().mkpath(folder.file("VGI/OpenedFile"));
    }
    // Writes the maps into VGI/OpenedFile and lists them in OpenedFile.txt, in this order.
    void listMaps(const QList<QPair<QString, QByteArray>>& maps)
    {
        QByteArray list;
        for (const auto& [name, content] : maps) {
            folder.write("VGI/OpenedFile/" + name, content);
            list += QDir::cleanPath(folder.file("VGI/OpenedFile/" + name)).toUtf8() + "\n";
        }
        folder.write("VGI/OpenedFile/OpenedFile.txt", list);
    }
    COpenVgiSubor& opener() { return MapObjects->openVgiSubor(); }
    CImageCanvas& canvas() { return MapObjects->imageCanvas(); }

    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    TempProgramFolder folder{false};
    std::unique_ptr<MapObjectsScope> mapObjects = std::make_unique<MapObjectsScope>();
    DataModules modules;
};

TEST_F(MapReopening, StartUpReopensTheListedMapsInTheBackground)
{
    listMaps({{"KN111111.vgi", map("KN111111", 3)}, {"KN222222.vgi", map("KN222222", 2)}});
    TFZavo w;
    w.show();
    ASSERT_TRUE(w.startUp());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener().getEndOfRead(); }, 60000));
    EXPECT_EQ(opener().getStavOpenVgiSubor(), 1);
    ASSERT_EQ(canvas().listObjectMapaCount(), 2);
    EXPECT_EQ(canvas().getMapaMeno(0), "KN111111");
    EXPECT_EQ(canvas().getObjektMapa(0).getObjektVrstvaList().size(), 3u);
    EXPECT_EQ(canvas().getMapaMeno(1), "KN222222");
    EXPECT_EQ(opener().getListVGIFileName(), QStringList({"KN111111.vgi", "KN222222.vgi"}));
    EXPECT_TRUE(ui.shown.isEmpty());

    // A second opening of the area (as after "Výber organizácie") reads nothing again.
    w.openSelectedArea();
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas().listObjectMapaCount(), 2);

    ui.questionAnswers = {true};
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(QFile::exists(folder.file("1terminatedThread")));  // nothing was left to stop
}

TEST_F(MapReopening, ConfirmedCloseStopsAndJoinsTheReopeningNoKeepsItRunning)
{
    const QByteArray large = map("KN100000", 60000);
    listMaps({{"KN100001.vgi", large}, {"KN100002.vgi", large}, {"KN100003.vgi", large},
              {"KN100004.vgi", large}, {"KN100005.vgi", large}});
    {
        TFZavo w;
        w.show();
        ASSERT_TRUE(w.startUp());

        // "No": the question is answered on the GUI thread while the reading goes on.
        ui.questionAnswers = {false};
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(MapObjects->openVgiSubor().getEndOfRead());
        EXPECT_TRUE(opener().isReopening());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opener().getListVGIFileName().isEmpty(); }, 60000));

        // "Yes" in the middle of the reading: stopped and joined before the window goes.
        ui.questionAnswers = {true};
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(opener().isReopening());
        QCoreApplication::processEvents();
        EXPECT_FALSE(opener().getEndOfRead());
        EXPECT_LT(canvas().listObjectMapaCount(), 5);
    }
    EXPECT_TRUE(readAll(folder.file("1terminatedThread")).endsWith("Terminated-COpenVgiSubor\r\n"));
    EXPECT_EQ(ui.shown.size(), 2);  // the two questions, no error
    mapObjects.reset();  // the objects go after their jobs have ended
}

TEST_F(MapReopening, NoLetsTheReopeningEndWithEveryMap)
{
    const QByteArray large = map("KN100000", 20000);
    listMaps({{"KN100001.vgi", large}, {"KN100002.vgi", large}});
    TFZavo w;
    w.show();
    ASSERT_TRUE(w.startUp());
    ui.questionAnswers = {false};
    EXPECT_FALSE(w.close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener().getEndOfRead(); }, 60000));
    EXPECT_EQ(canvas().listObjectMapaCount(), 2);
    EXPECT_EQ(canvas().getObjektMapa(1).getObjektVrstvaList().size(), 20000u);
    EXPECT_FALSE(QFile::exists(folder.file("1terminatedThread")));
}
