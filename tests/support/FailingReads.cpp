/*
 * Puts three functions in the place of SQLite's "read", "pread" and "pread64" calls; each asks
 * refuses() about its descriptor, then fails with EIO or hands the read on to the saved call. The
 * constructor stores the file's identity, swaps the calls and arms the check last; the destructor
 * disarms first and then puts the calls back. The state is global to the process, since the
 * replaced calls get no pointer to an object.
 */
#include "support/FailingReads.h"

#include <QFile>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> armed{false};
std::atomic<dev_t> refusedDevice{0};
std::atomic<ino_t> refusedInode{0};
std::atomic<int> refusedReads{0};

using ReadCall = ssize_t (*)(int, void*, size_t);
using PreadCall = ssize_t (*)(int, void*, size_t, off_t);

// The calls SQLite used before, which every other read is handed on to; null when not replaced.
std::atomic<sqlite3_syscall_ptr> realRead{nullptr};
std::atomic<sqlite3_syscall_ptr> realPread{nullptr};
std::atomic<sqlite3_syscall_ptr> realPread64{nullptr};

bool refuses(int fd)
{
    if (!armed.load(std::memory_order_acquire))
        return false;
    // A successful fstat may still change errno, so the old value is put back for reads that are
    // handed on.
    const int before = errno;
    struct stat st {};
    // Device and inode match however the file was opened, through a link too. A descriptor that
    // fstat cannot tell is not refused.
    const bool refused = ::fstat(fd, &st) == 0 && st.st_dev == refusedDevice.load() && st.st_ino == refusedInode.load();
    errno = before;
    if (refused) {
        refusedReads.fetch_add(1);
        errno = EIO;
    }
    return refused;
}

ssize_t failingRead(int fd, void* buffer, size_t size)
{
    return refuses(fd) ? -1 : reinterpret_cast<ReadCall>(realRead.load())(fd, buffer, size);
}

ssize_t failingPread(int fd, void* buffer, size_t size, off_t offset)
{
    return refuses(fd) ? -1 : reinterpret_cast<PreadCall>(realPread.load())(fd, buffer, size, offset);
}

ssize_t failingPread64(int fd, void* buffer, size_t size, off_t offset)
{
    return refuses(fd) ? -1 : reinterpret_cast<PreadCall>(realPread64.load())(fd, buffer, size, offset);
}

struct Replaced
{
    const char* name;
    sqlite3_syscall_ptr failing;
    std::atomic<sqlite3_syscall_ptr>* real;
};
const Replaced replaced[] = {
    {"read", reinterpret_cast<sqlite3_syscall_ptr>(failingRead), &realRead},
    {"pread", reinterpret_cast<sqlite3_syscall_ptr>(failingPread), &realPread},
    {"pread64", reinterpret_cast<sqlite3_syscall_ptr>(failingPread64), &realPread64},
};

} // namespace

FailingReads::FailingReads(const QString& path)
{
    struct stat st {};
    sqlite3_vfs* layer = sqlite3_vfs_find("unix");
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !layer || layer->iVersion < 3
        || !layer->xSetSystemCall)
        return;
    refusedDevice.store(st.st_dev);
    refusedInode.store(st.st_ino);
    refusedReads.store(0);
    for (const Replaced& call : replaced) {
        const sqlite3_syscall_ptr current = layer->xGetSystemCall(layer, call.name);
        if (!current)
            continue; // a call this build of SQLite does not make
        // Saved before the swap, because the failing call may run as soon as it is installed and
        // would otherwise jump through null.
        call.real->store(current);
        if (layer->xSetSystemCall(layer, call.name, call.failing) == SQLITE_OK)
            mHolds = true;
        else
            call.real->store(nullptr);
    }
    // Pairs with the acquire load in refuses(): a thread that sees armed set sees the device and
    // inode stored above.
    armed.store(mHolds, std::memory_order_release);
}

FailingReads::~FailingReads()
{
    armed.store(false, std::memory_order_release);
    sqlite3_vfs* layer = sqlite3_vfs_find("unix");
    // The saved calls stay where a read begun meanwhile may still take them.
    for (const Replaced& call : replaced)
        if (const sqlite3_syscall_ptr saved = call.real->load(); saved && layer)
            layer->xSetSystemCall(layer, call.name, saved);
}

int FailingReads::refused() const
{
    return refusedReads.load();
}
