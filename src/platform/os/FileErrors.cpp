#include "platform/os/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <sys/statvfs.h>
#include <unistd.h>

namespace os {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString verb(FileAction action)
{
    switch (action) {
    case FileAction::Read:
        return QStringLiteral("prečítať");
    case FileAction::Open:
        return QStringLiteral("otvoriť");
    case FileAction::Create:
        return QStringLiteral("vytvoriť");
    case FileAction::Write:
        return QStringLiteral("zapísať");
    case FileAction::Remove:
        return QStringLiteral("odstrániť");
    }
    return QStringLiteral("použiť");
}

bool reads(FileAction action)
{
    return action == FileAction::Read || action == FileAction::Open;
}

// The errnos whose kind the user is told.
constexpr std::initializer_list<int> kToldErrnos = {ENOSPC, EDQUOT, EFBIG,  EACCES, EPERM, EROFS,
                                                    EMFILE, ENFILE, ENOENT, EISDIR, EIO};

// The errno behind a device's failure, as Qt recorded it: its error text is the system's text of
// that errno; 0 when the text is none of the errnos told.
int recordedErrno(const QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError)
        return 0;
    const QString text = file.errorString();
    for (int error : kToldErrnos)
        if (text == qt_error_string(error))
            return error;
    return 0;
}

// An errno that a write cut short can leave: the reason the write stopped.
bool stopsWrites(int error)
{
    for (int e : {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS, EIO})
        if (error == e)
            return true;
    return false;
}

} // namespace

QString faultText(FileFault fault, const QString& path)
{
    switch (fault) {
    case FileFault::IsDirectory:
        return QStringLiteral("je to priečinok, nie súbor");
    case FileFault::NoPermission:
        return QStringLiteral("chýba oprávnenie na prístup");
    case FileFault::DiskFull:
        return QStringLiteral("na disku nie je dosť miesta");
    case FileFault::MissingFolder:
        return QStringLiteral("priečinok %1 neexistuje").arg(shown(QFileInfo(path).absolutePath()));
    case FileFault::Missing:
        return QStringLiteral("súbor neexistuje");
    case FileFault::Locked:
        return QStringLiteral("súbor je uzamknutý iným programom");
    case FileFault::NotDatabase:
        return QStringLiteral("súbor nie je databáza alebo je poškodený");
    case FileFault::ReadOnlyDisk:
        return QStringLiteral("disk je prístupný len na čítanie");
    case FileFault::TooManyFiles:
        return QStringLiteral("je otvorených príliš veľa súborov");
    case FileFault::DiskError:
        return QStringLiteral("disk hlási chybu pri čítaní alebo zápise");
    case FileFault::Other:
        break;
    }
    return QStringLiteral("súbor nie je prístupný");
}

QString fileErrorText(FileAction action, const QString& path, FileFault fault)
{
    return QStringLiteral("Súbor %1 sa nedá %2: %3.").arg(shown(path), verb(action), faultText(fault, path));
}

QString databaseErrorText(const QString& path, FileFault fault)
{
    return QStringLiteral("Databázu %1 sa nedá použiť: %2.").arg(shown(path), faultText(fault, path));
}

QString folderErrorText(FileAction action, const QString& path, FileFault fault)
{
    const QString reason = faultText(fault, path);
    if (action == FileAction::Write)
        return QStringLiteral("Do priečinka %1 sa nedá zapísať: %2.").arg(shown(path), reason);
    return QStringLiteral("Priečinok %1 sa nedá %2: %3.").arg(shown(path), verb(action), reason);
}

QString attachedDatabaseErrorText(FileFault fault)
{
    return QStringLiteral("Pripojenú databázu sa nedá použiť: %1.").arg(faultText(fault, QString()));
}

QString temporaryFolderErrorText(const QString& folder, FileFault fault)
{
    return QStringLiteral("Do dočasného priečinka %1 sa nedá zapísať: %2.").arg(shown(folder), faultText(fault, folder));
}

QString databaseAndTemporaryFolderFullText(const QString& path, const QString& folder)
{
    return QStringLiteral("Databázu %1 sa nedá použiť: na jej disku ani v dočasnom priečinku %2 nie je dosť miesta.")
        .arg(shown(path), shown(folder));
}

QString databaseOrTemporaryFolderFullText(const QString& path, const QString& folder)
{
    return QStringLiteral("Databázu %1 sa nedá použiť: na jej disku alebo v dočasnom priečinku %2 nie je dosť miesta.")
        .arg(shown(path), shown(folder));
}

FileFault classifyErrno(int error)
{
    switch (error) {
    case 0:
        return FileFault::Other;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // beyond the file-size limit: no room for the file either
        return FileFault::DiskFull;
    case EACCES:
    case EPERM: // an immutable or append-only file
        return FileFault::NoPermission;
    case EROFS:
        return FileFault::ReadOnlyDisk;
    case EMFILE:
    case ENFILE:
        return FileFault::TooManyFiles;
    case ENOENT:
        return FileFault::Missing;
    case EISDIR:
        return FileFault::IsDirectory;
    default:
        return FileFault::DiskError;
    }
}

bool onReadOnlyDisk(const QString& path)
{
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot() && at.absoluteFilePath() != at.absolutePath())
        at = QFileInfo(at.absolutePath());
    struct statvfs s {};
    return ::statvfs(QFile::encodeName(at.absoluteFilePath()).constData(), &s) == 0 && (s.f_flag & ST_RDONLY) != 0;
}

bool makeFolders(const QString& folder, FileFault& fault)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), ec);
    if (!ec)
        return true;
    const int error = ec.value();
    if (error == EEXIST || error == ENOTDIR || error == ENOENT)
        fault = FileFault::MissingFolder; // a file in a folder's place, or a parent gone meanwhile
    else if (error == EACCES && onReadOnlyDisk(folder))
        fault = FileFault::ReadOnlyDisk;
    else
        fault = classifyErrno(error);
    return false;
}

FileFault classifyPath(const QString& path, FileAction action)
{
    const QFileInfo info(path);
    if (info.isDir())
        return FileFault::IsDirectory;
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return FileFault::MissingFolder;
    // What cannot be written for lack of rights on a file system mounted read-only is the disk's.
    const auto refused = [&path] { return onReadOnlyDisk(path) ? FileFault::ReadOnlyDisk : FileFault::NoPermission; };
    // A name is removed from its folder, whatever the rights to the file itself.
    if (action == FileAction::Remove)
        return folder.isWritable() ? FileFault::Other : refused();
    if (!info.exists())
        return reads(action) ? FileFault::Missing : (folder.isWritable() ? FileFault::Other : refused());
    if (reads(action))
        return info.isReadable() ? FileFault::Other : FileFault::NoPermission;
    // A file is replaced through a new file beside it: the folder must be writable too.
    return info.isWritable() && folder.isWritable() ? FileFault::Other : refused();
}

FileFault classifyFile(const QFileDevice& file, FileAction action)
{
    return classifyFile(file, action, errno);
}

FileFault classifyFile(const QFileDevice& file, FileAction action, int systemErrno)
{
    const FileFault byPath = classifyPath(file.fileName(), action);
    if (byPath != FileFault::Other)
        return byPath;
    if (const int recorded = recordedErrno(file))
        return classifyErrno(recorded);
    const bool writes = action == FileAction::Write || action == FileAction::Create;
    switch (file.error()) {
    case QFileDevice::ResourceError: // a write that found no space left
        return FileFault::DiskFull;
    case QFileDevice::PermissionsError:
        return FileFault::NoPermission;
    case QFileDevice::NoError:
    case QFileDevice::WriteError:
        // A write cut short records no errno, often no error at all: the call that refused the
        // rest left it.
        if (writes && stopsWrites(systemErrno))
            return classifyErrno(systemErrno);
        return action == FileAction::Write ? FileFault::DiskError : FileFault::Other;
    default:
        return FileFault::Other;
    }
}

FileFault classifySqlite(int code, int systemErrno)
{
    if (code == SQLITE_IOERR_NOMEM)
        return FileFault::Other; // out of memory, no fault of the file
    switch (code & 0xff) {
    case SQLITE_IOERR: {
        // SQLite tells no room (ENOSPC) as SQLITE_FULL; a write beyond the file-size limit (EFBIG)
        // or the quota, a read-only or failing disk as an I/O error, told apart by its errno.
        const FileFault fault = classifyErrno(systemErrno);
        return fault == FileFault::Other || fault == FileFault::Missing || fault == FileFault::IsDirectory
                   ? FileFault::DiskError
                   : fault;
    }
    case SQLITE_CANTOPEN: {
        // Unknown or anything but these: the caller looks at the file itself.
        const FileFault fault = classifyErrno(systemErrno);
        return fault == FileFault::DiskError ? FileFault::Other : fault;
    }
    default:
        break;
    }
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FileFault::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return FileFault::NotDatabase;
    case SQLITE_FULL:
        return FileFault::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return FileFault::NoPermission;
    default:
        return FileFault::Other;
    }
}

int syncToDisk(int fd)
{
    int synced;
    do
        synced = ::fsync(fd);
    while (synced != 0 && errno == EINTR);
    return synced == 0 ? 0 : errno;
}

void commitSaveFile(QSaveFile& file)
{
    // Cancelled, the commit removes the temporary file and leaves the target alone.
    const auto cancel = [&file](const FileError& error) {
        file.cancelWriting();
        file.commit();
        throw error;
    };
    // A write that failed before keeps its error on the device (the writes after it are refused).
    if (file.error() != QFileDevice::NoError || !file.flush())
        cancel(FileError(FileAction::Write, file));
    // The bytes must be on the disk before the file takes the target's place: Qt's commit() syncs
    // too but renames the file whatever the sync answers, which would put a file the disk could
    // not write in place of the earlier one. A file that cannot be synced at all (EINVAL: no disk
    // file behind it) has nothing to wait for.
    const int syncErrno = syncToDisk(file.handle());
    if (syncErrno != 0 && syncErrno != EINVAL)
        cancel(FileError(FileAction::Write, file.fileName(), classifyErrno(syncErrno)));
    if (!file.commit())
        throw FileError(FileAction::Write, file);
}

void saveLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(FileAction::Create, file);
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8() + "\r\n";
        if (file.write(bytes) != bytes.size())
            throw FileError(FileAction::Write, file);
    }
    commitSaveFile(file);
}

void copyFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(FileAction::Open, in);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw FileError(FileAction::Create, out);
    for (;;) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd())
                throw FileError(FileAction::Read, in);
            break;
        }
        if (out.write(block) != block.size())
            throw FileError(FileAction::Write, out); // the unfinished new file goes with out
    }
    commitSaveFile(out);
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

FileError::FileError(FileAction action, const QString& path, FileFault fault)
    : FileError(fileErrorText(action, path, fault), path, fault, 0)
{
}

FileError::FileError(FileAction action, const QFileDevice& file)
    : FileError(action, file.fileName(), classifyFile(file, action))
{
}

FileError FileError::forFolder(FileAction action, const QString& path, FileFault fault)
{
    return FileError(folderErrorText(action, path, fault), path, fault, 0);
}

FileError::FileError(const QString& message, const QString& path, FileFault fault, int)
    : std::runtime_error(message.toStdString())
    , mMessage(message)
    , mPath(path)
    , mFault(fault)
{
}

} // namespace os
