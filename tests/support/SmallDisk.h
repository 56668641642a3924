#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/statvfs.h>

// A real disk of its own for a test: a tmpfs of the given size mounted on a fresh temporary folder
// while the object lives (unmounted, lazily, at the end whatever happened). Mounting needs root
// and a system that allows it; a test asks mounted() and takes another way to the same failure, or
// skips, where it was refused. fill() takes the disk's room but for the given bytes, so the next
// writes fail with ENOSPC (SQLITE_FULL for SQLite).
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes = 4 * 1024 * 1024)
    {
        if (!mDir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        mMounted = ::mount("tmpfs", QFile::encodeName(mDir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mDir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mMounted; }
    QString path() const { return mDir.path(); }

    // The bytes still free on the disk.
    qint64 freeBytes() const
    {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(mDir.path()).constData(), &s) != 0)
            return -1;
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }

    // Fills the disk with a hidden file until no more than leave bytes are free; release() gives
    // the room back.
    bool fill(qint64 leave = 0)
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray block(4096, '\0');
        while (freeBytes() > leave) {
            const qint64 chunk = qMin<qint64>(block.size(), qMax<qint64>(freeBytes() - leave, 1));
            if (filler.write(block.constData(), chunk) != chunk || !filler.flush())
                break;
        }
        filler.close();
        return freeBytes() <= qMax<qint64>(leave, 4096);
    }
    void release() { QFile::remove(fillerPath()); }

    // Mounts the disk again read-only (every write then fails with EROFS), or writable again.
    bool setReadOnly(bool readOnly)
    {
        return mMounted
               && ::mount(nullptr, QFile::encodeName(mDir.path()).constData(), nullptr,
                          MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    QString fillerPath() const { return mDir.path() + QStringLiteral("/.filler"); }

    QTemporaryDir mDir;
    bool mMounted = false;
};
