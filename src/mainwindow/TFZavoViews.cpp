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
        const int k = v.glyph;
        connect(grid, &QWidget::customContextMenuRequested, this, [this, k, grid, menu](const QPoint& pos) {
            BitBtn1Click();
            updateRecordActionStates(k);
            menu->exec(grid->viewport()->mapToGlobal(pos));
        });
        connect(grid, &QAbstractItemView::doubleClicked, this, [this, k] {
            if (const RecordAction* a = mRegistry->doubleClickAction(k))
                runRecordAction(a->name, k, RecordSource::DoubleClick);
        });
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, k] { updateRecordActionStates(k); });
        connect(model, &QAbstractItemModel::modelReset, this, [this, k] { updateRecordActionStates(k); });

        grids[v.glyph] = grid;
        gridModels[v.glyph] = model;
        popupMenus[v.glyph] = menu;
        searchSort->bindView(v.glyph, model, grid);
    }
    connect(Image_BookImage, &QToolButton::clicked, this, &TFZavo::toggleViewGrid);
    setBookImage();
}

bool TFZavo::showDataView(int k)
{
    const dataviews::DataViewDef& v = dataviews::dataViews().at(k);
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
    if (!searchSort->showsFirstRows(k))
        searchSort->settle(k);
    PageControl1->setCurrentIndex(v.page);
    mState.bookToggleLock = false;
    mState.sortLabel = QLatin1String(v.firstLabel);
    mState.currentViewCode = v.viewCode();
    mCurrentView = k;
    // The parcels E and all-parcels views leave the register-C grid as it is.
    const bool keepParcelsC = k == 4 || k == 5;
    for (int other : {0, 1, 2, 3, 6})
        if (other != k && !(keepParcelsC && other == 3))
            grids[other]->hide();
    grids[k]->show();
    setViewTitle(QString::fromUtf8(v.caption), true);
    grids[k]->setFocus();
    setBookImage();
    mState.sortChoice = 0;
    return true;
}

void TFZavo::indexView(int k)
{
    const dataviews::DataViewDef& v = dataviews::dataViews().at(k);
    const std::shared_ptr<ViewTable> table = getGlobalViewTable(v.viewTable());
    // A view that the last load did not build stays empty and disabled.
    if (!table || !DM || !DM->isConnected()) {
        searchSort->clearRows(k);
        grids[k]->setEnabled(false);
        return;
    }
    // The rows in the table's own order; the view's index orders them (Slovak collation). The
    // load is queued: the view shown reads its rows at once, the others on workers with
    // connections of their own to the scratch file once it is shown (loadViews).
    grids[k]->setEnabled(true);
    searchSort->loadRowsLater(k, [table](const std::atomic_bool& stop) { return table->readRows(&stop); });
}

void TFZavo::indexUsersView() { indexView(0); }
void TFZavo::indexOwnersView() { indexView(1); }
void TFZavo::indexFlatsView() { indexView(2); }
void TFZavo::indexParcelsCView() { indexView(3); }
void TFZavo::indexParcelsEView() { indexView(4); }
void TFZavo::indexAllParcelsView() { indexView(5); }
void TFZavo::indexBuildingsView() { indexView(6); }

void TFZavo::clearViewModels()
{
    if (!searchSort)
        return;
    for (int k = 0; k < 7; ++k)
        searchSort->clearRows(k);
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

int TFZavo::rememberedSelection()
{
    const ini::IniFile ini(os::ProgramFolder::file(files::SettingsIni));
    return dataviews::matchSelectedDBGrid(ini.value(kSelectedDBGrid, kValue, QString()));
}

void TFZavo::setSelectedDBGrid()
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFZavo.setSelectedDBGrid"), [this] {
        const int index = rememberedSelection();
        if (!mState.prezernieUdajov)
            return;
        if (index >= 0 && index < 7)
            showView(dataviews::glyphOfRestoreIndex(index));
        else if (index >= 7 && index < 14)
            runCommand(navigation::codeListCommand(index - 7));  // nothing while it has no handler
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
    if (mCurrentView < 0)
        return;
    const dataviews::DataViewDef& v = dataviews::dataViews().at(mCurrentView);
    const QString text = Label_WhatSelected->text();
    if (grids[mCurrentView]->isHidden() || activePageIndex() < 0) {
        grids[mCurrentView]->show();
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
