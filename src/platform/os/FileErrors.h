#pragma once

#include <QString>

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
// The message of a database attached to a connection of no file of its own, which cannot tell
// which of its attached files failed: "Pripojenú databázu sa nedá použiť: ..."
QString attachedDatabaseErrorText(FileFault fault);
// The message of a failed write of temporary files into their folder: "Do dočasného priečinka /tmp
// sa nedá zapísať: na disku nie je dosť miesta."
QString temporaryFolderErrorText(const QString& folder, FileFault fault);

// The fault of a failed QFile/QSaveFile open, read, write or commit: from the file system
// (a folder of that name, a missing folder or file, no right to the file or its folder) and from
// the device's error (disk full; a write refused beyond the file-size limit or the quota is told
// so too). Call it right after the failed call, with the device as it is.
FileFault classifyFile(const QFileDevice& file, FileAction action);
// The same from a path alone (a check made before opening, a device gone).
FileFault classifyPath(const QString& path, FileAction action);
// The fault of a failed SQLite call from its result code (primary or extended), Other when the
// code is not a fault of the file (a wrong statement, a constraint, ...).
FileFault classifySqlite(int code);

// A file the program could not read or write. message() is the whole Slovak text; the messages
// that name the kind of a failure call it "FileError".
class FileError : public std::runtime_error
{
public:
    FileError(FileAction action, const QString& path, FileFault fault);
    // Classifies the failed device and names its file.
    FileError(FileAction action, const QFileDevice& file);

    QString message() const { return mMessage; }
    QString path() const { return mPath; }
    FileFault fault() const { return mFault; }

private:
    FileError(const QString& message, const QString& path, FileFault fault, int);

    QString mMessage;
    QString mPath;
    FileFault mFault;
};

// Replaces a QSaveFile's target with what was written to it. The bytes the device still buffers
// are written out and checked first: Qt's commit() renames the file even when that last write
// fails, which would put a cut file in the target's place. Any failure throws FileError (Write)
// naming the file, with the target as it was and the temporary file removed.
void commitSaveFile(QSaveFile& file);

// Makes a write beyond the process's file-size limit fail (EFBIG, told as a full disk) instead of
// ending the program by SIGXFSZ. Each program calls it once at start-up.
void ignoreFileSizeSignal();

} // namespace os
