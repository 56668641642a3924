/*
 * Keeps the handlers of global commands in a map and the record actions in a list, and signals
 * changes so that listeners can rebuild. Popup items and page buttons are both derived from the
 * list on request. Their entries, like the actions found by lookup, are pointers into the list, so
 * they must be fetched again after an action is added or removed.
 */
#include "mainwindow/CommandRegistry.h"

#include <algorithm>

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CommandRegistry"));
}

void CommandRegistry::setCommand(Command command, std::function<void()> handler)
{
    if (command == Command::None)
        return;
    if (handler)
        mCommands[command] = std::move(handler);
    else
        mCommands.erase(command);
    emit commandsChanged();
}

std::function<void()> CommandRegistry::command(Command command) const
{
    // The handler is returned as a copy, so it stays alive even if its command is replaced while
    // it runs.
    const auto it = mCommands.find(command);
    return it == mCommands.end() ? std::function<void()>() : it->second;
}

void CommandRegistry::addRecordAction(RecordAction action)
{
    const auto it = std::find_if(mActions.begin(), mActions.end(),
                                 [&](const RecordAction& a) { return a.name == action.name; });
    if (it != mActions.end())
        *it = std::move(action);
    else
        mActions.append(std::move(action));
    emit recordActionsChanged();
}

void CommandRegistry::removeRecordAction(const QString& name)
{
    if (mActions.removeIf([&](const RecordAction& a) { return a.name == name; }) > 0)
        emit recordActionsChanged();
}

const RecordAction* CommandRegistry::recordAction(const QString& name) const
{
    for (const RecordAction& a : mActions)
        if (a.name == name)
            return &a;
    return nullptr;
}

QList<CommandRegistry::Entry> CommandRegistry::entries(viewtables::DataView view, bool popup) const
{
    auto placeOf = [&](const RecordAction& a) -> const RecordPlace* {
        // The first place with a caption (popup) or a button name (page) wins, so an action
        // appears at most once per view.
        for (const RecordPlace& p : a.places)
            if (p.view == view && !(popup ? p.item : p.button).isEmpty())
                return &p;
        return nullptr;
    };
    QList<Entry> out;
    for (const RecordAction& a : mActions)
        if (const RecordPlace* p = placeOf(a))
            out.append({&a, p});
    // Equal orders keep their list position: 20, 10, 20 becomes 10, then the two 20s as
    // registered.
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& x, const Entry& y) { return x.action->order < y.action->order; });
    return out;
}

QList<CommandRegistry::Entry> CommandRegistry::popupItems(viewtables::DataView view) const
{
    return entries(view, true);
}

QList<CommandRegistry::Entry> CommandRegistry::pageButtons(viewtables::DataView view) const
{
    return entries(view, false);
}

const RecordAction* CommandRegistry::doubleClickAction(viewtables::DataView view) const
{
    // The first match in the list wins; the order value plays no part.
    for (const RecordAction& a : mActions)
        if (a.doubleClickViews.contains(view))
            return &a;
    return nullptr;
}
