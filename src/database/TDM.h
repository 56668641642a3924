#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The main data module: the connection to the open area database (one cadastral area and data
// period, Database/<dbName>/<dbName>.add), the fifteen KN_ tables and the named queries of the
// windows and prints. One instance (DM) lives on the GUI thread for the program's life.
//
// The static members work on a connection the caller gives, so a worker can prepare, empty
// and fill the tables on its own connection.
class TDM
{
public:
    // The fifteen tables in the order the program checks them.
    static const QStringList& tableNames();
    // The tables of the fifteen that conn's main database lacks, in that order.
    static QStringList missingTables(db::Connection& conn);

    // Makes the fifteen tables exist on conn:
    // 1. all fifteen present: true, nothing else is done;
    // 2. the script Database/Default/CreateTables.sql is missing: error text 6 with code "006"
    //    through the dialog interface, false; a partial set is left as it is (checked before
    //    anything is dropped, so the area never loses its tables for a missing script);
    // 3. otherwise the tables of a partial set are dropped and the script runs, both in one
    //    transaction; true. A failing script raises db::Error and leaves the tables as before.
    // GUI thread (it may show the error dialog).
    static bool CreateTables(db::Connection& conn);
    // Deletes every row of the fifteen tables, code tables included; all or nothing (inside the
    // caller's transaction when there is one).
    static void DelAllTables(db::Connection& conn);
    // Runs the schema script text on conn (drop of a partial set included), in one transaction.
    static void runCreateTablesScript(db::Connection& conn, const QString& script);
    // Reads Database/Default/CreateTables.sql; a byte-order mark selects the encoding (UTF-8
    // without one). Empty when the file is missing or unreadable.
    static QString readCreateTablesScript();
    // Path of the shipped schema script under the program folder.
    static QString createTablesScriptPath();
};
