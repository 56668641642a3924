#include "platform/db/WriteWatch.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>

namespace db {

namespace {

// The refused write or read noted on this thread. Plain data, so that noting it from inside
// SQLite's calls needs no more than a copy of the name.
struct Noted
{
    bool any = false;
    bool read = false;
    bool temporary = false;
    std::string database;
    int systemErrno = 0;
};

thread_local Noted noted;

// The system's own file layer, which every call is handed on to.
sqlite3_vfs* real = nullptr;

// A file of SQLite as the watch hands it on: the system's file follows it in the same block.
struct WatchedFile
{
    sqlite3_file base;
    sqlite3_file* file;
    const char* database; // the database the file belongs to (SQLite keeps the name while it is open)
    bool temporary;
};

WatchedFile* watched(sqlite3_file* f)
{
    return reinterpret_cast<WatchedFile*>(f);
}

void note(bool temporary, const char* database, int systemErrno, bool read = false)
{
    if (noted.any)
        return; // the first refusal is the cause; what fails after it (a rollback) follows from it
    try {
        noted.database = database ? database : "";
    } catch (...) {
        noted.database.clear();
    }
    noted.any = true;
    noted.read = read;
    noted.temporary = temporary;
    noted.systemErrno = systemErrno;
}

// Notes a refusal of what rc answers for f.
int notedIfRefused(sqlite3_file* f, int rc)
{
    if (rc != SQLITE_OK) {
        const int systemErrno = errno;
        const WatchedFile* w = watched(f);
        note(w->temporary, w->database, systemErrno);
    }
    return rc;
}

int xClose(sqlite3_file* f)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods ? file->pMethods->xClose(file) : SQLITE_OK;
}

int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file* file = watched(f)->file;
    const int rc = file->pMethods->xRead(file, buffer, amount, offset);
    // A read past the end of a file cut short is no refusal: SQLite takes the missing bytes as
    // zeros (and finds the file damaged, if it is). A refused read is noted with the errno the
    // system's file kept for it: SQLite tells a read's EIO as a damaged file (SQLITE_CORRUPT), so
    // only the errno tells a failing disk apart.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
        int systemErrno = errno;
        int kept = 0;
        if (file->pMethods->xFileControl(file, SQLITE_FCNTL_LAST_ERRNO, &kept) == SQLITE_OK && kept != 0)
            systemErrno = kept;
        const WatchedFile* w = watched(f);
        note(w->temporary, w->database, systemErrno, true);
    }
    return rc;
}

int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file* file = watched(f)->file;
    return notedIfRefused(f, file->pMethods->xWrite(file, buffer, amount, offset));
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_file* file = watched(f)->file;
    return notedIfRefused(f, file->pMethods->xTruncate(file, size));
}

int xSync(sqlite3_file* f, int flags)
{
    sqlite3_file* file = watched(f)->file;
    return notedIfRefused(f, file->pMethods->xSync(file, flags));
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xFileSize(file, size);
}

int xLock(sqlite3_file* f, int lock)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xLock(file, lock);
}

int xUnlock(sqlite3_file* f, int lock)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xUnlock(file, lock);
}

int xCheckReservedLock(sqlite3_file* f, int* reserved)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xCheckReservedLock(file, reserved);
}

int xFileControl(sqlite3_file* f, int op, void* arg)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xFileControl(file, op, arg);
}

int xSectorSize(sqlite3_file* f)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xSectorSize(file);
}

int xDeviceCharacteristics(sqlite3_file* f)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xDeviceCharacteristics(file);
}

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    sqlite3_file* file = watched(f)->file;
    const int rc = file->pMethods->xShmMap(file, region, size, extend, out);
    // A read-only index is SQLite's to handle (it reads the log without one), no refused write.
    return (rc & 0xff) == SQLITE_READONLY ? rc : notedIfRefused(f, rc);
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xShmLock(file, offset, n, flags);
}

void xShmBarrier(sqlite3_file* f)
{
    sqlite3_file* file = watched(f)->file;
    file->pMethods->xShmBarrier(file);
}

int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xShmUnmap(file, deleteFlag);
}

int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xFetch(file, offset, amount, out);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    sqlite3_file* file = watched(f)->file;
    return file->pMethods->xUnfetch(file, offset, page);
}

// The methods of a watched file, one set for each version the system's file may have: SQLite
// calls the methods of a version only when the file's version has them.
constexpr sqlite3_io_methods methods(int version)
{
    return {version,      xClose,        xRead,       xWrite,       xTruncate,   xSync,   xFileSize,
            xLock,        xUnlock,       xCheckReservedLock,        xFileControl, xSectorSize,
            xDeviceCharacteristics,      xShmMap,     xShmLock,     xShmBarrier, xShmUnmap,
            xFetch,       xUnfetch};
}
const sqlite3_io_methods kMethods[] = {methods(1), methods(2), methods(3)};

// The database a file belongs to, from the name SQLite opens it by (and keeps while it is open).
const char* databaseOf(const char* name, int flags)
{
    if (!name)
        return nullptr;
    if (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))
        return sqlite3_filename_database(name);
    return name; // the database itself; a super-journal lies beside the main database
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    WatchedFile* w = watched(f);
    w->file = reinterpret_cast<sqlite3_file*>(w + 1);
    w->file->pMethods = nullptr;
    // A file without a name is a temporary one, made in SQLite's temporary folder.
    w->temporary = name == nullptr;
    w->database = databaseOf(name, flags);
    errno = 0;
    const int rc = real->xOpen(real, name, w->file, flags, outFlags);
    if (rc != SQLITE_OK)
        note(w->temporary, w->database, errno);
    // A file the system opened is closed through the watch even when the open failed.
    const int version = w->file->pMethods ? w->file->pMethods->iVersion : 0;
    w->base.pMethods = version >= 1 ? &kMethods[std::clamp(version, 1, 3) - 1] : nullptr;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return real->xDelete(real, name, syncDir);
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return real->xAccess(real, name, flags, result);
}

int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return real->xFullPathname(real, name, size, out);
}

void* xDlOpen(sqlite3_vfs*, const char* name)
{
    return real->xDlOpen(real, name);
}

void xDlError(sqlite3_vfs*, int size, char* out)
{
    real->xDlError(real, size, out);
}

void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return real->xDlSym(real, handle, symbol);
}

void xDlClose(sqlite3_vfs*, void* handle)
{
    real->xDlClose(real, handle);
}

int xRandomness(sqlite3_vfs*, int size, char* out)
{
    return real->xRandomness(real, size, out);
}

int xSleep(sqlite3_vfs*, int microseconds)
{
    return real->xSleep(real, microseconds);
}

int xCurrentTime(sqlite3_vfs*, double* now)
{
    return real->xCurrentTime(real, now);
}

int xGetLastError(sqlite3_vfs*, int size, char* out)
{
    return real->xGetLastError(real, size, out);
}

int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return real->xCurrentTimeInt64(real, now);
}

int xSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call)
{
    return real->xSetSystemCall(real, name, call);
}

sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs*, const char* name)
{
    return real->xGetSystemCall(real, name);
}

const char* xNextSystemCall(sqlite3_vfs*, const char* name)
{
    return real->xNextSystemCall(real, name);
}

sqlite3_vfs watch;

} // namespace

void watchWrites()
{
    static std::once_flag once;
    std::call_once(once, [] {
        real = sqlite3_vfs_find(nullptr);
        if (!real)
            return;
        watch = *real;
        watch.szOsFile = int(sizeof(WatchedFile)) + real->szOsFile;
        watch.pNext = nullptr;
        watch.zName = "ordavin-watch";
        watch.pAppData = nullptr;
        watch.xOpen = xOpen;
        watch.xDelete = xDelete;
        watch.xAccess = xAccess;
        watch.xFullPathname = xFullPathname;
        watch.xDlOpen = real->xDlOpen ? xDlOpen : nullptr;
        watch.xDlError = real->xDlError ? xDlError : nullptr;
        watch.xDlSym = real->xDlSym ? xDlSym : nullptr;
        watch.xDlClose = real->xDlClose ? xDlClose : nullptr;
        watch.xRandomness = xRandomness;
        watch.xSleep = xSleep;
        watch.xCurrentTime = xCurrentTime;
        watch.xGetLastError = xGetLastError;
        if (real->iVersion >= 2)
            watch.xCurrentTimeInt64 = real->xCurrentTimeInt64 ? xCurrentTimeInt64 : nullptr;
        if (real->iVersion >= 3) {
            watch.xSetSystemCall = real->xSetSystemCall ? xSetSystemCall : nullptr;
            watch.xGetSystemCall = real->xGetSystemCall ? xGetSystemCall : nullptr;
            watch.xNextSystemCall = real->xNextSystemCall ? xNextSystemCall : nullptr;
        }
        sqlite3_vfs_register(&watch, 1);
    });
}

void startCall()
{
    if (noted.any)
        noted = Noted{};
    errno = 0;
}

std::optional<RefusedWrite> takeRefusedWrite()
{
    if (!noted.any)
        return std::nullopt;
    RefusedWrite refused{noted.temporary, QString::fromStdString(noted.database), noted.systemErrno, noted.read};
    noted = Noted{};
    return refused;
}

} // namespace db
