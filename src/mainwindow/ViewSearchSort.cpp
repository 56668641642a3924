/*
 * Ties each data view's grid and model to its ViewRowsIndex: it loads the rows, moves the current
 * row to the match while the user types, and reorders the rows when a sort item is chosen. A load
 * is queued by loadRowsLater() and started on the pool by startLoads(); its result passes through
 * settle() to adoptIndex(), which fills the model. A worker gets just the view, the fetch and the
 * stop, and hands back a Loaded. Search and sort call settle() before they use an index, because
 * it is empty while first rows are shown. The window's currentViewCode and sortChoice together
 * select the field that typing searches.
 */
#include "mainwindow/ViewSearchSort.h"

#include "core/MessageTexts.h"
#include "mainwindow/DataViews.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

using viewtables::DataView;

ViewSearchSort::ViewSearchSort(SearchPanel panel, MainWindowState& state, QWidget* window)
    : QObject(window), mPanel(panel.panel), mLabel(panel.label), mEdit(panel.edit), mViewTitle(panel.viewTitle),
      mActivePage(std::move(panel.activePage)), mState(state)
{
    setObjectName(QStringLiteral("ViewSearchSort"));
    mLabel->setText(QStringLiteral("Hladať:"));
    connect(mEdit, &QLineEdit::textChanged, this, &ViewSearchSort::Edit_hladatChange);
    // The line may go first (the window frees its widgets before its other children): Qt drops
    // the filter with it and mEdit clears itself.
    mEdit->installEventFilter(this);

    PM_Triedit = new QMenu(window);
    PM_Triedit->setObjectName(QStringLiteral("PM_Triedit"));
    // The eight actions are made once and later only relabelled or hidden by showSortMenu(), so
    // the item at place i stands for choice i + 1 in every view.
    for (int k = 1; k <= 8; ++k) {
        QAction* a = PM_Triedit->addAction(QStringLiteral("a%1").arg(k));
        a->setObjectName(QStringLiteral("a%1").arg(k * 10 + 3));  // a13 .. a83
        connect(a, &QAction::triggered, this, [this, k] { sortItemClick(k); });
    }
}

ViewSearchSort::~ViewSearchSort()
{
    // No worker may outlive the views it fills.
    for (View& v : mViews) {
        // Every load is told to stop before any is waited for, so the workers wind down side by
        // side. Dropping the watcher also ensures that no finished signal calls settle() from here
        // on.
        v.queued = nullptr;
        if (v.stop)
            v.stop->cancel();
        v.pending.reset();
    }
    // Destroying a watcher does not wait for its job, so the pool itself has to be waited for.
    mLoadPool.waitForDone();
    if (mEdit)
        mEdit->removeEventFilter(this);
    if (mUsersPage)
        mUsersPage->removeEventFilter(this);
}

void ViewSearchSort::bindView(DataView view, db::RowsModel* model, QAbstractItemView* grid)
{
    View& v = mViews[view];
    v.model = model;
    v.grid = grid;
    // Binding again with a grid on the same page keeps the filter; a grid on another page moves it
    // there.
    if (view == DataView::Users && grid && grid->parentWidget() && grid->parentWidget() != mUsersPage) {
        if (mUsersPage)
            mUsersPage->removeEventFilter(this);
        mUsersPage = grid->parentWidget();
        mUsersPage->installEventFilter(this);
    }
    // Rows loaded before the model existed are shown now, starting at the first row.
    if (model && v.index.rowCount() > 0)
        showRows(view, -1);
}

void ViewSearchSort::loadRows(DataView view, db::Rows rows)
{
    // An older load has to go first, or its result would later replace these rows.
    dropPending(view);
    mViews[view].firstRows = false;
    mViews[view].index = makeIndex(view, std::move(rows));
    showRows(view, -1);
}

void ViewSearchSort::loadRowsLater(DataView view, Fetch fetch)
{
    dropPending(view);
    View& v = mViews[view];
    // Each load gets its own stop, which the job shares and keeps alive. Reusing a cancelled one
    // would end the new load at once.
    v.stop = std::make_shared<core::Feedback>();
    auto job = [view, fetch = std::move(fetch), stop = v.stop] {
        auto loaded = std::make_shared<Loaded>();
        try {
            db::Rows rows = fetch(*stop);
            // After a stop the result stays without an index and without an error, which looks
            // like a successful empty load. Such a result must be discarded, as dropPending()
            // does.
            if (!stop->isCancelled())
                loaded->index = makeIndex(view, std::move(rows), stop.get());
        } catch (const core::SilentAbort&) {
            // Stopped: what comes back is thrown away.
        } catch (const std::exception& e) {
            // The error travels as text because settle() reports it later, on its own thread; an
            // empty text there counts as success.
            loaded->error = QString::fromUtf8(e.what());
        }
        return loaded;
    };
    v.queued = std::move(job);
}

ViewRowsIndex ViewSearchSort::makeIndex(DataView view, db::Rows rows, const core::Feedback* stop)
{
    ViewRowsIndex index;
    index.load(std::move(rows), viewsearch::indexTags(view), viewsearch::searchFields(view),
               viewsearch::defaultIndex(view), stop);
    return index;
}

void ViewSearchSort::adoptIndex(DataView view, ViewRowsIndex index)
{
    // When settle() calls this, the load has already been taken and nothing is left to drop. For
    // an index from elsewhere it keeps an older load from overwriting it.
    dropPending(view);
    View& v = mViews[view];
    // The first rows shown are the first of the whole order: the current one stays where it is.
    const int current = v.firstRows ? currentRow(view) : -1;
    v.firstRows = false;
    v.index = std::move(index);
    // Undoes the disabling that settle() does after a failed load.
    if (v.grid)
        v.grid->setEnabled(true);
    showRows(view, -1);
    // showRows() has gone to row 0, so only a later row needs restoring: a user on row 5 of the
    // first rows is on row 5 again. The bound covers a load that brought fewer rows.
    if (current > 0 && current < v.index.rowCount() && v.grid && v.model)
        v.grid->setCurrentIndex(v.model->index(current, 0));
}

void ViewSearchSort::showFirstRows(DataView view, db::Rows rows)
{
    View& v = mViews[view];
    // The first rows go into the model alone; the index stays empty until the load is adopted. The
    // load itself is left queued or running.
    v.index.clear();
    v.firstRows = true;
    if (v.grid)
        v.grid->setEnabled(true);
    if (!v.model)
        return;
    v.model->setRows(std::move(rows));
    if (v.model->rowCount() > 0)
        moveTo(view, 0);
}

void ViewSearchSort::dropPending(DataView view)
{
    View& v = mViews[view];
    // Cleared before takePending(), which would otherwise run the queued job here just to throw
    // its result away.
    v.queued = nullptr;
    if (v.pending && v.stop)
        v.stop->cancel();
    // Blocks until a running job has ended, so how long this takes depends on how soon the fetch
    // heeds its stop.
    takePending(view);
}

void ViewSearchSort::startLoads()
{
    for (const viewtables::DataViewIdentity& identity : viewtables::dataViewIdentities()) {
        const DataView view = identity.view;
        View& v = mViews[view];
        if (!v.queued)
            continue;
        // No watcher is overwritten here: loadRowsLater() drops a load under way before it queues
        // another, so a view has either a queued load or a pending one.
        v.pending = std::make_unique<LoadWatcher>();
        // Connected before the future is set, so that a job that ends at once is still noticed.
        connect(v.pending.get(), &LoadWatcher::finished, this, [this, view] { settle(view); });
        // Emptying queued in the same step makes takePending() wait for the worker instead of
        // running the job a second time.
        v.pending->setFuture(QtConcurrent::run(&mLoadPool, std::exchange(v.queued, nullptr)));
    }
}

std::shared_ptr<ViewSearchSort::Loaded> ViewSearchSort::takePending(DataView view)
{
    View& v = mViews[view];
    // The queued job runs right here on the calling thread. It is taken out of the view before the
    // call, so the view no longer counts as having a load.
    if (v.queued)
        return std::exchange(v.queued, nullptr)();
    if (!v.pending)
        return nullptr;
    std::unique_ptr<LoadWatcher> watcher = std::move(v.pending);
    // The load is being taken here, so its finished signal must no longer reach settle().
    watcher->disconnect(this);
    watcher->waitForFinished();
    // The shared pointer is copied out, so the result outlives the watcher that ends with this
    // scope.
    return watcher->future().result();
}

void ViewSearchSort::settle(DataView view)
{
    const std::shared_ptr<Loaded> loaded = takePending(view);
    // Nothing was queued or under way; this makes it cheap to call settle() before each search or
    // sort.
    if (!loaded)
        return;
    if (loaded->error.isEmpty()) {
        adoptIndex(view, std::move(loaded->index));
        return;
    }
    if (QAbstractItemView* grid = mViews[view].grid)
        grid->setEnabled(false);
    clearRows(view);
    // Asked only after the view has been emptied, so the handler finds no rows left in it.
    if (mLoadFailureHandled && mLoadFailureHandled())
        return;
    dialogs::ui().exceptionBox(loaded->error);
}

void ViewSearchSort::settleAll()
{
    for (const viewtables::DataViewIdentity& identity : viewtables::dataViewIdentities())
        settle(identity.view);
}

void ViewSearchSort::clearRows(DataView view)
{
    // Dropped first, or a load that finishes later would fill the view again.
    dropPending(view);
    View& v = mViews[view];
    v.firstRows = false;
    v.index.clear();
    if (v.model)
        v.model->clear();
}

void ViewSearchSort::showRows(DataView view, int currentLoaded)
{
    View& v = mViews[view];
    if (!v.model)
        return;
    v.model->setRows(v.index.orderedRows());
    // currentLoaded is a load position, which stays the same across sorts, and positionOf() turns
    // it into the row in the new order. A negative one means the first row.
    if (v.grid && v.index.rowCount() > 0)
        moveTo(view, currentLoaded >= 0 ? v.index.positionOf(currentLoaded) : 0);
}

int ViewSearchSort::currentRow(DataView view) const
{
    const View& v = mViews[view];
    return v.grid ? v.grid->currentIndex().row() : -1;
}

void ViewSearchSort::moveTo(DataView view, int position)
{
    View& v = mViews[view];
    // A position of -1, as positionOf() returns for an absent row, leaves the grid where it is.
    if (!v.grid || !v.model || position < 0)
        return;
    const QModelIndex i = v.model->index(position, 0);
    v.grid->setCurrentIndex(i);
    v.grid->scrollTo(i, QAbstractItemView::PositionAtTop);
}

// Search prompts -------------------------------------------------------------------------------

bool ViewSearchSort::emptyTable(std::optional<DataView> view)
{
    // Waits for the whole load first: the index holds no rows while only first rows are shown, and
    // the view would wrongly count as empty.
    if (view)
        settle(*view);
    if (view && mViews[*view].index.rowCount() > 0)
        return false;
    dialogs::ui().warning(getWarnText(10));
    return true;
}

void ViewSearchSort::openPanel()
{
    // Reads currentViewCode, so a prompt that switches the view has to set the code before it
    // opens the panel.
    setSearchLabel(mState.sortChoice);
    mPanel->show();
    // If this changes the text, Edit_hladatChange() runs with an empty one and returns at once.
    mEdit->clear();
    mEdit->setFocus();
}

void ViewSearchSort::openUsersSearch()
{
    if (emptyTable(DataView::Users))
        return;
    mState.currentViewCode = viewtables::codeOfView(DataView::Users);
    openPanel();
}

void ViewSearchSort::openOwnersSearch()
{
    mState.currentViewCode = viewtables::codeOfView(DataView::Owners);
    openPanel();
}

void ViewSearchSort::openFlatsSearch()
{
    if (emptyTable(DataView::Flats))
        return;
    openPanel();
}

void ViewSearchSort::openParcelsSearch()
{
    // The page shown decides only whether the prompt opens; the field searched still follows from
    // currentViewCode.
    const std::optional<DataView> view = dataviews::viewOfPage(mActivePage ? mActivePage() : -1);
    if (!view || !viewtables::isParcelView(*view))
        return;
    if (emptyTable(view))
        return;
    openPanel();
}

void ViewSearchSort::openBuildingsSearch()
{
    openPanel();
}

void ViewSearchSort::setSearchLabel(int k)
{
    const std::optional<DataView> view = viewtables::viewOfCode(mState.currentViewCode);
    // Without a matching row the previous label stays.
    if (const auto row = view ? viewsearch::searchRow(*view, k) : std::nullopt)
        mLabel->setText(row->label);
    // Edit_hladat follows the label at 10 pixels in the panel's layout.
}

void ViewSearchSort::Edit_hladatChange(const QString& text)
{
    if (text.isEmpty())
        return;
    const MainWindowState& s = mState;
    const std::optional<DataView> view = viewtables::viewOfCode(s.currentViewCode);
    // The last sort choice also picks the searched field, so after sorting by item k the typing
    // searches the field that belongs to k.
    const auto row = view ? viewsearch::searchRow(*view, s.sortChoice) : std::nullopt;
    if (!row || row->field.isEmpty())
        return;
    if (row->numberOnly && !viewsearch::isSearchNumber(text)) {
        mEdit->clear();  // fires this handler again with an empty text
        dialogs::ui().warning(getWarnText(6));
        return;
    }
    // First rows alone cannot be searched, so the first typed character may have to wait here for
    // the load to end.
    settle(*view);
    // The typed text, not the number, is matched: "01" finds nothing that "1" would.
    const int position = mViews[*view].index.locate(row->field, text);
    if (position >= 0)
        moveTo(*view, position);  // without a match the current row stays
}

void ViewSearchSort::Edit_hladatKeyPress(int key)
{
    if (key != Qt::Key_Escape)
        return;
    // The first Esc only empties the line; a second one, on the empty line, closes the panel.
    if (!mEdit->text().isEmpty()) {
        mEdit->clear();
        return;
    }
    mPanel->hide();
    // The view to focus comes from the title shown in the window, not from currentViewCode.
    const std::optional<DataView> view = mViewTitle ? viewsearch::viewOfCaption(mViewTitle->text()) : std::nullopt;
    if (view && mViews[*view].grid && !mViews[*view].grid->isHidden())
        mViews[*view].grid->setFocus();
}

bool ViewSearchSort::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && mEdit && watched == mEdit.data()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Edit_hladatKeyPress(Qt::Key_Escape);
        // Reports Esc as handled, so that neither the line nor its parents act on it as well.
        return true;
    }
    if (event->type() == QEvent::ContextMenu && mUsersPage && watched == mUsersPage.data()) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // The event's position is relative to the page, which is what childAt() expects. Clicks
        // beside the sort button fall through to the default handling.
        const QWidget* at = mUsersPage->childAt(menuEvent->pos());
        if (at && at->objectName() == QLatin1String(dataviews::dataView(DataView::Users).sortButton)) {
            PM_Triedit->popup(menuEvent->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Sorting --------------------------------------------------------------------------------------

void ViewSearchSort::showSortMenu(const QStringList& captions)
{
    const QList<QAction*> items = PM_Triedit->actions();
    for (int i = 0; i < items.size(); ++i) {
        // value() gives an empty string past the end of the list, so three captions show the first
        // three items and hide the other five.
        const QString caption = captions.value(i);
        items[i]->setText(caption);
        items[i]->setVisible(!caption.isEmpty());
    }
    PM_Triedit->popup(QCursor::pos());
}

void ViewSearchSort::openSortMenu(DataView view)
{
    QStringList captions;
    for (const viewsearch::SortItem& item : viewsearch::sortItems(view))
        captions.append(item.caption);
    showSortMenu(captions);
    // popup() returns without waiting for a choice, so this name is in place when sortItemClick()
    // looks up the view by it.
    mState.tieditButtonClicked = QLatin1String(dataviews::dataView(view).sortButton);
}

void ViewSearchSort::PM_ParcelyCTrieditClick()
{
    const std::optional<DataView> view = viewtables::viewOfCode(mState.currentViewCode);
    if (view && viewtables::isParcelView(*view))
        openSortMenu(*view);
}

void ViewSearchSort::sortItemClick(int k)
{
    const QString& button = mState.tieditButtonClicked;
    std::optional<DataView> view;
    for (const dataviews::DataViewDef& v : dataviews::dataViews())
        if (button == QLatin1String(v.sortButton))
            view = v.view;
    if (!view)
        return;
    switch (*view) {
    case DataView::Users: sortUsersView(k); break;
    case DataView::Owners: sortOwnersView(k); break;
    case DataView::Flats: sortFlatsView(k); break;
    case DataView::ParcelsC: sortParcelsCView(k); break;
    case DataView::ParcelsE: sortParcelsEView(k); break;
    case DataView::AllParcels: sortParcelViews(k); break;
    case DataView::Buildings: sortBuildingsView(k); break;
    }
}

void ViewSearchSort::applySort(std::optional<DataView> view, int k)
{
    MainWindowState& s = mState;
    if (view) {
        if (const auto item = viewsearch::sortItem(*view, k)) {
            // Settled before the current row is read, since adopting a load changes both the order
            // and the grid's row.
            settle(*view);
            View& v = mViews[*view];
            s.sortLabel = item->label;
            const int current = currentRow(*view);
            // Remembers the row itself, not its place. With order {2, 0, 1} and the grid on row 0,
            // this gives loaded row 2; if the new order is {0, 1, 2}, positionOf(2) puts the grid
            // on row 2.
            const int currentLoaded = current >= 0 && current < int(v.index.order().size())
                                          ? v.index.order()[current] : -1;
            // An index name the view does not have leaves the rows and the model as they are.
            if (v.index.setActiveIndex(item->index))
                showRows(*view, currentLoaded);
        }
    }
    // Set even when nothing was sorted, because the next search takes its field from it.
    s.sortChoice = k;
    setSearchLabel(k);
}

// These three name their view outright, whatever currentViewCode says.
void ViewSearchSort::sortUsersView(int k) { applySort(DataView::Users, k); }
void ViewSearchSort::sortOwnersView(int k) { applySort(DataView::Owners, k); }
void ViewSearchSort::sortFlatsView(int k) { applySort(DataView::Flats, k); }

void ViewSearchSort::sortParcelsCView(int k)
{
    const std::optional<DataView> view = viewtables::viewOfCode(mState.currentViewCode);
    // When another view is current the rows stay as they are, but the sort choice and the label
    // still change.
    applySort(view == DataView::ParcelsC ? view : std::nullopt, k);
}

void ViewSearchSort::sortParcelsEView(int k)
{
    const std::optional<DataView> view = viewtables::viewOfCode(mState.currentViewCode);
    applySort(view == DataView::ParcelsE ? view : std::nullopt, k);
}

void ViewSearchSort::sortParcelViews(int k)
{
    const std::optional<DataView> view = viewtables::viewOfCode(mState.currentViewCode);
    // Sorts whichever parcel view is current, not only the one showing all parcels.
    applySort(view && viewtables::isParcelView(*view) ? view : std::nullopt, k);
}

void ViewSearchSort::sortBuildingsView(int k)
{
    // Returns before applySort(), so a choice of 0 leaves sortChoice and the label untouched too.
    if (k == 0)
        return;
    applySort(DataView::Buildings, k);
}
