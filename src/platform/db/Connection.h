#pragma once

#include <QString>

struct sqlite3;

namespace db {

// One SQLite connection. It is opened on the thread that uses it and dies there; interrupt()
// is the only member another thread may call. A connection that may write runs in WAL mode
// (unless opened ExistingKeepJournal); every connection has a busy timeout and the program's
// functions registered: Unicode upper/lower, a Unicode case-insensitive LIKE (two and three
// arguments) and the Slovak collation "SK".
// Movable, not copyable.
class Connection
{
public:
    enum class OpenMode {
        ExistingOnly,  // fails when the file does not exist
        Create,        // creates the file when missing
        ExistingKeepJournal,  // as ExistingOnly, but the journal mode stays as the file has it, so
                              // that opening changes nothing: switching a rollback-journal database
                              // to WAL rewrites its header and leaves a -wal and a -shm beside it
        ReadOnly,      // existing file, no writes
        Inspect,       // existing file read as it stands, without locks or journal files beside
                       // it (SQLite's immutable file), so the file and its folder stay untouched;
                       // when a journal or WAL file is there already, it is read as ReadOnly is
    };

    explicit Connection(const QString& path, OpenMode mode = OpenMode::ExistingOnly);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs statements that yield no rows (several may be separated by ';').
    void exec(const QString& sql);
    // Aborts the statement running on this connection; safe from any thread.
    void interrupt();

    qint64 lastInsertRowId() const;
    int changes() const;
    bool tableExists(const QString& name, const QString& schema = QStringLiteral("main"));
    // True while a statement of this connection is stepped and not reset.
    bool hasActiveStatement() const;
    QString path() const { return mPath; }
    sqlite3* handle() const { return mDb; }

    // Name of the Slovak collation registered on every connection.
    static constexpr const char* kSlovakCollation = "SK";

private:
    void close() noexcept;
    sqlite3* mDb = nullptr;
    QString mPath;
};

} // namespace db
