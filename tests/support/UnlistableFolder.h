#pragma once

#include "RestrictedFolder.h"

#include <dirent.h>

// A folder whose entries cannot be listed while the object lives, whoever runs the tests: its mode
// keeps search and write but not read, and a process run as root gives up, on the calling thread,
// the rights that pass over file modes (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so the folder's
// mode holds for it too. A file of a known name in it can still be looked at. The mode and the
// rights come back at the end. A test asserts holds() before it relies on the folder.
class UnlistableFolder : private RestrictedFolder
{
public:
    explicit UnlistableFolder(QString path)
        : RestrictedFolder(std::move(path),
                           QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther,
                           (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH))
    {
    }

    // True when the folder's entries cannot be listed.
    bool holds() const
    {
        DIR* list = ::opendir(QFile::encodeName(path()).constData());
        if (!list)
            return true;
        ::closedir(list);
        return false;
    }
};
