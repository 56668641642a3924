#pragma once

#include "platform/os/FileErrors.h"

#include <QString>
#include <stdexcept>

struct sqlite3;

namespace db {

// A failed SQLite call: the message, SQLite's result and extended codes, the errno behind it, the
// SQL that failed and the kind of the file's fault (Other when the failure is not one of a file).
class Error : public std::runtime_error
{
public:
    // The fault is told from the codes and the errno.
    Error(const QString& message, int code = 1, int extendedCode = 1, const QString& sql = {}, int systemErrno = 0);
    Error(const QString& message, int code, int extendedCode, const QString& sql, int systemErrno, os::FileFault fault);

    QString message() const { return mMessage; }
    int code() const { return mCode; }
    int extendedCode() const { return mExtendedCode; }
    int systemErrno() const { return mSystemErrno; }
    QString sql() const { return mSql; }
    os::FileFault fault() const { return mFault; }

private:
    QString mMessage;
    int mCode;
    int mExtendedCode;
    int mSystemErrno;
    QString mSql;
    os::FileFault mFault;
};

// The kind of a failed SQLite call's fault on the database file at path (":memory:" or "" for none)
// from its extended code and the errno behind it (os::classifySqlite), and from the file
// itself: a file that could not be opened, or not written, on a file system mounted read-only is
// the disk's; one that could not be opened for a reason its errno does not tell is judged by its
// path (os::classifyPath with action).
os::FileFault databaseFault(int extendedCode, int systemErrno, const QString& path, os::FileAction action);

// The error of a failed SQLite call on the database file at path, with the errno behind it
// (failedCallErrno(), read right where the call returned, before anything else runs). A fault
// of the file itself (locked, disk full, read-only disk, too many open files, disk error, not a
// database, no permission, missing) is told in the program's Slovak words naming the file; any
// other failure keeps SQLite's message. A write or read that the file layer refused (see
// watchWrites()) names the file it was refused on: a temporary file by its folder
// (temporaryFolder()), a database of the connection, or the journal, log or index beside it, by
// that database, whichever the connection's own is. A refused read is told by its errno (EIO: a
// disk error), though SQLite tells it as a damaged file; a file that is only damaged (a read cut
// short by its end) stays not a database. Without one, a full disk is told by the room left: the database's disk or
// the temporary files' folder, the one of them that is full now, or both (when both or neither
// are, or a file grew beyond the file-size limit). A database in memory (":memory:" or no path)
// has no file: a full disk is then its temporary files' folder, another fault one of the
// databases attached to it, which its caller names.
Error failure(const QString& sqliteMessage, int code, int extendedCode, const QString& sql, const QString& path,
              int systemErrno = 0);

// The errno behind a failed SQLite call on db: callErrno, errno as the call left it (cleared right
// before the call, so that it comes from the call), else the one SQLite kept for the connection
// (sqlite3_system_errno(), which SQLite does not keep for a write that fails at a commit).
int failedCallErrno(sqlite3* db, int callErrno);

// The folder where SQLite writes its temporary files (sorts, temporary tables), found as SQLite
// finds it: the folder set for the process, $SQLITE_TMPDIR, $TMPDIR, /var/tmp, /usr/tmp, /tmp and
// the current folder, the first that is a folder it may write to.
QString temporaryFolder();

} // namespace db
