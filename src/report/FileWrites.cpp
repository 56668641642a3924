#include "report/FileWrites.h"

#include "platform/os/FileErrors.h"

#include <QSaveFile>

#include <cerrno>

namespace report {

void openForWriting(QSaveFile& file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw os::FileError(os::FileAction::Create, file);
}

void writeAll(QSaveFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throwShortWrite(file, errno);
}

void throwShortWrite(const QSaveFile& file, int systemErrno)
{
    // A write that fell short is a fault of the disk, whatever else cannot be told.
    const os::FileFault fault = os::classifyFile(file, os::FileAction::Write, systemErrno);
    throw os::FileError(os::FileAction::Write, file.fileName(),
                        fault == os::FileFault::Other ? os::FileFault::DiskError : fault);
}

} // namespace report
