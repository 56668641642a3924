#pragma once

#include <QFile>
#include <QFileDevice>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// A folder in which no file can be created, removed or renamed while the object lives, whoever
// runs the tests: its mode becomes read and search only, and a process run as root gives up, on
// the calling thread, the rights that pass over file modes (CAP_DAC_OVERRIDE, CAP_FOWNER), so the
// folder's mode holds for it too. Threads started meanwhile inherit that; threads started before
// keep their rights. The mode and the rights come back at the end. A test asserts holds() before
// it relies on the folder.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path) : mPath(std::move(path)), mMode(QFile::permissions(mPath))
    {
        QFile::setPermissions(mPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (::geteuid() == 0 && capabilities(false, mCaps)) {
            __user_cap_data_struct lowered[2] = {mCaps[0], mCaps[1]};
            lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER));
            mLowered = capabilities(true, lowered);
        }
    }
    ~ReadOnlyFolder()
    {
        if (mLowered)
            capabilities(true, mCaps);
        QFile::setPermissions(mPath, mMode);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // True when a new file cannot be created in the folder.
    bool holds() const
    {
        QFile probe(mPath + QStringLiteral("/probe-read-only"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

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
