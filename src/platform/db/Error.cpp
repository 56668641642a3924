#include "platform/db/Error.h"
#include "platform/db/WriteWatch.h"
#include "platform/os/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace db {

namespace {

bool inMemory(const QString& path)
{
    return path.isEmpty() || path == QLatin1String(":memory:");
}

// A disk with less room than this is full: what a failed write needed is not known, and a
// failed transaction gives back little of what it took.
constexpr qint64 kNoRoom = 1024 * 1024;

// The disk a folder is on and the room left on it.
struct Room
{
    bool known = false;
    dev_t device = 0;
    qint64 free = 0;
};

Room roomOf(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    struct statvfs vfs {};
    if (::stat(name.constData(), &st) != 0 || ::statvfs(name.constData(), &vfs) != 0)
        return {};
    return {true, st.st_dev, qint64(vfs.f_bavail) * qint64(vfs.f_frsize)};
}

// The text of a database that found no room where the file refused is not known (no write of the
// file layer was refused: SQLite counted the room itself): the disk that has none now named, the
// database's or the temporary files' folder's, or both. What the room left says no more when
// neither is full (a failed sort gives its temporary files back) or when a file grew beyond the
// file-size limit: then either may have refused it. On one disk, or when a disk cannot be looked
// at, the database's.
QString noRoomText(const QString& path, bool sizeLimit)
{
    const QString folder = temporaryFolder();
    const Room database = roomOf(QFileInfo(path).absolutePath());
    const Room temporary = roomOf(folder);
    if (!database.known || !temporary.known || (database.device == temporary.device && !sizeLimit))
        return os::databaseErrorText(path, os::FileFault::DiskFull);
    const bool databaseFull = database.free < kNoRoom;
    const bool temporaryFull = temporary.free < kNoRoom;
    if (sizeLimit || databaseFull == temporaryFull)
        return databaseFull && !sizeLimit ? os::databaseAndTemporaryFolderFullText(path, folder)
                                          : os::databaseOrTemporaryFolderFullText(path, folder);
    return temporaryFull ? os::temporaryFolderErrorText(folder, os::FileFault::DiskFull)
                         : os::databaseErrorText(path, os::FileFault::DiskFull);
}

// The name the program knows a database of the connection at path by: SQLite opens its files by
// their paths with the links resolved. The connection's own file, or a file in its folder, is
// named through the connection's path.
QString knownName(const QString& database, const QString& path)
{
    if (inMemory(path))
        return database;
    const QFileInfo own(path);
    const QFileInfo file(database);
    if (file.canonicalFilePath() == own.canonicalFilePath() && !own.canonicalFilePath().isEmpty())
        return path;
    const QString folder = QFileInfo(own.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty() && QFileInfo(file.absolutePath()).canonicalFilePath() == folder)
        return QDir(own.absolutePath()).filePath(file.fileName());
    return database;
}

// The text of a failure whose file the file layer refused: a temporary file is told by its folder,
// a file of a database (its log, journal or index too) by the database, as the connection at path
// knows it. A refused read is an I/O error by its errno, whatever SQLite made of it: the error
// carries the code the file layer gave (SQLITE_IOERR_CORRUPTFS), not the damaged file
// (SQLITE_CORRUPT) SQLite turned a read's EIO into, so whoever judges it by its codes judges it so.
Error refusedFileFailure(const QString& sqliteMessage, int code, int extendedCode, const QString& sql,
                         const RefusedWrite& refused, const QString& path, int systemErrno)
{
    const int error = refused.systemErrno != 0 ? refused.systemErrno : systemErrno;
    if (refused.read && ((extendedCode & 0xff) == SQLITE_CORRUPT || (extendedCode & 0xff) == SQLITE_NOTADB)) {
        code = SQLITE_IOERR;
        extendedCode = SQLITE_IOERR_CORRUPTFS;
    }
    if (refused.temporary || refused.database.isEmpty()) {
        os::FileFault fault = os::classifySqlite(extendedCode, error);
        if (fault == os::FileFault::Other && (extendedCode & 0xff) != SQLITE_CANTOPEN)
            return Error(sqliteMessage, code, extendedCode, sql, error, fault);
        const QString folder = temporaryFolder();
        if (fault == os::FileFault::Other)
            fault = os::classifyPath(QDir(folder).filePath(QStringLiteral("x")), os::FileAction::Create);
        return Error(os::temporaryFolderErrorText(folder, fault), code, extendedCode, sql, error, fault);
    }
    const QString database = knownName(refused.database, path);
    const os::FileAction action = (extendedCode & 0xff) == SQLITE_CANTOPEN ? os::FileAction::Open : os::FileAction::Write;
    const os::FileFault fault = databaseFault(extendedCode, error, database, action);
    if (fault == os::FileFault::Other && (extendedCode & 0xff) != SQLITE_CANTOPEN)
        return Error(sqliteMessage, code, extendedCode, sql, error, fault);
    return Error(os::databaseErrorText(database, fault), code, extendedCode, sql, error, fault);
}

} // namespace

Error::Error(const QString& message, int code, int extendedCode, const QString& sql, int systemErrno)
    : Error(message, code, extendedCode, sql, systemErrno, os::classifySqlite(extendedCode, systemErrno))
{
}

Error::Error(const QString& message, int code, int extendedCode, const QString& sql, int systemErrno,
             os::FileFault fault)
    : std::runtime_error(message.toStdString())
    , mMessage(message)
    , mCode(code)
    , mExtendedCode(extendedCode)
    , mSystemErrno(systemErrno)
    , mSql(sql)
    , mFault(fault)
{
}

os::FileFault databaseFault(int extendedCode, int systemErrno, const QString& path, os::FileAction action)
{
    os::FileFault fault = os::classifySqlite(extendedCode, systemErrno);
    if (inMemory(path))
        return fault;
    const int primary = extendedCode & 0xff;
    if (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY)
        return fault;
    // A file beside the database (its write-ahead log, its index) that cannot be made, the
    // database not written or not created, on a disk mounted read-only: whatever errno SQLite's
    // last try left (opening the missing file read-only, ENOENT).
    const bool creates = action == os::FileAction::Create || action == os::FileAction::Write;
    if (fault != os::FileFault::TooManyFiles && (creates || QFileInfo::exists(path)) && os::onReadOnlyDisk(path))
        return os::FileFault::ReadOnlyDisk;
    // Nothing told, or a missing file where one was to be made: the file itself tells.
    if (primary == SQLITE_CANTOPEN && (fault == os::FileFault::Other || (creates && fault == os::FileFault::Missing)))
        fault = os::classifyPath(path, action);
    return fault;
}

Error failure(const QString& sqliteMessage, int code, int extendedCode, const QString& sql, const QString& path,
              int systemErrno)
{
    // A write or read the file layer refused names its file, whichever database of the connection
    // (or temporary file) that was. SQLite tells a read that the disk refused (EIO) as a damaged
    // file: with the refused read noted, it is the disk's, not the file's.
    const std::optional<RefusedWrite> refused = takeRefusedWrite();
    const int primary = extendedCode & 0xff;
    const bool fromRefusal = primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN
                             || (refused && refused->read && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB));
    if (refused && fromRefusal)
        return refusedFileFailure(sqliteMessage, code, extendedCode, sql, *refused, path, systemErrno);
    const os::FileFault fault = databaseFault(extendedCode, systemErrno, path, os::FileAction::Open);
    const auto made = [&](const QString& message) { return Error(message, code, extendedCode, sql, systemErrno, fault); };
    // A file that cannot be opened is named even when nothing more can be told of it.
    if (fault == os::FileFault::Other && (extendedCode & 0xff) != SQLITE_CANTOPEN)
        return made(sqliteMessage);
    if (inMemory(path)) {
        return made(fault == os::FileFault::DiskFull ? os::temporaryFolderErrorText(temporaryFolder(), fault)
                                                     : os::attachedDatabaseErrorText(fault));
    }
    if (fault == os::FileFault::DiskFull)
        return made(noRoomText(path, (extendedCode & 0xff) == SQLITE_IOERR && systemErrno == EFBIG));
    return made(os::databaseErrorText(path, fault));
}

int failedCallErrno(sqlite3* db, int callErrno)
{
    return callErrno != 0 ? callErrno : (db ? sqlite3_system_errno(db) : 0);
}

QString temporaryFolder()
{
    QList<QByteArray> candidates;
    if (sqlite3_temp_directory)
        candidates << QByteArray(sqlite3_temp_directory);
    candidates << qgetenv("SQLITE_TMPDIR") << qgetenv("TMPDIR") << QByteArrayLiteral("/var/tmp")
               << QByteArrayLiteral("/usr/tmp") << QByteArrayLiteral("/tmp") << QByteArrayLiteral(".");
    for (const QByteArray& folder : candidates) {
        struct stat st;
        if (!folder.isEmpty() && ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && ::access(folder.constData(), W_OK | X_OK) == 0)
            return QFile::decodeName(folder);
    }
    return QStringLiteral(".");
}

} // namespace db
