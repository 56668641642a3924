#pragma once

#include "core/Feedback.h"
#include "database/ViewTables.h"
#include "platform/db/Rows.h"

#include <QString>

#include <memory>
#include <optional>

// One built view table: a table of the scratch file that the main connection attaches under
// the schema "views". getGlobalViewTable hands out shared references to the current ones; the
// main window binds its grid models to them. Immutable; any thread.
class ViewTable
{
public:
    ViewTable(viewtables::View number, QString indexFileName);

    // 1..7 in build order (users, flats, owners, parcels C, parcels E, all parcels, buildings).
    viewtables::View number() const { return mNumber; }
    // Table name in the scratch file ("TTempBytyView").
    QString tableName() const;
    // views."TTempBytyView", for statements on the main connection.
    QString qualifiedName() const;
    // The scratch file that holds the table (one per area and user, beside the area database).
    QString indexFileName() const { return mIndexFileName; }
    // Every row of the table in rowid order, read through connections of its own (so any thread
    // may call it). A large table is read in a few parts at once, each on a thread and a
    // connection of its own, and the parts are joined in order: a view that the user waits for
    // comes in at the pace of the cores. With stop, the parts look at it every few thousand
    // rows and, once it is cancelled, end early: what they read then is incomplete. Throws
    // db::Error.
    db::Rows readRows(const core::Feedback* stop = nullptr) const;
    // The first count rows in the order of the key fields, without reading the others: each
    // field compared as a number when its column holds numbers and nulls alone, as a text by its
    // character codes when it holds texts of the digits 0 to 9 and nulls alone (a null and an
    // empty text equal); empty values first, ties in table order. None when a field is not a
    // column of the view or its column holds anything else. The order the view opens in comes
    // straight from the build's list of its first rows (viewtables::writeFirstRows); any other is
    // sorted over the whole table.
    // Throws db::Error.
    std::optional<db::Rows> readFirstRows(const QStringList& keyFields, int count) const;
private:
    viewtables::View mNumber;
    QString mIndexFileName;
};

// The current view table of view `number` (1..7, build order); null when none. Any thread: a
// reader keeps the table it got even when the slot is replaced meanwhile.
std::shared_ptr<ViewTable> getGlobalViewTable(viewtables::View number);
void setGlobalViewTable(viewtables::View number, std::shared_ptr<ViewTable> table);
