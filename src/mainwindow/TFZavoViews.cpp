// The data views of the main window: the seven control grids over the view tables, showing and
// hiding them and the last view restored from INI/Settings.ini. Searching and sorting them is
// ViewSearchSort's.

#include "mainwindow/TFZavo.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "database/AreaInformation.h"
#include "database/TDM.h"
#include "database/ViewTable.h"
#include "database/ViewTables.h"
#include "mainwindow/BookImages.h"
#include "mainwindow/ControlGrid.h"
#include "mainwindow/DataViews.h"
#include "mainwindow/PanelDelegate.h"
#include "mainwindow/ViewSearchSort.h"
#include "mainwindow/ViewsFileCheck.h"
#include "platform/db/Rows.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "windows/CodeListGrid.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSelectedDBGrid = QStringLiteral("SelectedDBGrid");
const QString kValue = QStringLiteral("Value");

} // namespace

void TFZavo::buildDataViews()
{
    for (const dataviews::DataViewDef& v : dataviews::dataViews()) {
        QWidget* page = PageControl1->widget(v.page);
        auto* grid = new ControlGrid(page);
        grid->setObjectName(QLatin1String(v.gridName));
        auto* model = new db::RowsModel(grid);
        model->setObjectName(QLatin1String(v.dataSource));
        grid->setModel(model);
        grid->setItemDelegate(new PanelDelegate(v, [this] { return mState.sortLabel; }, grid));
        grid->hide();
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);

        // The popup menu: its items are the record actions of the view (buildRecordActions).
        auto* menu = new QMenu(grid);
        menu->setObjectName(QLatin1String(v.popupName));
        const viewtables::DataView view = v.view;
        connect(grid, &QWidget::customContextMenuRequested, this, [this, view, grid, menu](const QPoint& pos) {
            BitBtn1Click();
            updateRecordActionStates(view);
            menu->exec(grid->viewport()->mapToGlobal(pos));
        });
        connect(grid, &QAbstractItemView::doubleClicked, this, [this, view] {
            if (const RecordAction* a = mRegistry->doubleClickAction(view))
                runRecordAction(a->name, view, RecordSource::DoubleClick);
        });
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view] { updateRecordActionStates(view); });
        connect(model, &QAbstractItemModel::modelReset, this, [this, view] { updateRecordActionStates(view); });

        grids[view] = grid;
        gridModels[view] = model;
        popupMenus[view] = menu;
        searchSort->bindView(view, model, grid);
    }
    connect(Image_BookImage, &QToolButton::clicked, this, &TFZavo::toggleViewGrid);
    setBookImage();
}

bool TFZavo::showDataView(viewtables::DataView view)
{
    const dataviews::DataViewDef& v = dataviews::dataView(view);
    // The view is remembered first. A settings file that cannot be written is reported, and the
    // view is not switched.
    try {
        ini::IniFile ini(os::ProgramFolder::file(files::SettingsIni));
        ini.setValue(kSelectedDBGrid, kValue, QLatin1String(v.iniKey));
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
        return false;
    }
    // First rows shown while the rest is read are the view's first screen as they stand.
    if (!searchSort->showsFirstRows(view))
        searchSort->settle(view);
    PageControl1->setCurrentIndex(v.page);
    mState.bookToggleLock = false;
    mState.sortLabel = QLatin1String(v.firstLabel);
    mState.currentViewCode = v.viewCode();
    mCurrentView = view;
    // The parcels E and all-parcels views leave the register-C grid as it is (their own grids
    // live on pages of their own).
    using viewtables::DataView;
    const bool keepParcelsC = view == DataView::ParcelsE || view == DataView::AllParcels;
    for (DataView other : {DataView::Users, DataView::Owners, DataView::Flats, DataView::ParcelsC, DataView::Buildings})
        if (other != view && !(keepParcelsC && other == DataView::ParcelsC))
            grids[other]->hide();
    grids[view]->show();
    setViewTitle(QString::fromUtf8(v.caption), true);
    grids[view]->setFocus();
    setBookImage();
    mState.sortChoice = 0;
    return true;
}

void TFZavo::indexView(viewtables::DataView view)
{
    const std::shared_ptr<ViewTable> table = getGlobalViewTable(dataviews::dataView(view).viewTable());
    // A view that the last load did not build stays empty and disabled.
    if (!table || !DM || !DM->isConnected()) {
        searchSort->clearRows(view);
        grids[view]->setEnabled(false);
        return;
    }
    // The rows in the table's own order; the view's index orders them (Slovak collation). The
    // load is queued: the view shown reads its rows at once, the others on workers with
    // connections of their own to the scratch file once it is shown (loadViews).
    grids[view]->setEnabled(true);
    searchSort->loadRowsLater(view, [table](const core::Feedback& stop) { return table->readRows(&stop); });
}

void TFZavo::clearViewModels()
{
    if (!searchSort)
        return;
    for (const viewtables::DataViewIdentity& v : viewtables::dataViewIdentities())
        searchSort->clearRows(v.view);
}

void TFZavo::waitForViews()
{
    if (searchSort)
        searchSort->settleAll();
    // The reused file's check, and the rebuild when it failed.
    if (mViewsCheck && mViewsCheck->waitForDamage()) {
        QCoreApplication::sendPostedEvents(mViewsCheck);
        if (searchSort)
            searchSort->settleAll();
    }
    // The area panel's figures.
    if (mAreaFigures) {
        mAreaFigures->waitForFinished();
        QCoreApplication::sendPostedEvents(mAreaFigures);
    }
}

dataviews::Selection TFZavo::rememberedSelection()
{
    const ini::IniFile ini(os::ProgramFolder::file(files::SettingsIni));
    return dataviews::selectionOf(ini.value(kSelectedDBGrid, kValue, QString()));
}

void TFZavo::setSelectedDBGrid()
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFZavo.setSelectedDBGrid"), [this] {
        const dataviews::Selection selection = rememberedSelection();
        if (!mState.prezernieUdajov)
            return;
        if (selection.view)
            showView(*selection.view);
        else if (selection.codeList >= 0)
            runCommand(navigation::codeListCommand(selection.codeList));  // nothing while it has no handler
    });
}

void TFZavo::toggleViewGrid()
{
    if (mState.bookToggleLock)
        return;
    // A code list named by the title: shown again when its page is not the active one, else
    // hidden like a view.
    const int list = codeListOfCaption(Label_WhatSelected->text());
    if (list >= 0) {
        const int page = codelists::codeLists()[list].page;
        const QString text = Label_WhatSelected->text();
        if (activePageIndex() != page) {
            PageControl1->setCurrentIndex(page);
            setViewTitle(text, true);
            Image_BookImage->setIcon(bookimages::openBook(20));
        } else {
            for (ControlGrid* g : grids)
                g->hide();
            Image_BookImage->setIcon(bookimages::closedBook(20));
            setViewTitle(text, false);
            hideAllTabs();
        }
        return;
    }
    if (!mCurrentView)
        return;
    const dataviews::DataViewDef& v = dataviews::dataView(*mCurrentView);
    const QString text = Label_WhatSelected->text();
    if (grids[v.view]->isHidden() || activePageIndex() < 0) {
        grids[v.view]->show();
        PageControl1->setCurrentIndex(v.page);
        setBookImage();
        setViewTitle(text, true);
        return;
    }
    for (ControlGrid* g : grids)
        g->hide();
    setBookImage();
    setViewTitle(text, false);
    hideAllTabs();
}
