// The map window's data commands driven through the real window and widgets, headless, on the
// fixture area and two maps of it that overlap, as real ones do: KN123456 (C parcels, Y 0..400)
// and UO123456 (E parcels, Y 200..800).
#include "AreaFixture.h"
#include "MapFixtures.h"
#include "map/CSelectCommand.h"
#include "map/MapDataCommands.h"
#include "map/MapPrint.h"
#include "map/MapSearch.h"
#include "map/MapView.h"
#include "map/TDM_VectorGraf.h"
#include "map/TFBaseConfig.h"
#include "map/TFDetailParcelyVGI.h"
#include "map/TFVGI.h"
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/FileNames.h"
#include "database/AreaPaths.h"
#include "platform/db/Connection.h"
#include "platform/db/RowsModel.h"
#include "platform/db/Script.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "report/Composite.h"
#include "report/Output.h"
#include "support/FileSizeLimit.h"
#include "support/HeldWork.h"
#include "support/StopCheck.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace maptest;

namespace {

// Parcel texts at map (Y, X); a map unit is a pixel and pixel x = 800 - Y.
std::shared_ptr<TObjektMapa> knMap()
{
    auto m = newMap("KN123456", 0, 0, 400, 400);
    m->setRozsah(QStringLiteral("Intravilán"));
    const struct { double y, x; const char* text; } parcels[] = {
        {350, 50, "123/4"}, {250, 50, "123"}, {150, 50, "200/7/2"}, {350, 250, "300"},
        {50, 350, "123/04"}, {50, 150, "123"},  // a second "123": the last one is marked
    };
    for (const auto& p : parcels)
        addObject(*m, "KLADPAR", {square(p.y + 40, p.x - 40, 80)}, {{p.y, p.x, QString::fromUtf8(p.text), 2}});
    return m;
}

std::shared_ptr<TObjektMapa> uoMap()
{
    auto m = newMap("UO123456", 200, 0, 800, 400);
    // Where the maps overlap: an E parcel whose number the KN map has as a C parcel elsewhere.
    addObject(*m, "KLADPAR", {square(290, 210, 80)}, {{250, 250, QStringLiteral("123/4"), 2}});
    addObject(*m, "KLADPAR", {square(790, 10, 80)}, {{750, 50, QStringLiteral("123/4"), 2}});
    addObject(*m, "KLADPAR", {square(690, 10, 80)}, {{650, 50, QStringLiteral("55"), 2}});
    return m;
}

class MapCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGlobalVar::instance().SetSettingUkazatMiesto(false);
        CGlobalVar::instance().SetSettingHladat(true);
        CGlobalVar::instance().SetSettingVyznacitParcelu(true);
        vgi = std::make_unique<VgiObjects>();
        commands = std::make_unique<MapDataCommands>(dm);
        commands->runModal = [this](QDialog& d) {
            modal << d.objectName();
            if (auto* detail = qobject_cast<TFDetailParcelyVGI*>(&d)) {
                for (int i = 0; i < 5; ++i)
                    counts << detail->count(i);
                tlacEnabled = detail->Button_Tlac->isEnabled();
                owners = detail->DBCtrlGrid_Vlast->model()->rowCount();
                users = detail->DBCtrlGrid_NJ->model()->rowCount();
            }
        };
    }
    void TearDown() override
    {
        if (w)
            w->close();
        w.reset();
        commands.reset();
        vgi.reset();
        CGlobalVar::instance().SetSettingHladat(false);
        CGlobalVar::instance().SetSettingVyznacitParcelu(false);
    }
    TFVGI& open(std::initializer_list<std::shared_ptr<TObjektMapa>> maps = {knMap(), uoMap()})
    {
        for (const auto& m : maps)
            vgi->imageCanvas().addListObjectMapa(m);
        w = std::make_unique<TFVGI>(MapWindowContext{vgi.get(), commands.get(), 4.0});
        w->Image1->setFixedSize(800, 400);
        w->resize(1100, 600);
        w->show();
        waitIdle();
        return *w;
    }
    void waitIdle()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->inKreslit(); }, 60000)) << "the pass never ended";
    }
    // The pixel of a map point.
    QPoint at(double y, double x)
    {
        const COnePXHowMuchCM& t = vgi->onePXHowMuchCM();
        return QPoint(t.getPicX(y), t.getPicY(x));
    }
    void moveTo(double y, double x)
    {
        const QPoint p = at(y, x);
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->Image1->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w->Image1, &e);
    }
    QStringList shownKinds() const
    {
        QStringList out;
        for (const auto& s : ui.shown)
            out << s.kind + ':' + s.code;
        return out;
    }
    QString iniValue(const char* section)
    {
        return ini::IniFile(fx.folder.file(files::DefMapaNameKNOUIni)).value(QString::fromLatin1(section), "Value");
    }

    AreaFixture fx;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope uiScope{ui};
    TDM_VectorGraf dm;
    std::unique_ptr<VgiObjects> vgi;
    std::unique_ptr<MapDataCommands> commands;
    std::unique_ptr<TFVGI> w;
    QStringList modal;
    QList<qint64> counts;
    bool tlacEnabled = false;
    int owners = -1;
    int users = -1;
};

} // namespace

TEST_F(MapCommandsTest, LoadedMapsGetTheirMunicipalityAndTheLabelDescribesTheChosenMap)
{
    TFVGI& win = open();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vgi->imageCanvas().getObjektMapa(i).getObecName(), "Lehota") << i;  // KN and UO alike
        EXPECT_EQ(vgi->imageCanvas().getObjektMapa(i).getOkresName(), "Žilina") << i;
    }
    EXPECT_EQ(win.Label2->text(), "Rozsah: Intravilán\r\nMeno súboru: KN123456\r\nMeno katastra: KN123456\r\nObec: Lehota");
    win.ComboBox_DetailParcel->setCurrentIndex(1);
    EXPECT_EQ(win.Label2->text(), "Meno súboru: UO123456\r\nMeno katastra: UO123456\r\nObec: Lehota");
    win.ComboBox_DetailParcel->setCurrentIndex(0);
    win.CheckBox_RegionSelection->click();  // all maps: the last one
    EXPECT_EQ(win.Label2->text(), "Meno súboru: UO123456\r\nMeno katastra: UO123456\r\nObec: Lehota");
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(MapCommandsTest, AreaUnderTheCursorIsBoundWithItsRegister)
{
    TFVGI& win = open();
    win.CheckBox_RegionSelection->click();
    struct Case { double y, x; bool bound; const char* name; const char* reg; };
    const Case cases[] = {{350, 50, true, "KN123456", "C"}, {750, 50, true, "UO123456", "E"}};
    for (const Case& c : cases) {
        moveTo(c.y, c.x);
        EXPECT_EQ(commands->nastavKatasterPodKurzorom(win), c.bound) << c.name;
        EXPECT_EQ(commands->register_(), c.reg) << c.name;
        EXPECT_EQ(commands->obec(), "Lehota");
        EXPECT_EQ(iniValue("defMapaNameKNOU"), c.name);
        EXPECT_EQ(iniValue("defMapaNameKU"), "123456");
        EXPECT_EQ(iniValue("dbNameFromDBDefault"), AreaFixture::kDbName);
        EXPECT_EQ(dm.getDbName(), AreaFixture::kDbName);
    }
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(MapCommandsTest, BindingFailuresAreShownOnceAndNoMapIsNoArea)
{
    // KN654321 has a catalogue row but no database: error 15, on activation only once.
    TFVGI& win = open({knMap(), newMap("KN654321", 400, 0, 800, 400)});
    win.CheckBox_RegionSelection->click();
    dm.Disconnect();
    moveTo(700, 350);
    EXPECT_FALSE(commands->nastavKatasterPodKurzorom(win, true));
    EXPECT_FALSE(commands->nastavKatasterPodKurzorom(win, true));
    EXPECT_EQ(shownKinds(), QStringList({"error:015"}));  // the activation's, at the window's corner
    EXPECT_FALSE(commands->nastavKatasterPodKurzorom(win));
    EXPECT_EQ(shownKinds(), QStringList({"error:015", "error:015"}));
    EXPECT_FALSE(dm.isConnected());
    // A catalogue without its table: error 4.
    {
        db::Connection cat(area::cataloguePath());
        cat.exec("DROP TABLE databases");
    }
    ui.shown.clear();
    moveTo(350, 50);
    EXPECT_FALSE(commands->nastavKatasterPodKurzorom(win));
    EXPECT_EQ(shownKinds(), QStringList({"error:004"}));
}

TEST_F(MapCommandsTest, NoMapUnderTheCursorBindsNothing)
{
    TFVGI& win = open({newMap("KN123456", 0, 0, 300, 400)});
    dm.Disconnect();
    moveTo(350, 50);  // beside the map
    EXPECT_FALSE(commands->nastavKatasterPodKurzorom(win));
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_FALSE(dm.isConnected());
    EXPECT_EQ(iniValue("defMapaNameKNOU"), "");
    EXPECT_EQ(iniValue("dbNameFromDBDefault"), "");
}

TEST_F(MapCommandsTest, ParcelDetailOfACAndAnEParcel)
{
    // The E parcel 200/7/2 on the UO map: the C parcel of that number has a user, it has none.
    fx.area().exec(QStringLiteral("INSERT INTO KN_EP (CPA, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, DRP, UMP) "
                                  "VALUES (902, 200, 7, 2, 22, 70, 2, 1)"));
    auto uo = uoMap();
    addObject(*uo, "KLADPAR", {square(590, 10, 80)}, {{550, 50, QStringLiteral("200/7/2"), 2}});
    TFVGI& win = open({knMap(), uo});
    win.CheckBox_RegionSelection->click();
    struct Case { double y, x; QList<qint64> counts; bool tlac; int owners; int users; };
    const Case cases[] = {
        {350, 50, {1, 2, 2, 0, 2}, true, 2, 0},   // C 123/4: parts 0 and 2 (one parcel row); building 501 twice
        {750, 50, {1, 1, 1, 0, 1}, true, 1, 0},   // E 123/4 of the UO map
        {250, 250, {1, 1, 1, 0, 1}, true, 1, 0},  // E 123/4 inside the KN map's extent: still register E
        {350, 250, {1, 1, 0, 0, 0}, false, 0, 0},  // 300: no owner, no print
        {150, 50, {1, 1, 1, 1, 1}, true, 1, 1},   // C 200/7/2: its user
        {550, 50, {1, 1, 0, 0, 0}, false, 0, 0},  // E 200/7/2: no user
    };
    for (const Case& c : cases) {
        counts.clear();
        users = -1;
        moveTo(c.y, c.x);
        QTest::mouseClick(win.Image1, Qt::RightButton, {}, at(c.y, c.x));
        win.PM_Image1->hide();
        win.Udaje1->trigger();
        EXPECT_EQ(counts, c.counts) << c.y;
        EXPECT_EQ(tlacEnabled, c.tlac) << c.y;
        EXPECT_EQ(owners, c.owners) << c.y;
        EXPECT_EQ(users, c.users) << c.y;
    }
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(MapCommandsTest, WhereMapsOverlapTheLabelDetailAndSheetFollowTheMapHit)
{
    TFVGI& win = open();
    win.CheckBox_RegionSelection->click();
    QString sheet;
    commands->runModal = [&](QDialog& d) {
        auto* detail = qobject_cast<TFDetailParcelyVGI*>(&d);
        ASSERT_NE(detail, nullptr);
        for (int i = 0; i < 5; ++i)
            counts << detail->count(i);
        report::setPreviewHandler([&](const report::Document& doc, const report::PreviewPlacement&) { sheet = doc.plainText(); });
        detail->Listvlastnictva1->trigger();
        report::setPreviewHandler({});
    };
    // The same number on both maps; the map listed first (KN) holds both points in its extent.
    struct Case { double y, x; QList<qint64> counts; const char* sheet; const char* owner; } cases[] = {
        {250, 250, {1, 1, 1, 0, 1}, "LIST VLASTNÍCTVA č. 20", "O'BRIEN PATRIK"},  // the UO parcel: E
        {350, 50, {1, 2, 2, 0, 2}, "LIST VLASTNÍCTVA č. 10", "NOVÁK JÁN"},        // the KN parcel: C
    };
    for (const Case& c : cases) {
        counts.clear();
        sheet.clear();
        moveTo(c.y, c.x);
        EXPECT_EQ(win.Edit_ShowUdaje->text(), "123/4");
        QTest::mouseClick(win.Image1, Qt::RightButton, {}, at(c.y, c.x));
        win.PM_Image1->hide();
        win.Udaje1->trigger();
        EXPECT_EQ(counts, c.counts) << c.sheet;
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(c.sheet))) << sheet.toStdString();
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(c.owner))) << sheet.toStdString();
    }
    // The information label describes the maps as before: the last one shown.
    EXPECT_TRUE(win.Label2->text().startsWith("Meno súboru: UO123456"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(MapCommandsTest, DetailBlocksAndTheSheetPrintInOrder)
{
    ASSERT_TRUE(dm.CreateConnectionWithPath(AreaFixture::kDbName));
    TFDetailParcelyVGI d(dm);
    d.setUdaje("200", "7", "2", "C", "Lehota", "Žilina");
    EXPECT_EQ(d.DBCtrlGrid_Stavby->model()->index(0, 0).data().toString(), "200/007/2");
    EXPECT_EQ(d.DBCtrlGrid_NJ->model()->index(0, 2).data().toString(), "ŠTEFAN UŽÍVATEĽ");
    EXPECT_EQ(d.DBCtrlGrid_Detail2->model()->index(0, 0).data().toString().left(1), "2");
    QString text;
    report::setPreviewHandler([&](const report::Document& doc, const report::PreviewPlacement&) { text = doc.plainText(); });
    d.Listvlastnictva1->trigger();
    report::setPreviewHandler({});
    // The header has the area's name, then the municipality and district; parts in sheet order.
    EXPECT_TRUE(text.contains("Katastrálne územie: Horná Lehota")) << text.toStdString();
    EXPECT_TRUE(text.contains("Obec: Lehota")) << text.toStdString();
    const QStringList order = {"LIST VLASTNÍCTVA č. 11", "PARCELY registra", "200/7/2", "STAVBY", "503", "VLASTNÍCI",
                               "KOVÁČ PETER"};
    qsizetype pos = 0;
    for (const QString& s : order) {
        const qsizetype next = text.indexOf(s, pos);
        EXPECT_GE(next, 0) << s.toStdString() << "\n" << text.toStdString();
        if (next >= 0)
            pos = next;
    }
    // A parcel without owners prints nothing.
    d.setUdaje("300", "0", "0", "C", "Lehota", "Žilina");
    EXPECT_FALSE(d.Button_Tlac->isEnabled());
    EXPECT_TRUE(d.buildSheet().isEmpty());
}

// "Zrušiť" in the progress window of the parcel's sheet, a print that cannot end by itself (its
// first template is held until the stop has been sent): the layout stops (it reads no further
// template), no preview opens, nothing is shown, and the same print, no longer held, previews.
TEST_F(MapCommandsTest, ZrusitStopsTheSheetPrint)
{
    ASSERT_TRUE(dm.CreateConnectionWithPath(AreaFixture::kDbName));
    TFDetailParcelyVGI d(dm);
    d.setUdaje("200", "7", "2", "C", "Lehota", "Žilina");
    d.show();
    QStringList previews;
    report::setPreviewHandler([&](const report::Document& doc, const report::PreviewPlacement&) { previews << doc.plainText(); });
    HeldFile held(fx.folder.file("Reporty/Rep21.pts"));
    HeldFile owners(fx.folder.file("Reporty/Rep4.pts"));  // the owners' part, further on
    owners.release();
    {
        CancelOnProgress cancel([&] { held.release(); });
        clickOnScreen(d.Button_Tlac);
        ASSERT_TRUE(d.PM_Tlac->isVisible());
        clickOnScreen(d.PM_Tlac, d.Listvlastnictva1);  // returns once the print has ended
        EXPECT_TRUE(cancel.pressed());
    }
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_FALSE(owners.wasRead());
    EXPECT_TRUE(CancelOnProgress::noProgressWindow());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    held.restore();
    owners.restore();

    clickOnScreen(d.Button_Tlac);
    ASSERT_TRUE(d.PM_Tlac->isVisible());
    clickOnScreen(d.PM_Tlac, d.Listvlastnictva1);
    report::setPreviewHandler({});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains("LIST VLASTNÍCTVA č. 11")) << previews[0].toStdString();
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The threads named as a QThread's own (the prints' layout runs on one; Qt's pool names its own).
static int qthreadsRunning()
{
    int n = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "QThread")
            ++n;
    }
    return n;
}

// "Zrušiť" on the parcel's sheet whose owner has a name of 2,000,000 characters and a title of
// 3,700,000, twice in a row: the layout takes the stop inside such a text, and each print returns
// with its work ended, so that no other layout runs beside the next print's;
// no preview, nothing shown, the normal cursor.
TEST_F(MapCommandsTest, ZrusitOnASheetOfHugeTextsEndsItsWorkBeforeTheNextPrint)
{
    db::runScript(fx.area(), QStringLiteral(
        "UPDATE KN_VL SET VLA = 'KOVÁČ ' || substr(replace(hex(zeroblob(333334)), '00', 'PETER '), 1, 1999994)"
        " WHERE CLV = 11;"
        "INSERT INTO KN_PV (CDE, CLV, PCS, POZ, PVZC, PVZR) VALUES"
        " (3, 11, 1, substr(replace(hex(zeroblob(740000)), '00', 'Zmluva '), 1, 3700000), 3, 24);"));
    ASSERT_TRUE(dm.CreateConnectionWithPath(AreaFixture::kDbName));
    TFDetailParcelyVGI d(dm);
    d.setUdaje("200", "7", "2", "C", "Lehota", "Žilina");
    ASSERT_TRUE(d.Button_Tlac->isEnabled());
    d.show();
    QStringList previews;
    report::setPreviewHandler([&](const report::Document& doc, const report::PreviewPlacement&) { previews << doc.plainText(); });
    const int before = qthreadsRunning();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        int whileShown = -1;
        QElapsedTimer sinceStop;
        {
            CancelOnProgress cancel([&] {
                sinceStop.start();
                whileShown = qthreadsRunning();
            });
            clickOnScreen(d.Button_Tlac);
            ASSERT_TRUE(d.PM_Tlac->isVisible());
            const StopWatchdog watchdog("the cancelled sheet print of huge texts");
            clickOnScreen(d.PM_Tlac, d.Listvlastnictva1);  // returns once the print has ended
            ASSERT_TRUE(cancel.pressed());
        }
        reportStopLatency("the map's sheet print of a 2,000,000-character owner and a 3,700,000-character title",
                          sinceStop.elapsed(), 200);
        // While its progress window shows, no layout but the print's own runs (that one may have
        // taken the stop already): the one cancelled before had ended when its print returned (a
        // thread that has ended leaves this list a moment later, long before the next progress
        // window shows).
        EXPECT_GE(whileShown, before);
        EXPECT_LE(whileShown, before + 1);
        EXPECT_TRUE(previews.isEmpty());
        EXPECT_TRUE(ui.shown.isEmpty());
        EXPECT_TRUE(CancelOnProgress::noProgressWindow());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    report::setPreviewHandler({});
}

// The parcel's detail of an owner whose name has 2,000,000 characters: its cell shows (and sizes
// its column by) the name's first 1,000 characters and "…", the other cells their texts; the
// model keeps the whole name, which the sheet prints.
TEST_F(MapCommandsTest, TheDetailShowsAnOwnersNameOfMillionsOfCharactersBounded)
{
    db::runScript(fx.area(), QStringLiteral(
        "UPDATE KN_VL SET VLA = 'KOVÁČ ' || substr(replace(hex(zeroblob(333334)), '00', 'PETER '), 1, 1999994)"
        " WHERE CLV = 11;"));
    ASSERT_TRUE(dm.CreateConnectionWithPath(AreaFixture::kDbName));
    TFDetailParcelyVGI d(dm);
    d.setUdaje("200", "7", "2", "C", "Lehota", "Žilina");
    d.show();
    QAbstractItemModel* owners = d.DBCtrlGrid_Vlast->model();
    ASSERT_GE(owners->rowCount(), 1);
    const auto shown = [&](const QModelIndex& index) {
        auto* delegate = qobject_cast<QStyledItemDelegate*>(d.DBCtrlGrid_Vlast->itemDelegateForIndex(index));
        return delegate ? delegate->displayText(index.data(), QLocale()) : QStringLiteral("(no delegate)");
    };
    const QModelIndex name = owners->index(0, 1);
    const QString whole = name.data().toString();
    ASSERT_EQ(whole.size(), 2000000);
    EXPECT_TRUE(whole.startsWith(QStringLiteral("KOVÁČ PETER")));
    EXPECT_EQ(shown(name), whole.left(1000) + u'…');
    EXPECT_EQ(shown(owners->index(0, 0)), owners->index(0, 0).data().toString());
}

TEST(DetailBuildingText, SubdivisionPaddedToThreeDigits)
{
    EXPECT_EQ(TFDetailParcelyVGI::buildingParcelText(15, 7, 0), "15/007");
    EXPECT_EQ(TFDetailParcelyVGI::buildingParcelText(15, 0, 2), "15/2");
    EXPECT_EQ(TFDetailParcelyVGI::buildingParcelText(15, 12, 0), "15/012");
    EXPECT_EQ(TFDetailParcelyVGI::buildingParcelText(15, 1234, 3), "15/1234/3");
    EXPECT_EQ(TFDetailParcelyVGI::buildingParcelText(15, 0, 0), "15");
}

TEST_F(MapCommandsTest, EachSearchKindFindsItsParcelsOnBothMapsAndMarksThem)
{
    TFVGI& win = open();
    win.CheckBox_RegionSelection->click();
    win.Button_Hladat2->click();
    ASSERT_TRUE(win.Panel_hladat->isVisible());
    EXPECT_FALSE(commands->Button_HladatAno->isEnabled());
    struct Case { int kind; const char* text; QStringList hits; };  // "map: prefix text" per hit
    const Case cases[] = {
        {0, "123/4", {"KN123456:KN 123/4", "UO123456:UO 123/4"}},
        {1, "novák", {"KN123456:KN 123", "KN123456:KN 123/4", "KN123456:KN 123/4/2", "KN123456:UO 55",
                      "UO123456:KN 123", "UO123456:KN 123/4", "UO123456:KN 123/4/2", "UO123456:UO 55"}},
        {1, "o'brien", {"KN123456:UO 123/4", "UO123456:UO 123/4"}},
        {2, "UŽÍVATEĽ", {"KN123456:KN 200/7/2", "UO123456:KN 200/7/2"}},
        {3, "503", {"KN123456:KN 200/7/2", "UO123456:KN 200/7/2"}},
        {4, "77", {"KN123456:KN 200/7/2", "UO123456:KN 200/7/2"}},
        {5, " 20", {"KN123456:UO 123/4", "UO123456:UO 123/4"}},
    };
    for (const Case& c : cases) {
        commands->ComboBox_SearchBy->setCurrentIndex(c.kind);
        commands->Edit_hladat->setText(QString::fromUtf8(c.text));  // typed: keyClicks knows ASCII only
        EXPECT_TRUE(commands->Button_HladatAno->isEnabled());
        QTest::keyClick(commands->Edit_hladat, Qt::Key_Return);
        // Enter only searches: the whole project in view, not a step zoomed in.
        EXPECT_DOUBLE_EQ(vgi->onePXHowMuchCM().getYmax() - vgi->onePXHowMuchCM().getYmin(), 800) << c.text;
        QStringList hits;
        for (const auto& r : commands->results())
            for (const auto& h : r.parcelaCisloMapaSuborZnakList) {
                hits << r.mapaMeno + ':' + h.MapaSuborZnak + ' ' + h.ParcelaCislo;
                EXPECT_EQ(h.katasterCislo, "123456");
            }
        EXPECT_EQ(hits, c.hits) << c.text;
        waitIdle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !win.renderer().layer(MapRenderer::Search).image.isNull(); }, 60000));
    }
    // The last search (sheet 20) marks the E parcel 123/4 on the UO map only: red at its circle.
    const QImage& layer = win.renderer().layer(MapRenderer::Search).image;
    const int r = layer.width() / 16;
    const QPoint uo = at(750, 50), kn = at(350, 50);
    EXPECT_TRUE(isColor(layer, uo.x() + r, uo.y(), Qt::red));
    EXPECT_FALSE(isColor(layer, kn.x() + r, kn.y(), Qt::red));
    EXPECT_TRUE(ui.shown.isEmpty());

    // A non-number for a number kind: a notice and no search.
    commands->ComboBox_SearchBy->setCurrentIndex(3);
    QTest::keyClicks(commands->Edit_hladat, "12a");
    commands->Button_HladatAno->click();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, "warning");
    EXPECT_EQ(commands->results().size(), 2u) << "the results of the last search stay";

    // Closing the bar clears the results; the next pass marks nothing.
    commands->Button_Hladat->click();
    EXPECT_FALSE(win.Panel_hladat->isVisible());
    EXPECT_TRUE(commands->results().empty());
}

TEST_F(MapCommandsTest, OnlyTheChosenMapIsSearchedAndAMissingDatabaseIsReportedAndSkipped)
{
    TFVGI& win = open({knMap(), newMap("KN654321", 400, 0, 800, 400)});
    ui.shown.clear();
    win.Button_Hladat2->click();
    commands->ComboBox_SearchBy->setCurrentIndex(5);
    QTest::keyClicks(commands->Edit_hladat, "10");
    commands->Button_HladatAno->click();
    ASSERT_EQ(commands->results().size(), 1u);
    EXPECT_EQ(commands->results()[0].mapaMeno, "KN123456");
    EXPECT_TRUE(ui.shown.isEmpty());
    win.CheckBox_RegionSelection->click();
    commands->Button_HladatAno->click();
    EXPECT_EQ(commands->results().size(), 1u);
    EXPECT_EQ(shownKinds(), QStringList({"error:015"}));
}

TEST(SearchMarkers, MarkerIsADiagonalCrossInACircle)
{
    QImage img(800, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QPoint c(300, 200);
    drawSearchMarker(img, c);  // r = 50, cross ends at 35 on both axes
    EXPECT_TRUE(isColor(img, c.x() + 50, c.y(), Qt::red));
    EXPECT_TRUE(isColor(img, c.x() + 35, c.y() + 35, Qt::red));
    EXPECT_TRUE(isColor(img, c.x() - 35, c.y() - 35, Qt::red));
    EXPECT_TRUE(isColor(img, c.x() + 20, c.y() - 20, Qt::red));
    EXPECT_TRUE(isColor(img, c.x(), c.y() + 50, Qt::red)) << "on the circle";
    EXPECT_FALSE(isColor(img, c.x(), c.y() + 40, Qt::red)) << "no upright cross";
    EXPECT_FALSE(isColor(img, c.x() + 40, c.y(), Qt::red));
}

TEST(SearchMarkers, HitsCountOnlyOnTheirOwnMapWithTheExactLastText)
{
    auto kn = knMap();
    auto uo = uoMap();
    SearchMarks marks;
    marks.allMaps = true;
    marks.results = {{"KN123456", {{"123/4", "KN", "123456"}, {"123", "KN", "123456"}, {"55", "UO", "123456"},
                                   {"300", "KN", "654321"}, {"999", "KN", "123456"}}}};
    const auto knPoints = markedPoints(marks, *kn, *buildMapTexts(*kn));
    ASSERT_EQ(knPoints.size(), 2u);
    EXPECT_EQ(knPoints[0], QPointF(350, 50)) << "123/4, not 123/04";
    EXPECT_EQ(knPoints[1], QPointF(50, 150)) << "the last 123";
    const auto uoPoints = markedPoints(marks, *uo, *buildMapTexts(*uo));
    ASSERT_EQ(uoPoints.size(), 1u);
    EXPECT_EQ(uoPoints[0], QPointF(650, 50));
    // One map shown: only the results of its own entry.
    marks.allMaps = false;
    EXPECT_TRUE(markedPoints(marks, *uo, *buildMapTexts(*uo)).empty());
}

TEST_F(MapCommandsTest, MarkingMarksTheParcelOnEveryMapAndReleaseRedrawsAlways)
{
    TFVGI& win = open();
    win.CheckBox_RegionSelection->click();
    waitIdle();
    win.Vynaiparcelu1->trigger();
    ASSERT_TRUE(win.Panel_Stav->isVisible());
    win.ColorBox1->setCurrentIndex(1);
    const qint32 colour = win.ColorBox1->currentData().toInt();
    // Object 1 of each map is "KLADPAR" 1: the KN parcel 123/4 and the UO parcel 123/4.
    QTest::mouseClick(win.Image1, Qt::LeftButton, {}, at(350, 50));
    waitIdle();
    for (int i = 0; i < 2; ++i) {
        const TObjektVrstva& o = vgi->imageCanvas().getObjektMapa(i).getObjektVrstvaList()[0];
        EXPECT_TRUE(o.getDlzny()) << i;
        EXPECT_EQ(o.getGlobalColorVrstve(), colour) << i;
        const auto cached = vgi->dlznyVrstvy().ContainsMenoSuboruAndVrstvaCislo(1, vgi->imageCanvas().getMapaMeno(i));
        EXPECT_TRUE(cached.bl) << i;
        EXPECT_FALSE(vgi->imageCanvas().getObjektMapa(i).getObjektVrstvaList()[1].getDlzny()) << i;
    }
    EXPECT_TRUE(isColor(win.bitmap(), at(350, 30).x(), at(350, 30).y(), QColor(Qt::red)));
    // Releasing an unmarked parcel changes nothing and still draws a pass.
    win.RadioButton_UvolniParcelu->setChecked(true);
    QSignalSpy passes(&win, &TFVGI::passFinished);
    QTest::mouseClick(win.Image1, Qt::LeftButton, {}, at(150, 50));
    EXPECT_TRUE(passes.wait(60000));
    EXPECT_TRUE(vgi->imageCanvas().getObjektMapa(0).getObjektVrstvaList()[0].getDlzny());
    // Releasing the marked one (here UO's object 1) releases it everywhere.
    QTest::mouseClick(win.Image1, Qt::LeftButton, {}, at(250, 250));
    waitIdle();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(vgi->imageCanvas().getObjektMapa(i).getObjektVrstvaList()[0].getDlzny()) << i;
        EXPECT_FALSE(vgi->dlznyVrstvy().ContainsMenoSuboruAndVrstvaCislo(1, vgi->imageCanvas().getMapaMeno(i)).bl) << i;
    }
}

TEST_F(MapCommandsTest, MeasuringShowsTheDistanceOnceAndStartsAgain)
{
    TFVGI& win = open();
    win.Meranievzdialenostinamape1->trigger();
    ASSERT_TRUE(win.Meranievzdialenostinamape1->isChecked());
    const QString expected = QLocale().toString(std::hypot(300.0, 100.0), 'f', 2) + "[m]";
    QTest::mouseClick(win.Image1, Qt::LeftButton, {}, at(600, 50));
    EXPECT_TRUE(ui.shown.isEmpty());
    QTest::mouseClick(win.Image1, Qt::LeftButton, {}, at(300, 150));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].message, expected);
    // A third click starts anew; Escape after it cancels.
    QTest::mouseClick(win.Image1, Qt::LeftButton, {}, at(600, 50));
    EXPECT_EQ(win.leftClickCount, 1);
    QTest::keyClick(&win, Qt::Key_Escape);
    EXPECT_EQ(win.leftClickCount, 0);
    QTest::mouseClick(win.Image1, Qt::LeftButton, {}, at(300, 150));
    EXPECT_EQ(ui.shown.size(), 1);
    // "#0.00": no thousands separator.
    commands->measured(win, 0, 0, 1261.674, 0);
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].message, "1261" + QLocale().decimalPoint() + "67[m]");
}

TEST(MapPrintLayoutTest, PictureFitsThePageAndTheScaleFollowsThePrintedWidth)
{
    struct Case { QSize bitmap; QRect image; const char* scale; };
    // Printable 2000 x 2800 at 254 dpi (10 px per mm); header lines 50 and 30 px high.
    const Case cases[] = {
        {QSize(800, 400), QRect(0, 245, 2000, 1000), "Mierka:  1 [cm] : 40.00 [m]"},  // wide: the width, 20 cm
        {QSize(400, 800), QRect(0, 245, 1255, 2510), "Mierka:  1 [cm] : 63.75 [m]"},  // tall: the height left
        {QSize(0, 0), QRect(0, 245, 0, 0), "Mierka:  1 [cm] : 0.00 [m]"},
    };
    for (const Case& c : cases) {
        MapPrintInput in;
        in.PW = 2100;
        in.PH = 2970;
        in.pageW = 2000;
        in.pageH = 2800;
        in.dpi = 254;
        in.h1 = 50;
        in.h2 = in.h3 = in.h4 = in.h5 = in.L = 30;
        in.bitmap = c.bitmap;
        in.extentY = 800;
        const MapPrintLayout out = layoutMapPrint(in);
        EXPECT_EQ(out.T, 245);  // 50 + 30 + 30 + 45, + 30 + 15, + 30 + 15
        EXPECT_EQ(out.image, c.image) << c.scale;
        EXPECT_EQ(out.scaleText, c.scale);
        EXPECT_LE(out.scaleY + in.L, in.pageH) << c.scale;
    }
}

TEST_F(MapCommandsTest, PrintToPdfHasTheHeaderThePictureAndTheScale)
{
    TFVGI& win = open();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("mapa.pdf");
    commands->choosePrinter = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    win.Tlac->trigger();
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(120000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* s : {"Informatívna kópia", "Mapa: KN123456", "Obec: Lehota", "Okres: Žilina", "Mierka:", "[m]"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(s))) << s << "\n" << out.toStdString();
    QProcess images;
    images.start("pdfimages", {"-list", pdf});
    ASSERT_TRUE(images.waitForFinished(120000));
    EXPECT_TRUE(QString::fromUtf8(images.readAllStandardOutput()).contains(" 800   400 ")) << "the view's picture";
    // A cancelled print dialog prints nothing.
    QFile::remove(pdf);
    commands->choosePrinter = [](QPrinter&) { return false; };
    win.Tlac->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(MapCommandsTest, SaveAsWritesABitmapOfTheView)
{
    TFVGI& win = open();
    ui.fileAnswers = {fx.folder.file("pohlad")};
    win.Save1->trigger();
    QImage read(fx.folder.file("pohlad.bmp"), "BMP");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), win.bitmap().size());
    EXPECT_EQ(read.pixelColor(at(350, 30)), win.bitmap().pixelColor(at(350, 30)));
    // Cancelled: nothing.
    win.Save1->trigger();
    EXPECT_EQ(ui.shown.size(), 2);
    // A folder in the file's place: told in Slovak, naming the file.
    const QString folderAsFile = fx.folder.file("priecinok.bmp");
    ASSERT_TRUE(QDir().mkpath(folderAsFile));
    ui.fileAnswers = {folderAsFile};
    win.Save1->trigger();
    ASSERT_EQ(ui.shown.size(), 4);
    EXPECT_EQ(ui.shown[3].kind, "warning");
    EXPECT_EQ(ui.shown[3].message, QStringLiteral("Súbor %1 sa nedá zapísať: je to priečinok, nie súbor.").arg(folderAsFile));

    // A disk that fills, half-way, in the last block or at the last byte: told so, the bitmap
    // saved before stays as it was, with nothing beside it.
    const QByteArray before = "the bitmap saved before";
    ASSERT_TRUE(QDir().mkpath(fx.folder.file("pohlad")));
    const QString saved = fx.folder.file("pohlad/mapa.bmp");
    for (const qint64 point : FileSizeLimit::pointsIn(QFileInfo(fx.folder.file("pohlad.bmp")).size())) {
        SCOPED_TRACE(point);
        QFile earlier(saved);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write(before) == before.size());
        earlier.close();
        ui.fileAnswers = {saved};
        const qsizetype shown = ui.shown.size();
        {
            FileSizeLimit full(point);
            win.Save1->trigger();
        }
        ASSERT_EQ(ui.shown.size(), shown + 2);
        EXPECT_EQ(ui.shown.last().kind, "warning");
        EXPECT_EQ(ui.shown.last().message, diskFullText(saved));
        EXPECT_TRUE(fileBytes(saved) == before);
        EXPECT_EQ(folderEntries(fx.folder.file("pohlad")), QStringList{"mapa.bmp"});
    }
}

TEST(MapSettings, MissingFileGivesUncheckedBoxesAndSavingWritesExactValues)
{
    TempProgramFolder folder(false);
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    {
        TFBaseConfig d;
        d.show();
        for (QCheckBox* b : {d.DBCheckBox_Hladanie, d.DBCheckBox_Image2, d.DBCheckBox_SelectParcely}) {
            EXPECT_FALSE(b->isChecked());
            EXPECT_EQ(b->text(), "Vypnutý");
        }
        d.DBCheckBox_Hladanie->click();
        d.DBCheckBox_SelectParcely->click();
        EXPECT_EQ(d.DBCheckBox_Hladanie->text(), "Zapnutý");
        d.Button1->click();
        EXPECT_FALSE(d.isVisible());
    }
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].message, "Program vyžaduje reštart aby zmeni uplatnili!!");
    const ini::IniFile ini(folder.file(files::BasedConfigIni));
    EXPECT_EQ(ini.value("Hladat", "value"), "True");
    EXPECT_EQ(ini.value("ukazatMiesto", "value"), "False");
    EXPECT_EQ(ini.value("VyznacitParcelu", "value"), "True");
    EXPECT_TRUE(CGlobalVar::instance().GetSettingHladat());
    EXPECT_FALSE(CGlobalVar::instance().GetSettingUkazatMiesto());
    // "true" in lower case is off.
    folder.write(files::BasedConfigIni, "[Hladat]\r\nvalue=true\r\n[ukazatMiesto]\r\nvalue=True\r\n");
    TFBaseConfig again;
    EXPECT_FALSE(again.DBCheckBox_Hladanie->isChecked());
    EXPECT_TRUE(again.DBCheckBox_Image2->isChecked());
    CGlobalVar::instance().SetSettingHladat(false);
    CGlobalVar::instance().SetSettingVyznacitParcelu(false);
}

TEST(MapSettings, ClosingAsksOnlyAfterAChange)
{
    struct Case { bool change; dialogs::Ui::Answer answer; bool open; const char* written; };
    const Case cases[] = {
        {false, dialogs::Ui::Answer::Yes, false, ""},
        {true, dialogs::Ui::Answer::Abort, true, ""},
        {true, dialogs::Ui::Answer::No, false, ""},
        {true, dialogs::Ui::Answer::Yes, false, "False"},  // written: all three values
    };
    for (const Case& c : cases) {
        TempProgramFolder folder(false);
        dialogs::RecordingUi ui;
        dialogs::RecordingUi::Scope scope(ui);
        ui.confirmAnswers = {c.answer};
        TFBaseConfig d;
        d.show();
        if (c.change) {
            d.DBCheckBox_Image2->click();
            d.DBCheckBox_Image2->click();  // clicked back: still an edit
        }
        d.Button2->click();
        EXPECT_EQ(d.isVisible(), c.open) << int(c.answer);
        EXPECT_EQ(ui.shown.size(), c.change ? 1 : 0);
        EXPECT_EQ(ini::IniFile(folder.file(files::BasedConfigIni)).value("Hladat", "value"), c.written) << int(c.answer);
        d.hide();
    }
    CGlobalVar::instance().SetSettingHladat(false);
    CGlobalVar::instance().SetSettingUkazatMiesto(false);
    CGlobalVar::instance().SetSettingVyznacitParcelu(false);
}
