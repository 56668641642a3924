#include "platform/os/FileErrors.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>

#include <csignal>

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

QString attachedDatabaseErrorText(FileFault fault)
{
    return QStringLiteral("Pripojenú databázu sa nedá použiť: %1.").arg(faultText(fault, QString()));
}

QString temporaryFolderErrorText(const QString& folder, FileFault fault)
{
    return QStringLiteral("Do dočasného priečinka %1 sa nedá zapísať: %2.").arg(shown(folder), faultText(fault, folder));
}

FileFault classifyPath(const QString& path, FileAction action)
{
    const QFileInfo info(path);
    if (info.isDir())
        return FileFault::IsDirectory;
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return FileFault::MissingFolder;
    // A name is removed from its folder, whatever the rights to the file itself.
    if (action == FileAction::Remove)
        return folder.isWritable() ? FileFault::Other : FileFault::NoPermission;
    if (!info.exists())
        return reads(action) ? FileFault::Missing
                             : (folder.isWritable() ? FileFault::Other : FileFault::NoPermission);
    if (reads(action))
        return info.isReadable() ? FileFault::Other : FileFault::NoPermission;
    // A file is replaced through a new file beside it: the folder must be writable too.
    return info.isWritable() && folder.isWritable() ? FileFault::Other : FileFault::NoPermission;
}

FileFault classifyFile(const QFileDevice& file, FileAction action)
{
    const FileFault byPath = classifyPath(file.fileName(), action);
    if (byPath != FileFault::Other)
        return byPath;
    switch (file.error()) {
    case QFileDevice::ResourceError: // a write that found no space left
        return FileFault::DiskFull;
    case QFileDevice::PermissionsError:
        return FileFault::NoPermission;
    case QFileDevice::WriteError: // a write refused once the file was open: beyond the file-size
                                  // limit (EFBIG) or the user's quota, no room in either case
        return action == FileAction::Write ? FileFault::DiskFull : FileFault::Other;
    default:
        return FileFault::Other;
    }
}

FileFault classifySqlite(int code)
{
    // A write the file system refused: SQLite tells no room (ENOSPC) as SQLITE_FULL, and a write
    // beyond the file-size limit (EFBIG) or the quota as this, no room in either case.
    if (code == SQLITE_IOERR_WRITE)
        return FileFault::DiskFull;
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

void commitSaveFile(QSaveFile& file)
{
    // A write that failed before keeps its error on the device (the writes after it are refused).
    if (file.error() != QFileDevice::NoError || !file.flush()) {
        const FileError error(FileAction::Write, file);
        // Cancelled, the commit removes the temporary file and leaves the target alone.
        file.cancelWriting();
        file.commit();
        throw error;
    }
    if (!file.commit())
        throw FileError(FileAction::Write, file);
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

FileError::FileError(const QString& message, const QString& path, FileFault fault, int)
    : std::runtime_error(message.toStdString())
    , mMessage(message)
    , mPath(path)
    , mFault(fault)
{
}

} // namespace os
