/*
 * Defines fsync and fdatasync for the whole program and decides for each descriptor whether to
 * refuse it or to call the next definition, found with dlsym. The descriptor's path comes from
 * /proc/self/fd and is compared with the folder set by the live object. The armed flag lets syncs
 * skip that work while no object lives; the lock guards the folder and the way of failing.
 */
#include "support/FailingSync.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> armed{false};
std::atomic<int> refusedSyncs{0};
std::mutex folderLock;
std::string refusedFolder; // with a trailing "/"; guarded by folderLock
int refusedWith = EIO;     // guarded by folderLock
bool foldersOnly = false;  // guarded by folderLock

using SyncCall = int (*)(int);

// True when fd is a file inside the folder the syncs of which are refused.
bool refuses(int fd)
{
    if (!armed.load(std::memory_order_acquire))
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    // readlink writes no terminating zero, so size alone tells where the path ends.
    const ssize_t size = ::readlink(link, target, sizeof target);
    if (size <= 0)
        return false;
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    // The trailing "/" keeps the match to whole names: "/tmp/a/" covers "/tmp/a/x" but not
    // "/tmp/ab/x".
    const std::lock_guard lock(folderLock);
    return !refusedFolder.empty() && std::string_view(target, size_t(size)).starts_with(refusedFolder)
           && (folder || !foldersOnly);
}

// Takes the lock anew, which works only because refuses() has let it go: the mutex is not
// recursive.
int refusal()
{
    const std::lock_guard lock(folderLock);
    return refusedWith;
}

int sync(SyncCall real, int fd)
{
    const int before = errno;
    if (refuses(fd)) {
        refusedSyncs.fetch_add(1);
        errno = refusal();
        return -1;
    }
    errno = before;
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd);
}

SyncCall next(const char* name)
{
    return reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const SyncCall real = next("fsync");
    return sync(real, fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncCall real = next("fdatasync");
    return sync(real, fd);
}

FailingSync::FailingSync(const QString& folder, int error, bool onlyFolders)
{
    {
        const std::lock_guard lock(folderLock);
        // The canonical path has its symbolic links resolved, as the paths read from /proc have.
        refusedFolder = QFile::encodeName(QFileInfo(folder).canonicalFilePath()).toStdString() + "/";
        refusedWith = error;
        foldersOnly = onlyFolders;
    }
    refusedSyncs.store(0);
    armed.store(true, std::memory_order_release);
}

FailingSync::~FailingSync()
{
    // A sync already past the armed check finds the folder empty below and goes on to the real
    // call.
    armed.store(false, std::memory_order_release);
    const std::lock_guard lock(folderLock);
    refusedFolder.clear();
}

int FailingSync::refused() const
{
    return refusedSyncs.load();
}
