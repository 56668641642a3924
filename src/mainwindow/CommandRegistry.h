#pragma once

// What the main window's menus, navigation tree, view buttons, popup menus, page buttons and
// grid double clicks start. A feature attaches to the main window here and nowhere else:
//
//   // src/mainwindow/TFZavoPrints.cpp
//   void TFZavo::registerPrints()
//   {
//       RecordAction a;
//       a.name = QStringLiteral("userSheetPrint");
//       a.order = recordorder::Print;
//       a.places = {{DataView::Users, QStringLiteral("Tlač"), QStringLiteral("BitBtn_UzivatelTlac"), QStringLiteral("Tlač"),
//                    QStringLiteral("la1")}};
//       a.run = [this](const RecordContext& c) { printUserSheet(c.record.value("CEL_PK").toString()); };
//       registry().addRecordAction(a);
//       registry().setCommand(Command::MapWindow, [this] { ... });  // a global command
//   }
//
// and one call registerPrints() at the end of TFZavo's constructor. The window builds the popup
// items, page buttons, double clicks and enabled states from what is registered, also for what
// is registered after it was built. Hold the window's AreaSession (session()) for the open
// area; an action gets the current record in its RecordContext.
//
// Global commands (the tree nodes, main-menu items and view buttons of a Command): one handler
// each; nodes and items whose command has no handler are disabled.
//
// Record actions work on the current record of a data view (viewtables::DataView).
// Each names the views whose popup menu carries it (with the item's caption) and whose page
// carries a button for it (the button's object name and caption), and the views whose grid's
// double click runs it. Popup items and buttons stand in the order of `order`; an action with
// needsRecord is enabled only while its view has a current record. An action runs `run`, or
// opens at the mouse the menu that `menu` makes of the current record (items with an empty
// caption are hidden), so a print menu can depend on the row.
//
// Adding an action of a name already registered replaces that action.
//
// GUI thread only; owned by the main window.

#include "database/AreaSession.h"
#include "database/ViewTables.h"
#include "mainwindow/NavigationTree.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QWidget;

// The order of the record actions in the popup menus and on the pages' button panels.
namespace recordorder {
inline constexpr int Open = 10;    // "Detail", "Parcely"
inline constexpr int Search = 20;  // "Hladať"
inline constexpr int Sort = 30;    // "Triediť"
inline constexpr int Owners = 40;  // "Vlastníci"
inline constexpr int Print = 50;   // "Tlač"
inline constexpr int More = 60;    // "Stavby", "Právnické údaje"
} // namespace recordorder

// Where a record action was started from.
enum class RecordSource { PopupItem, PageButton, DoubleClick };

// What a record action is given.
struct RecordContext
{
    viewtables::DataView view{};
    ViewRecord record;  // the current record of the view, copied; empty without one
    RecordSource source = RecordSource::PopupItem;
    QWidget* window = nullptr;  // the main window, parent for dialogs and menus
};

// One item of a menu that a record action opens at the mouse.
struct RecordMenuItem
{
    QString name;     // object name of the item ("a11")
    QString caption;  // empty: the item is hidden
    std::function<void()> run;
};

// Where a record action shows on one view.
struct RecordPlace
{
    RecordPlace() = default;
    RecordPlace(viewtables::DataView view, QString item, QString button = {}, QString buttonText = {}, QString itemName = {})
        : view(view), item(std::move(item)), button(std::move(button)), buttonText(std::move(buttonText)),
          itemName(std::move(itemName))
    {
    }

    viewtables::DataView view{};
    QString item;        // caption in the view's popup menu; empty: not in the popup
    QString button;      // object name of the button on the view's page; empty: no button
    QString buttonText;  // the button's caption
    QString itemName;    // object name of the popup item, where it has one
};

struct RecordAction
{
    QString name;  // unique among the record actions
    int order = recordorder::More;
    QList<RecordPlace> places;
    QList<viewtables::DataView> doubleClickViews;
    bool needsRecord = true;
    std::function<void(const RecordContext&)> run;
    // Instead of run: the menu opened at the mouse, made of the current record. menuName is the
    // menu's object name ("PM_TlacParcely").
    std::function<QList<RecordMenuItem>(const RecordContext&)> menu;
    QString menuName;
};

class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    explicit CommandRegistry(QObject* parent = nullptr);

    // Global commands; a null handler removes the command.
    void setCommand(Command command, std::function<void()> handler);
    bool hasCommand(Command command) const { return mCommands.count(command) > 0; }
    // The handler; null when none.
    std::function<void()> command(Command command) const;

    // Record actions.
    void addRecordAction(RecordAction action);
    void removeRecordAction(const QString& name);
    const RecordAction* recordAction(const QString& name) const;

    // What the view shows, in order (then in order of registration).
    struct Entry
    {
        const RecordAction* action;
        const RecordPlace* place;
    };
    QList<Entry> popupItems(viewtables::DataView view) const;
    QList<Entry> pageButtons(viewtables::DataView view) const;
    // The action that the view's double click runs; null for none.
    const RecordAction* doubleClickAction(viewtables::DataView view) const;

signals:
    void commandsChanged();
    void recordActionsChanged();

private:
    QList<Entry> entries(viewtables::DataView view, bool popup) const;

    std::map<Command, std::function<void()>> mCommands;
    QList<RecordAction> mActions;
};
