/*
 * Opens an SQLite database in one of several modes, prepares the connection and turns failed calls
 * into db::Error. The constructor does all the setup, so a Connection that was built is ready for
 * exec() and for Statement. On a failure the errno and SQLite's codes are collected first, before
 * anything else can overwrite them, and the error is made from them.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/WriteWatch.h"
#include "platform/db/Functions.h"
#include "platform/db/Statement.h"
#include "platform/os/FileErrors.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

#include <cerrno>
#include <utility>

namespace db {

namespace {
// How long a statement waits for another connection's lock before it fails as busy: 10 seconds.
constexpr int kBusyTimeoutMs = 10000;
}

Connection::Connection(const QString& path, OpenMode mode)
    : mPath(path)
{
    if (mode != OpenMode::Create && path != QLatin1String(":memory:") && !QFileInfo::exists(path))
        throw Error(os::databaseErrorText(path, os::classifyPath(path, os::FileAction::Open)), SQLITE_CANTOPEN,
                    SQLITE_CANTOPEN);

    // Without SQLite's mutex the connection must not be used by two threads at once. The URI flag
    // is what makes the "file:" name below work.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    if (mode == OpenMode::ReadOnly || mode == OpenMode::Inspect)
        flags |= SQLITE_OPEN_READONLY;
    else
        flags |= SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::Create)
        flags |= SQLITE_OPEN_CREATE;

    QByteArray name = path.toUtf8();
    // Immutable reading would pass over a journal or log, so it is chosen only when neither is
    // there. Encoding keeps a "?" or "#" in the path from ending it: "/a b.db" becomes
    // "file:/a%20b.db?immutable=1".
    if (mode == OpenMode::Inspect && !QFileInfo::exists(path + QStringLiteral("-wal"))
        && !QFileInfo::exists(path + QStringLiteral("-journal")))
        name = "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?immutable=1";
    watchWrites();
    startCall();
    const int rc = sqlite3_open_v2(name.constData(), &mDb, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so the codes are read from
        // it before close(). The destructor does not run when a constructor throws, hence the
        // explicit close here and in the catch below.
        const int systemErrno = failedCallErrno(mDb, errno);
        const int ext = mDb ? sqlite3_extended_errcode(mDb) : rc;
        close();
        const os::FileFault fault = databaseFault(
            ext, systemErrno, path, mode == OpenMode::Create ? os::FileAction::Create : os::FileAction::Open);
        throw Error(os::databaseErrorText(path, fault), rc, ext, {}, systemErrno, fault);
    }
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    try {
        registerFunctions(mDb);
        if (mode != OpenMode::ReadOnly && mode != OpenMode::Inspect && mode != OpenMode::ExistingKeepJournal
            && path != QLatin1String(":memory:"))
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // Set outright, since a SQLite library can be built with enforcement on by default.
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    } catch (...) {
        close();
        throw;
    }
}

Connection::~Connection()
{
    close();
}

Connection::Connection(Connection&& other) noexcept
    : mDb(std::exchange(other.mDb, nullptr))
    , mPath(std::move(other.mPath))
{
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        close();
        mDb = std::exchange(other.mDb, nullptr);
        mPath = std::move(other.mPath);
    }
    return *this;
}

void Connection::close() noexcept
{
    if (mDb) {
        // With statements still unfinalized, the v2 call puts off the release until the last of
        // them is finalized.
        sqlite3_close_v2(mDb);
        mDb = nullptr;
    }
}

void Connection::exec(const QString& sql)
{
    char* err = nullptr;
    const QByteArray text = sql.toUtf8();
    startCall();
    const int rc = sqlite3_exec(mDb, text.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const int systemErrno = failedCallErrno(mDb, errno);
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        // Extended codes are on, so the low byte gives the primary one: 778 (a failed write)
        // becomes 10, SQLITE_IOERR.
        throw failure(msg, rc & 0xff, sqlite3_extended_errcode(mDb), sql, mPath, systemErrno);
    }
}

void Connection::interrupt()
{
    // The handle is read without a lock, so the connection must not be closed or moved during a
    // call from another thread.
    if (mDb)
        sqlite3_interrupt(mDb);
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(mDb);
}

int Connection::changes() const
{
    return sqlite3_changes(mDb);
}

bool Connection::tableExists(const QString& name, const QString& schema)
{
    // The schema name is an identifier; only plain names of ours are accepted here.
    for (QChar c : schema)
        if (!(c.isLetterOrNumber() || c == u'_'))
            throw Error(QStringLiteral("Neplatný názov schémy: %1").arg(schema));
    // A schema name cannot be bound as a parameter, so it goes into the text; the table's name is
    // bound. Views are not found.
    Statement st(*this, QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type='table' AND name=? COLLATE NOCASE")
                            .arg(schema));
    st.bind(1, name);
    return st.step();
}

bool Connection::hasActiveStatement() const
{
    for (sqlite3_stmt* s = sqlite3_next_stmt(mDb, nullptr); s; s = sqlite3_next_stmt(mDb, s))
        if (sqlite3_stmt_busy(s))
            return true;
    return false;
}

} // namespace db
