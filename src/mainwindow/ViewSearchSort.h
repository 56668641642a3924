#pragma once

#include "core/Feedback.h"
#include "database/ViewTables.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/ViewRowsIndex.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

namespace db {
class RowsModel;
}

// Incremental search and sorting of the seven data views for the main window: the search panel
// (Panel_hladat with Label_hladat and Edit_hladat), the five search prompts, the sort menu
// PM_Triedit with its items a13..a83 and the seven sort methods.
//
// The data views bind each view's grid and model here (bindView) and hand over the rows of every
// load (loadRows); this class keeps a ViewRowsIndex per view, fills the model in the active
// index's order and moves the grid's current row. It reads and writes the window's state
// (currentViewCode, sortChoice, sortLabel, tieditButtonClicked). The window hands it what it
// works on (SearchPanel) and owns it; GUI thread. Its event filters (Edit_hladat, the users'
// page) go with it, and are dropped with a watched widget that goes first.
class ViewSearchSort : public QObject
{
    Q_OBJECT
public:
    // The main window's parts that the search and sort work on.
    struct SearchPanel
    {
        QWidget* panel = nullptr;      // Panel_hladat, shown by a search prompt
        QLabel* label = nullptr;       // Label_hladat
        QLineEdit* edit = nullptr;     // Edit_hladat
        QLabel* viewTitle = nullptr;   // Label_WhatSelected: the view whose grid Esc focuses
        std::function<int()> activePage;  // the page of PageControl1 shown; -1 for none
    };
    // Works on panel and state, both the window's; a child of window, which also parents the
    // sort menu.
    ViewSearchSort(SearchPanel panel, MainWindowState& state, QWidget* window);
    // Takes its event filter off the search line.
    ~ViewSearchSort() override;

    // The view shows model in grid (either may be null until built).
    void bindView(viewtables::DataView view, db::RowsModel* model, QAbstractItemView* grid);
    // The rows of the view after a load: search keys computed, the view's first active index
    // (CEL_PK, CLV, CLV, CisloParc x3, CPA_Kmen) made active, the model filled in that order.
    void loadRows(viewtables::DataView view, db::Rows rows);
    // Queues the load of the view: fetch reads its rows, and the same job makes the view's search
    // keys and first index. startLoads() runs the queued loads on workers, and their rows are
    // shown as they arrive; settle(view) runs or waits for the view's own at once. A load queued
    // or under way for the view is dropped first: one under way is told to stop (fetch gets the
    // stop; what it returns once the stop is cancelled is thrown away) and waited for.
    using Fetch = std::function<db::Rows(const core::Feedback& feedback)>;
    void loadRowsLater(viewtables::DataView view, Fetch fetch);
    void startLoads();
    // The index of the view over rows, as a load makes it (any thread); a cancelled stop ends it
    // early (core::SilentAbort).
    static ViewRowsIndex makeIndex(viewtables::DataView view, db::Rows rows, const core::Feedback* stop = nullptr);
    // Shows the view from an index made elsewhere; a load queued for it is dropped unread, one
    // under way is waited for and dropped.
    void adoptIndex(viewtables::DataView view, ViewRowsIndex index);
    // Shows the first rows of the view, in the order its load's first index gives them, while
    // that load is queued or under way; the load's rows take their place with the same current
    // row. Search, sort and the empty-view check wait for the load (settle).
    void showFirstRows(viewtables::DataView view, db::Rows rows);
    // The view shows first rows while the rest is read.
    bool showsFirstRows(viewtables::DataView view) const { return mViews[view].firstRows; }
    // Asked when a load has failed, before its error shows: true when the failure is taken care
    // of elsewhere (the view file found damaged, to be built anew), and then no error shows.
    void setLoadFailureHandled(std::function<bool()> handled) { mLoadFailureHandled = std::move(handled); }
    // Runs the view's queued load, or waits for the one under way, and shows its rows. A load
    // that failed leaves the view empty and shows its error.
    void settle(viewtables::DataView view);
    void settleAll();
    // Empties the view (its model too); a load under way is waited for and dropped.
    void clearRows(viewtables::DataView view);
    const ViewRowsIndex& index(viewtables::DataView view) const { return mViews[view].index; }
    // The current row of the view's grid in the model; -1 without one.
    int currentRow(viewtables::DataView view) const;

    // Search prompts
    void openUsersSearch();
    void openOwnersSearch();
    void openFlatsSearch();
    void openParcelsSearch();
    void openBuildingsSearch();
    // The search label for sort choice k of the current view.
    void setSearchLabel(int k);
    // Locates the text in the current view (every change of Edit_hladat).
    void Edit_hladatChange(const QString& text);
    // Esc in Edit_hladat: empties a text, or hides the panel and focuses the view's grid.
    void Edit_hladatKeyPress(int key);

    // Sort menu
    // Sets the captions of PM_Triedit's eight items (an item shows only with a caption) and
    // opens it at the mouse position; the choice arrives later through a13Click..a83Click.
    void showSortMenu(const QStringList& captions);
    // The sort command of the view's "Triediť" button (and of its popup's sort item).
    void openSortMenu(viewtables::DataView view);
    // "Triedit podla..." of the parcels popup: the sort menu of the parcel view in use.
    void PM_ParcelyCTrieditClick();
    // Item k (1..8) of PM_Triedit was chosen.
    void sortItemClick(int k);
    QMenu* PM_Triedit = nullptr;

    // Sort methods (item number k)
    void sortUsersView(int k);
    void sortOwnersView(int k);
    void sortFlatsView(int k);
    void sortParcelsCView(int k);
    void sortParcelsEView(int k);
    void sortParcelViews(int k);
    void sortBuildingsView(int k);


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> mLoadFailureHandled;
    // What a worker hands back: the view's index over its rows, or the error that stopped it.
    struct Loaded
    {
        ViewRowsIndex index;
        QString error;
    };
    using LoadWatcher = QFutureWatcher<std::shared_ptr<Loaded>>;
    struct View
    {
        QPointer<db::RowsModel> model;
        QPointer<QAbstractItemView> grid;
        ViewRowsIndex index;
        std::function<std::shared_ptr<Loaded>()> queued;  // the load not started yet
        std::unique_ptr<LoadWatcher> pending;              // the load under way
        std::shared_ptr<core::Feedback> stop;              // cancelled to stop the load under way
        bool firstRows = false;                            // the model holds first rows only
    };
    // Takes the view's load off: runs a queued one here, waits for one under way; its result, or
    // null when there was none.
    std::shared_ptr<Loaded> takePending(viewtables::DataView view);
    // Drops the view's load: a queued one unread, one under way once it ends.
    void dropPending(viewtables::DataView view);
    // Sorts the view (none: no view) by its item k; sets sortChoice and the search label in every
    // case.
    void applySort(std::optional<viewtables::DataView> view, int k);
    void showRows(viewtables::DataView view, int currentLoaded);
    void moveTo(viewtables::DataView view, int position);
    // True, after notice 10, when the view (none: no view) holds no rows.
    bool emptyTable(std::optional<viewtables::DataView> view);
    void openPanel();

    // The window's widgets, each cleared when it goes. The filter reads only the search line's
    // pointer, never the window, which may be half destroyed when the line's last events arrive.
    QPointer<QWidget> mPanel;
    QPointer<QLabel> mLabel;
    QPointer<QLineEdit> mEdit;
    QPointer<QLabel> mViewTitle;
    std::function<int()> mActivePage;
    MainWindowState& mState;
    // The users' page: a context menu asked for on its sort button BitBtn_UzivatelTriedit (which
    // leaves it to its parents) opens PM_Triedit. Watched through the page, since the page's
    // buttons are made anew whenever the commands change.
    QPointer<QWidget> mUsersPage;
    viewtables::PerDataView<View> mViews;
    // The workers of the background loads: their own pool, so the map's drawing jobs on the
    // global one never wait behind a load.
    QThreadPool mLoadPool;
};
