#include "mainwindow/ViewSearchSort.h"

#include "core/MessageTexts.h"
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

using viewsearch::ViewCount;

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
        v.queued = nullptr;
        if (v.stop)
            v.stop->store(true);
        v.pending.reset();
    }
    mLoadPool.waitForDone();
    if (mEdit)
        mEdit->removeEventFilter(this);
    if (mUsersPage)
        mUsersPage->removeEventFilter(this);
}

void ViewSearchSort::bindView(int k, db::RowsModel* model, QAbstractItemView* grid)
{
    View& v = mViews.at(k);
    v.model = model;
    v.grid = grid;
    if (k == 0 && grid && grid->parentWidget() && grid->parentWidget() != mUsersPage) {
        if (mUsersPage)
            mUsersPage->removeEventFilter(this);
        mUsersPage = grid->parentWidget();
        mUsersPage->installEventFilter(this);
    }
    if (model && v.index.rowCount() > 0)
        showRows(k, -1);
}

void ViewSearchSort::loadRows(int k, db::Rows rows)
{
    dropPending(k);
    mViews.at(k).firstRows = false;
    mViews.at(k).index = makeIndex(k, std::move(rows));
    showRows(k, -1);
}

void ViewSearchSort::loadRowsLater(int k, Fetch fetch)
{
    dropPending(k);
    View& v = mViews.at(k);
    v.stop = std::make_shared<std::atomic_bool>(false);
    auto job = [k, fetch = std::move(fetch), stop = v.stop] {
        auto loaded = std::make_shared<Loaded>();
        try {
            db::Rows rows = fetch(*stop);
            if (!stop->load())
                loaded->index = makeIndex(k, std::move(rows));
        } catch (const std::exception& e) {
            loaded->error = QString::fromUtf8(e.what());
        }
        return loaded;
    };
    v.queued = std::move(job);
}

ViewRowsIndex ViewSearchSort::makeIndex(int k, db::Rows rows)
{
    ViewRowsIndex index;
    index.load(std::move(rows), viewsearch::indexTags(k), viewsearch::searchFields(k), viewsearch::defaultIndex(k));
    return index;
}

void ViewSearchSort::adoptIndex(int k, ViewRowsIndex index)
{
    dropPending(k);
    View& v = mViews.at(k);
    // The first rows shown are the first of the whole order: the current one stays where it is.
    const int current = v.firstRows ? currentRow(k) : -1;
    v.firstRows = false;
    v.index = std::move(index);
    if (v.grid)
        v.grid->setEnabled(true);
    showRows(k, -1);
    if (current > 0 && current < v.index.rowCount() && v.grid && v.model)
        v.grid->setCurrentIndex(v.model->index(current, 0));
}

void ViewSearchSort::showFirstRows(int k, db::Rows rows)
{
    View& v = mViews.at(k);
    v.index.clear();
    v.firstRows = true;
    if (v.grid)
        v.grid->setEnabled(true);
    if (!v.model)
        return;
    v.model->setRows(std::move(rows));
    if (v.model->rowCount() > 0)
        moveTo(k, 0);
}

void ViewSearchSort::dropPending(int k)
{
    View& v = mViews.at(k);
    v.queued = nullptr;
    if (v.pending && v.stop)
        v.stop->store(true);
    takePending(k);
}

void ViewSearchSort::startLoads()
{
    for (int k = 0; k < ViewCount; ++k) {
        View& v = mViews.at(k);
        if (!v.queued)
            continue;
        v.pending = std::make_unique<LoadWatcher>();
        connect(v.pending.get(), &LoadWatcher::finished, this, [this, k] { settle(k); });
        v.pending->setFuture(QtConcurrent::run(&mLoadPool, std::exchange(v.queued, nullptr)));
    }
}

std::shared_ptr<ViewSearchSort::Loaded> ViewSearchSort::takePending(int k)
{
    View& v = mViews.at(k);
    if (v.queued)
        return std::exchange(v.queued, nullptr)();
    if (!v.pending)
        return nullptr;
    std::unique_ptr<LoadWatcher> watcher = std::move(v.pending);
    watcher->disconnect(this);
    watcher->waitForFinished();
    return watcher->future().result();
}

void ViewSearchSort::settle(int k)
{
    const std::shared_ptr<Loaded> loaded = takePending(k);
    if (!loaded)
        return;
    if (loaded->error.isEmpty()) {
        adoptIndex(k, std::move(loaded->index));
        return;
    }
    if (QAbstractItemView* grid = mViews.at(k).grid)
        grid->setEnabled(false);
    clearRows(k);
    if (mLoadFailureHandled && mLoadFailureHandled())
        return;
    dialogs::ui().exceptionBox(loaded->error);
}

void ViewSearchSort::settleAll()
{
    for (int k = 0; k < ViewCount; ++k)
        settle(k);
}

void ViewSearchSort::clearRows(int k)
{
    dropPending(k);
    View& v = mViews.at(k);
    v.firstRows = false;
    v.index.clear();
    if (v.model)
        v.model->clear();
}

void ViewSearchSort::showRows(int k, int currentLoaded)
{
    View& v = mViews.at(k);
    if (!v.model)
        return;
    v.model->setRows(v.index.orderedRows());
    if (v.grid && v.index.rowCount() > 0)
        moveTo(k, currentLoaded >= 0 ? v.index.positionOf(currentLoaded) : 0);
}

int ViewSearchSort::currentRow(int k) const
{
    const View& v = mViews.at(k);
    return v.grid ? v.grid->currentIndex().row() : -1;
}

void ViewSearchSort::moveTo(int k, int position)
{
    View& v = mViews.at(k);
    if (!v.grid || !v.model || position < 0)
        return;
    const QModelIndex i = v.model->index(position, 0);
    v.grid->setCurrentIndex(i);
    v.grid->scrollTo(i, QAbstractItemView::PositionAtTop);
}

int ViewSearchSort::viewOfPage(int page)
{
    switch (page) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 6;
    case 12: return 4;
    case 13: return 5;
    default: return -1;
    }
}

QString ViewSearchSort::sortButtonName(int k)
{
    static const char* const names[ViewCount] = {
        "BitBtn_UzivatelTriedit", "BitBtn_VlastniciTriedit", "BitBtn_BytANebytPriestTriedit",
        "BitBtn_ParcelyCTriedit", "BitBtn_ParcelyETriedit",  "BitBtn_VsetkyParcelyTriedit",
        "BitBtn_StavbyTriedit"};
    return k >= 0 && k < ViewCount ? QString::fromLatin1(names[k]) : QString();
}

// Search prompts -------------------------------------------------------------------------------

bool ViewSearchSort::emptyTable(int v)
{
    if (v >= 0)
        settle(v);
    if (v >= 0 && mViews.at(v).index.rowCount() > 0)
        return false;
    dialogs::ui().warning(getWarnText(10));
    return true;
}

void ViewSearchSort::openPanel()
{
    setSearchLabel(mState.sortChoice);
    mPanel->show();
    mEdit->clear();
    mEdit->setFocus();
}

void ViewSearchSort::openUsersSearch()
{
    if (emptyTable(0))
        return;
    mState.currentViewCode = viewsearch::viewCode(0);
    openPanel();
}

void ViewSearchSort::openOwnersSearch()
{
    mState.currentViewCode = viewsearch::viewCode(1);
    openPanel();
}

void ViewSearchSort::openFlatsSearch()
{
    if (emptyTable(2))
        return;
    openPanel();
}

void ViewSearchSort::openParcelsSearch()
{
    const int v = viewOfPage(mActivePage ? mActivePage() : -1);
    if (v != 3 && v != 4 && v != 5)
        return;
    if (emptyTable(v))
        return;
    openPanel();
}

void ViewSearchSort::openBuildingsSearch()
{
    openPanel();
}

void ViewSearchSort::setSearchLabel(int k)
{
    if (const auto row = viewsearch::searchRow(mState.currentViewCode, k))
        mLabel->setText(row->label);
    // Edit_hladat follows the label at 10 pixels in the panel's layout.
}

void ViewSearchSort::Edit_hladatChange(const QString& text)
{
    if (text.isEmpty())
        return;
    const MainWindowState& s = mState;
    const auto row = viewsearch::searchRow(s.currentViewCode, s.sortChoice);
    const int v = viewsearch::viewOfCode(s.currentViewCode);
    if (!row || row->field.isEmpty() || v < 0)
        return;
    if (row->numberOnly && !viewsearch::isSearchNumber(text)) {
        mEdit->clear();  // fires this handler again with an empty text
        dialogs::ui().warning(getWarnText(6));
        return;
    }
    settle(v);
    // The typed text, not the number, is matched: "01" finds nothing that "1" would.
    const int position = mViews.at(v).index.locate(row->field, text);
    if (position >= 0)
        moveTo(v, position);  // without a match the current row stays
}

void ViewSearchSort::Edit_hladatKeyPress(int key)
{
    if (key != Qt::Key_Escape)
        return;
    if (!mEdit->text().isEmpty()) {
        mEdit->clear();
        return;
    }
    mPanel->hide();
    const int v = mViewTitle ? viewsearch::indexOfText(mViewTitle->text()) : -1;
    if (v >= 0 && mViews.at(v).grid && !mViews.at(v).grid->isHidden())
        mViews.at(v).grid->setFocus();
}

bool ViewSearchSort::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && mEdit && watched == mEdit.data()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Edit_hladatKeyPress(Qt::Key_Escape);
        return true;
    }
    if (event->type() == QEvent::ContextMenu && mUsersPage && watched == mUsersPage.data()) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const QWidget* at = mUsersPage->childAt(menuEvent->pos());
        if (at && at->objectName() == sortButtonName(0)) {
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
        const QString caption = captions.value(i);
        items[i]->setText(caption);
        items[i]->setVisible(!caption.isEmpty());
    }
    PM_Triedit->popup(QCursor::pos());
}

void ViewSearchSort::openSortMenu(int k)
{
    QStringList captions;
    for (const viewsearch::SortItem& item : viewsearch::sortItems(k))
        captions.append(item.caption);
    showSortMenu(captions);
    mState.tieditButtonClicked = sortButtonName(k);
}

void ViewSearchSort::PM_ParcelyCTrieditClick()
{
    const int v = viewsearch::viewOfCode(mState.currentViewCode);
    if (v == 3 || v == 4 || v == 5)
        openSortMenu(v);
}

void ViewSearchSort::sortItemClick(int k)
{
    const QString& button = mState.tieditButtonClicked;
    if (button == sortButtonName(6))
        sortBuildingsView(k);
    else if (button == sortButtonName(3))
        sortParcelsCView(k);
    else if (button == sortButtonName(4))
        sortParcelsEView(k);
    else if (button == sortButtonName(5))
        sortParcelViews(k);
    else if (button == sortButtonName(2))
        sortFlatsView(k);
    else if (button == sortButtonName(1))
        sortOwnersView(k);
    else if (button == sortButtonName(0))
        sortUsersView(k);
}

void ViewSearchSort::applySort(int v, int k)
{
    MainWindowState& s = mState;
    if (v >= 0) {
        if (const auto item = viewsearch::sortItem(v, k)) {
            settle(v);
            View& view = mViews.at(v);
            s.sortLabel = item->label;
            const int current = currentRow(v);
            const int currentLoaded = current >= 0 && current < int(view.index.order().size())
                                          ? view.index.order()[current] : -1;
            if (view.index.setActiveIndex(item->index))
                showRows(v, currentLoaded);
        }
    }
    s.sortChoice = k;
    setSearchLabel(k);
}

void ViewSearchSort::sortUsersView(int k) { applySort(0, k); }
void ViewSearchSort::sortOwnersView(int k) { applySort(1, k); }
void ViewSearchSort::sortFlatsView(int k) { applySort(2, k); }

void ViewSearchSort::sortParcelsCView(int k)
{
    applySort(mState.currentViewCode == viewsearch::viewCode(3) ? 3 : -1, k);
}

void ViewSearchSort::sortParcelsEView(int k)
{
    applySort(mState.currentViewCode == viewsearch::viewCode(4) ? 4 : -1, k);
}

void ViewSearchSort::sortParcelViews(int k)
{
    const int v = viewsearch::viewOfCode(mState.currentViewCode);
    applySort(v == 3 || v == 4 || v == 5 ? v : -1, k);
}

void ViewSearchSort::sortBuildingsView(int k)
{
    if (k == 0)
        return;
    applySort(6, k);
}
