#pragma once

#include "database/AreaInformation.h"
#include "mainwindow/AreaUpdate.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/DataViews.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/NavigationTree.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPushButton;
class QShortcut;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class MouseWheelFilter;
class ControlGrid;
class CodeListGrid;
namespace db {
class Connection;
class RowsModel;
}
class ViewSearchSort;
class ViewsFileCheck;
template <typename T>
class QFutureWatcher;
namespace core {
class Feedback;
}
namespace prints {
struct PrintJob;
struct SheetHeader;
}

// The main window: the navigation side column (tree and three information panels), the button
// panel, the page control of the data views and code lists, the search panel and the status bar.
// One instance, the application's main window; GUI thread only.
//
// Its life:
// 1. created (onAktivated false), then shown;
// 2. startUp() runs once after the first show: map settings, help page, window size and centre,
//    colours, hidden tabs, version items, path label, the selected area, the wheel filter and the
//    seven Ctrl+Alt hotkeys; any failure is shown with the code "???" and startUp() returns false,
//    after which the program ends;
// 3. working; closing asks "Ukončiť program?" and closes only on Yes.
//
// Commands: every tree node, main-menu item and view button starts a Command through
// runCommand(); the popup items, page buttons and double clicks of the data views start record
// actions. Both are kept in registry() (see CommandRegistry.h for how a feature attaches); nodes,
// items and buttons whose command has no handler are disabled, and commands that need an area do
// nothing while none is loaded. Features hold session() for the open area.
class TFZavo : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFZavo(QWidget* parent = nullptr);
    ~TFZavo() override;

    // The flags that gate the views, the hotkeys and the wheel, the open area's names and the
    // search and sort choice of the views.
    MainWindowState& state() { return mState; }

    // The start-up sequence inside its one guard; false when it failed (the error was shown).
    bool startUp();
    // The map's search settings of VGI/INI/BasedConfig.ini into CGlobalVar: only an exact
    // "True" counts. The first step of startUp().
    static void readMapSettings();
    // Whether the window shows an area's data: the commands that need an area wait for it, and
    // the main-menu items follow.
    void setViewing(bool value);
    // Missing report templates "Rep<n>.pts" for the given numbers as error text 5 lists them.
    static QString reportTemplatesMessage(const QList<int>& missing);

    // What the features attach to: the commands and record actions, and the open area.
    CommandRegistry& registry() { return *mRegistry; }
    AreaSession& session() { return *mSession; }

    // Commands
    void setCommandHandler(Command command, std::function<void()> handler);
    bool hasCommand(Command command) const { return mRegistry->hasCommand(command); }
    // Runs the command's handler: nothing without a handler, nothing for a command that needs
    // an area while none is loaded. An exception reaches the exception box.
    void runCommand(Command command);

    // Data views
    // A view button, hotkey or view node: shows the view, closes the search panel and puts the
    // open book on the view's button.
    void showView(viewtables::DataView view);
    // The page of PageControl1 that is shown; -1 for none.
    int activePageIndex() const;
    // The view shown last; none before any.
    std::optional<viewtables::DataView> currentView() const { return mCurrentView; }
    // Waits until every view holds its rows and the area panel its figures: after a load they are
    // read in the background, and a view waits for its own only when it is shown or its record is
    // asked for. A reused view file's check is waited for too, and the rebuild when it failed.
    void waitForViews();
    // Restores the last shown view or code list from INI/Settings.ini (after an area loaded).
    void setSelectedDBGrid();

    // The open area (the data modules DM and DMDefault must exist)
    // Disconnects, reads the selected area of the organisation, connects and loads it. Missing
    // tables show "003" and leave the window without data; a catalogue that cannot be opened
    // raises error text 1.
    void openSelectedArea();
    // True after "Prerušiť" ended the program during a load.
    bool loadAborted() const { return mLoadAborted; }

    // Updates of the area in use (the open one, or the one chosen that has no database yet) from
    // an FPU file or a DBF folder. Refused unless its dbName is a valid one with its catalogue row
    // selected; after the checks the views are hidden and the import window runs. Only a
    // successful import rebuilds the views and shows the area ("Informácie" included), also when
    // none was shown before; after a failed or cancelled one (the area kept its rows) the window
    // comes back as it was and a failure is shown. A first update, which made the area's folder
    // and database, takes both away again when it fails or is cancelled, and the window stays
    // without data.
    void updateFromFpu();
    void updateFromDbf();
    // What the updates call outside this window: the import window (modal; its result says
    // whether the area changed), the rebuild of the views and the "Informácie" dialog. The two
    // update commands are enabled while an import window is set.
    struct UpdateHooks
    {
        areaupdate::ImportRunner runImport;
        std::function<void()> loadViews;
        std::function<void()> showInformation;
    };
    void setUpdateHooks(UpdateHooks hooks);
    const UpdateHooks& updateHooks() const { return mUpdateHooks; }

    // Opens an address in the browser (the desktop's by default; tests put a recorder here).
    std::function<bool(const QString&)> urlOpener;

    static constexpr int PageCount = 14;

signals:
    // A command is about to run (after the gates).
    void commandStarted(Command command);

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void resizeEvent(QResizeEvent* event) override; // FormResize

private:
    // Start-up steps
    void runStartUpSteps();
    void setDatabasesIndexFile();
    void setFormComponents();
    void checkReportTemplates();
    void setColors();
    void hideAllTabs();
    void fillApplicationPanel();
    void setBookToggleLock(bool value);
    void installWheelFilter();
    void registerHotKeys();

    void buildComponents();
    void buildNavigation();
    void registerCommands();
    // Enables the tree nodes, menu items and view buttons whose command has a handler.
    void updateCommandStates();
    // Double click on a navigation node: its command.
    void TVDblClick(QTreeWidgetItem* item);
    // The hotkey of the view was pressed. Acts only while an area is loaded and no modal job runs.
    void WMHotKey(viewtables::DataView view);
    // Closes the search panel.
    void BitBtn1Click();
    // Opens the help page in the desktop's browser.
    void Helo1Click();
    // The open book on the view's button, the closed book on the other six; none closes all.
    void setViewButtonGlyphs(std::optional<viewtables::DataView> view);
    // The open book when one of the data grids is shown, else the closed one.
    void setBookImage();
    // The title of the current view; hidden while the button panel is shown.
    void setViewTitle(const QString& text, bool visible);
    // "Tlačidlá": shows or hides the button panel and keeps the choice in Settings.ini.
    void SpeedButtons1Click();
    // The hidden mirror of the button panel's state changed.
    void CheckBox_RichTlacClick();
    // The status-bar clock.
    void Timer_TimeUpdateTimer();
    // "Kontrola aktualizácií": the update page of the settings (INI/Settings.ini [Aktualizacie]
    // Adresa, an http or https address) in the browser; nothing while no address is set.
    void Openwebpage1Click();

    // The import windows: the FPU window TProgress or the DBF window TFProcessReadDBF, modal.
    importing::ImportResult runImportWindow(const areaupdate::ImportJob& job);
    // Brings the window in front of the others after a modal job.
    void bringToFront();

    // Opening and switching the area
    // The area choice; an empty choice changes nothing.
    void changeArea();
    // Builds the view tables in the loading window and binds the grids to them (also the update's
    // rebuild, through updateHooks().loadViews); without mayReuse, a scratch file of this very
    // import is built anew too.
    void loadViews(bool mayReuse = true);
    bool readSelectedArea();
    bool connectSelectedArea();
    bool connectArea(const QString& dbName);
    void showAreaError(const QString& report);
    // The window without data: viewing off, the caption without an area, the area panel cleared
    // (a late figure of the closed area never fills it), every grid hidden, no page, no view
    // title, the search panel closed and every view button with the closed book.
    void showWithoutArea();
    void showCaption(bool withArea);
    void fillAreaPanel(bool filled);
    // The area's description now and its parcels' figures from a worker (a load).
    void fillAreaPanelLater();
    void areaFiguresRead();
    void stopAreaFigures();
    void showAreaPanel(const areainfo::AreaInfo& info);
    // The worker's counts and sums, or why it could not read them.
    struct AreaFigures
    {
        areainfo::AreaInfo info;
        QString error;
    };
    void fillOrganizationPanel();
    // "Výber organizácie": releases the organisation's areas and opens the selected area anew.
    void Organizcie1Click();
    // "Kataster": the area panel and the information dialog.
    void showInformation();
    // "Parametre": the about box.
    void showAbout();
    // Closes the open area: the grids lose their rows; the scratch file of the view tables stays
    // for the next load of the area, unless removeViewTables (the area is being deleted).
    void closeArea(bool removeViewTables = false);
    // The scratch file of the open area's view tables; empty while no area is open.
    QString viewsFilePath() const { return mOpenViews; }
    // Attaches the open area's view tables to TDM's connection again after a reconnect.
    void reattachViewTables();
    void connectSession();
    void stopReopenWorker();
    // The reused scratch file failed its check after the load: it is built anew.
    void viewsFileDamaged(const QString& path);

    // The seven grids with their models and popup menus.
    void buildDataViews();
    // Shows the view: remembered in the settings, its page, its grid, its title and focus; false
    // when the view could not be remembered in Settings.ini (the error was shown and the view
    // was not switched).
    bool showDataView(viewtables::DataView view);
    void indexView(viewtables::DataView view);
    // What INI/Settings.ini remembers as shown last: a view, a code list or nothing.
    static dataviews::Selection rememberedSelection();
    // The book image: hides the view in use or shows it again.
    void toggleViewGrid();
    // Drops the rows of every grid (before the view tables are rebuilt or the area closes).
    void clearViewModels();

    // Record actions (TFZavoRecordActions.cpp): the popup menus and page buttons of every view
    // from the registry, their enabled states and the current record.
    void buildViewPageButtons();
    void buildRecordActions();
    void updateRecordActionStates(viewtables::DataView view);
    // The current record of the view, copied; empty without a current row.
    ViewRecord viewRecord(viewtables::DataView view) const;
    // Runs record action name for the view as its source would (nothing while it is disabled).
    void runRecordAction(const QString& name, viewtables::DataView view, RecordSource source);

    // The search and sort actions of the data views (TFZavoSearch.cpp).
    void registerSearchSort();
    // The search prompt of the view (its "Hladať" button and popup item).
    void openViewSearch(viewtables::DataView view);

    // The detail windows, code lists, basic settings and the catalogue (TFZavoWindows.cpp).
    void registerWindows();
    // Shows code list i (0 DRP .. 6 CIB): remembered in Settings.ini, read afresh from the open
    // area, its page made active under its title. A list that cannot be read raises its error and
    // the page stays as it was.
    void showCodeList(int index);
    // The code list whose title is caption; -1 for none.
    int codeListOfCaption(const QString& caption) const;
    // "Číselník katastrov": the catalogue window; after the open area was deleted there the
    // window shows no area.
    void openCatalogue();

    // "Spustiť okno VGI": the map window, modal (TFZavoMap.cpp).
    void registerMap();
    void VGISbor1Click();
    // The prints of the data views ("Tlač" items and buttons, the print menus) and the owner
    // exports of the "Export" node (TFZavoPrints.cpp).
    void registerPrints();
    // The header values of the open area's prints.
    prints::SheetHeader printHeader();
    // Previews a print, or shows its notice.
    void showPrint(const prints::PrintJob& job);
    void exportVlastnikov();
    void exportVymeraVlastnikov();
    // Runs an export's writing on a worker with the progress window; its failure is shown.
    void runExport(const QString& title, const std::function<void(db::Connection&, const core::Feedback&)>& write);
    // The owner change between two periods (TFZavoOwnerChange.cpp).
    void registerOwnerChange();

    // What an update hides and shows again when its import fails.
    struct ViewsSnapshot
    {
        viewtables::PerDataView<bool> gridShown;
        QString title;
        bool titleShown = false;
        std::optional<viewtables::DataView> openBook;
        int page = -1;
        QStringList areaPanel;
        bool bookToggleLock = false;
        bool viewing = false;  // an area was shown
        bool figuresPending = false;  // the area panel's counts were still being read
        bool madeDatabase = false;    // the update made the area's folder and database file
    };
    std::optional<areaupdate::SelectedRow> selectedRowForUpdate();
    ViewsSnapshot hideViewsForUpdate();
    void restoreViews(const ViewsSnapshot& snapshot);
    // Readies the area for the job's import and gives the job the schema script when the area
    // lacks tables; false when the update stops here (the views come back).
    bool prepareUpdate(ViewsSnapshot& snapshot, areaupdate::ImportJob& job);
    bool prepareUpdateOrRestore(ViewsSnapshot& snapshot, areaupdate::ImportJob& job);
    void runUpdate(areaupdate::ImportJob job, const ViewsSnapshot& snapshot);

    // Components. Their object names are their member names; tests find them by those.
    QFrame* Panel_ListTreeview = nullptr;
    QTreeWidget* TV = nullptr;
    QFrame* Panel_ListBoxInform = nullptr;
    QListWidget* ListBox_Inform = nullptr;
    QFrame* Panel_ListBoxOrganizacia = nullptr;
    QListWidget* ListBox_Organizacia = nullptr;
    QFrame* Panel_ApplicationInform = nullptr;
    QListWidget* ListBox_ApplicationInform = nullptr;
    QFrame* Panel_Buttons = nullptr;
    viewtables::PerDataView<QPushButton*> viewButtons;  // BitBtn2 .. BitBtn8
    QFrame* Panel_DBGrid = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QFrame* Panel_hladat = nullptr;
    QLabel* Label_hladat = nullptr;
    QLineEdit* Edit_hladat = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QFrame* Panel_Statusbar = nullptr;
    QLabel* Label_Panel_Time = nullptr;
    QLabel* Label_Panel_Path = nullptr;
    QLabel* Label_WhatSelected = nullptr;
    QToolButton* Image_BookImage = nullptr;
    QCheckBox* CheckBox_RichTlac = nullptr;  // never visible
    QTimer* Timer_TimeUpdate = nullptr;
    QAction* VGISbor1 = nullptr;
    QAction* Openwebpage1 = nullptr;
    QAction* Koniec1 = nullptr;
    QAction* Organizcie1 = nullptr;
    QAction* Diakritika1 = nullptr;
    QAction* Kataster1 = nullptr;
    QAction* Oprograme1 = nullptr;
    QAction* SpeedButtons1 = nullptr;
    QAction* Helo1 = nullptr;
    viewtables::PerDataView<QShortcut*> hotkeys;  // id1 .. id7
    // Incremental search and sorting of the data views (gone with the window's children).
    QPointer<ViewSearchSort> searchSort;
    // The seven data views (null until the views are built): their grids, models (DS_NJ ..
    // DS_StavbyNaPozemku), popup menus and the button panels above the grids.
    viewtables::PerDataView<ControlGrid*> grids;
    viewtables::PerDataView<db::RowsModel*> gridModels;
    viewtables::PerDataView<QMenu*> popupMenus;
    viewtables::PerDataView<QFrame*> pageButtonPanels;
    // The seven code lists on the pages 5 to 11 (DRP, PKK, DON, DRV, UMP, BNP, CIB).
    std::array<CodeListGrid*, 7> codeListGrids{};

    MainWindowState mState;
    UpdateHooks mUpdateHooks;
    std::optional<viewtables::DataView> mOpenBook;  // the view button with the open book
    MouseWheelFilter* mWheelFilter = nullptr;
    QWidget* mBlankPage = nullptr;
    std::optional<viewtables::DataView> mCurrentView;
    bool mLoadAborted = false;
    QString mOpenViews;  // scratch file of the open area's view tables
    ViewsFileCheck* mViewsCheck = nullptr;
    QFutureWatcher<AreaFigures>* mAreaFigures = nullptr;  // the area panel's counts and sums
    std::shared_ptr<core::Feedback> mAreaFiguresStop;              // while they are read  // the reused scratch file's pages, checked after the load
    CommandRegistry* mRegistry = nullptr;
    AreaSession* mSession = nullptr;
    QList<QAction*> mMenuActions;
};
