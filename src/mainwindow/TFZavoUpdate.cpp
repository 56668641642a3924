// The main window's updates of the open area from an FPU file or a DBF folder.

#include "mainwindow/TFZavo.h"

#include "core/CGlobalVar.h"
#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/CSQLCommand.h"
#include "database/CreateViewTables.h"
#include "database/TDM.h"
#include "database/TDMDefault.h"
#include "import/TFProcessReadDBF.h"
#include "import/TProgress.h"
#include "mainwindow/ControlGrid.h"
#include "platform/dialogs/Ui.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>

using namespace areaupdate;

namespace {

// Where a failure of the DBF update is raised, in the messages of the whole road.
const QString kDbfContext = QStringLiteral("TFZavo.updateFromDbf");

} // namespace

importing::ImportResult TFZavo::runImportWindow(const ImportJob& job)
{
    const QString databasePath = area::databaseFile(job.dbName);
    if (job.kind == ImportJob::Kind::Fpu) {
        TProgress window;  // owned by the application, as the FPU window always was
        window.setFilePath(job.path);
        window.setDatabasePath(databasePath);
        window.setTablesScript(job.tablesScript);
        window.exec();
        return window.importResult();
    }
    TFProcessReadDBF window(this);
    window.setParams(job.path, job.code, job.dataDate);
    window.setFailureContext(kDbfContext);
    window.setDatabasePath(databasePath);
    window.setTablesScript(job.tablesScript);
    window.exec();
    return window.importResult();
}

void TFZavo::setUpdateHooks(UpdateHooks hooks)
{
    mUpdateHooks = std::move(hooks);
    const bool canImport = bool(mUpdateHooks.runImport);
    setCommandHandler(Command::UpdateFromFpu, canImport ? std::function<void()>([this] { updateFromFpu(); }) : nullptr);
    setCommandHandler(Command::UpdateFromDbf, canImport ? std::function<void()>([this] { updateFromDbf(); }) : nullptr);
}

std::optional<SelectedRow> TFZavo::selectedRowForUpdate()
{
    // An update recreates and refills Database/<dbName>: it runs only for a generated area name
    // whose catalogue row is the selected one, never for an empty or foreign name.
    // The refusals name the area as an area that cannot be opened ("002"), or its code as one
    // not in the area-code form ("017").
    const QString dbName = mState.currentDbName;
    db::Rows rows;
    if (area::isValidDbName(dbName) && DMDefault && DM
        && (DMDefault->isConnected() || DMDefault->setConnectToDefDB())) {
        rows = DMDefault->getDataSource(CSQLCommand::getSelectedAreaPeriod(dbName));
    }
    if (rows.isEmpty()) {
        dialogs::ui().error(getErrorText(2) + dbName, QStringLiteral("002"));
        return std::nullopt;
    }
    SelectedRow row{rows.value(0, QStringLiteral("CKU")).toString().trimmed(),
                    rows.value(0, QStringLiteral("Rok")).toString().trimmed(),
                    rows.value(0, QStringLiteral("Mesiac")).toString().trimmed()};
    if (!isValidCku(row.CKU)) {
        dialogs::ui().error(getErrorText(17), QStringLiteral("017"));
        return std::nullopt;
    }
    return row;
}

void TFZavo::updateFromFpu()
{
    const std::optional<SelectedRow> row = selectedRowForUpdate();
    if (!row)
        return;
    // The area's FPU file, in either case of its extension.
    const QString K = row->CKU.left(8).toUpper();
    const QString path = dialogs::ui().openFileName(
        QString(), QString(),
        QStringLiteral("Súbor   %1.FPU (%1.FPU %1.fpu %2.FPU %2.fpu)").arg(K, K.toLower()));
    if (path.isEmpty())
        return;
    // The period and area of the file against the selected row, then the area code of its name
    const QString header = readFpuHeader(path);
    auto refusal = checkFpu(fpuDataDate(header), fpuAreaCode(header), *row);
    if (!refusal)
        refusal = checkFpuFileName(path, *row);
    if (refusal) {
        dialogs::ui().error(refusal->message, refusal->code);
        return;
    }
    ImportJob job;
    job.kind = ImportJob::Kind::Fpu;
    job.dbName = mState.currentDbName;
    job.path = path;
    ViewsSnapshot snapshot = hideViewsForUpdate();
    if (!prepareUpdateOrRestore(snapshot, job))
        return;
    runUpdate(job, snapshot);
}

void TFZavo::updateFromDbf()
{
    core::withErrorContext(core::Context::MessageFirst, kDbfContext, [this] {
        const std::optional<SelectedRow> row = selectedRowForUpdate();
        if (!row)
            return;
        const QString folder = dialogs::ui().existingDirectory(QStringLiteral("Načítať údaje (DBF)"), lastDbfFolder());
        if (folder.isEmpty())
            return;
        saveDbfFolder(folder);
        const QString code = dbfCode(row->CKU);
        if (const QString missing = checkDbfTables(folder, code); !missing.isEmpty()) {
            dialogs::ui().information(QString(), missingTableMessage(missing));
            return;
        }
        ImportJob job;
        job.kind = ImportJob::Kind::Dbf;
        job.dbName = mState.currentDbName;
        job.path = folder;
        job.code = code;
        // Dated before the window changes: a folder that cannot be listed is told with the area
        // shown as it was.
        job.dataDate = newestFileDate(folder);
        ViewsSnapshot snapshot = hideViewsForUpdate();
        if (!prepareUpdateOrRestore(snapshot, job))
            return;
        runUpdate(job, snapshot);
    });
}

TFZavo::ViewsSnapshot TFZavo::hideViewsForUpdate()
{
    ViewsSnapshot s;
    for (const viewtables::DataViewIdentity& v : viewtables::dataViewIdentities())
        s.gridShown[v.view] = grids[v.view] && !grids[v.view]->isHidden();
    s.title = Label_WhatSelected->text();
    s.titleShown = !Label_WhatSelected->isHidden();
    s.openBook = mOpenBook;
    s.page = activePageIndex();
    for (int i = 0; i < ListBox_Inform->count(); ++i)
        s.areaPanel.append(ListBox_Inform->item(i)->text());
    s.bookToggleLock = mState.bookToggleLock;
    s.viewing = mState.prezernieUdajov;
    // The counts still being read are of the rows the import replaces: they are read again when
    // the area comes back as it was.
    s.figuresPending = mAreaFiguresStop != nullptr;
    stopAreaFigures();

    for (QWidget* grid : grids)
        if (grid)
            grid->hide();
    setViewTitle(s.title, false);
    setBookImage();
    return s;
}

void TFZavo::restoreViews(const ViewsSnapshot& s)
{
    // A window that showed no area before the update shows none after it either: the area the
    // update connected to is let go again, and a database the update made goes with it, so that
    // the area is as before the update (it cannot be opened).
    if (!s.viewing || s.madeDatabase) {
        closeArea();
        if (s.madeDatabase) {
            try {
                DMDefault->RemoveCreatedDatabase(mState.currentDbName);
            } catch (const std::exception& e) {
                dialogs::ui().exceptionBox(core::errorMessage(e));
            }
        }
        showWithoutArea();
        return;
    }
    for (const viewtables::DataViewIdentity& v : viewtables::dataViewIdentities())
        if (grids[v.view])
            grids[v.view]->setVisible(s.gridShown[v.view]);
    if (s.page >= 0)
        PageControl1->setCurrentIndex(s.page);
    else
        hideAllTabs();
    setViewTitle(s.title, s.titleShown);
    setViewButtonGlyphs(s.openBook);
    for (int i = 0; i < s.areaPanel.size() && i < ListBox_Inform->count(); ++i)
        ListBox_Inform->item(i)->setText(s.areaPanel[i]);
    setBookImage();
    setBookToggleLock(s.bookToggleLock);
    reattachViewTables();  // the update reconnected TDM
    if (s.figuresPending)
        fillAreaPanelLater();
}

bool TFZavo::prepareUpdate(ViewsSnapshot& snapshot, ImportJob& job)
{
    const QString dbName = job.dbName;
    // The area's database file and the connection to it. Its tables are neither made nor emptied
    // here: the import makes the missing ones, empties and fills them in one transaction, so a
    // failed import leaves the area as it was. A database made here is taken away again then.
    snapshot.madeDatabase = DMDefault->CreateDatabase(dbName);
    DM->Disconnect();
    if (!DM->CreateConnectionWithPath(dbName))
        throw core::Error(getErrorText(2) + dbName);
    // The area is the one open from here on, also when the window showed none before (an area
    // without a database yet): a successful import loads its views. The new connection sees the
    // view tables again, so the views stay usable when the import fails.
    const QString views = viewtables::viewsFilePath(dbName, CKiszolgalo::getPcUserName());
    mOpenViews = views;
    if (!views.isEmpty() && QFileInfo::exists(views)) {
        try {
            viewtables::attachViews(DM->getAdsConnection(), views);
        } catch (const std::exception&) {
            // A file that cannot be read does not hold the update up: the load after it builds
            // the file anew.
        }
    }
    // An area that lacks tables needs the schema script: a missing one stops the update before
    // anything of the area has changed.
    const std::optional<QString> script = TDM::tablesScript(DM->getAdsConnection());
    if (!script)
        return false;  // reported
    job.tablesScript = *script;
    // The area panel without the area's figures, every view button closed, no page, the book
    // locked
    fillAreaPanel(false);
    setViewButtonGlyphs(std::nullopt);
    hideAllTabs();
    setBookToggleLock(true);
    return true;
}

bool TFZavo::prepareUpdateOrRestore(ViewsSnapshot& snapshot, ImportJob& job)
{
    // Nothing of the area has changed yet when the preparation fails: the views come back.
    try {
        if (prepareUpdate(snapshot, job))
            return true;
    } catch (...) {
        restoreViews(snapshot);
        throw;
    }
    restoreViews(snapshot);
    return false;
}

void TFZavo::runUpdate(ImportJob job, const ViewsSnapshot& snapshot)
{
    importing::ImportResult result;
    {
        const ModalJobGuard modal(mState);
        try {
            result = mUpdateHooks.runImport(job);
        } catch (const std::exception& e) {
            result.status = importing::ImportStatus::Failed;
            dialogs::ui().exceptionBox(job.kind == ImportJob::Kind::Dbf
                                           ? core::withContext(core::Context::MessageFirst, e, kDbfContext)
                                           : core::errorMessage(e));
        } catch (...) {
            restoreViews(snapshot);
            throw;
        }
    }

    if (result.status != importing::ImportStatus::Ok) {
        // The import rolled back: the area and its view tables are as they were (a first
        // update's new database is taken away). The import window has shown its failure; a
        // cancel the user asked for is not reported.
        restoreViews(snapshot);
        return;
    }
    if (mUpdateHooks.loadViews)
        mUpdateHooks.loadViews();
    if (mLoadAborted)
        return;  // "Prerušiť" in the loading window ends the program
    // The area may have been opened by this update (a first one): the organisation is its own.
    fillOrganizationPanel();
    bringToFront();
    if (mUpdateHooks.showInformation)
        mUpdateHooks.showInformation();
}

void TFZavo::bringToFront()
{
    raise();
    activateWindow();
    QApplication::alert(this);  // where the desktop refuses the focus, it asks for attention
}
