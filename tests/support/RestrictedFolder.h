#pragma once

#include <QFile>
#include <QFileDevice>
#include <QString>

#include <utility>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// A folder given a mode while the object lives that holds whoever runs the tests: a process run as
// root gives up, on the calling thread, the capabilities in `overriding` (a mask of
// 1u << CAP_..., those that pass over file modes), so the folder's mode holds for it too. Threads
// started meanwhile inherit that; threads started before keep their rights. The mode and the
// rights come back at the end. UnlistableFolder and ReadOnlyFolder are made of it.
class RestrictedFolder
{
public:
    RestrictedFolder(const RestrictedFolder&) = delete;
    RestrictedFolder& operator=(const RestrictedFolder&) = delete;

protected:
    RestrictedFolder(QString path, QFileDevice::Permissions mode, __u32 overriding)
        : mPath(std::move(path)), mMode(QFile::permissions(mPath))
    {
        QFile::setPermissions(mPath, mode);
        if (::geteuid() == 0 && capabilities(false, mCaps)) {
            __user_cap_data_struct lowered[2] = {mCaps[0], mCaps[1]};
            lowered[0].effective &= ~overriding;
            mLowered = capabilities(true, lowered);
        }
    }
    ~RestrictedFolder()
    {
        if (mLowered)
            capabilities(true, mCaps);
        QFile::setPermissions(mPath, mMode);
    }

    const QString& path() const { return mPath; }

private:
    // Reads (or with set, writes) the calling thread's capability sets.
    static bool capabilities(bool set, __user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
    }

    QString mPath;
    QFileDevice::Permissions mMode;
    __user_cap_data_struct mCaps[2] = {};
    bool mLowered = false;
};
