#pragma once

#include "RestrictedFolder.h"

// A folder in which no file can be created, removed or renamed while the object lives, whoever
// runs the tests: its mode becomes read and search only, and a process run as root gives up, on
// the calling thread, the rights that pass over file modes (CAP_DAC_OVERRIDE, CAP_FOWNER), so the
// folder's mode holds for it too. Threads started meanwhile inherit that; threads started before
// keep their rights. The mode and the rights come back at the end. A test asserts holds() before
// it relies on the folder.
class ReadOnlyFolder : private RestrictedFolder
{
public:
    explicit ReadOnlyFolder(QString path)
        : RestrictedFolder(std::move(path),
                           QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                               | QFileDevice::ReadOther | QFileDevice::ExeOther,
                           (1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER))
    {
    }

    // True when a new file cannot be created in the folder.
    bool holds() const
    {
        QFile probe(path() + QStringLiteral("/probe-read-only"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }
};
