// Opening and switching the cadastral area: the catalogue's selected row, the connection of TDM
// to the area database, the loading of the view tables, the caption and the two information
// panels.

#include "mainwindow/TFZavo.h"

#include "VGI/COpenVgiSubor.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/CSQLCommand.h"
#include "database/CreateViewTables.h"
#include "database/TDM.h"
#include "database/TDMDefault.h"
#include "database/ViewTable.h"
#include "database/ViewTables.h"
#include "database/windows/TFNacitajuUdaje.h"
#include "database/AreaInformation.h"
#include "mainwindow/ControlGrid.h"
#include "mainwindow/DataViews.h"
#include "mainwindow/StartUpGeometry.h"
#include "mainwindow/ViewSearchSort.h"
#include "mainwindow/ViewsFileCheck.h"
#include "windows/TFInformacie.h"
#include "windows/TForm3.h"
#include "windows/TVyberKU.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QAction>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace {

void setRows(QListWidget* list, const QStringList& rows)
{
    // Existing rows are rewritten, missing ones appended.
    for (int i = 0; i < rows.size(); ++i) {
        if (i < list->count())
            list->item(i)->setText(rows[i]);
        else
            list->addItem(rows[i]);
    }
}

// The catalogue connected and its table there; error text 1, or the check's own text.
db::Connection& catalogue()
{
    if (!DMDefault || (!DMDefault->isConnected() && !DMDefault->setConnectToDefDB()))
        throw core::Error(getErrorText(1));
    const QString check = DMDefault->tableExixts();
    if (!check.isEmpty())
        throw core::Error(check);
    return DMDefault->getAdsConnection();
}

} // namespace

void TFZavo::connectSession()
{
    AreaSession::Source source;
    // The window holds the open area through TDM and its view tables: it lets them go after
    // the other holders.
    source.closeArea = [this] {
        closeArea(true);
        showWithoutArea();
    };
    mSession->setSource(std::move(source));
    // The map's background jobs read the area's files: they stop before any area is deleted.
    connect(mSession, &AreaSession::areaAboutToBeDeleted, this, [this] { stopReopenWorker(); });
}

void TFZavo::closeArea(bool removeViewTables)
{
    if (mSession)
        mSession->setClosed();
    if (mViewsCheck)
        mViewsCheck->stop();
    stopAreaFigures();
    clearViewModels();
    for (const viewtables::ViewDef& v : viewtables::viewTables())
        setGlobalViewTable(v.number, nullptr);
    const QString views = mOpenViews;
    mOpenViews.clear();
    if (DM)
        DM->Disconnect();
    // The view tables stay for the next start or switch back, unless the area itself goes.
    if (removeViewTables && !views.isEmpty()) {
        viewtables::removeDatabaseFile(views);
        viewtables::removeDatabaseFile(viewtables::buildingFilePath(views));
    }
}

bool TFZavo::connectArea(const QString& dbName)
{
    closeArea();
    try {
        if (!DM || !DM->CreateConnectionWithPath(dbName))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    mOpenViews = viewtables::viewsFilePath(dbName, CKiszolgalo::getPcUserName());
    return true;
}

void TFZavo::showAreaError(const QString& report)
{
    // The window shows no area behind the message already.
    closeArea();
    showWithoutArea();
    dialogs::ui().error(report.size() <= 50 ? report + QStringLiteral("!! ") : getErrorText(3), QStringLiteral("003"));
}

void TFZavo::showWithoutArea()
{
    setViewing(false);
    showCaption(false);
    fillAreaPanel(false);
    setBookToggleLock(true);
    setViewButtonGlyphs(std::nullopt);
    for (ControlGrid* grid : grids)
        if (grid)
            grid->hide();
    BitBtn1Click();
    setBookImage();
    setViewTitle(QString(), false);
    hideAllTabs();
}

void TFZavo::openSelectedArea()
{
    // The INI folder must exist before any view or setting is written.
    QDir().mkpath(os::ProgramFolder::file(files::IniFolder));
    CGlobalVar::instance().setTxtOrganizacia(Organizacia::read().Nazov);
    closeArea();
    showWithoutArea();
    CGlobalVar::instance().setTxtIco(QString());
    readSelectedArea();
    connectSelectedArea();
    if (MapObjects && !mLoadAborted)
        MapObjects->openVgiSubor().openSavedVGIPath();
    fillOrganizationPanel();
}


bool TFZavo::readSelectedArea()
{
    CGlobalVar& g = CGlobalVar::instance();
    db::Connection& cat = catalogue();
    DMDefault->setReindex();
    // The organisation of the installation decides which selected row is the area in use.
    const auto row = areainfo::selectedRow(cat, Organizacia::read().ICO);
    mState.currentDbName = row ? row->dbName : QString();
    g.setDbNameFromDBDefault(mState.currentDbName);
    if (mState.currentDbName.isEmpty())
        return false;
    g.setTxtIco(mState.currentDbName.left(8));
    g.setKufileName(row->CKU);
    g.setUdajeZRoka(row->Rok);
    return true;
}

bool TFZavo::connectSelectedArea()
{
    CGlobalVar& g = CGlobalVar::instance();
    db::Connection& cat = catalogue();
    // Without an area of the organisation in use, the installation's organisation decides.
    const QString ico = g.getTxtIco().isEmpty() ? Organizacia::read().ICO : g.getTxtIco();
    const auto row = areainfo::selectedRow(cat, ico);
    mState.currentDbName = row ? row->dbName : QString();
    g.setDbNameFromDBDefault(mState.currentDbName);
    if (mState.currentDbName.isEmpty())
        return true;
    if (!connectArea(mState.currentDbName)) {
        dialogs::ui().error(getErrorText(2) + row->CKU + QStringLiteral(" - ") + mState.currentDbName
                                + QStringLiteral("' !! "),
                            QStringLiteral("002"));
        return false;
    }
    g.setTxtIco(mState.currentDbName.left(8));
    g.setKufileName(row->CKU);
    g.setUdajeZRoka(row->Rok);
    const QString report = TDM::tableExixts(mState.currentDbName);
    if (!report.isEmpty()) {
        // As in the area switch: the error, and the window without data.
        showAreaError(report);
        return true;
    }
    loadViews();
    return true;
}

void TFZavo::loadViews(bool mayReuse)
{
    if (!DM || !DM->isConnected() || mOpenViews.isEmpty())
        return;
    CGlobalVar& g = CGlobalVar::instance();
    const QString views = mOpenViews;
    // The worker writes the scratch file: no grid keeps rows of it and the main connection lets
    // it go.
    clearViewModels();
    for (const viewtables::ViewDef& v : viewtables::viewTables())
        setGlobalViewTable(v.number, nullptr);
    viewtables::detachViews(DM->getAdsConnection());
    // The worker reuses the file's tables while the area has not changed since they were built;
    // otherwise it drops all seven before it builds, so a view that this load does not build
    // never shows the rows of an earlier one.
    g.setRootDBFolderName(QString(files::DatabaseFolder));
    g.setDbFolderName(mState.currentDbName);
    g.setParcelyCIndexFileName(views);
    g.setParcelyEIndexFileName(views);
    g.setVsetkyParcelyIndexFileName(views);
    g.setUzivateliaIndexFileName(views);
    g.setVlastniciIndexFileName(views);
    g.setBytyIndexFileName(views);
    g.setStavbyIndexFileName(views);
    g.setIniDirPath(os::ProgramFolder::file(files::IniFolder) + u'/');

    // A scratch file of this very import is taken at once: its record and its seven tables are
    // looked at here, and its pages once the window shows its rows (a damaged file is built anew
    // then). The loading window shows only when the views are built.
    bool reused = false;
    if (mayReuse && QFileInfo::exists(views)) {
        db::Connection& conn = DM->getAdsConnection();
        try {
            viewtables::attachViews(conn, views);
            reused = viewtables::viewsRecordIsOf(conn, viewtables::viewsSource(conn, DM->getDbPath(),
                                                                                viewtables::Order::Slovak));
        } catch (const std::exception&) {
            // Not even attachable: built anew below.
        }
        if (!reused) {
            try {
                viewtables::detachViews(conn);
            } catch (const std::exception&) {
            }
        }
    }
    const auto showError = [](const std::exception& e) {
        dialogs::ui().error(core::errorMessage(e) + u' ' + core::errorClassName(e) + QStringLiteral(" - TFZavo.loadViews>> "),
                            QStringLiteral("???"));
    };
    // A file that is not taken goes before the build. One that cannot be removed could not be
    // replaced either: its error shows once and the views stay empty.
    bool blocked = false;
    if (reused) {
        viewtables::removeDatabaseFile(viewtables::buildingFilePath(views));
    } else {
        try {
            viewtables::removeDatabaseFileOrThrow(views);
        } catch (const std::exception& e) {
            showError(e);
            blocked = true;
        }
    }
    bool aborted = false;
    QList<viewtables::View> built;
    if (reused)
        built = viewtables::builtViews(DM->getAdsConnection());
    // A scratch file that cannot be read after its load is deleted and built anew from the area,
    // once; when that fails too, the error is shown and the views stay empty. A build that failed
    // has shown its error: nothing more is said, nor built.
    for (int attempt = 1; !reused && !blocked && !aborted; ++attempt) {
        bool failed = false;
        {
            const ModalJobGuard modal(mState);
            TFNacitajuUdaje window(DM->getDbPath(), views, this);
            window.exec();
            aborted = window.wasAborted();
            failed = window.hasFailed();
        }
        if (aborted)
            break;
        try {
            viewtables::attachViews(DM->getAdsConnection(), views);
            built = viewtables::builtViews(DM->getAdsConnection());
            break;
        } catch (const std::exception& e) {
            try {
                viewtables::detachViews(DM->getAdsConnection());
            } catch (const std::exception&) {
            }
            if (failed) {
                viewtables::removeDatabaseFile(views);
                break;
            }
            try {
                viewtables::removeDatabaseFileOrThrow(views);
            } catch (const std::exception& removal) {
                showError(removal);
                break;
            }
            if (attempt > 1) {
                showError(e);
                break;
            }
        }
    }
    if (aborted) {
        // "Prerušiť" ends the program.
        mLoadAborted = true;
        QCoreApplication::exit(0);
        close();
        return;
    }

    for (viewtables::View n : built)
        setGlobalViewTable(n, std::make_shared<ViewTable>(n, views));
    for (const viewtables::ViewDef& v : viewtables::viewTables())
        indexView(viewtables::dataViewOf(v.number));
    // The view that the load ends by showing gets its first screen, as many rows as the view's
    // panels that the whole screen holds, straight from the reused file; the rest of its rows come
    // on a worker with the other views.
    const std::optional<viewtables::DataView> early = rememberedSelection().view;
    if (reused && early) {
        const dataviews::DataViewDef& view = dataviews::dataView(*early);
        if (const auto table = getGlobalViewTable(view.viewTable())) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const int height = screen ? screen->geometry().height() : 1080;
            const QString active = viewsearch::defaultIndex(*early);
            for (const viewsearch::IndexTag& tag : viewsearch::indexTags(*early)) {
                if (tag.name != active)
                    continue;
                try {
                    if (std::optional<db::Rows> rows = table->readFirstRows(
                            tag.fields, startup::gridRows(height, view.panelHeight) + 1))
                        searchSort->showFirstRows(*early, std::move(*rows));
                } catch (const std::exception&) {
                    // The view waits for all its rows, as the others do.
                }
            }
        }
    }

    setViewing(true);
    mSession->setOpened(mState.currentDbName);
    setBookImage();
    fillAreaPanelLater();
    const ini::IniFile ini(os::ProgramFolder::file(files::SettingsIni));
    if (ini.value(QStringLiteral("Zobrazit"), QStringLiteral("Value"), QStringLiteral("False")) == QLatin1String("True")
        && !SpeedButtons1->isChecked())
        SpeedButtons1Click();
    setSelectedDBGrid();
    // The caption with the area tells that the area is open: it comes once the view shown has
    // painted its rows.
    if (isVisible())
        repaint();
    showCaption(true);
    // The rest of the view shown and the other views are read now on workers.
    searchSort->startLoads();
    if (reused)
        mViewsCheck->start(views);
}

void TFZavo::viewsFileDamaged(const QString& path)
{
    if (path != mOpenViews || !DM || !DM->isConnected())
        return;
    // Not under a dialog or a job of the window's: the views are rebuilt once it has ended.
    if (mState.modalJobRunning || QApplication::activeModalWidget()) {
        QTimer::singleShot(200, this, [this, path] { viewsFileDamaged(path); });
        return;
    }
    mViewsCheck->stop();
    // Built anew once: a file that cannot be removed shows its error and leaves the views empty.
    loadViews(false);
}

void TFZavo::reattachViewTables()
{
    if (!DM || !DM->isConnected() || mOpenViews.isEmpty() || viewtables::isViewsAttached(DM->getAdsConnection()))
        return;
    try {
        viewtables::attachViews(DM->getAdsConnection(), mOpenViews);
    } catch (const std::exception&) {
        // The grids hold their rows; the next load builds a file that cannot be read anew.
    }
}

void TFZavo::showCaption(bool withArea)
{
    QString caption = QStringLiteral("Zavo-Ordavin_Verzia:") + CKiszolgalo::GetAppVersion();
    if (withArea) {
        const auto row = areainfo::rowByDbName(catalogue(), mState.currentDbName);
        mState.currentAreaName = row ? row->Nazov : QString();
        caption += QStringLiteral("_Kataster:") + mState.currentAreaName;
    }
    setWindowTitle(caption);
}

void TFZavo::fillAreaPanel(bool filled)
{
    stopAreaFigures();
    areainfo::AreaInfo info;
    info.sumC = info.sumE = QStringLiteral("0");
    if (filled && DM && DM->isConnected()) {
        // The row of the area in use, never another organisation's selected row.
        const auto row = areainfo::rowByDbName(catalogue(), mState.currentDbName);
        info = areainfo::areaInformation(DM->getAdsConnection(), row.value_or(areainfo::CatalogueRow{}));
    }
    showAreaPanel(info);
}

void TFZavo::fillAreaPanelLater()
{
    stopAreaFigures();
    if (!DM || !DM->isConnected())
        return fillAreaPanel(false);
    const auto row = areainfo::rowByDbName(catalogue(), mState.currentDbName);
    showAreaPanel(areainfo::areaDescription(DM->getAdsConnection(), row.value_or(areainfo::CatalogueRow{})));
    // The counts and sums read every parcel: they come from a worker, after the window shows the
    // area.
    auto feedback = std::make_shared<core::Feedback>();
    mAreaFiguresStop = feedback;
    mAreaFigures->setFuture(QtConcurrent::run([path = DM->getDbPath(), feedback] {
        AreaFigures out;
        try {
            db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
            const core::Feedback::Watch watch(*feedback, conn);
            out.info = areainfo::parcelFigures(conn);
        } catch (const std::exception& e) {
            out.error = core::errorMessage(e);
        }
        return out;
    }));
}

void TFZavo::areaFiguresRead()
{
    if (!mAreaFiguresStop || mAreaFiguresStop->isCancelled())
        return;
    mAreaFiguresStop.reset();
    const AreaFigures read = mAreaFigures->result();
    if (!read.error.isEmpty()) {
        dialogs::ui().exceptionBox(read.error);
        return;
    }
    const areainfo::AreaInfo& figures = read.info;
    const auto set = [this](int row, const QString& text) {
        if (QListWidgetItem* item = ListBox_Inform->item(row))
            item->setText(text);
    };
    set(3, QStringLiteral("   ") + figures.countC);
    set(5, QStringLiteral("   ") + figures.sumC + QStringLiteral("  [m2]"));
    set(7, QStringLiteral("   ") + figures.countE);
    set(9, QStringLiteral("   ") + figures.sumE + QStringLiteral("  [m2]"));
}

void TFZavo::stopAreaFigures()
{
    if (mAreaFiguresStop)
        mAreaFiguresStop->cancel();
    if (mAreaFigures)
        mAreaFigures->waitForFinished();
    mAreaFiguresStop.reset();
}

void TFZavo::showAreaPanel(const areainfo::AreaInfo& info)
{
    setRows(ListBox_Inform, {QStringLiteral("Aktuálne katastrálne územie"),
                             QStringLiteral("  ") + info.areaText,
                             QStringLiteral("Parcely Registra C"),
                             QStringLiteral("   ") + info.countC,
                             QStringLiteral("Celková výmera"),
                             QStringLiteral("   ") + info.sumC + QStringLiteral("  [m2]"),
                             QStringLiteral("Parcely Registra E"),
                             QStringLiteral("   ") + info.countE,
                             QStringLiteral("Celková výmera"),
                             QStringLiteral("   ") + info.sumE + QStringLiteral("  [m2]"),
                             QStringLiteral("Načítane do Zavo dňa"),
                             QStringLiteral("  ") + info.databCreateDatum,
                             QStringLiteral("Stav ku dňu"),
                             QStringLiteral("  ") + info.fileCreateDatum});
}

void TFZavo::fillOrganizationPanel()
{
    const CGlobalVar& g = CGlobalVar::instance();
    setRows(ListBox_Organizacia, {QStringLiteral("Organizácia"), QStringLiteral("  ") + g.getTxtOrganizacia(),
                                  QStringLiteral("IČO"), QStringLiteral("  ") + g.getTxtIco()});
}

void TFZavo::changeArea()
{
    if (mState.modalJobRunning)
        return;
    db::Connection& cat = catalogue();
    QString dbName;
    {
        TVyberKU choice(cat, CGlobalVar::instance().getTxtIco(), this);
        choice.exec();
        dbName = choice.getSelectedCellValue();
    }
    if (dbName.isEmpty())
        return;
    mState.currentDbName = dbName;
    CGlobalVar::instance().setDbNameFromDBDefault(dbName);
    // The organisation follows the chosen area, so its rows are the ones released.
    CGlobalVar::instance().setTxtIco(dbName.left(8));
    DMDefault->SetStatusSelected(dbName);
    if (!connectArea(dbName)) {
        // The area that was open is closed: the window shows none behind the message.
        showWithoutArea();
        const auto row = areainfo::rowByDbName(cat, dbName);
        dialogs::ui().error(getErrorText(2) + (row ? row->CKU : QString()) + QStringLiteral(" - ") + dbName
                                + QStringLiteral("'!! "),
                            QStringLiteral("002"));
        return;
    }
    const QString report = TDM::tableExixts(dbName);
    if (!report.isEmpty()) {
        showAreaError(report);
        return;
    }
    setBookToggleLock(true);
    setViewButtonGlyphs(std::nullopt);
    loadViews();
    fillOrganizationPanel();
}

void TFZavo::Organizcie1Click()
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFZavo.Organizcie1Click"), [this] {
        catalogue();
        // Only a real ICO releases rows: with none, every organisation's selection would go.
        static const QRegularExpression ico(QStringLiteral("^[0-9]{8}$"));
        const QString current = CGlobalVar::instance().getTxtIco();
        if (ico.match(current).hasMatch())
            DMDefault->adsConnExecute2(CSQLCommand::releaseSelectedAreas(current));
        openSelectedArea();
    });
}

void TFZavo::showInformation()
{
    if (!mState.prezernieUdajov || !DM || !DM->isConnected())
        return;
    fillAreaPanel(true);
    const auto row = areainfo::rowByDbName(catalogue(), mState.currentDbName);
    TFInformacie info(areainfo::areaInformation(DM->getAdsConnection(), row.value_or(areainfo::CatalogueRow{})), this);
    info.exec();
}

void TFZavo::showAbout()
{
    TForm3 about(this);
    about.exec();
}
