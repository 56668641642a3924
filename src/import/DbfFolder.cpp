#include "import/DbfFolder.h"

#include "platform/os/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

#include <cerrno>
#include <memory>

namespace importing {

QString findFileNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (name.isEmpty() || name.contains('/') || !dir.exists())
        return {};
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Listed by the system itself: a folder that cannot be listed is not an empty one.
    const std::unique_ptr<DIR, int (*)(DIR*)> list(::opendir(QFile::encodeName(dir.absolutePath()).constData()),
                                                    ::closedir);
    if (!list) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {}; // gone meanwhile: as a missing folder
        throw os::FileError::forFolder(os::FileAction::Read, folder, os::classifyErrno(error));
    }
    QString found;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(list.get());
        if (!entry) {
            if (errno != 0)
                throw os::FileError::forFolder(os::FileAction::Read, folder, os::classifyErrno(errno));
            break;
        }
        const QString entryName = QFile::decodeName(entry->d_name);
        if (entryName.compare(name, Qt::CaseInsensitive) != 0 || entry->d_type == DT_DIR
            || ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) && QFileInfo(dir.filePath(entryName)).isDir()))
            continue;
        // Of names that differ in case alone, the same one every time.
        if (found.isEmpty() || entryName < found)
            found = entryName;
    }
    return found.isEmpty() ? QString() : dir.filePath(found);
}

QString findDbfTable(const QString& folder, const QString& prefix, const QString& code)
{
    if (!isAreaCode(code))
        return {};
    return findFileNoCase(folder, prefix + code + QStringLiteral(".DBF"));
}

QString findMemoFile(const QString& dbfPath)
{
    const QFileInfo info(dbfPath);
    return findFileNoCase(info.path(), info.completeBaseName() + QStringLiteral(".FPT"));
}

} // namespace importing
