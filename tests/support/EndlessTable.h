#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QStringList>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>

// Tables whose rows never end, for reads that must be stopped to end. After
// installEndlessTables(), every connection this process opens knows the module "endless":
//   CREATE VIRTUAL TABLE KN_PA USING endless(ID_PK, VYM, ...)
// makes a table (a table to every check that looks for one) whose row i holds i in each of the
// named columns, for ever. Rows come at a steady pace, so a read that is never stopped fills no
// disk before the test gives up on it. endlessRowsRead() counts the rows read from all of them:
// a test waits until the work is inside one. endlessReadersLive() counts the statements inside one
// now (a cursor lives from the statement's first step until SQLite resets or finalizes it), and
// endlessConnectionsLive() the connections that have used one and are not yet closed: a stop that
// returns with both at 0 has left no reading statement and no open connection of its work behind.
namespace endlesstable {

inline std::atomic<qint64>& rowsRead()
{
    static std::atomic<qint64> count{0};
    return count;
}

inline std::atomic<int>& liveCursors()
{
    static std::atomic<int> count{0};
    return count;
}

// One per connection that has used an endless table (SQLite connects a virtual table to a
// connection at its first use and disconnects it as the connection closes).
inline std::atomic<int>& liveTables()
{
    static std::atomic<int> count{0};
    return count;
}

struct Table
{
    sqlite3_vtab base{};
};

struct Cursor
{
    sqlite3_vtab_cursor base{};
    sqlite3_int64 row = 1;
};

inline int connect(sqlite3* db, void*, int argc, const char* const* argv, sqlite3_vtab** out, char**)
{
    std::string sql = "CREATE TABLE x(";
    for (int i = 3; i < argc; ++i)
        sql += (i > 3 ? ", " : "") + std::string(argv[i]);
    sql += argc > 3 ? ")" : "value)";
    if (const int rc = sqlite3_declare_vtab(db, sql.c_str()); rc != SQLITE_OK)
        return rc;
    *out = &(new Table)->base;
    liveTables().fetch_add(1);
    return SQLITE_OK;
}

inline int disconnect(sqlite3_vtab* table)
{
    delete reinterpret_cast<Table*>(table);
    liveTables().fetch_sub(1);
    return SQLITE_OK;
}

inline int bestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    info->estimatedCost = 1e12;
    info->estimatedRows = sqlite3_int64(1) << 40;
    return SQLITE_OK;
}

inline int open(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    *out = &(new Cursor)->base;
    liveCursors().fetch_add(1);
    return SQLITE_OK;
}

inline int close(sqlite3_vtab_cursor* cursor)
{
    delete reinterpret_cast<Cursor*>(cursor);
    liveCursors().fetch_sub(1);
    return SQLITE_OK;
}

inline int filter(sqlite3_vtab_cursor* cursor, int, const char*, int, sqlite3_value**)
{
    reinterpret_cast<Cursor*>(cursor)->row = 1;
    return SQLITE_OK;
}

inline int next(sqlite3_vtab_cursor* cursor)
{
    Cursor& c = *reinterpret_cast<Cursor*>(cursor);
    if (++c.row % 64 == 0)
        QThread::msleep(1);
    rowsRead().fetch_add(1);
    return SQLITE_OK;
}

inline int eof(sqlite3_vtab_cursor*)
{
    return 0;
}

inline int column(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int)
{
    sqlite3_result_int64(context, reinterpret_cast<Cursor*>(cursor)->row);
    return SQLITE_OK;
}

inline int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* out)
{
    *out = reinterpret_cast<Cursor*>(cursor)->row;
    return SQLITE_OK;
}

inline const sqlite3_module& module()
{
    static const sqlite3_module m = [] {
        sqlite3_module mod;
        std::memset(&mod, 0, sizeof mod);
        mod.xCreate = connect;
        mod.xConnect = connect;
        mod.xBestIndex = bestIndex;
        mod.xDisconnect = disconnect;
        mod.xDestroy = disconnect;
        mod.xOpen = open;
        mod.xClose = close;
        mod.xFilter = filter;
        mod.xNext = next;
        mod.xEof = eof;
        mod.xColumn = column;
        mod.xRowid = rowid;
        return mod;
    }();
    return m;
}

inline int registerModule(sqlite3* db, char**, const sqlite3_api_routines*)
{
    return sqlite3_create_module(db, "endless", &module(), nullptr);
}

} // namespace endlesstable

// Every connection opened from now on knows the module "endless" (once for the process).
inline void installEndlessTables()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&endlesstable::registerModule));
}

inline qint64 endlessRowsRead()
{
    return endlesstable::rowsRead().load();
}

inline int endlessReadersLive()
{
    return endlesstable::liveCursors().load();
}

inline int endlessConnectionsLive()
{
    return endlesstable::liveTables().load();
}

// Puts a table without end in the place of table (of schema), with the same column names.
inline void makeEndless(db::Connection& conn, const QString& table, const QString& schema = QStringLiteral("main"))
{
    QStringList columns;
    {
        db::Statement info(conn, QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, table));
        while (info.step())
            columns << info.text(1);
    }
    conn.exec(QStringLiteral("DROP TABLE \"%1\".\"%2\"; CREATE VIRTUAL TABLE \"%1\".\"%2\" USING endless(%3)")
                  .arg(schema, table, columns.join(QStringLiteral(", "))));
}
