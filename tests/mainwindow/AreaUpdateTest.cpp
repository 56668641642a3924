#include "../import/RawDbf.h"
#include "DataModules.h"
#include "MainWindowWidgets.h"
#include "core/CGlobalVar.h"
#include "core/CUsersConsolWindowText.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/TDM.h"
#include "database/TDMDefault.h"
#include "import/DbfImport.h"
#include "import/FpuImport.h"
#include "import/TProgress.h"
#include "mainwindow/AreaUpdate.h"
#include "mainwindow/TFZavo.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/FileErrors.h"
#include "import/ImportWindow.h"
#include "support/HeldWork.h"
#include "support/OpenFileLimit.h"
#include "support/TempProgramFolder.h"
#include "support/UnlistableFolder.h"
#include "windows/CatalogueGrid.h"
#include "windows/TFInformacie.h"
#include "windows/TVyberKU.h"

#include <QApplication>
#include <QDate>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include "mainwindow/ControlGrid.h"
#include "platform/db/RowsModel.h"
#include <gtest/gtest.h>

using namespace areaupdate;
using viewtables::DataView;

namespace {

const QByteArray kHeader = ".DATUM 15.01.2015\r\n.CAS 10:00\r\n.KATASTRALNE_UZEMIE 123456 Test\r\n";
const QByteArray kGroups =
    ".ZACIATOK Katastralne uzemie Hronec\r\n"
    "..SKUPINA KN-PA\r\n"
    "..POCET 1\r\n"
    "..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\r\n"
    "100010;25;00215;8\r\n"
    "..KONTROLA 1\r\n";
const QString kDbName = QStringLiteral("1234567800000001012015");

// Puts the area Hronec in the catalogue as the selected one and gives it a database with the
// area's tables, left open in dm.
void createHronec(TDMDefault& dmd, TDM& dm)
{
    ASSERT_TRUE(dmd.setConnectToDefDB());
    db::runScript(dmd.getAdsConnection(),
                  "INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName) VALUES "
                  "('KU123456', '2015', '01', 'KU123456-012015', 'Hronec', 1, '" + kDbName + "');");
    dmd.CreateDatabase(kDbName);
    ASSERT_TRUE(dm.CreateConnectionWithPath(kDbName));
    ASSERT_TRUE(dm.CreateTables(kDbName));
}

// How an update run by runHeldUpdate went while it was held.
struct HeldUpdate
{
    bool held = false;     // the import came to its first area row and waited there
    QStringList panel;     // the area panel then
};

// Runs an update command of the main window whose import waits, inside its transaction, at its
// first row of KN_KatUdaje (both imports write one before any other row) until the area panel
// has been read and, with cancel, Escape pressed on the import window.
HeldUpdate runHeldUpdate(TFZavo& w, Command command, bool cancel)
{
    const MainWindowWidgets v(w);
    HeldUpdate out;
    HeldInsert held(QStringLiteral("KN_KatUdaje"));
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<importing::ImportWindow*>(QApplication::activeModalWidget());
        if (!window || !held.reached())
            return;
        poll.stop();
        out.held = true;
        out.panel = areaPanelRows(v);
        if (cancel)
            QTest::keyClick(window, Qt::Key_Escape);
        held.release();
    });
    poll.start();
    w.runCommand(command);
    return out;
}

} // namespace

TEST(AreaUpdateChecks, PeriodAndAreaOfAnFpuFile)
{
    const SelectedRow row{"KU123456-012015", "2015", "01"};
    struct Case { const char* date; const char* area; const char* code; } cases[] = {
        {"15.01.2015", "123456", nullptr},
        {"15.02.2015", "123456", "07"},  // another month
        {"15.01.2016", "123456", "07"},  // another year
        {"", "123456", "07"},            // no ".DATUM "
        {"15.01.2015", "654321", "010"}, // another area
        {"15.01.2015", "", "010"},       // no ".KATASTRALNE_UZEMIE"
        {"15.01.2015", "12345", "010"},  // a prefix of the row's code is another area
        {"15.01.2015", "1", "010"},
        {"15.01.2015", "1234567", "010"},
    };
    for (const Case& c : cases) {
        const auto refusal = checkFpu(c.date, c.area, row);
        EXPECT_EQ(refusal.has_value(), c.code != nullptr) << c.date << " " << c.area;
        if (refusal && c.code)
            EXPECT_EQ(refusal->code, c.code);
    }
    EXPECT_EQ(checkFpu("15.02.2015", "123456", row)->message,
              CUsersConsolWindowText::getText(7) + QStringLiteral(" Údaje sú databáze z roku 01.2015 ,súbore z roku 02.2015 "));
    EXPECT_EQ(checkFpu("15.01.2015", "654321", row)->message, getErrorText(10));
    // a row code in lower case accepts the file's code
    EXPECT_FALSE(checkFpu("15.01.2015", "123456", SelectedRow{"ku123456-012015", "2015", "01"}).has_value());

    EXPECT_EQ(fpuDataDate(QString::fromLatin1(kHeader)), "15.01.2015");
    EXPECT_EQ(fpuDataDate(".DATUM 15.01.2015\r\n"), "15.01.2015");  // no ".CAS": the rest of the text
    EXPECT_EQ(fpuDataDate(".CAS 10:00\r\n"), "");

    // The checks read only the header: a keyword line among the rows is never seen.
    TempProgramFolder folder(false);
    folder.write("KU123456.FPU", ".DATUM 15.01.2015\r\n.CAS 10:00\r\n.KATASTRALNE_UZEMIE 123456 Obec\r\n"
                                 "..SKUPINA KN-PA\r\n.DATUM 20.02.2016\r\n");
    folder.write("KU654321.FPU", ".DATUM 15.01.2015\r\n..SKUPINA KN-PA\r\n.KATASTRALNE_UZEMIE 654321 Obec\r\n");
    const QString header = readFpuHeader(folder.file("KU123456.FPU"));
    EXPECT_EQ(fpuDataDate(header), "15.01.2015");
    EXPECT_EQ(fpuAreaCode(header), "123456");
    EXPECT_FALSE(header.contains("SKUPINA"));
    EXPECT_EQ(fpuAreaCode(readFpuHeader(folder.file("KU654321.FPU"))), "");
    EXPECT_EQ(readFpuHeader(folder.file("missing.FPU")), "");
    EXPECT_TRUE(isValidCku("ku123456-012015"));
    for (const char* bad : {"KU12345-012015", "KU123456-01201", "KU../..-012015", "", "XX123456-012015"})
        EXPECT_FALSE(isValidCku(bad)) << bad;
    EXPECT_EQ(dbfCode("KU123456-012015"), "123456");
}

TEST(AreaUpdateChecks, DbfTablesNewestDateAndLastFolder)
{
    TempProgramFolder folder(false);
    const QString dbf = folder.file("dbf");
    QDir().mkpath(dbf + "/sub.DBF");
    for (const char* name : {"PA123456.DBF", "ep123456.dbf", "cs123456.DBF", "bp123456.DBF", "vl123456.DBF", "pv123456.DBF"})
        folder.write(QStringLiteral("dbf/") + name, "x");
    EXPECT_EQ(checkDbfTables(dbf, "123456"), "uz123456");
    EXPECT_EQ(missingTableMessage("uz123456"), "Chyba!!! Tabulka uz123456 sa nenasla!!");
    folder.write("dbf/UZ123456.DBF", "x");
    EXPECT_EQ(checkDbfTables(dbf, "123456"), "");
    QFile::remove(dbf + "/ep123456.dbf");
    EXPECT_EQ(checkDbfTables(dbf, "123456"), "ep123456");
    // The seven tables of a DBF folder, in the order they are checked: a folder that lacks only
    // one of them is refused naming it, and one that lacks several names the first in this order.
    const QString full = folder.file("full");
    const QStringList seven = {"pa", "ep", "cs", "bp", "uz", "vl", "pv"};
    const auto table = [&full](const QString& prefix) { return full + '/' + prefix + "123456.DBF"; };
    for (const QString& prefix : seven)
        folder.write("full/" + prefix + "123456.DBF", "x");
    EXPECT_EQ(checkDbfTables(full, "123456"), "");
    for (const QString& prefix : seven) {
        SCOPED_TRACE(prefix.toStdString());
        ASSERT_TRUE(QFile::rename(table(prefix), full + "/aside"));
        EXPECT_EQ(checkDbfTables(full, "123456"), prefix + "123456");
        ASSERT_TRUE(QFile::rename(full + "/aside", table(prefix)));
    }
    for (qsizetype first = seven.size() - 1; first >= 0; --first) {
        ASSERT_TRUE(QFile::remove(table(seven[first])));
        EXPECT_EQ(checkDbfTables(full, "123456"), seven[first] + "123456") << "missing from " << first;
    }

    // the newest file's day; an empty folder (its sub-folders do not count) gives the default
    QFileInfo info(dbf + "/PA123456.DBF");
    const QDateTime t = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    EXPECT_EQ(newestFileDate(dbf), t.toLocalTime().toString("dd.MM.yyyy"));
    QDir().mkpath(folder.file("empty/sub"));
    EXPECT_EQ(newestFileDate(folder.file("empty")), "01.01.1990");

    EXPECT_EQ(lastDbfFolder(), QDir::currentPath());
    saveDbfFolder(dbf);
    EXPECT_EQ(lastDbfFolder(), dbf);
}

// A DBF folder whose files cannot be listed is told by why, naming the folder, never dated as a
// folder without files.
TEST(AreaUpdateChecks, TheDateOfAFolderThatCannotBeListedIsToldAsSuch)
{
    TempProgramFolder folder(false);
    const QString dbf = folder.file("dbf");
    folder.write("dbf/PA123456.DBF", "x");
    ASSERT_NE(newestFileDate(dbf), "01.01.1990");
    // The undefined-behaviour sanitizer checks a call on an object of a type it has not met yet
    // through a descriptor of its own, which the open-file limit leaves none for: the refusal's
    // type is met here first.
    EXPECT_FALSE(os::FileError::forFolder(os::FileAction::Read, dbf, os::FileFault::Other).message().isEmpty());

    const struct
    {
        const char* what;
        os::FileFault fault;
    } cases[] = {{"no permission", os::FileFault::NoPermission}, {"too many open files", os::FileFault::TooManyFiles}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString date = QStringLiteral("<none>");
        std::exception_ptr refusal;
        {
            std::optional<UnlistableFolder> unlistable;
            std::optional<OpenFileLimit> limit;
            if (c.fault == os::FileFault::NoPermission) {
                unlistable.emplace(dbf);
                if (!unlistable->holds())
                    GTEST_SKIP() << "the folder can be listed here whatever its mode";
            } else {
                limit.emplace();
                ASSERT_TRUE(limit->held());
            }
            try {
                date = newestFileDate(dbf);
            } catch (...) {
                refusal = std::current_exception();
            }
        }
        // The refusal is read once files can be opened again.
        QString message = QStringLiteral("<no error>");
        if (refusal) {
            try {
                std::rethrow_exception(refusal);
            } catch (const os::FileError& e) {
                message = e.message();
            }
        }
        EXPECT_EQ(message.toStdString(), os::folderErrorText(os::FileAction::Read, dbf, c.fault).toStdString())
            << date.toStdString();
    }
}

class AreaUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(area::cataloguePath())) << "the build provides the catalogue";
        folder.write("INI/Settings.ini", "[Organizacia]\r\nICO=12345678\r\nNazov=Obec\r\n");
        CGlobalVar::instance().setTxtIco(QString());
        DMDefault = &dmd;
        DM = &dm;
        ASSERT_NO_FATAL_FAILURE(createHronec(dmd, dm));
        dm.getAdsConnection().exec("INSERT INTO KN_PA (CLV) VALUES (4242)");

        // the window with an area and the owners view shown
        w.state().currentDbName = kDbName;
        w.setViewing(true);
        w.showView(DataView::Owners);
        grid = v.grids[1];
        for (int i = 0; i < 14; ++i)
            v.ListBox_Inform->addItem(QStringLiteral("row %1").arg(i));
        w.show();

        TFZavo::UpdateHooks hooks;
        hooks.runImport = [this](const ImportJob& job) {
            steps << "import";
            db::Connection conn(area::databaseFile(job.dbName));
            importing::ImportProgress progress;
            const importing::ImportResult result = importing::importFpu(conn, {job.path, true, job.tablesScript}, progress);
            if (result.status == importing::ImportStatus::Failed)
                dialogs::ui().exceptionBox(result.message);  // as the import window reports it
            return result;
        };
        hooks.loadViews = [this] { steps << "loadViews"; };
        hooks.showInformation = [this] { steps << "Informácie"; };
        w.setUpdateHooks(hooks);
    }
    void TearDown() override
    {
        DM = nullptr;
        DMDefault = nullptr;
    }
    QString writeFpu(const QByteArray& content)
    {
        folder.write("data/KU123456.FPU", content);
        return folder.file("data/KU123456.FPU");
    }
    QList<qint64> paClv()
    {
        db::Connection conn(area::databaseFile(kDbName));
        QList<qint64> out;
        for (const QVariantList& r : db::fetchAll(conn, "SELECT CLV FROM KN_PA ORDER BY CLV").rows)
            out << r[0].toLongLong();
        return out;
    }
    void expectOldViews()
    {
        EXPECT_FALSE(grid->isHidden());
        EXPECT_EQ(w.activePageIndex(), 1);
        EXPECT_EQ(v.Label_WhatSelected->text(), QStringLiteral("Vlastníci"));
        EXPECT_FALSE(v.Label_WhatSelected->isHidden());
        EXPECT_EQ(v.ListBox_Inform->item(3)->text(), "row 3");
        EXPECT_FALSE(w.state().bookToggleLock);
        EXPECT_TRUE(v.Image_BookImage->property("openBook").toBool());
    }

    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    TempProgramFolder folder;
    TDMDefault dmd;
    TDM dm;
    TFZavo w;
    MainWindowWidgets v{w};
    QWidget* grid = nullptr;
    QStringList steps;
};

TEST_F(AreaUpdate, AFileOfAnotherPeriodOrAreaIsRefusedAndChangesNothing)
{
    const struct { QByteArray header; const char* code; } cases[] = {
        {".DATUM 15.02.2015\r\n.CAS 10:00\r\n.KATASTRALNE_UZEMIE 123456 Test\r\n", "07"},
        {".DATUM 15.01.2015\r\n.CAS 10:00\r\n.KATASTRALNE_UZEMIE 654321 Test\r\n", "010"},
        {".DATUM 15.01.2015\r\n.CAS 10:00\r\n", "010"},
        {".CAS 10:00\r\n.KATASTRALNE_UZEMIE 123456 Test\r\n", "07"},
    };
    for (const auto& c : cases) {
        ui.shown.clear();
        ui.fileAnswers = {writeFpu(c.header + kGroups)};
        w.updateFromFpu();
        ASSERT_EQ(ui.shown.size(), 2) << c.code;  // the file dialog, then the refusal
        EXPECT_EQ(ui.shown[1].kind, "error");
        EXPECT_EQ(ui.shown[1].code, c.code);
        EXPECT_TRUE(steps.isEmpty());
        EXPECT_EQ(paClv(), QList<qint64>{4242});
        expectOldViews();
    }
    // a file whose name does not give the row's area code is refused the same way
    for (const char* name : {"data/KU654321.FPU", "data/..123456.FPU", "data/KU1234567.FPU", "data/x.FPU"}) {
        ui.shown.clear();
        folder.write(name, kHeader + kGroups);
        ui.fileAnswers = {folder.file(name)};
        w.updateFromFpu();
        ASSERT_EQ(ui.shown.size(), 2) << name;
        EXPECT_EQ(ui.shown[1].code, "010") << name;
        EXPECT_TRUE(steps.isEmpty());
        EXPECT_EQ(paClv(), QList<qint64>{4242});
        expectOldViews();
    }
    // a cancelled dialog changes nothing either
    ui.shown.clear();
    w.updateFromFpu();
    EXPECT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(AreaUpdate, AFailedImportKeepsTheOldDataAndShowsTheOldViews)
{
    ui.fileAnswers = {writeFpu(kHeader + kGroups + "..SKUPINA KN-EP\r\n..POLOZKY KN-CPA;KN-VYM\r\n1;2;3;4;5\r\n")};
    w.updateFromFpu();
    EXPECT_EQ(steps, QStringList{"import"});
    EXPECT_EQ(paClv(), QList<qint64>{4242});
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].kind, "exception");
    EXPECT_FALSE(ui.shown[1].message.isEmpty());
    expectOldViews();
    EXPECT_FALSE(w.state().modalJobRunning);
}

TEST_F(AreaUpdate, ASuccessfulImportShowsTheNewDataAndInformation)
{
    ui.fileAnswers = {writeFpu(kHeader + kGroups)};
    w.updateFromFpu();
    EXPECT_EQ(steps, (QStringList{"import", "loadViews", "Informácie"}));
    EXPECT_EQ(paClv(), QList<qint64>{8});
    ASSERT_EQ(ui.shown.size(), 1);  // the file dialog only
    EXPECT_EQ(ui.shown[0].kind, "file");
    EXPECT_TRUE(w.state().bookToggleLock);
}

TEST_F(AreaUpdate, TheTreeNodesRunTheUpdatesAndAnInvalidAreaIsRefused)
{
    EXPECT_TRUE(w.hasCommand(Command::UpdateFromFpu));
    EXPECT_TRUE(w.hasCommand(Command::UpdateFromDbf));
    w.runCommand(Command::UpdateFromFpu);
    EXPECT_EQ(ui.shown.size(), 1);  // the file dialog

    for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral("Default")}) {
        ui.shown.clear();
        w.state().currentDbName = bad;
        w.runCommand(Command::UpdateFromDbf);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].code, "002");
    }
    EXPECT_TRUE(QFileInfo::exists(area::cataloguePath()));

    w.setUpdateHooks({});
    EXPECT_FALSE(w.hasCommand(Command::UpdateFromFpu));
}

TEST_F(AreaUpdate, ADbfFolderWithoutATableIsRefusedAndTheChosenFolderKept)
{
    QDir().mkpath(folder.file("dbf"));
    ui.fileAnswers = {folder.file("dbf")};
    w.updateFromDbf();
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[0].message, QStringLiteral("Načítať údaje (DBF)"));
    EXPECT_EQ(ui.shown[1].kind, "information");
    EXPECT_EQ(ui.shown[1].message, "Chyba!!! Tabulka pa123456 sa nenasla!!");
    EXPECT_EQ(lastDbfFolder(), folder.file("dbf"));
    EXPECT_TRUE(steps.isEmpty());
    expectOldViews();

    // cancelled: the last folder stays
    ui.shown.clear();
    w.updateFromDbf();
    EXPECT_EQ(lastDbfFolder(), folder.file("dbf"));
}

// A DBF folder whose tables are found by their names but whose files cannot be listed for its date
// is refused before any change, naming the folder and why; the area and its views stay.
TEST_F(AreaUpdate, ADbfFolderThatCannotBeListedIsToldAndChangesNothing)
{
    for (const QString& prefix : importing::dbfTablePrefixes())
        folder.write("dbf/" + prefix + "123456.DBF", "x");
    const QString dbf = folder.file("dbf");
    ui.fileAnswers = {dbf};
    {
        const UnlistableFolder unlistable(dbf);
        if (!unlistable.holds())
            GTEST_SKIP() << "the folder can be listed here whatever its mode";
        w.runCommand(Command::UpdateFromDbf);
    }
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].kind, "exception");
    EXPECT_TRUE(ui.shown[1].message.startsWith(
        os::folderErrorText(os::FileAction::Read, dbf, os::FileFault::NoPermission)))
        << ui.shown[1].message.toStdString();
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(paClv(), QList<qint64>{4242});
    expectOldViews();
    EXPECT_FALSE(w.state().modalJobRunning);
}

// The area Hronec selected in a program folder of its own, with the program's data modules, for
// the roads through the real windows.
class AreaUpdateRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write("INI/Settings.ini", "[Organizacia]\r\nICO=12345678\r\nNazov=Obec\r\n");
        CGlobalVar::instance().setTxtIco(QString());
        TDM dm;
        ASSERT_NO_FATAL_FAILURE(createHronec(*DMDefault, dm));
    }

    TempProgramFolder folder;
    DataModules modules;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
};

// The whole road through the real import window and the real view load: only "Informácie" is
// recorded instead of shown.
TEST_F(AreaUpdateRoad, TheImportWindowFillsTheAreaAndTheViewsShowIt)
{
    ini::IniFile(folder.file("INI/Settings.ini")).setValue("SelectedDBGrid", "Value", "vlastnici");
    db::Connection(area::databaseFile(kDbName)).exec("INSERT INTO KN_VL (CLV, PCS, VLA) VALUES (4242, 1, 'Starý Vlastník')");
    TFZavo w;
    MainWindowWidgets v(w);
    ASSERT_TRUE(w.startUp());
    ASSERT_EQ(v.gridModels[1]->rowCount(), 1);
    EXPECT_EQ(v.gridModels[1]->value(0, "VLA"), QStringLiteral("Starý Vlastník"));
    ASSERT_FALSE(v.grids[1]->isHidden());

    ASSERT_EQ(v.ListBox_Inform->item(1)->text(), QStringLiteral("  123456-012015 Hronec"));
    QStringList shownInformation;
    QList<QStringList> panelsDuringImport;
    TFZavo::UpdateHooks hooks = w.updateHooks();
    hooks.showInformation = [&] { shownInformation << v.ListBox_Inform->item(13)->text(); };
    hooks.runImport = [&, real = hooks.runImport](const ImportJob& job) {
        panelsDuringImport << areaPanelRows(v);
        return real(job);
    };
    w.setUpdateHooks(hooks);

    // a broken file: the window reports the failure, the old owner and the view stay
    folder.write("data/bad/KU123456.FPU", kHeader + kGroups + "..SKUPINA KN-EP\r\n..POLOZKY KN-CPA;KN-VYM\r\n1;2;3;4;5\r\n");
    ui.fileAnswers = {folder.file("data/bad/KU123456.FPU")};
    w.runCommand(Command::UpdateFromFpu);
    EXPECT_TRUE(shownInformation.isEmpty());
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].kind, "exception");
    ASSERT_EQ(v.gridModels[1]->rowCount(), 1);
    EXPECT_EQ(v.gridModels[1]->value(0, "VLA"), QStringLiteral("Starý Vlastník"));
    EXPECT_FALSE(v.grids[1]->isHidden());
    EXPECT_EQ(v.Label_WhatSelected->text(), QStringLiteral("Vlastníci"));
    ui.shown.clear();

    folder.write("data/KU123456.FPU", kHeader + kGroups
                                          + "..SKUPINA KN-VL\r\n..POLOZKY KN-CLV;KN-PCS;KN-PVZ;KN-VLA\r\n"
                                            "8;1;00215;Nov\xA0k J\xA0n\r\n..KONTROLA 1\r\n");
    ui.fileAnswers = {folder.file("data/KU123456.FPU")};
    w.runCommand(Command::UpdateFromFpu);
    EXPECT_EQ(shownInformation, QStringList{"  15.01.2015"});
    ASSERT_EQ(v.gridModels[1]->rowCount(), 1);
    EXPECT_EQ(v.gridModels[1]->value(0, "VLA"), QStringLiteral("Novák Ján"));
    EXPECT_FALSE(v.grids[1]->isHidden());  // the last view shown again
    for (const auto& s : ui.shown)
        EXPECT_EQ(s.kind, "file") << s.message.toStdString();
    // While each import ran, the panel showed no figures of the area and both areas "0".
    ASSERT_EQ(panelsDuringImport.size(), 2);
    for (const QStringList& panel : panelsDuringImport)
        EXPECT_EQ(panel.join(u'|').toStdString(), areaPanelWithoutFigures().join(u'|').toStdString());
}

TEST_F(AreaUpdateRoad, PrerusitWhileTheViewsLoadEndsWithoutInformation)
{
    TFZavo w;
    ASSERT_TRUE(w.startUp());
    QStringList steps;
    TFZavo::UpdateHooks hooks = w.updateHooks();
    hooks.showInformation = [&] { steps << "Informácie"; };
    w.setUpdateHooks(hooks);

    // "Prerušiť" is clicked as soon as the loading window is there, before its worker starts.
    QTimer clicker;
    clicker.setInterval(5);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("FNacitajuUdaje") && top->isVisible())
                if (auto* b = top->findChild<QPushButton*>(QStringLiteral("BitBtn_Prerusit"))) {
                    clicker.stop();
                    b->click();
                }
    });
    clicker.start();
    folder.write("data/KU123456.FPU", kHeader + kGroups);
    ui.fileAnswers = {folder.file("data/KU123456.FPU")};
    w.runCommand(Command::UpdateFromFpu);
    clicker.stop();
    EXPECT_TRUE(w.loadAborted());
    EXPECT_TRUE(steps.isEmpty());  // the program ends: no "Informácie" over it
    // The window asked the application to end; a short run of its loop clears that request, so
    // the event loops of the tests after this one run.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
}

TEST_F(AreaUpdate, TheModalJobGuardHoldsDuringTheImportAndGoesOnEveryWayOut)
{
    // A normal end, a reported failure and an exception the update does not know all leave the
    // hotkeys and the area switch free again.
    struct Case { const char* name; std::function<importing::ImportResult()> end; bool throws; };
    const Case cases[] = {
        {"ok",
         [] {
             importing::ImportResult r;
             r.status = importing::ImportStatus::Ok;
             return r;
         },
         false},
        {"std", []() -> importing::ImportResult { throw std::runtime_error("disk"); }, false},
        {"other", []() -> importing::ImportResult { throw 42; }, true},
    };
    for (const Case& c : cases) {
        bool heldDuring = false;
        TFZavo::UpdateHooks hooks = w.updateHooks();
        hooks.runImport = [&](const ImportJob&) {
            heldDuring = w.state().modalJobRunning;
            return c.end();
        };
        w.setUpdateHooks(hooks);
        ui.fileAnswers = {writeFpu(kHeader + kGroups)};
        if (c.throws)
            EXPECT_THROW(w.updateFromFpu(), int) << c.name;
        else
            w.updateFromFpu();
        EXPECT_TRUE(heldDuring) << c.name;
        EXPECT_FALSE(w.state().modalJobRunning) << c.name;
    }
}

// An area just added to the catalogue has no database: choosing it shows "002" and leaves the
// window without data. Its first update creates and fills the database, and the window then shows
// the area as after any update (caption, views, "Informácie"), whether another area was open
// before or none.
class NewAreaUpdate : public AreaUpdateRoad
{
protected:
    void SetUp() override
    {
        AreaUpdateRoad::SetUp();
        db::runScript(DMDefault->getAdsConnection(),
                      "INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName) VALUES "
                      "('KU654321', '2015', '01', 'KU654321-012015', 'Nová', 0, '" + kNewArea + "');");
        ini::IniFile(folder.file("INI/Settings.ini")).setValue("SelectedDBGrid", "Value", "parcelyC");
    }
    // Chooses the new area in "Výber KU" (sorted by code: Hronec, then the new area).
    void chooseNewArea(TFZavo& w)
    {
        QTimer::singleShot(0, [] {
            auto* choice = qobject_cast<TVyberKU*>(QApplication::activeModalWidget());
            ASSERT_NE(choice, nullptr);
            choice->DBGrid1->setCurrentIndex(choice->DBGrid1->model()->index(1, 0));
            choice->BitBtn_Vybrat->click();
        });
        w.runCommand(Command::ChangeArea);
        ASSERT_EQ(w.state().currentDbName, kNewArea);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].code, "002");
        EXPECT_FALSE(QFileInfo::exists(area::databaseFile(kNewArea)));
        expectWindowWithoutArea(w);
        ui.shown.clear();
    }
    // The first update's database and its folder are gone.
    void expectNoNewDatabase()
    {
        EXPECT_FALSE(QFileInfo::exists(area::folder(kNewArea)));
    }
    // Runs the update command; the real "Informácie" opens over the loaded window and its labels
    // are read before it is closed.
    QStringList runUpdate(TFZavo& w, Command command)
    {
        QStringList information;
        bool watching = true;
        std::function<void()> watch = [&] {
            if (auto* info = qobject_cast<TFInformacie*>(QApplication::activeModalWidget())) {
                information = {info->Label_KU->text(), info->Label_PocetC->text(), info->Label_Stav->text()};
                info->close();
            } else if (watching) {
                QTimer::singleShot(10, watch);
            }
        };
        QTimer::singleShot(0, watch);
        w.runCommand(command);
        watching = false;
        return information;
    }
    void expectNewAreaShown(TFZavo& w, const QStringList& information, const QString& date)
    {
        MainWindowWidgets v(w);
        EXPECT_TRUE(w.state().prezernieUdajov);
        EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("_Kataster:Nová"))) << w.windowTitle().toStdString();
        w.waitForViews();
        EXPECT_FALSE(v.grids[3]->isHidden());
        EXPECT_EQ(v.Label_WhatSelected->text(), QStringLiteral("Parcely 'C'"));
        ASSERT_EQ(v.gridModels[3]->rowCount(), 2);
        EXPECT_EQ(v.gridModels[3]->value(0, "CLV").toLongLong(), 8);
        EXPECT_EQ(v.ListBox_Inform->item(1)->text(), QStringLiteral("  654321-012015 Nová"));
        EXPECT_EQ(v.ListBox_Inform->item(3)->text(), QStringLiteral("   2"));
        EXPECT_EQ(v.ListBox_Inform->item(13)->text(), QStringLiteral("  ") + date);
        ASSERT_EQ(information.size(), 3) << "Informácie was not shown";
        EXPECT_TRUE(information[0].contains(QStringLiteral("Nová"))) << information[0].toStdString();
        EXPECT_TRUE(information[1].contains(u'2')) << information[1].toStdString();
        EXPECT_TRUE(information[2].contains(date)) << information[2].toStdString();
        EXPECT_EQ(CGlobalVar::instance().getTxtIco(), QStringLiteral("12345678"));
        EXPECT_EQ(v.ListBox_Organizacia->item(3)->text(), QStringLiteral("  12345678"));
        for (const auto& s : ui.shown)
            EXPECT_EQ(s.kind, "file") << s.kind.toStdString() << ": " << s.message.toStdString();
    }

    const QString kNewArea = QStringLiteral("1234567800000002012015");
};

TEST_F(NewAreaUpdate, TheFirstFpuUpdateShowsTheAreaAfterAnotherWasOpen)
{
    TFZavo w;
    ASSERT_TRUE(w.startUp());
    ASSERT_EQ(w.state().currentDbName, kDbName);
    ASSERT_NO_FATAL_FAILURE(chooseNewArea(w));

    folder.write("data/KU654321.FPU", ".DATUM 20.01.2015\r\n.CAS 10:00\r\n.KATASTRALNE_UZEMIE 654321 Nova\r\n"
                                      ".ZACIATOK Katastralne uzemie Nova\r\n..SKUPINA KN-PA\r\n..POCET 2\r\n..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\r\n"
                                      "100010;25;00215;8\r\n100020;30;00215;9\r\n..KONTROLA 2\r\n");
    ui.fileAnswers = {folder.file("data/KU654321.FPU")};
    const QStringList information = runUpdate(w, Command::UpdateFromFpu);
    expectNewAreaShown(w, information, QStringLiteral("20.01.2015"));
}

TEST_F(NewAreaUpdate, TheFirstDbfUpdateShowsTheAreaWhenNoneWasOpen)
{
    // No area selected: the window starts without data.
    db::runScript(DMDefault->getAdsConnection(), "UPDATE databases SET selected = 0;");
    TFZavo w;
    ASSERT_TRUE(w.startUp());
    ASSERT_FALSE(w.state().prezernieUdajov);
    ASSERT_NO_FATAL_FAILURE(chooseNewArea(w));

    const QString dbf = folder.file("data/dbf");
    QDir().mkpath(dbf);
    writeRawTable(dbf + "/pa654321.dbf", {{"CEL", 'N', 5}, {"CLV", 'N', 5}, {"CPA", 'C', 12}, {"VYM", 'N', 10}},
                  {{"0", "8", "100010", "25"}, {"0", "9", "100020", "30"}});
    // A failed first import (the owners' table lacks PCS): its message, and the window still
    // without data.
    writeEmptyDbfTables(dbf, "654321");
    writeRawTable(dbf + "/vl654321.dbf", {{"CLV", 'N', 5}}, {});
    ui.fileAnswers = {dbf};
    w.runCommand(Command::UpdateFromDbf);
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].kind, "exception");
    EXPECT_EQ(ui.shown[1].message, QStringLiteral("TFProcessReadDBF.readVlDBF Error - V tabuľke vl654321.dbf chýba "
                                                  "povinné pole PCS. - Error >>TFZavo.updateFromDbf"));
    expectWindowWithoutArea(w);
    expectNoNewDatabase();
    ui.shown.clear();

    writeEmptyDbfTables(dbf, "654321");
    ui.fileAnswers = {dbf};
    const QStringList information = runUpdate(w, Command::UpdateFromDbf);
    expectNewAreaShown(w, information, newestFileDate(dbf));
}

// A first update that fails or is cancelled takes its new database and folder away again: the
// window stays without data, and the next start shows "002" for the area as before the update.
TEST_F(NewAreaUpdate, AFailedOrCancelledFirstUpdateLeavesNoDatabaseAndNoAreaShown)
{
    const QByteArray header = ".DATUM 20.01.2015\r\n.CAS 10:00\r\n.KATASTRALNE_UZEMIE 654321 Nova\r\n"
                              ".ZACIATOK Katastralne uzemie Nova\r\n";
    const QByteArray parcels = "..SKUPINA KN-PA\r\n..POCET 2\r\n..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\r\n"
                               "100010;25;00215;8\r\n100020;30;00215;9\r\n..KONTROLA 2\r\n";
    {
        TFZavo w;
        ASSERT_TRUE(w.startUp());
        ASSERT_NO_FATAL_FAILURE(chooseNewArea(w));

        // A damaged file: the import window shows its failure.
        folder.write("data/bad/KU654321.FPU", header + parcels + "..SKUPINA KN-EP\r\n..POLOZKY KN-CPA;KN-VYM\r\n1;2;3;4;5\r\n");
        ui.fileAnswers = {folder.file("data/bad/KU654321.FPU")};
        w.runCommand(Command::UpdateFromFpu);
        ASSERT_EQ(ui.shown.size(), 2);
        EXPECT_EQ(ui.shown[1].kind, "exception");
        expectWindowWithoutArea(w);
        expectNoNewDatabase();
        ui.shown.clear();

        // Cancelled with Escape while the import is inside its transaction: it waits at its
        // first row until the Escape has been pressed.
        folder.write("data/KU654321.FPU", header + parcels);
        ui.fileAnswers = {folder.file("data/KU654321.FPU")};
        EXPECT_TRUE(runHeldUpdate(w, Command::UpdateFromFpu, true).held) << "the import ended before its cancel";
        ASSERT_EQ(ui.shown.size(), 1);  // the file dialog: a cancel is not reported
        expectWindowWithoutArea(w);
        expectNoNewDatabase();
        ui.shown.clear();
    }

    // The next start: the area is still the selected one, and still cannot be opened.
    TFZavo w;
    ASSERT_TRUE(w.startUp());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, "002");
    EXPECT_EQ(w.state().currentDbName, kNewArea);
    expectWindowWithoutArea(w);
    expectNoNewDatabase();
}

// Hronec selected, its database without KN_PV and with rows in the other tables: choosing it
// shows "003". An update makes the whole set of tables in its import's transaction: one that
// fails or is cancelled leaves the area as it was, and only one that succeeds has made the table.
class AreaLackingATable : public AreaUpdateRoad
{
protected:
    void SetUp() override
    {
        AreaUpdateRoad::SetUp();
        db::Connection(area::databaseFile(kDbName))
            .exec("INSERT INTO KN_PA (CLV, VYM) VALUES (4242, 25); INSERT INTO KN_EP (CLV) VALUES (4242); "
                  "INSERT INTO KN_VL (CLV, PCS, VLA) VALUES (4242, 1, 'Starý Vlastník'); "
                  "INSERT INTO KN_KatUdaje (KatNazov, FileCreateDatum, CKU) VALUES ('Hronec', '15.12.2014', ''); "
                  "DROP TABLE KN_PV;");
        before = areaSchemaAndRows();
        ASSERT_FALSE(before.join(u'\n').contains("KN_PV"));
    }
    // Every object of the area database with its statement, and every table's row count.
    static QStringList areaSchemaAndRows()
    {
        db::Connection conn(area::databaseFile(kDbName), db::Connection::OpenMode::ReadOnly);
        QStringList out;
        const db::Rows objects = db::fetchAll(conn, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
        for (const QVariantList& r : objects.rows) {
            QString line = r[0].toString() + u' ' + r[1].toString() + QStringLiteral(": ") + r[2].toString();
            if (r[0].toString() == QLatin1String("table"))
                line += QStringLiteral(" | rows %1").arg(
                    db::fetchAll(conn, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(r[1].toString())).rows[0][0].toLongLong());
            out << line;
        }
        return out;
    }
    // Chooses Hronec in "Výber KU": "003" for its missing table, and the window without data.
    void chooseHronec(TFZavo& w)
    {
        ui.shown.clear();
        QTimer::singleShot(0, [] {
            auto* choice = qobject_cast<TVyberKU*>(QApplication::activeModalWidget());
            ASSERT_NE(choice, nullptr);
            choice->DBGrid1->setCurrentIndex(choice->DBGrid1->model()->index(0, 0));
            choice->BitBtn_Vybrat->click();
        });
        w.runCommand(Command::ChangeArea);
        EXPECT_EQ(w.state().currentDbName, kDbName);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].code, "003");
        EXPECT_EQ(ui.shown[0].message, QStringLiteral("Nepodarilo sa otvorit tabulku(y) : KN_PV.adt,!! "));
        expectWindowWithoutArea(w);
        ui.shown.clear();
    }
    // A DBF folder of Hronec with one parcel; without the owners' required PCS when broken.
    QString writeDbfFolder(bool broken)
    {
        const QString dbf = folder.file("data/dbf");
        QDir().mkpath(dbf);
        writeEmptyDbfTables(dbf, "123456");
        writeRawTable(dbf + "/pa123456.dbf", {{"CEL", 'N', 5}, {"CLV", 'N', 5}, {"CPA", 'C', 12}, {"VYM", 'N', 10}},
                      {{"0", "8", "100010", "25"}});
        if (broken)
            writeRawTable(dbf + "/vl123456.dbf", {{"CLV", 'N', 5}}, {});
        return dbf;
    }

    QStringList before;
};

TEST_F(AreaLackingATable, AFailedOrCancelledUpdateKeepsItsTablesAndRows)
{
    const QByteArray start = kHeader + ".ZACIATOK Katastralne uzemie Hronec\r\n..SKUPINA KN-PA\r\n..POCET 2\r\n"
                                       "..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\r\n100010;25;00215;8\r\n";
    const QByteArray cutShort = start;  // its second announced parcel and the rest never came
    const QByteArray whole = start + "100020;30;00215;9\r\n..KONTROLA 2\r\n";
    const struct Case
    {
        const char* name;
        Command command;
        QByteArray fpu;  // FPU: the file's bytes; DBF: empty
        bool broken;     // DBF: the owners' table lacks a required field
        bool cancel;
    } cases[] = {
        {"a cut FPU file", Command::UpdateFromFpu, cutShort, false, false},
        {"a cancelled FPU update", Command::UpdateFromFpu, whole, false, true},
        {"a damaged DBF folder", Command::UpdateFromDbf, {}, true, false},
        {"a cancelled DBF update", Command::UpdateFromDbf, {}, false, true},
    };

    TFZavo w;
    ASSERT_TRUE(w.startUp());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, "003");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(chooseHronec(w));
        if (c.command == Command::UpdateFromFpu) {
            folder.write("data/KU123456.FPU", c.fpu);
            ui.fileAnswers = {folder.file("data/KU123456.FPU")};
        } else {
            ui.fileAnswers = {writeDbfFolder(c.broken)};
        }
        const HeldUpdate update = runHeldUpdate(w, c.command, c.cancel);
        EXPECT_TRUE(update.held) << "the import never came to its rows";
        EXPECT_EQ(update.panel.join(u'|').toStdString(), areaPanelWithoutFigures().join(u'|').toStdString());
        // a failure is shown after the file or folder dialog; a cancel is not
        ASSERT_EQ(ui.shown.size(), c.cancel ? 1 : 2);
        EXPECT_EQ(ui.shown.back().kind, c.cancel ? "file" : "exception");
        EXPECT_EQ(areaSchemaAndRows().join(u'\n').toStdString(), before.join(u'\n').toStdString());
        expectWindowWithoutArea(w);
    }
    // The area still cannot be opened, for the same table.
    ASSERT_NO_FATAL_FAILURE(chooseHronec(w));
}

TEST_F(AreaLackingATable, ASuccessfulUpdateMakesTheMissingTableAndOpensTheArea)
{
    TFZavo w;
    ASSERT_TRUE(w.startUp());
    ASSERT_NO_FATAL_FAILURE(chooseHronec(w));
    bool informationShown = false;
    TFZavo::UpdateHooks hooks = w.updateHooks();
    hooks.showInformation = [&] { informationShown = true; };
    w.setUpdateHooks(hooks);

    folder.write("data/KU123456.FPU", kHeader + kGroups
                                          + "..SKUPINA KN-PV\r\n..POLOZKY KN-CLV;KN-PCS;KN-PVZ;KN-POZ\r\n8;1;00215;Pozn\r\n..KONTROLA 1\r\n");
    ui.fileAnswers = {folder.file("data/KU123456.FPU")};
    w.runCommand(Command::UpdateFromFpu);
    for (const auto& s : ui.shown)
        EXPECT_EQ(s.kind, "file") << s.kind.toStdString() << ": " << s.message.toStdString();
    EXPECT_TRUE(informationShown);
    EXPECT_EQ(TDM::tableExixts(kDbName), "");
    db::Connection conn(area::databaseFile(kDbName), db::Connection::OpenMode::ReadOnly);
    EXPECT_EQ(db::fetchAll(conn, "SELECT count(*) FROM KN_PV").rows[0][0].toLongLong(), 1);
    EXPECT_EQ(db::fetchAll(conn, "SELECT group_concat(CLV) FROM KN_PA").rows[0][0].toString(), "8");
    EXPECT_EQ(db::fetchAll(conn, "SELECT count(*) FROM KN_VL").rows[0][0].toLongLong(), 0);
    EXPECT_TRUE(w.state().prezernieUdajov);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("_Kataster:Hronec"))) << w.windowTitle().toStdString();
}

// A table script edited to end, roll back or begin a transaction or savepoint fails the update at
// that statement: the import's one transaction rolls back, so the area keeps its tables and rows
// (and its 003), and the message names the script, the statement and why.
TEST_F(AreaLackingATable, ATableScriptThatWouldEndTheTransactionFailsTheUpdateAndKeepsTheArea)
{
    QFile shippedScript(TDM::createTablesScriptPath());
    ASSERT_TRUE(shippedScript.open(QIODevice::ReadOnly));
    const QByteArray shipped = shippedScript.readAll();
    shippedScript.close();
    // after the first statement, which makes KN_PA
    const qsizetype second = shipped.indexOf(");\n") + 3;
    ASSERT_GT(second, 3);
    const struct
    {
        Command command;
        const char* statement;
    } cases[] = {
        {Command::UpdateFromFpu, "COMMIT"},   {Command::UpdateFromDbf, "END TRANSACTION"},
        {Command::UpdateFromFpu, "ROLLBACK"}, {Command::UpdateFromDbf, "BEGIN"},
        {Command::UpdateFromFpu, "SAVEPOINT mine"},
    };

    TFZavo w;
    ASSERT_TRUE(w.startUp());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        folder.write("Database/Default/CreateTables.sql",
                     shipped.left(second) + c.statement + ";\n" + shipped.mid(second));
        ASSERT_NO_FATAL_FAILURE(chooseHronec(w));
        if (c.command == Command::UpdateFromFpu) {
            folder.write("data/KU123456.FPU", kHeader + kGroups);
            ui.fileAnswers = {folder.file("data/KU123456.FPU")};
        } else {
            ui.fileAnswers = {writeDbfFolder(false)};
        }
        w.runCommand(c.command);
        ASSERT_EQ(ui.shown.size(), 2);
        EXPECT_EQ(ui.shown[1].kind, "exception");
        EXPECT_TRUE(ui.shown[1].message.startsWith(
            "Skript " + TDM::createTablesScriptPath()
            + ": Príkaz 2 zlyhal: skript beží v jednej transakcii a nesmie ju ukončiť ani začať inú "
              "(BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE).\n"
            + c.statement + ";"))
            << ui.shown[1].message.toStdString();
        EXPECT_EQ(areaSchemaAndRows().join(u'\n').toStdString(), before.join(u'\n').toStdString());
        expectWindowWithoutArea(w);
    }
    ASSERT_NO_FATAL_FAILURE(chooseHronec(w));
}

// The statements of a trigger stand between BEGIN and END: a table script with one makes it with
// the tables, and the update runs it.
TEST_F(AreaLackingATable, ATableScriptWithATriggerMakesItWithTheTables)
{
    QFile shippedScript(TDM::createTablesScriptPath());
    ASSERT_TRUE(shippedScript.open(QIODevice::ReadOnly));
    const QByteArray shipped = shippedScript.readAll();
    shippedScript.close();
    folder.write("Database/Default/CreateTables.sql",
                 shipped + "\nCREATE TRIGGER KN_PA_Marked AFTER INSERT ON KN_PA\nBEGIN\n"
                           "  UPDATE KN_PA SET PEC = 7 WHERE ID_PK = new.ID_PK;\nEND;\n");
    TFZavo w;
    ASSERT_TRUE(w.startUp());
    ASSERT_NO_FATAL_FAILURE(chooseHronec(w));
    TFZavo::UpdateHooks hooks = w.updateHooks();
    hooks.showInformation = [] {};
    w.setUpdateHooks(hooks);
    folder.write("data/KU123456.FPU", kHeader + kGroups);
    ui.fileAnswers = {folder.file("data/KU123456.FPU")};
    w.runCommand(Command::UpdateFromFpu);
    for (const auto& s : ui.shown)
        EXPECT_EQ(s.kind, "file") << s.kind.toStdString() << ": " << s.message.toStdString();
    EXPECT_EQ(TDM::tableExixts(kDbName), "");
    db::Connection conn(area::databaseFile(kDbName), db::Connection::OpenMode::ReadOnly);
    EXPECT_EQ(db::fetchAll(conn, "SELECT group_concat(CLV || ':' || PEC) FROM KN_PA").rows[0][0].toString(), "8:7");
    EXPECT_TRUE(w.state().prezernieUdajov);
}

TEST_F(AreaLackingATable, WithoutTheTableScriptAnUpdateIsRefusedBeforeAnyChange)
{
    TFZavo w;
    ASSERT_TRUE(w.startUp());
    ASSERT_NO_FATAL_FAILURE(chooseHronec(w));
    ASSERT_TRUE(QFile::remove(TDM::createTablesScriptPath()));

    folder.write("data/KU123456.FPU", kHeader + kGroups);
    ui.fileAnswers = {folder.file("data/KU123456.FPU")};
    w.runCommand(Command::UpdateFromFpu);
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].code, "006");
    EXPECT_EQ(ui.shown[1].message, getErrorText(6));
    EXPECT_EQ(areaSchemaAndRows().join(u'\n').toStdString(), before.join(u'\n').toStdString());
    expectWindowWithoutArea(w);
}
