#include "report/FileWrites.h"

#include "platform/os/FileErrors.h"

#include <QSaveFile>

namespace report {

void openForWriting(QSaveFile& file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw os::FileError(os::FileAction::Create, file);
}

void writeAll(QSaveFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throwShortWrite(file);
}

void throwShortWrite(const QSaveFile& file)
{
    const os::FileFault fault = os::classifyFile(file, os::FileAction::Write);
    throw os::FileError(os::FileAction::Write, file.fileName(),
                        fault == os::FileFault::Other ? os::FileFault::DiskFull : fault);
}

} // namespace report
