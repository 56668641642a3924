#include "../database/ViewAreaFixture.h"
#include "DataModules.h"
#include "MainWindowWidgets.h"

#include "core/MessageTexts.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/ControlGrid.h"
#include "mainwindow/TFZavo.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "platform/text/CodePages.h"
#include "prints/OwnerExports.h"
#include "report/Output.h"
#include "support/FileSizeLimit.h"
#include "support/HeldWork.h"
#include "support/ImmutableFile.h"
#include "support/PdfPrinting.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

namespace {

const QString kArea = QStringLiteral("1234567801020304052024");

// The demo-like area of the view tests opened in the main window, with the previews captured.
class Prints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db::Connection cat(folder.file("Database/Default/Default.add"));
        cat.exec(QStringLiteral("INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName, dbObec, dbOkres)"
                                " VALUES ('KU123456', '2024', '01', 'KU123456-012024', 'Testovo', 1, '%1', 'Horná Obec', 'Žilina')")
                     .arg(kArea));
        viewfixture::createArea(kArea);
        report::setPreviewHandler([this](const report::Document& d, const report::PreviewPlacement& p) {
            previews.append(d.plainText());
            tops.append(p.geometry.top());
        });
        w = std::make_unique<TFZavo>();
        v = std::make_unique<MainWindowWidgets>(*w);
        ASSERT_TRUE(w->startUp());
        ASSERT_TRUE(ui.shown.isEmpty()) << ui.shown[0].message.toStdString();
    }
    void TearDown() override
    {
        v.reset();
        w.reset();
        report::setPreviewHandler({});
    }
    void selectFirstRow(int k) { v->grids[k]->setCurrentIndex(v->gridModels[k]->index(0, 0)); }
    QAction* popupItem(int k, const char* name)
    {
        for (QAction* a : v->popupMenus[k]->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    QMenu* menu(const char* name) { return w->findChild<QMenu*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }
    // Clicks the menu's item through the menu's window, as the user picks it.
    static void pick(QMenu* m, const char* itemName)
    {
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String(itemName))
                return clickOnScreen(m, a);
        ADD_FAILURE() << "no item " << itemName;
    }

    TempProgramFolder folder;
    DataModules modules;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    std::unique_ptr<TFZavo> w;
    std::unique_ptr<MainWindowWidgets> v;
    QStringList previews;
    QList<int> tops;
};

// For its life the area's land kinds are a view whose every reading counts without end: a
// statement that reads them never ends by itself (in constant memory).
class EndlessLandKinds
{
public:
    EndlessLandKinds() : mConn(viewfixture::areaPath(kArea))
    {
        mConn.exec(QStringLiteral("ALTER TABLE KN_DRP RENAME TO KN_DRP_kept"));
        mConn.exec(QStringLiteral("CREATE VIEW KN_DRP AS SELECT * FROM KN_DRP_kept WHERE"
                                  " (WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n) >= 0"));
    }
    ~EndlessLandKinds()
    {
        mConn.exec(QStringLiteral("DROP VIEW KN_DRP"));
        mConn.exec(QStringLiteral("ALTER TABLE KN_DRP_kept RENAME TO KN_DRP"));
    }

private:
    db::Connection mConn;
};

} // namespace

TEST_F(Prints, TheOwnersPrintsPreviewTheSheetAndTheMenuAtTheMouse)
{
    selectFirstRow(1);
    ASSERT_NE(popupItem(1, "lac2"), nullptr);
    popupItem(1, "lac2")->trigger();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("LIST VLASTNÍCTVA č. 10"))) << previews[0].toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Okres: Žilina")));
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Hudák Ján")));
    EXPECT_EQ(tops[0], 30);

    w->findChild<QPushButton*>(QStringLiteral("BitBtn_VlastniciTlac"))->click();
    QMenu* m = menu("PM_TlacVlastnici");
    ASSERT_NE(m, nullptr);
    QStringList captions;
    for (QAction* a : m->actions())
        captions << a->text();
    m->hide();
    EXPECT_EQ(captions, (QStringList{"List vlastníctva", "Zoznam  LV", "Pozemky podľa DRP"}));
    m->actions()[1]->trigger();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_TRUE(previews[1].contains(QStringLiteral("ZOZNAM LISTOV VLASTNÍCTVA")));
}

TEST_F(Prints, TheParcelMenuShowsTheRowsItemsAndAnEmptyViewGivesNotice10)
{
    selectFirstRow(3);
    w->findChild<QPushButton*>(QStringLiteral("BitBtn_ParcelyCTlac"))->click();
    QMenu* m = menu("PM_TlacParcely");
    ASSERT_NE(m, nullptr);
    m->hide();
    QStringList visible;
    for (QAction* a : m->actions())
        if (a->isVisible())
            visible << a->objectName() + u'=' + a->text();
    EXPECT_EQ(visible.first(), QStringLiteral("a11=Parcela"));
    EXPECT_TRUE(visible.contains(QStringLiteral("a41=Prehľad UHDP")));
    m->actions()[3]->trigger();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("PREHĽAD ÚHRNNÝCH HODNÔT DRUHOV POZEMKOV")));
    EXPECT_EQ(tops[0], 20);

    w->waitForViews();
    v->gridModels[4]->clear();  // parcels E without rows
    w->findChild<QPushButton*>(QStringLiteral("BitBtn_ParcelyETlac"))->click();
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_EQ(ui.shown.last().kind, "warning");
    EXPECT_EQ(ui.shown.last().message, getWarnText(10));
}

TEST_F(Prints, TheAreasExportFollowsTheChosenFilterAndAFailureLeavesNoFile)
{
    const QString typedRtf = folder.file("vymery.rtf");
    ui.fileAnswers = {typedRtf};
    ui.filterAnswers = {QStringLiteral("CSV súbor (*.csv)")};
    w->registry().command(Command::ExportVymeraVlastnikov)();
    QFile f(typedRtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text::decodeWindows1250(f.readLine()).startsWith(QStringLiteral("Meno vlastníka;Číslo Listu vlastn.;")));
    f.close();

    ui.fileAnswers = {folder.file("vymery")};  // no suffix: the RTF filter's
    w->registry().command(Command::ExportVymeraVlastnikov)();
    EXPECT_TRUE(QFile::exists(folder.file("vymery.rtf")));
    QFile rtf(folder.file("vymery.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtf.readAll().startsWith("{\\rtf1"));

    const QString bad = folder.file("missing/vlastnici.csv");
    ui.fileAnswers = {bad};
    const int shownBefore = int(ui.shown.size());
    w->registry().command(Command::ExportVlastnikov)();
    ASSERT_EQ(ui.shown.size(), shownBefore + 2);  // the file choice, then the failure
    EXPECT_EQ(ui.shown.last().kind, "exception");
    EXPECT_TRUE(ui.shown.last().message.endsWith(QStringLiteral(" >>TFZavo.exportVlastnikov")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QFile::exists(bad));

    QFile::remove(folder.file("Reporty/Rep31.pts"));
    ui.fileAnswers = {folder.file("again.rtf")};
    w->registry().command(Command::ExportVymeraVlastnikov)();
    EXPECT_EQ(ui.shown.last().kind, "error");
    EXPECT_EQ(ui.shown.last().code, "005");
    EXPECT_EQ(ui.shown.last().message, getErrorText(5) + QStringLiteral("Rep31.pts  !!"));
    EXPECT_FALSE(QFile::exists(folder.file("again.rtf")));
}

// The owner exports on a disk that fills half-way, in the last block or at the last byte, for the
// small files of the demo area and for the large ones of an area with thousands of parcels: each
// export fails with the Slovak text inside its message, and the file exported before stays byte
// for byte as it was, with nothing beside it.
TEST_F(Prints, OwnerExportsOnAFullDiskFailAndKeepTheEarlierFile)
{
    struct Case {
        const char* name;
        Command command;
        const char* filter;
        const char* form;  // the message around the disk's text
    };
    const Case cases[] = {
        {"vlastnici.csv", Command::ExportVlastnikov, prints::kCsvFilter,
         "CCSV.createCSV FileError - %1 - Error >>TFZavo.exportVlastnikov"},
        {"vymery.csv", Command::ExportVymeraVlastnikov, prints::kCsvFilter,
         "CCSV.createCSV FileError - %1 - Error >>TFZavo.exportVymeraVlastnikov"},
        {"vymery.rtf", Command::ExportVymeraVlastnikov, prints::kRtfFilter, "%1 - FileError >>TFZavo.exportVymeraVlastnikov"},
    };
    const QString dir = folder.file("exporty");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QByteArray earlier = "the export written before\r\n";
    for (const bool large : {false, true}) {
        if (large) {
            db::Connection area(viewfixture::areaPath(kArea));
            area.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, DRP) "
                "SELECT 5000 + i, 200 + i, i % 4, 0, 1000 + i / 2, 10 * i, 2 FROM n"));
            viewfixture::addOwners(area, 1500, "1000 + i", "'Vlastník č. ' || i");
        }
        for (const Case& c : cases) {
            const QString path = dir + u'/' + QLatin1String(c.name);
            QFile::remove(path);
            const auto run = [&] {
                ui.fileAnswers = {path};
                ui.filterAnswers = {QString::fromUtf8(c.filter)};
                w->registry().command(c.command)();
            };
            run();
            const qint64 size = QFileInfo(path).size();
            EXPECT_EQ(size > 64 * 1024, large) << c.name << ' ' << size;
            for (const qint64 point : FileSizeLimit::pointsIn(size)) {
                SCOPED_TRACE(std::string(c.name) + " filled at " + std::to_string(point) + " of " + std::to_string(size));
                QFile before(path);
                ASSERT_TRUE(before.open(QIODevice::WriteOnly) && before.write(earlier) == earlier.size());
                before.close();
                const qsizetype shown = ui.shown.size();
                {
                    FileSizeLimit full(point);
                    run();
                }
                ASSERT_EQ(ui.shown.size(), shown + 2);  // the file choice, then the failure
                EXPECT_EQ(ui.shown.last().kind, "exception");
                EXPECT_EQ(ui.shown.last().message, QString::fromUtf8(c.form).arg(diskFullText(path)));
                EXPECT_TRUE(fileBytes(path) == earlier) << "the earlier file is now " << fileBytes(path).size() << " bytes";
                EXPECT_EQ(folderEntries(dir), QStringList{QLatin1String(c.name)});
                EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            }
            QFile::remove(path);
        }
    }
}

// The owners' export into a folder on a real disk that refuses it: a full disk (ENOSPC), a disk
// mounted read-only (EROFS) and an earlier file no one may replace (EPERM). Each failure is told
// by its kind inside the export's message, and the file exported before stays as it was, alone.
TEST_F(Prints, AnOwnerExportRefusedByARealDiskIsToldByItsKind)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    const QString path = disk.path() + QStringLiteral("/vlastnici.csv");
    const QByteArray earlier = "the export written before\r\n";
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> refuse;  // null when it cannot be made here
        const char* verb;  // "vytvoriť" when the file cannot even be opened for writing
        const char* reason;
        bool needsFileFlags = false;  // a file system without them (or no root) skips the case
    };
    struct Undo {
        std::function<void()> undo;
        ~Undo()
        {
            if (undo)
                undo();
        }
    };
    const auto undoing = [](std::function<void()> undo) -> std::shared_ptr<void> {
        auto made = std::make_shared<Undo>();
        made->undo = std::move(undo);
        return made;
    };
    const Case cases[] = {
        {"a full disk", [&] { return disk.fill(0) ? undoing([&] { disk.release(); }) : nullptr; },
         "zapísať", "na disku nie je dosť miesta"},
        {"a read-only disk", [&] { return disk.setReadOnly(true) ? undoing([&] { disk.setReadOnly(false); }) : nullptr; },
         "vytvoriť", "disk je prístupný len na čítanie"},
        {"an immutable earlier file",
         [&]() -> std::shared_ptr<void> {
             auto file = std::make_shared<ImmutableFile>(path);
             return file->holds() ? file : nullptr;
         },
         "vytvoriť", "chýba oprávnenie na prístup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile before(path);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly) && before.write(earlier) == earlier.size());
        }
        const qsizetype shown = ui.shown.size();
        {
            const std::shared_ptr<void> refused = c.refuse();
            if (!refused && c.needsFileFlags) {
                std::cerr << "skipped: " << c.name << ", no immutable files here (not root, or not kept)\n";
                continue;
            }
            ASSERT_TRUE(refused) << "the condition cannot be made here";
            ui.fileAnswers = {path};
            ui.filterAnswers = {QString::fromUtf8(prints::kCsvFilter)};
            w->registry().command(Command::ExportVlastnikov)();
        }
        ASSERT_EQ(ui.shown.size(), shown + 2);  // the file choice, then the failure
        EXPECT_EQ(ui.shown.last().kind, "exception");
        EXPECT_EQ(ui.shown.last().message.toStdString(),
                  QStringLiteral("CCSV.createCSV FileError - Súbor %1 sa nedá %2: %3. - Error >>TFZavo.exportVlastnikov")
                      .arg(path, QString::fromUtf8(c.verb), QString::fromUtf8(c.reason))
                      .toStdString());
        EXPECT_TRUE(fileBytes(path) == earlier) << "the earlier file is now " << fileBytes(path).size() << " bytes";
        EXPECT_EQ(folderEntries(disk.path()), QStringList{"vlastnici.csv"});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// "Tlač do súboru (PDF)" from the preview of an owner's sheet: the sheet lands whole in the file;
// on a disk that fills, half-way, in the last block or at the last byte, the failure is told with
// the Slovak text, the preview stays open, and the file printed before stays as it was, alone.
TEST_F(Prints, TheSheetPrintedToAPdfFileIsWholeOrFailsKeepingTheEarlierFile)
{
    report::setPreviewHandler({});  // the real preview
    selectFirstRow(1);
    const QString dir = folder.file("tlac");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/list.pdf");
    const auto print = [&] {
        PreviewPrintsToPdf user(path);
        popupItem(1, "lac2")->trigger();
        EXPECT_EQ(user.printed(), 1);
        return user.stayedOpen();
    };
    EXPECT_FALSE(print());
    EXPECT_TRUE(fileBytes(path).trimmed().endsWith("%%EOF"));
    const qint64 size = QFileInfo(path).size();
    const QByteArray earlier = "the sheet printed before";
    for (const qint64 point : FileSizeLimit::pointsIn(size)) {
        SCOPED_TRACE(std::to_string(point) + " of " + std::to_string(size));
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly) && before.write(earlier) == earlier.size());
        before.close();
        const qsizetype shown = ui.shown.size();
        {
            FileSizeLimit full(point);
            EXPECT_TRUE(print());
        }
        ASSERT_EQ(ui.shown.size(), shown + 1);
        EXPECT_EQ(ui.shown.last().kind, "exception");
        EXPECT_EQ(ui.shown.last().message, diskFullText(path));
        EXPECT_TRUE(fileBytes(path) == earlier) << "the earlier file is now " << fileBytes(path).size() << " bytes";
        EXPECT_EQ(folderEntries(dir), QStringList{"list.pdf"});
    }
}

// "Zrušiť" in the progress window of an owner's sheet that cannot end by itself (its first template
// is held until the stop has been sent, so no machine is fast enough to finish first): the layout
// stops (it reads no further template), no preview opens, nothing is shown, and the window answers
// as before: "Hladať" opens the search, "Parcely" the owner's parcels, "Tlač" its menu, and the
// same print, no longer held, previews.
TEST_F(Prints, ZrusitStopsTheSheetPrintAndTheWindowAnswersAsBefore)
{
    w->show();
    w->showView(viewtables::DataView::Owners);
    w->waitForViews();
    selectFirstRow(1);
    HeldFile held(folder.file("Reporty/Rep21.pts"));
    HeldFile owners(folder.file("Reporty/Rep4.pts"));  // the owners' part, further on
    owners.release();
    {
        CancelOnProgress cancel([&] { held.release(); });
        clickOnScreen(button("BitBtn_VlastniciTlac"));
        QMenu* m = menu("PM_TlacVlastnici");
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->isVisible());
        pick(m, "ListVlastnictva1");  // returns once the print has ended
        EXPECT_TRUE(cancel.pressed());
    }
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.value(0).message.toStdString();
    EXPECT_TRUE(CancelOnProgress::noProgressWindow());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(owners.wasRead());
    held.restore();
    owners.restore();

    ASSERT_FALSE(v->Panel_hladat->isVisible());
    clickOnScreen(button("BitBtn_VlastniciSearch"));
    EXPECT_TRUE(v->Panel_hladat->isVisible());

    bool parcelsShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("FParcely")) {
            parcelsShown = true;
            modal->close();
        }
    });
    closer.start(10);
    clickOnScreen(button("BitBtn_VlastniciParcely"));  // returns once the window is closed
    closer.stop();
    EXPECT_TRUE(parcelsShown);

    clickOnScreen(button("BitBtn_VlastniciTlac"));
    ASSERT_TRUE(menu("PM_TlacVlastnici")->isVisible());
    pick(menu("PM_TlacVlastnici"), "ListVlastnictva1");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("LIST VLASTNÍCTVA č. 10"))) << previews[0].toStdString();
    EXPECT_TRUE(ui.shown.isEmpty());
}

// "Zrušiť" in the progress window of an owner export that cannot end by itself (the CSV exports'
// statement never ends; the areas' RTF has its template held until the stop is sent, so it is the
// layout that takes the stop): nothing is shown, the earlier file stays byte for byte beside no
// other file, the cursor is the normal one; the same export, let go, replaces the file.
TEST_F(Prints, ZrusitStopsTheOwnerExportsAndLeavesTheEarlierFile)
{
    w->show();
    const QByteArray earlier = "earlier export\r\n";
    struct Case
    {
        Command command;
        const char* filter;
        const char* file;
        const char* startsWith;
        bool heldTemplate;
    };
    const Case cases[] = {
        {Command::ExportVlastnikov, "CSV súbor (*.csv)", "vlastnici.csv", "\xc8\xedslo parcely;", false},
        {Command::ExportVymeraVlastnikov, "CSV súbor (*.csv)", "vymery.csv", "Meno vlastn\xedka;", false},
        {Command::ExportVymeraVlastnikov, "RTF dokument (*.rtf)", "vymery.rtf", "{\\rtf1", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString dir = folder.file(QStringLiteral("exports%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString path = dir + u'/' + QLatin1String(c.file);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        const qsizetype shownBefore = ui.shown.size();
        {
            std::optional<HeldFile> held;
            std::optional<EndlessLandKinds> endless;
            if (c.heldTemplate)
                held.emplace(folder.file("Reporty/Rep31.pts"));
            else
                endless.emplace();
            CancelOnProgress cancel([&] {
                if (held)
                    held->release();
            });
            ui.fileAnswers = {path};
            ui.filterAnswers = {QString::fromUtf8(c.filter)};
            w->registry().command(c.command)();  // returns once the export has ended
            EXPECT_TRUE(cancel.pressed());
        }
        ASSERT_EQ(ui.shown.size(), shownBefore + 1);  // the file choice only
        EXPECT_EQ(ui.shown.last().kind, "file");
        EXPECT_EQ(fileBytes(path), earlier);
        EXPECT_EQ(folderEntries(dir), QStringList{QLatin1String(c.file)});
        EXPECT_TRUE(CancelOnProgress::noProgressWindow());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        ui.fileAnswers = {path};
        ui.filterAnswers = {QString::fromUtf8(c.filter)};
        w->registry().command(c.command)();
        ASSERT_EQ(ui.shown.size(), shownBefore + 2);
        EXPECT_TRUE(fileBytes(path).startsWith(c.startsWith)) << fileBytes(path).left(80).toStdString();
        EXPECT_EQ(folderEntries(dir), QStringList{QLatin1String(c.file)});
    }
}
