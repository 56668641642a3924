#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A file no one may change while the object lives, root included (chattr +i): opening it for
// writing, writing through a descriptor opened before, renaming or removing it fail with EPERM.
// Setting the flag needs root (CAP_LINUX_IMMUTABLE) and a file system that keeps it; a test asks
// holds() and skips, with a reason, where it was refused. The flag is cleared at the end.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString& path) : mPath(path) { mHolds = setFlag(true); }
    ~ImmutableFile()
    {
        if (mHolds)
            setFlag(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool holds() const { return mHolds; }
    // The file (or folder) was moved to path, its flag with it: the flag is cleared there.
    void movedTo(const QString& path) { mPath = path; }

private:
    bool setFlag(bool on)
    {
        const int fd = ::open(QFile::encodeName(mPath).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString mPath;
    bool mHolds = false;
};
