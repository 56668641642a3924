#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

class QFileDevice;
class QSaveFile;

namespace os {

// Why a file or a database file could not be used, in the terms the user is told.
enum class FileFault {
    IsDirectory,   // the name is a folder
    NoPermission,  // no right to read or write it (or its folder)
    DiskFull,      // no space left on the disk
    MissingFolder, // the folder the file should be in does not exist
    Missing,       // the file itself does not exist
    Locked,        // another program (or connection) holds it
    NotDatabase,   // the file is not a database, or is damaged
    ReadOnlyDisk,  // the file system is mounted read-only (EROFS)
    TooManyFiles,  // no more files can be opened (EMFILE, ENFILE)
    DiskError,     // the disk failed to read or write (EIO and any other system error)
    Other,         // none of the above can be told
};

// What the program was doing with the file.
enum class FileAction { Read, Open, Create, Write, Remove };

// The Slovak texts of file and database errors: every writer and reader of the program builds its
// message here, from the kind of the fault and the file's name, never from Qt's or SQLite's own
// English strings. Stateless and thread-safe.

// The reason alone: "je to priečinok, nie súbor", "na disku nie je dosť miesta", ...
// For MissingFolder it names the folder of path.
QString faultText(FileFault fault, const QString& path);
// The whole message naming the file: "Súbor /x/a.csv sa nedá zapísať: na disku nie je dosť miesta."
QString fileErrorText(FileAction action, const QString& path, FileFault fault);
// The message of a failed database file: "Databázu /x/a.add sa nedá otvoriť: ..."
QString databaseErrorText(const QString& path, FileFault fault);
// The message of a folder that could not be made, read, written into or removed: "Priečinok /x/Help
// sa nedá vytvoriť: disk je prístupný len na čítanie.", "Do priečinka /x/Help sa nedá zapísať: ..."
QString folderErrorText(FileAction action, const QString& path, FileFault fault);
// The message of a database attached to a connection of no file of its own, which cannot tell
// which of its attached files failed: "Pripojenú databázu sa nedá použiť: ..."
QString attachedDatabaseErrorText(FileFault fault);
// The message of a failed write of temporary files into their folder: "Do dočasného priečinka /tmp
// sa nedá zapísať: na disku nie je dosť miesta."
QString temporaryFolderErrorText(const QString& folder, FileFault fault);
// The message of a database whose disk and the temporary files' folder both have no room left.
QString databaseAndTemporaryFolderFullText(const QString& path, const QString& folder);
// The message of a database that found no room either on its disk or in the temporary files'
// folder, where which of them refused the write cannot be told.
QString databaseOrTemporaryFolderFullText(const QString& path, const QString& folder);

// The fault behind a failed system call's errno: no room for ENOSPC, EDQUOT and EFBIG (the disk,
// the quota or the file-size limit is full), no permission for EACCES and EPERM, a read-only file
// system for EROFS, too many open files for EMFILE and ENFILE, a missing file for ENOENT, a folder
// for EISDIR, Other for 0 (nothing known) and a disk error for any other.
FileFault classifyErrno(int error);
// The fault of a failed QFile/QSaveFile open, read, write, flush or commit: from the file system
// (a folder of that name, a missing folder or file, no right to the file or its folder, a
// read-only file system), then from the system's errno behind the failure, as the device recorded
// it or, where it recorded none (a write cut short by a full disk or the file-size limit), as
// systemErrno gives it, then from the device's error. Call it right after the failed call, with
// the device as it is and errno as that call left it.
FileFault classifyFile(const QFileDevice& file, FileAction action, int systemErrno);
FileFault classifyFile(const QFileDevice& file, FileAction action); // with errno as it is now
// The same from a path alone (a check made before opening, a device gone).
FileFault classifyPath(const QString& path, FileAction action);
// The fault of a failed SQLite call from its result code (primary or extended) and the errno
// behind it (read right after the failed call, see db::failedCallErrno; looked at for
// SQLITE_IOERR and SQLITE_CANTOPEN only): a full disk for SQLITE_FULL, an I/O error or a file that
// could not be opened by its errno (an I/O error is a disk error when its errno tells nothing
// more); Other when the code is not a fault of the file (a wrong statement, a constraint, ...) or
// a file that could not be opened tells nothing.
FileFault classifySqlite(int code, int systemErrno = 0);
// Creates the folder with its missing parent folders; true when it stands as a folder afterwards.
// Otherwise fault is set to the kind of the refusal, by the errno of the step that failed (a
// read-only disk, no permission, no room, too many open files, ...); a file standing where one of
// the folders should be is a missing folder.
bool makeFolders(const QString& folder, FileFault& fault);
// True when path, or the nearest folder above it that exists, is on a file system mounted
// read-only.
bool onReadOnlyDisk(const QString& path);

// A file the program could not read or write. message() is the whole Slovak text; the messages
// that name the kind of a failure call it "FileError".
class FileError : public std::runtime_error
{
public:
    FileError(FileAction action, const QString& path, FileFault fault);
    // Classifies the failed device and names its file; errno is read first thing, so construct it
    // right after the failed call.
    FileError(FileAction action, const QFileDevice& file);
    // A folder the program could not make, read, write into or remove (folderErrorText).
    static FileError forFolder(FileAction action, const QString& path, FileFault fault);

    QString message() const { return mMessage; }
    QString path() const { return mPath; }
    FileFault fault() const { return mFault; }

private:
    FileError(const QString& message, const QString& path, FileFault fault, int);

    QString mMessage;
    QString mPath;
    FileFault mFault;
};

// Writes what the system still holds of the open file (or folder) fd to the disk (fsync, again
// when a signal broke it off): 0 once done, else the errno of the refusal (EIO: the disk failed;
// EINVAL: no disk file behind fd, nothing to wait for). The caller tells what a refusal means.
int syncToDisk(int fd);

// Replaces a QSaveFile's target with what was written to it. The bytes the device still buffers
// are written out and checked first, then synced to the disk: Qt's commit() renames the file even
// when that last write or the sync fails, which would put a cut file, or one the disk could not
// write, in the target's place. Any failure throws FileError (Write) naming the target (never the
// temporary file), its kind from the errno of the refused call (a disk that fails the sync, EIO:
// a disk error), with the target as it was and the temporary file removed.
void commitSaveFile(QSaveFile& file);

// Writes the lines to the file (UTF-8, each ended by CR LF) whole or not at all, through
// commitSaveFile: a failure throws FileError naming the file, with the earlier file kept.
void saveLines(const QString& path, const QStringList& lines);

// Copies the file source over target whole or not at all: the copy is written to a new file
// beside target and renamed over it, so a failed copy leaves target as it was (or absent) and
// nothing beside it. A failure throws FileError: a source that cannot be opened or read is named
// with Open or Read, a target that cannot be made or written with Create or Write; its kind comes
// from the errno of the call that failed.
void copyFile(const QString& source, const QString& target);

// Makes a write beyond the process's file-size limit fail (EFBIG, told as a full disk) instead of
// ending the program by SIGXFSZ. Each program calls it once at start-up.
void ignoreFileSizeSignal();

} // namespace os
