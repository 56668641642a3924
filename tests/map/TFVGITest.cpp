// The map window driven through its real widgets, headless, with a fixed pixels per millimetre.
#include "MapFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/ImmutableFile.h"
#include "support/LinkedFolder.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"
#include "map/MapView.h"
#include "map/TFVGI.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/COpenVgiSubor.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/FileNames.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <list>
#include <optional>

using namespace maptest;

namespace {

// Drives one map window over one VgiObjects inside a temporary program folder. open() puts maps on
// the canvas, builds the window and waits for its first drawing pass; a test then acts on the real
// widgets, calls waitIdle() and compares extent() or the pixels of the bitmap. The view has a
// fixed size, so expected columns and rows can be worked out by hand.
class MapWindow : public ::testing::Test
{
protected:
    // CGlobalVar is a singleton, so a setting switched on by one test would last into the next.
    // Both are put off here before any window exists; a test that needs the overview or the search
    // under the cursor switches it on before it calls open().
    void SetUp() override
    {
        CGlobalVar::instance().SetSettingUkazatMiesto(false);
        CGlobalVar::instance().SetSettingHladat(false);
        vgi = std::make_unique<VgiObjects>();
    }
    void TearDown() override
    {
        // Closing does work of its own, such as writing or deleting the list of opened files, so
        // it runs while the objects and the folder still exist. The window was given a plain
        // pointer to the VgiObjects and therefore has to go before them.
        if (w)
            w->close();
        w.reset();
        vgi.reset();
    }

    // Each map is on the canvas before the window is built, so the first pass already draws it. An
    // empty list gives a window with nothing painted. The returned reference is valid only until w
    // is reset or replaced.
    TFVGI& open(std::initializer_list<std::shared_ptr<TObjektMapa>> maps, QSize view)
    {
        for (const auto& m : maps)
            vgi->imageCanvas().addListObjectMapa(m);
        w = std::make_unique<TFVGI>(MapWindowContext{vgi.get(), nullptr, 4.0});
        w->Image1->setFixedSize(view);
        w->resize(view.width() + 260, view.height() + 160);
        w->show();
        // The layout must not have changed the fixed size: the pixel positions expected by the
        // tests are worked out from it.
        EXPECT_EQ(w->Image1->size(), view);
        waitIdle();
        return *w;
    }
    // Runs the event loop until no pass is under way, for at most a minute. With no pass running
    // it returns at once, so it also suits steps that may be refused. A timeout is recorded as a
    // failure but does not end the test.
    void waitIdle()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->inKreslit(); }, 60000)) << "the pass never ended";
    }
    COnePXHowMuchCM& t() { return vgi->onePXHowMuchCM(); }
    // The order is Ymin, Ymax, Xmin, Xmax. setView() takes its values in another order: Xmax,
    // Ymax, Xmin, Ymin, so setView(400, 900, 0, 300) gives the extent 300, 900, 0, 400.
    TRPoint extent() { return TRPoint{t().getYmin(), t().getYmax(), t().getXmin(), t().getXmax()}; }
    // Sends the event straight to the view, which has handled it when this returns; only the
    // drawing is left to wait for. The delta is Qt's angle delta, where 120 is one notch of a
    // common wheel.
    void wheel(QPoint at, int delta)
    {
        QWheelEvent e(QPointF(at), QPointF(w->Image1->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->Image1, &e);
    }

    // Declared before the objects and the window, so it is destroyed after them and their files
    // have a folder to the end.
    TempProgramFolder folder;
    std::unique_ptr<VgiObjects> vgi;
    std::unique_ptr<TFVGI> w;
};

// A map of 600 x 400 units with a parcel every 100 units, seen at 1 unit per pixel.
std::shared_ptr<TObjektMapa> gridMap(const QString& name = "KN1", double y0 = 0, int columns = 6)
{
    auto m = newMap(name, y0, 0, y0 + 100 * columns, 400);
    // Parcels are numbered down each column: i = 4, j = 2 gives 4 * 4 + 2 + 1 = 19. square() gets
    // the greatest Y and the smallest X, so a parcel covers 10 to 90 of its cell both ways, which
    // leaves a gap of 20 units between neighbours. The number stands at the cell's centre.
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < 4; ++j)
            addObject(*m, "KLADPAR", {square(y0 + 100 * i + 90, 100 * j + 10, 80)},
                      {{y0 + 100 * i + 50, 100.0 * j + 50, QString::number(i * 4 + j + 1), 2}});
    return m;
}

} // namespace

TEST_F(MapWindow, BasePositionShowsTheMapWithYToTheLeftAndXDown)
{
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    EXPECT_EQ(extent(), (TRPoint{0, 600, 0, 400}));
    const QImage& img = win.bitmap();
    ASSERT_EQ(img.size(), QSize(600, 400));
    // The parcel at Y 590..510, X 10..90 is the top-left one: columns 10..90, rows 10..90.
    EXPECT_TRUE(isColor(img, 50, 10, Qt::black));
    EXPECT_TRUE(isColor(img, 10, 50, Qt::black));
    EXPECT_FALSE(isColor(img, 5, 5, Qt::black));
    // The rectangle lies well inside the parcel's outline at 10 and 90, so ink found here can come
    // only from the number at its centre.
    EXPECT_GT(inked(img, QRect(30, 30, 40, 40)), 0) << "its number";
    EXPECT_EQ(win.Label5->text(), win.scaleText());
}

TEST_F(MapWindow, WheelZoomsOnlyOnWholeSteps)
{
    open({gridMap()}, QSize(600, 400));
    // The second value is the expected sign of the change in the view's height: -1 for zooming in,
    // 1 for zooming out, 0 for no change. A delta of 240 is ignored, not taken as two steps, and
    // parts of a step are not added up: 60 and -15 do nothing.
    struct Case { int delta; int change; } cases[] = {{120, -1}, {-120, 1}, {240, 0}, {60, 0}, {-15, 0}};
    for (const Case& c : cases) {
        const double before = t().getXmax() - t().getXmin();
        wheel(QPoint(300, 200), c.delta);
        waitIdle();
        const double after = t().getXmax() - t().getXmin();
        EXPECT_EQ(after < before ? -1 : after > before ? 1 : 0, c.change) << c.delta;
    }
}

TEST_F(MapWindow, ZoomKeepsTheCursorPointAndRefusesWhatWouldInvert)
{
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    for (QPoint cursor : {QPoint(123, 77), QPoint(580, 390), QPoint(0, 0)}) {
        for (int delta : {120, -120}) {
            QTest::mouseMove(win.Image1, cursor);
            // The map point under the cursor is taken before the step and must fall on the same
            // pixel, give or take one, after it. X is counted up from the bottom edge: at one unit
            // per pixel row 77 gives 400 - (400 - 77) = 77.
            const double y = t().getPointY(cursor.x()), x = t().getXmax() - (400 - cursor.y()) * t().getPrepocitanaSumaX();
            wheel(cursor, delta);
            waitIdle();
            EXPECT_NEAR(t().getPicX(y), cursor.x(), 1);
            EXPECT_NEAR(t().getPicY(x), cursor.y(), 1);
        }
    }
    // Zooming in never goes below 0.01 map units per pixel nor turns the view inside out.
    for (int i = 0; i < 80; ++i)
        win.zoomStep(true);
    waitIdle();
    // The extent divided by the view's pixels is the units per pixel. One check covers both rules,
    // since a view turned inside out would have its maximum below its minimum and give a negative
    // value.
    EXPECT_GT((t().getXmax() - t().getXmin()) / 400, 0.01);
    EXPECT_GT((t().getYmax() - t().getYmin()) / 600, 0.01);
}

TEST_F(MapWindow, ZoomInRefusedOnALowView)
{
    TFVGI& win = open({gridMap()}, QSize(600, 200));
    const TRPoint before = extent();
    // The extent is compared right after the call, with no wait: a refused step must leave the
    // view as it was, not change it and set it back later. Zooming out from the same view is still
    // accepted.
    EXPECT_FALSE(win.zoomStep(true));
    EXPECT_EQ(extent(), before);
    EXPECT_TRUE(win.zoomStep(false));
}

TEST_F(MapWindow, ZoomRectangleKeepsProportionsAndIgnoresClicks)
{
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    const TRPoint base = extent();
    QTest::mouseClick(win.Image1, Qt::LeftButton, {}, QPoint(100, 100));
    waitIdle();
    EXPECT_EQ(extent(), base) << "a plain click";
    // A drag to a point far below: the rectangle still has the view's proportions.
    QTest::mousePress(win.Image1, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(win.Image1, QPoint(250, 390));
    QTest::mouseRelease(win.Image1, Qt::LeftButton, {}, QPoint(250, 390));
    waitIdle();
    // At one unit per pixel the press at column 100, row 100 is Y 500, X 100. The drag is 150
    // columns wide, so Y ends at 350. The height follows from the 600 : 400 view, 150 * 400 / 600
    // = 100, so X ends at 200 although the mouse went down to row 390.
    EXPECT_NEAR(t().getYmax(), 500, 1);
    EXPECT_NEAR(t().getYmin(), 350, 1);
    EXPECT_NEAR(t().getXmin(), 100, 1);
    EXPECT_NEAR(t().getXmax(), 200, 1);
}

TEST_F(MapWindow, ZoomRectangleBelowACentimetrePerPixelIsRefused)
{
    auto tiny = newMap("T", 0, 0, 6, 4);  // 0.01 units per pixel at the base position
    addObject(*tiny, "KLADPAR", {square(5, 1, 2)});
    TFVGI& win = open({tiny}, QSize(600, 400));
    const TRPoint base = extent();
    // The rectangle is 300 x 200 pixels, which is 3 x 2 units here. Spread over the whole view
    // that would be 0.005 units per pixel, half the smallest allowed, so the view must stay.
    QTest::mousePress(win.Image1, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(win.Image1, QPoint(400, 300));
    QTest::mouseRelease(win.Image1, Qt::LeftButton, {}, QPoint(400, 300));
    waitIdle();
    EXPECT_EQ(extent(), base);
}

TEST_F(MapWindow, HistoryKeepsTenViewsWithUndoAndRedo)
{
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    QList<TRPoint> views;
    for (int i = 0; i < 11; ++i) {
        win.btn1->click();
        waitIdle();
        // Newest first, so views[i] is the view that i undos lead to. Eleven clicks are made and
        // ten views are kept: views[10], from the first click, has dropped out and views[9] is the
        // oldest that undo can reach.
        views.prepend(extent());
    }
    EXPECT_EQ(t().listOfTRPointsCount(), 10);
    EXPECT_TRUE(win.SpeedButton_Undo->isEnabled());
    EXPECT_FALSE(win.SpeedButton_Redo->isEnabled());
    for (int i = 1; i < 10; ++i) {
        win.SpeedButton_Undo->click();
        waitIdle();
        EXPECT_EQ(extent(), views[i]);
    }
    EXPECT_FALSE(win.SpeedButton_Undo->isEnabled()) << "at the oldest view";
    win.undo();
    EXPECT_EQ(extent(), views[9]) << "undo at the oldest view does nothing";
    win.SpeedButton_Redo->click();
    waitIdle();
    EXPECT_EQ(extent(), views[8]);
    win.btn3->click();  // a pan starts again from the newest view
    waitIdle();
    EXPECT_FALSE(win.SpeedButton_Redo->isEnabled());
    EXPECT_EQ(t().getIndikatorPoslednejPolohe(), 0);
}

TEST_F(MapWindow, RightDragPanShiftsThePictureAndDrawsTheNewStrip)
{
    // A map of Y 0..1200 seen through Y 300..900 at one unit per pixel.
    TFVGI& win = open({gridMap("KN1", 0, 12)}, QSize(600, 400));
    // setView() only sets the extent; startKreslit() is what asks for the picture of it. 600 units
    // of Y over 600 columns and 400 of X over 400 rows give one unit per pixel.
    win.setView(400, 900, 0, 300);
    win.startKreslit();
    waitIdle();
    // A copy of the image, so the pass after the pan cannot change the pixels that it is compared
    // with.
    const QImage before = win.bitmap();
    EXPECT_EQ(inked(before, QRect(500, 0, 100, 400)) > 0, true);
    // Drag left by 100 pixels: the view moves 100 units towards smaller Y (Y 200..800).
    QTest::mousePress(win.Image1, Qt::RightButton, {}, QPoint(300, 200));
    QTest::mouseMove(win.Image1, QPoint(200, 200));
    QTest::mouseRelease(win.Image1, Qt::RightButton, {}, QPoint(200, 200));
    waitIdle();
    EXPECT_NEAR(t().getYmin(), 200, 1e-9);
    const QImage after = win.bitmap();
    for (int y : {10, 50, 150})
        for (int x = 0; x < 500; x += 7)
            ASSERT_EQ(after.pixel(x, y), before.pixel(x + 100, y)) << x << "," << y;
    // The strip that came into view: the parcel of Y 210..290 at columns 510..590.
    EXPECT_TRUE(isColor(after, 550, 10, Qt::black));
    EXPECT_TRUE(isColor(after, 510, 50, Qt::black));
}

TEST_F(MapWindow, ManyRequestsDuringAPassEndInTheLastView)
{
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    for (int i = 0; i < 25; ++i) {
        (i % 2 ? win.btn2 : win.btn1)->click();
        // Lets the window handle its events between the clicks, so later requests can arrive while
        // a pass is at work and not just pile up before the first one starts.
        QCoreApplication::processEvents();
    }
    waitIdle();
    const QImage last = win.bitmap();
    const TRPoint view = extent();
    // The same view is drawn again with nothing else going on. Anything left behind by one of the
    // interrupted passes would make the two pictures differ.
    win.startKreslit();
    waitIdle();
    EXPECT_EQ(extent(), view);
    EXPECT_EQ(win.bitmap(), last) << "the picture is that of a single pass of the last view";
}

TEST_F(MapWindow, OtherAreasOffShowsOnlyTheChosenMap)
{
    auto a = gridMap("KNA", 0);
    auto b = gridMap("KNB", 600);
    TFVGI& win = open({a, b}, QSize(600, 200));  // Y 0..1200 over 600 px: 2 units per pixel
    ASSERT_EQ(win.ComboBox_DetailParcel->currentText(), "KNA");
    // KNA lies in the right half of the view (smaller Y), KNB in the left half.
    EXPECT_GT(inked(win.bitmap(), QRect(300, 0, 300, 200)), 0);
    // The strip stops at column 290 because KNB's nearest parcel edge, Y 610, falls on column
    // (1200 - 610) / 2 = 295 and KNA's, Y 590, on column 305. Neither the boundary nor KNA's
    // outlines can be counted as ink of KNB.
    EXPECT_EQ(inked(win.bitmap(), QRect(0, 0, 290, 200)), 0);
    win.CheckBox_RegionSelection->click();
    waitIdle();
    EXPECT_GT(inked(win.bitmap(), QRect(0, 0, 290, 200)), 0);
    EXPECT_FALSE(win.ComboBox_DetailParcel->isVisibleTo(&win));
    // Read from the disk while the window is still open: the click itself has to store the
    // setting, not the closing.
    const ini::IniFile config(folder.file(files::ConfigIni));
    EXPECT_EQ(config.value("OstatneKatastre", "value"), "True");
    // The setting survives a new window.
    w->close();
    // The new window is built before the old, closed one is destroyed by the assignment. From here
    // on win refers to a destroyed window, so the rest goes through w.
    w = std::make_unique<TFVGI>(MapWindowContext{vgi.get(), nullptr, 4.0});
    w->show();
    EXPECT_TRUE(w->CheckBox_RegionSelection->isChecked());
}

TEST_F(MapWindow, AddingAMapRedrawsTheOldViewArea)
{
    auto a = gridMap("KNA", 0);
    TFVGI& win = open({a}, QSize(600, 400));
    // Maps other than the chosen one are not drawn until this box is ticked; without the click the
    // second map's half would stay empty.
    win.CheckBox_RegionSelection->click();
    waitIdle();
    // A second map beside the first, then the loading steps as after "Vložiť k súčastnému projektu".
    vgi->imageCanvas().addListObjectMapa(gridMap("KNB", 600));
    win.showLoadedMaps(false);
    waitIdle();
    // Base view Y 0..1200: KNA is the right half; its parcels must be there.
    EXPECT_GT(inked(win.bitmap(), QRect(320, 20, 260, 150)), 0);
    // At 2 units per pixel KNB takes columns 0 to 300 and KNA 300 to 600. Both rectangles keep 20
    // columns away from the boundary, so one map's ink cannot stand in for the other's.
    EXPECT_GT(inked(win.bitmap(), QRect(20, 20, 260, 150)), 0);
}

TEST_F(MapWindow, OverviewShowsTheViewRectangle)
{
    CGlobalVar::instance().SetSettingUkazatMiesto(true);
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    // The overview is drawn apart from the main pass and may come later, so waitIdle() in open()
    // does not cover it and it needs a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !win.Image_2->picture().isNull(); }, 60000));
    EXPECT_GT(inked(win.Image_2->picture(), win.Image_2->picture().rect()), 0);
    const QSize o = win.Image_2->size();
    auto near = [&](QPoint p, QPoint q) { return (p - q).manhattanLength() <= 3; };
    // The corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3
    // bottom left. Up to 3 pixels of difference, across and down together, are accepted for
    // rounding.
    QList<QPoint> r = win.Image_2->rectangle();
    ASSERT_EQ(r.size(), 4);
    EXPECT_TRUE(near(r[0], QPoint(0, 0)));
    EXPECT_TRUE(near(r[2], QPoint(o.width(), o.height())));
    // The view on the left-top quarter of the map (Y 300..600, X 0..200).
    win.setView(200, 600, 0, 300);
    win.startKreslit();
    waitIdle();
    r = win.Image_2->rectangle();
    EXPECT_TRUE(near(r[0], QPoint(0, 0)));
    EXPECT_TRUE(near(r[1], QPoint(o.width() / 2, 0)));
    EXPECT_TRUE(near(r[2], QPoint(o.width() / 2, o.height() / 2)));
    EXPECT_TRUE(near(r[3], QPoint(0, o.height() / 2)));
}

TEST_F(MapWindow, SetScaleRefusesZeroAndAbsurdScales)
{
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    const TRPoint base = extent();
    for (qint64 n : {0LL, 10000001LL, -5LL}) {
        EXPECT_FALSE(win.setScale(n));
        EXPECT_EQ(extent(), base);
    }
    // One message for each refused value: zero, a negative one and one just above ten million.
    EXPECT_EQ(ui.shown.size(), 3);
    // 1 : 1000 and back through the label: the label shows the scale set.
    EXPECT_TRUE(win.setScale(1000));
    waitIdle();
    EXPECT_EQ(win.Label5->text(), "1[cm]:1000" + QLocale().decimalPoint() + "00[cm]");
    EXPECT_NEAR((t().getYmin() + t().getYmax()) / 2, 300, 1e-6) << "centred where it was";
}

TEST_F(MapWindow, ParcelUnderTheCursorAndClosingWithoutMaps)
{
    CGlobalVar::instance().SetSettingHladat(true);
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    // Finding the parcel needs the search setting switched on above. The number is 4 * 4 + 2 + 1 =
    // 19. Column 195 below is Y 405, in the gap between the parcels that end at 390 and begin at
    // 410, so the box must be emptied again.
    QTest::mouseMove(win.Image1, QPoint(150, 250));  // Y 450, X 250: parcel i = 4, j = 2
    EXPECT_EQ(win.Edit_ShowUdaje->text(), "19");
    EXPECT_TRUE(win.Edit_CoordX->text().startsWith("X= 250"));
    QTest::mouseMove(win.Image1, QPoint(195, 250));  // between parcels
    EXPECT_EQ(win.Edit_ShowUdaje->text(), "");
    // No map was opened through the window: closing deletes the list of opened files.
    folder.write(files::OpenedFileTxt, "x\r\n");
    win.close();
    EXPECT_FALSE(QFile::exists(folder.file(files::OpenedFileTxt)));
}

namespace {

QByteArray squareVgi(const char* name, double y0)
{
    // %2 is both the map's lower Y bound and the parcel's, y0 + 10, while the upper ones differ:
    // %3 is y0 + 100 for the map and %4 is y0 + 90 for the parcel. Each arg() replaces the lowest
    // number left, in all its places, so the order of the calls matters.
    return QStringLiteral("&V %1\n&R %2 0.00 %3 100.00 1000\n&O KLADPAR 1\n&L P %4 10.00 K=1\n   L %2 10.00\n"
                          "   L %2 90.00\n   L %4 90.00\n   L %4 10.00\n&T %5 50.00 '1' D=2 H=2.5 U=0\n&K\n")
        .arg(QLatin1String(name))
        .arg(y0 + 10, 0, 'f', 2)
        .arg(y0 + 100, 0, 'f', 2)
        .arg(y0 + 90, 0, 'f', 2)
        .arg(y0 + 50, 0, 'f', 2)
        .toLatin1();
}

} // namespace

TEST_F(MapWindow, OpenedMapsAreShownAndListedWhenTheWindowCloses)
{
    folder.write("in/KN111111.vgi", squareVgi("KN111111", 0));
    folder.write("in/KN222222.vgi", squareVgi("KN222222", 100));
    TFVGI& win = open({}, QSize(400, 300));
    EXPECT_FALSE(win.isPainted());
    // Stands in for the file dialog, which would block a test that runs without a user.
    vgi->openVgiSubor().setFileChooser(
        [&] { return QStringList{folder.file("in/KN111111.vgi"), folder.file("in/KN222222.vgi")}; });
    win.Open1->trigger();
    waitIdle();
    EXPECT_TRUE(win.isPainted());
    EXPECT_EQ(win.ComboBox_DetailParcel->count(), 2);
    EXPECT_GT(inked(win.bitmap(), win.bitmap().rect()), 0);
    // Taken before the window closes, to compare with what the closing writes. The size check at
    // the end keeps two empty lists from passing as equal.
    const QStringList paths = vgi->openVgiSubor().getListVGIFilePath();
    win.close();
    QFile list(folder.file(files::OpenedFileTxt));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(list.readAll()), paths.join("\r\n") + "\r\n");
    EXPECT_EQ(paths.size(), 2);
}

TEST_F(MapWindow, ReopeningThatFailsEndsTheWaitAndShowsWhatWasRead)
{
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    QByteArray broken = squareVgi("KN333333", 0);
    // Puts a second object with coordinates that are not numbers before the end mark. The first
    // parcel is complete by then, so there is something to show when the reading fails.
    broken.replace("&K\n", "&O KLADPAR 2\n&L P abc def\n&K\n");
    folder.write("VGI/OpenedFile/KN333333.vgi", broken);
    folder.write(files::OpenedFileTxt, folder.file("VGI/OpenedFile/KN333333.vgi").toUtf8() + "\r\n");
    vgi->openVgiSubor().openSavedVGIPath();
    w = std::make_unique<TFVGI>(MapWindowContext{vgi.get(), nullptr, 4.0});
    w->Image1->setFixedSize(400, 300);
    w->show();
    // Both are waited for: the message has to be told and the waiting panel has to go. A reopening
    // that fails but leaves the panel up would end in a timeout here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.shown.isEmpty() && !w->Panel_ImWorking->isVisible(); }, 60000));
    EXPECT_EQ(ui.shown.front().code, "008");
    waitIdle();
    EXPECT_TRUE(w->isPainted()) << "the part read before the failure is shown";
    EXPECT_GT(inked(w->bitmap(), w->bitmap().rect()), 0);
}

// "Vložiť k súčastnému projektu" with no room left for the copy in VGI/OpenedFile: the box names
// the file, the folder and why, and no part of the copy is left there.
TEST_F(MapWindow, AddingAMapToAFullDiskTellsWhyItsCopyFailed)
{
    SmallDisk disk;
    const QString opened = folder.file(files::OpenedFileFolder);
    // With a small disk at hand the folder of copies is moved there and linked back, so the path
    // the program uses stays the same. Without one, a limit on the size of files written takes its
    // place further down.
    if (disk.mounted()) {
        ASSERT_TRUE(moveAndLink(opened, disk.path() + "/OpenedFile"));
    }
    QByteArray big = squareVgi("KN111111", 0);
    // Blanks after the end mark bring the file to over 256 KB, far more than the 32 KB that will
    // be left. It is written before the room is taken away.
    big.append(QByteArray(256 * 1024, ' ')).append('\n');
    folder.write("in/KN111111.vgi", big);
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    TFVGI& win = open({}, QSize(400, 300));
    vgi->openVgiSubor().setFileChooser([&] { return QStringList{folder.file("in/KN111111.vgi")}; });
    {
        // Room for the line in CopiedFiels.txt, not for the copy.
        std::optional<FileSizeLimit> limit;
        // Either way about 32 KB can be written. The limit lives only in this block, so the checks
        // below run without it.
        if (disk.mounted())
            ASSERT_TRUE(disk.fill(32 * 1024));
        else
            limit.emplace(32 * 1024);
        win.Zatvoriprojekt1->trigger();
        waitIdle();
    }
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, "008");
    EXPECT_TRUE(ui.shown[0].message.contains("Súbor " + folder.file("in/KN111111.vgi") + " sa nedá skopírovať do "
                                             + QDir::cleanPath(opened) + ": na disku nie je dosť miesta. "))
        << ui.shown[0].message.toStdString();
    EXPECT_EQ(folderEntries(opened).filter("KN111111"), QStringList()) << "a part of the copy was left";
    // The name stays in this list although the copy failed, because the small line still had room.
    EXPECT_EQ(fileBytes(folder.file("VGI/OpenedFile/CopiedFiels.txt")), "KN111111.vgi\r\n");
    EXPECT_TRUE(vgi->openVgiSubor().getListVGIFilePath().isEmpty());
}

// Empty caches delete their files when the window closes. A file that stays (immutable itself, or
// in a folder that is) is told with the reason, each file once with the operation that failed.
TEST_F(MapWindow, ACacheFileThatCannotBeDeletedIsToldWithItsReason)
{
    const struct {
        const char* name;
        bool wholeFolder;
    } cases[] = {{"immutable files", false}, {"an immutable folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString files[] = {folder.file(files::VrstvaVrstveFileName), folder.file(files::DlzneVrstvyFileName)};
        for (const QString& f : files)
            folder.write(QFileInfo(f).fileName(), "");
        // Replaces the objects made in SetUp(), which were built before the empty files existed.
        // Closing a window over these caches tries to delete both files.
        vgi = std::make_unique<VgiObjects>();  // the caches read the empty files
        dialogs::RecordingUi ui;
        dialogs::RecordingUi::Scope scope(ui);
        TFVGI& win = open({}, QSize(400, 300));
        {
            // The holders keep the files immutable for as long as they live, so the window has to
            // close inside this block. Once it ends the files can be deleted again, which the
            // clean-up for the next case relies on.
            std::list<ImmutableFile> held;
            if (c.wholeFolder)
                held.emplace_back(QDir::cleanPath(folder.path()));
            else
                for (const QString& f : files)
                    held.emplace_back(f);
            for (const ImmutableFile& h : held)
                if (!h.holds())
                    GTEST_SKIP() << "no file can be made immutable here";
            win.close();
        }
        w.reset();
        // Both failures are told in a single box, and the loop below checks that each cache's
        // operation is in it exactly once.
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].kind, "exception");
        const QString message = ui.shown[0].message;
        for (const char* cache : {"CVrstvaVrstve", "CDlznyVrstvy"})
            EXPECT_EQ(message.count(QStringLiteral(" >>%1.saveListToTxt").arg(cache)), 1) << message.toStdString();
        for (const QString& f : files) {
            EXPECT_TRUE(message.contains("Súbor " + f + " sa nedá odstrániť: chýba oprávnenie na prístup. - FileError >>"))
                << message.toStdString();
            EXPECT_TRUE(QFile::exists(f));
            QFile::remove(f);
        }
    }
}

TEST_F(MapWindow, ViewStaysAfterADialogAndShowsMarks)
{
    auto map = gridMap();
    TFVGI& win = open({map}, QSize(600, 400));
    const QImage before = win.bitmap();
    QDialog dialog(&win);
    // exec() blocks until the dialog ends, so its acceptance has to be set up beforehand.
    QTimer::singleShot(50, &dialog, &QDialog::accept);
    dialog.exec();
    QCoreApplication::processEvents();
    waitIdle();
    EXPECT_EQ(win.Image1->picture(), before) << "never blank after a dialog";
    // Marking the parcel of Y 90..10, X 10..90 (object 0) fills it at the next pass.
    map->objektVrstva(0).setDlznyByMenoVrstvyAndCisloObjektu(true, 0x00FFFF);
    win.marksChanged();
    waitIdle();
    // Column 580, row 20 is Y 20, X 20: inside the parcel but away from its outline and number, so
    // the yellow can only be the fill. The colour is given with red in the lowest byte, so
    // 0x00FFFF is yellow here, not cyan.
    EXPECT_TRUE(isColor(win.bitmap(), 600 - 20, 20, Qt::yellow));
    EXPECT_FALSE(isColor(before, 600 - 20, 20, Qt::yellow));
}

TEST_F(MapWindow, ZeroSizeViewDividesNothing)
{
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    win.Image1->setFixedSize(0, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(win.zoomStep(true));
    win.pan(1);
    win.basePosition();
    waitIdle();
    // A division by the width or height of 0 would leave an infinite or undefined value in the
    // units per pixel and spoil the later conversions between pixels and map points.
    EXPECT_TRUE(std::isfinite(t().getPrepocitanaSumaX()));
    EXPECT_GT(t().getPrepocitanaSumaY(), 0);
}

namespace {

// The scale label's text for a value, with the locale's decimal separator.
QString scaleLabel(double v)
{
    QLocale locale;
    // Without this option a locale may group the thousands, and 123457 would no longer match the
    // label's plain digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return "1[cm]:" + locale.toString(v, 'f', 2) + "[cm]";
}

} // namespace

TEST_F(MapWindow, ScaleLabelIsTheTrueScaleAndSetScaleKeepsTheProportions)
{
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    // One unit per pixel at 4 pixels per millimetre: a screen centimetre (40 pixels) shows 40 m.
    EXPECT_EQ(win.Label5->text(), scaleLabel(4000));
    // A view twice as many units per pixel down as across keeps that proportion.
    struct Case { double xPerPx; qint64 n; } cases[] = {{1, 1000}, {1, 4000}, {1, 123457}, {2, 1000}, {2, 25}};
    for (const Case& c : cases) {
        // The view stays centred on Y 300, X 200 with one unit per pixel across. For xPerPx = 2 it
        // is X -200 to 600: 800 units over 400 rows, so 2 down.
        win.setView(200 + 200 * c.xPerPx, 600, 200 - 200 * c.xPerPx, 0);
        const double ratio = t().getPrepocitanaSumaX() / t().getPrepocitanaSumaY();
        EXPECT_TRUE(win.setScale(c.n));
        waitIdle();
        EXPECT_EQ(win.Label5->text(), scaleLabel(double(c.n))) << c.n;
        // At 4 pixels per millimetre a pixel is 0.25 mm. At 1 : 1000 that is 250 mm on the ground,
        // or 0.25 units: 1000 / 4000.
        EXPECT_DOUBLE_EQ(t().getPrepocitanaSumaY(), c.n / 4000.0) << c.n;
        EXPECT_DOUBLE_EQ(t().getPrepocitanaSumaX() / t().getPrepocitanaSumaY(), ratio) << "not stretched";
        EXPECT_NEAR((t().getYmin() + t().getYmax()) / 2, 300, 1e-9) << "centred where it was";
        EXPECT_NEAR((t().getXmin() + t().getXmax()) / 2, 200, 1e-9);
    }
}

TEST_F(MapWindow, EnterInTheScaleBoxSetsExactlyTheTypedScaleAndPressesNoButton)
{
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    // The message count is a running total, since the recorder is not emptied between the cases:
    // the refused 0 adds one and 250 adds none. After the refusal the label still shows 1000 from
    // the case before.
    struct Case { const char* typed; double label; int messages; } cases[] = {
        {"1000", 1000, 0},
        {"0", 1000, 1},  // refused with a message; Enter on it zooms nothing either
        {"250", 250, 1},
    };
    for (const Case& c : cases) {
        QTest::mouseDClick(win.Label5, Qt::LeftButton);
        ASSERT_TRUE(win.Panel_SetScale->isVisible());
        QTest::keyClicks(win.Edit_setScale, c.typed);
        QTest::keyClick(win.Edit_setScale, Qt::Key_Return);
        waitIdle();
        EXPECT_EQ(win.Label5->text(), scaleLabel(c.label)) << c.typed;
        EXPECT_EQ(ui.shown.size(), c.messages) << c.typed;
        win.Panel_SetScale->hide();
    }
    // In a Qt dialog Enter typed in a line edit also presses a default or auto-default button,
    // which could zoom or pan as well as set the scale. So no button may be either.
    for (QPushButton* b : win.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
}

TEST_F(MapWindow, HitTestUsesTheExactPointNotTheRoundedCoordinate)
{
    CGlobalVar::instance().SetSettingHladat(true);
    // Two parcels meeting at X 100: 338 above (X 0..100), 323 below (X 100..200).
    auto m = newMap("KN1", 0, 0, 100, 200);
    addObject(*m, "KLADPAR", {square(100, 0, 100)}, {{50, 50, "338"}});
    addObject(*m, "KLADPAR", {square(100, 100, 100)}, {{50, 150, "323"}});
    TFVGI& win = open({m}, QSize(600, 400));
    win.setView(101, 53, 97, 47);  // 0.01 units per pixel: X 97 + row / 100
    win.startKreslit();
    waitIdle();
    // Row 270 is X 97 + 2.70 = 99.70, inside 338 though the box shows 100. Row 330 is 100.30,
    // which also shows 100 but lies in 323. A search by the shown number could not tell them
    // apart.
    struct Case { int row; const char* parcel; const char* coordinate; } cases[] = {
        {270, "338", "X= 100"},  // 0.3 inside 338: the box still shows the rounded X
        {330, "323", "X= 100"},
        {200, "338", "X= 99"},
    };
    for (const Case& c : cases) {
        QTest::mouseMove(win.Image1, QPoint(300, c.row));
        EXPECT_EQ(win.Edit_ShowUdaje->text(), c.parcel) << c.row;
        EXPECT_TRUE(win.Edit_CoordX->text().startsWith(c.coordinate)) << win.Edit_CoordX->text().toStdString();
        const MapHit hit = win.getVrstvaText(QPoint(300, c.row));
        ASSERT_TRUE(hit.isValid());
        EXPECT_EQ(hit.mapa->getObjektVrstvaList()[size_t(hit.objekt)].getTextList().front().getText(), c.parcel);
    }
}

TEST_F(MapWindow, WheelKeepsTheMapPointUnderTheCursorExactly)
{
    // A map four pixels wide at the base position: many steps out and back.
    TFVGI& win = open({newMap("T", 0, 0, 4, 4)}, QSize(600, 400));
    for (QPoint cursor : {QPoint(123, 77), QPoint(599, 3)}) {
        QTest::mouseMove(win.Image1, cursor);
        // Taken once before all 21 steps and not renewed, so small errors that add up from step to
        // step are caught too.
        const double y = t().getPointY(cursor.x()), x = t().getPointXExact(cursor.y());
        for (int i = 0; i < 21; ++i) {
            wheel(cursor, i < 14 ? -120 : 120);  // fourteen steps out, seven in
            waitIdle();
            // The allowed error grows with the view, since rounding errors grow with the size of
            // the numbers: a view 10,000 units wide allows 0.00001.
            const double tolerance = 1e-9 * (t().getYmax() - t().getYmin());
            ASSERT_NEAR(t().getPointY(cursor.x()), y, tolerance) << i;
            ASSERT_NEAR(t().getPointXExact(cursor.y()), x, tolerance) << i;
            // Steps that were all refused would keep the point in place as well, so the view must
            // have grown far beyond the 4-unit map after the fourteenth step out.
            if (i == 13) {
                EXPECT_GT(t().getYmax() - t().getYmin(), 10000) << "the steps were taken";
            }
        }
        win.basePosition();
        waitIdle();
    }
}

TEST_F(MapWindow, BaseViewStaysWholeWhenTheViewIsResized)
{
    TFVGI& win = open({gridMap()}, QSize(600, 400));
    for (QSize size : {QSize(600, 200), QSize(300, 500), QSize(900, 450)}) {
        win.resize(size.width() + 260, size.height() + 160);
        win.Image1->setFixedSize(size);
        // The new size reaches the view through the event loop. Reading the extent earlier could
        // still give the one for the old size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return win.Image1->size() == size; }, 60000));
        waitIdle();
        ASSERT_EQ(win.Image1->size(), size);
        // The view may show more than the map, because one direction sets the units per pixel for
        // both. At 600 x 200 the height decides, 400 / 200 = 2, and 1200 units of Y are shown for
        // a map of 600; at 300 x 500 the width does, 600 / 300 = 2.
        EXPECT_LE(t().getYmin(), 0) << size.width();
        EXPECT_GE(t().getYmax(), 600) << size.width();
        EXPECT_LE(t().getXmin(), 0) << size.width();
        EXPECT_GE(t().getXmax(), 400) << size.width();
        EXPECT_NEAR(t().getPrepocitanaSumaX(), t().getPrepocitanaSumaY(), 1e-12);
    }
    // Any other view keeps its units per pixel.
    win.zoomStep(true);
    waitIdle();
    const double perPx = t().getPrepocitanaSumaY();
    win.Image1->setFixedSize(700, 450);
    ASSERT_TRUE(QTest::qWaitFor([&] { return win.Image1->size() == QSize(700, 450); }, 60000));
    waitIdle();
    // After the zoom the view is no longer the base one, so another size shows more or less of the
    // map at the same scale and does not fit the whole map in again.
    EXPECT_DOUBLE_EQ(t().getPrepocitanaSumaY(), perPx);
}
