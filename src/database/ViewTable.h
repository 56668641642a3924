#pragma once

#include "platform/db/Rows.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// One built view table: a table of the scratch file that the main connection attaches under
// the schema "views". CGlobalVar hands out shared references to the current ones; the main
// window binds its grid models to them. Immutable; any thread.
class ViewTable
{
public:
    ViewTable(int number, QString indexFileName);

    // 1..7 in build order (users, flats, owners, parcels C, parcels E, all parcels, buildings).
    int number() const { return mNumber; }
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
    // rows and, once it is set, end early: what they read then is incomplete. Throws db::Error.
    db::Rows readRows(const std::atomic_bool* stop = nullptr) const;
    // The first count rows in the order of the key fields, without reading the others: each
    // field compared as a number when its column holds numbers and nulls alone, as a text by its
    // character codes when it holds texts of the digits 0 to 9 and nulls alone (a null and an
    // empty text equal); empty values first, ties in table order. None when a field is not a
    // column of the view or its column holds anything else. Throws db::Error.
    std::optional<db::Rows> readFirstRows(const QStringList& keyFields, int count) const;
    // The rows with the scratch file's record of what it was built from (builtFrom), read before
    // and after them, when the record is of source (viewsSource): nothing is read when it is
    // not. With first, only the first rows (readFirstRows) when the key fields allow, every row
    // otherwise (whole). The record is empty unless it is of source, stayed the same while the
    // rows were read and counts as many rows for this table as were read (at most first's count
    // when not whole).
    struct FirstRows
    {
        QStringList keyFields;
        int count = 0;
    };
    struct RecordedRows
    {
        db::Rows rows;
        QString builtFrom;
        bool whole = true;
    };
    RecordedRows readRecordedRows(const QString& source, const std::optional<FirstRows>& first = {}) const;

private:
    int mNumber;
    QString mIndexFileName;
};

// The view table of CGlobalVar's slot for view `number` (1..7, build order); null when none.
std::shared_ptr<ViewTable> getGlobalViewTable(int number);
void setGlobalViewTable(int number, std::shared_ptr<ViewTable> table);
