#pragma once

#include <QFile>
#include <QFileDevice>
#include <QString>

#include <dirent.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// A folder whose entries cannot be listed while the object lives, whoever runs the tests: its mode
// keeps search and write but not read, and a process run as root gives up, on the calling thread,
// the rights that pass over file modes (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so the folder's
// mode holds for it too. A file of a known name in it can still be looked at. The mode and the
// rights come back at the end. A test asserts holds() before it relies on the folder.
class UnlistableFolder
{
public:
    explicit UnlistableFolder(QString path) : mPath(std::move(path)), mMode(QFile::permissions(mPath))
    {
        QFile::setPermissions(mPath, QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                         | QFileDevice::ExeOther);
        if (::geteuid() == 0 && capabilities(false, mCaps)) {
            __user_cap_data_struct lowered[2] = {mCaps[0], mCaps[1]};
            lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            mLowered = capabilities(true, lowered);
        }
    }
    ~UnlistableFolder()
    {
        if (mLowered)
            capabilities(true, mCaps);
        QFile::setPermissions(mPath, mMode);
    }
    UnlistableFolder(const UnlistableFolder&) = delete;
    UnlistableFolder& operator=(const UnlistableFolder&) = delete;

    // True when the folder's entries cannot be listed.
    bool holds() const
    {
        DIR* list = ::opendir(QFile::encodeName(mPath).constData());
        if (!list)
            return true;
        ::closedir(list);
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
