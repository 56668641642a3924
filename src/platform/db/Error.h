#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failed SQLite call: the message, SQLite's result and extended codes and the SQL that failed.
class Error : public std::runtime_error
{
public:
    Error(const QString& message, int code = 1, int extendedCode = 1, const QString& sql = {});

    QString message() const { return mMessage; }
    int code() const { return mCode; }
    int extendedCode() const { return mExtendedCode; }
    QString sql() const { return mSql; }

private:
    QString mMessage;
    int mCode;
    int mExtendedCode;
    QString mSql;
};

// The error of a failed SQLite call on the database file at path. A fault of the file itself
// (locked, disk full, not a database, no permission) is told in the program's Slovak words naming
// the file; any other failure keeps SQLite's message. A database in memory (":memory:" or no path)
// has no file: a full disk is then its temporary files' folder (temporaryFolder()), another fault
// one of the databases attached to it, which its caller names.
Error failure(const QString& sqliteMessage, int code, int extendedCode, const QString& sql, const QString& path);

// The folder where SQLite writes its temporary files (sorts, temporary tables), found as SQLite
// finds it: the folder set for the process, $SQLITE_TMPDIR, $TMPDIR, /var/tmp, /usr/tmp, /tmp and
// the current folder, the first that is a folder it may write to.
QString temporaryFolder();

} // namespace db
