#pragma once

#include "core/Feedback.h"
#include "database/ViewTables.h"

#include <QList>
#include <QString>


namespace db {
class Connection;
}

// The view-table job: builds the seven view tables in the scratch file attached to a connection.
// A plain function on the caller's connection and thread, so it runs the same in the worker
// thread and in tests.
namespace viewtables {

// Progress and stop of one build: the stop and the statement's interrupter of core::Feedback,
// and each view's start and end. The job calls the hooks on its own thread.
class Feedback : public core::Feedback
{
public:
    virtual void viewStarted(View number) {}
    virtual void viewFinished(View number) {}
};

// Attaches the scratch file at path (created when missing) to conn as "views". The path is bound.
void attachViews(db::Connection& conn, const QString& path);
// The file a build writes before it takes the scratch file's place (viewsPath + ".new").
QString buildingFilePath(const QString& viewsPath);
// Removes a database file with the journal files that may lie beside it; false when one of them
// stays.
bool removeDatabaseFile(const QString& path);
// The same, or os::FileError naming the file that stays.
void removeDatabaseFileOrThrow(const QString& path);
// Detaches "views" from conn when attached. conn must have no active statement.
void detachViews(db::Connection& conn);
bool isViewsAttached(db::Connection& conn);
// The views whose table exists in the attached scratch file, in build order.
QList<View> builtViews(db::Connection& conn);

// Builds view `number`: drops its old table, opens its query, creates the table and copies the
// rows (the last two in one transaction). A failure is raised as
// "<message> <class> - TFZavo.<builder>>> "; the old table is gone by then. Under a plan other
// than Plain the all-parcels view reads the parcels C and E tables built before it. A stop of
// feedback ends the owners' sort of names too (core::SilentAbort).
void buildView(db::Connection& conn, View number, Order order = Order::Slovak, Plan plan = Plan::Plain,
               const core::Feedback* feedback = nullptr);

// The first screen of a view, in the order the window opens it in (ViewDef::firstOrder), is read
// from a list of the rowids of its first kFirstRowsKept rows in that order (table TFirstRows:
// Position, View, ViewRow). A whole build writes the lists of its views once they are built
// (writeFirstRows), each only when SQL orders the rows by those fields as the window does
// (keysSortInSql). More rows than a screen of any size holds.
inline constexpr int kFirstRowsKept = 512;
inline constexpr const char* kFirstRowsTable = "TFirstRows";
// <schema>."TFirstRows".
QString firstRowsTable(const QString& schema = QLatin1String(kViewsSchema));
// Writes the lists of views into the scratch file attached to conn, reading the tables on
// connections of their own; a cancelled feedback ends it (core::SilentAbort).
void writeFirstRows(db::Connection& conn, const QList<View>& views, const core::Feedback* feedback = nullptr);
// The view's columns named by fields (compared without case), quoted; empty when one is not a
// column of the view.
QStringList keyColumns(View number, const QStringList& fields);
// The quoted columns of the order the view opens in (ViewDef::firstOrder).
QStringList openingKeys(View number);
// "NULLIF(<column>, ''), ...": the order of those columns that the first rows are read in (rowid
// after them).
QString keyOrder(const QStringList& columns);
// True when keyOrder and rowid sort the rows of table (a qualified name on conn) as the window's index
// does: each column holds numbers and nulls alone (compared as numbers), or texts of the digits 0
// to 9 and nulls alone (compared by their character codes); a null and an empty text equal.
bool keysSortInSql(db::Connection& conn, const QString& table, const QStringList& columns);

// The plan of a whole build on conn: UniqueKeys or AnyKeys by the area's keys (AnyKeys when
// the keys cannot be read).
Plan buildPlan(db::Connection& conn);

// Builds the seven views in order on conn (area database as main, scratch file attached),
// reporting each view's start and end. The connection gets a large page cache and keeps its
// temporary sorts in memory for the job. Stops between views and inside a statement when
// cancelled (core::SilentAbort). The first failure ends the build: earlier views stay built, the
// failing view has no table, later views keep their previous tables.
void createViewTables(db::Connection& conn, Feedback& feedback, Order order = Order::Slovak);

// The view tables of the scratch file are kept between loads, starts and area switches, and
// reused while the area database has not changed since they were built. The scratch file
// records what they were built from: the area database's identity (its path and file), the
// stamp that every import writes inside its transaction, and a hash of the seven statements and
// field lists with their order.

// Writes a new import stamp into the area database on conn (inside the caller's transaction).
void writeImportStamp(db::Connection& conn);
// What view tables built now from the area database at areaPath would record.
QString viewsSource(db::Connection& conn, const QString& areaPath, Order order);
// True when the attached scratch file holds the seven complete tables of that source and its
// pages are sound (viewsRecordIsOf and viewsAreSound). Any error while checking counts as false.
bool viewsAreCurrent(db::Connection& conn, const QString& source);
// The quick half of the check: the attached scratch file's record is of source and all seven
// tables are in it. Reads a few pages, whatever the size of the area.
bool viewsRecordIsOf(db::Connection& conn, const QString& source);
// The thorough half: every table holds as many rows as the record counts and no page of a table
// or index is damaged. Reads the whole file, a table at a time; schema names the scratch file on
// conn. Any error while checking counts as false. With stop, a cancelled check ends between its
// statements (and inside them when stop watches conn) and returns false.
bool viewsAreSound(db::Connection& conn, const QString& schema = QLatin1String(kViewsSchema),
                   const core::Feedback* stop = nullptr);
// Loads the scratch file at viewsPath for the area database on conn (main), and leaves it
// attached as "views". A file that holds the views of this source is kept. Any other file (of
// another import, cut short, overwritten, left by a build that never ended, unreadable) goes, and
// the seven views are built into a new file that takes its place only when the build has ended:
// so the name never holds a file half written. A failed build puts the views built before the
// failure in its place, never a table of an earlier build; a stopped one leaves no file. A file
// that cannot be removed (the old one, or a new one left beside it) fails the load naming it
// (os::FileError) before anything is built; a new file left beside a kept one goes. Reports
// every view's start and end either way. conn must not have "views" in use by a statement.
void loadViewTables(db::Connection& conn, Feedback& feedback, const QString& areaPath, const QString& viewsPath,
                    Order order = Order::Slovak);

} // namespace viewtables
