// The record actions of the data views as the main window shows them: the popup menus' items,
// the button panel above each view's grid, the grids' double clicks and the enabled states, all
// built from the registry; and the current record handed to an action.

#include "mainwindow/TFZavo.h"

#include "core/Error.h"
#include "mainwindow/ControlGrid.h"
#include "mainwindow/DataViews.h"
#include "mainwindow/ViewSearchSort.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"

#include <QAction>
#include <QBoxLayout>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

constexpr int PanelHeight = 41;
const char* const ActionProperty = "recordAction";

bool enabledFor(const RecordAction* a, bool hasRecord)
{
    return a && (!a->needsRecord || hasRecord);
}

} // namespace

ViewRecord TFZavo::viewRecord(viewtables::DataView view) const
{
    if (!grids[view] || !gridModels[view])
        return {};
    // First rows shown while the rest is read are the same rows as after it.
    if (!searchSort->showsFirstRows(view))
        searchSort->settle(view);
    const int row = grids[view]->currentIndex().row();
    const db::Rows& rows = gridModels[view]->rows();
    if (row < 0 || row >= rows.rowCount())
        return {};
    return ViewRecord{rows.columns, rows.rows.at(row)};
}

void TFZavo::buildViewPageButtons()
{
    for (const dataviews::DataViewDef& v : dataviews::dataViews()) {
        QWidget* page = PageControl1->widget(v.page);
        auto* panel = new QFrame(page);
        panel->setObjectName(QLatin1String(v.buttonPanel));
        panel->setFixedHeight(PanelHeight);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(4, 4, 4, 4);
        // The panel stands above the view's grid.
        auto* layout = qobject_cast<QBoxLayout*>(page->layout());
        if (!layout) {
            layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->insertWidget(0, panel);
        pageButtonPanels[v.view] = panel;
    }
}

void TFZavo::buildRecordActions()
{
    for (const viewtables::DataViewIdentity& v : viewtables::dataViewIdentities()) {
        const viewtables::DataView view = v.view;
        if (QMenu* menu = popupMenus[view]) {
            // An item may be the one being triggered: it goes once its trigger has returned.
            for (QAction* old : menu->actions()) {
                menu->removeAction(old);
                old->deleteLater();
            }
            for (const CommandRegistry::Entry& e : mRegistry->popupItems(view)) {
                QAction* a = menu->addAction(e.place->item);
                a->setObjectName(e.place->itemName);
                const QString name = e.action->name;
                a->setProperty(ActionProperty, name);
                connect(a, &QAction::triggered, this,
                        [this, name, view] { runRecordAction(name, view, RecordSource::PopupItem); });
            }
        }
        if (QFrame* panel = pageButtonPanels[view]) {
            auto* row = qobject_cast<QBoxLayout*>(panel->layout());
            while (QLayoutItem* item = row->takeAt(0)) {
                if (QWidget* w = item->widget()) {
                    // A button may be the one being clicked: it goes once its click has returned.
                    w->hide();
                    w->setParent(nullptr);
                    w->deleteLater();
                }
                delete item;
            }
            for (const CommandRegistry::Entry& e : mRegistry->pageButtons(view)) {
                auto* b = new QPushButton(e.place->buttonText, panel);
                b->setObjectName(e.place->button);
                const QString name = e.action->name;
                b->setProperty(ActionProperty, name);
                connect(b, &QPushButton::clicked, this,
                        [this, name, view] { runRecordAction(name, view, RecordSource::PageButton); });
                row->addWidget(b);
            }
            row->addStretch();
        }
        updateRecordActionStates(view);
    }
}

void TFZavo::updateRecordActionStates(viewtables::DataView view)
{
    const bool hasRecord = !viewRecord(view).isEmpty();
    auto enabled = [&](const QObject* o) {
        return enabledFor(mRegistry->recordAction(o->property(ActionProperty).toString()), hasRecord);
    };
    if (popupMenus[view])
        for (QAction* a : popupMenus[view]->actions())
            a->setEnabled(enabled(a));
    if (pageButtonPanels[view])
        for (QPushButton* b : pageButtonPanels[view]->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            b->setEnabled(enabled(b));
}

void TFZavo::runRecordAction(const QString& name, viewtables::DataView view, RecordSource source)
{
    const RecordAction* found = mRegistry->recordAction(name);
    if (!found)
        return;
    const RecordAction action = *found;  // the action may register others while it runs
    RecordContext context{view, viewRecord(view), source, this};
    if (action.needsRecord && context.record.isEmpty())
        return;
    try {
        if (action.run) {
            action.run(context);
            return;
        }
        const QList<RecordMenuItem> items = action.menu(context);
        // One menu per action, kept for the next opening.
        const QString menuName = action.menuName.isEmpty() ? QStringLiteral("PM_") + action.name : action.menuName;
        QMenu* menu = findChild<QMenu*>(menuName, Qt::FindDirectChildrenOnly);
        if (!menu) {
            menu = new QMenu(this);
            menu->setObjectName(menuName);
        }
        menu->clear();
        for (const RecordMenuItem& item : items) {
            QAction* a = menu->addAction(item.caption);
            a->setObjectName(item.name);
            a->setVisible(!item.caption.isEmpty());
            if (item.run)
                connect(a, &QAction::triggered, this, [this, run = item.run] {
                    try {
                        run();
                    } catch (const std::exception& e) {
                        dialogs::ui().exceptionBox(core::errorMessage(e));
                    }
                });
        }
        menu->popup(QCursor::pos());
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
}
