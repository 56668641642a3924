/*
 * Finds the import's files by name without regard to case, also where the file system tells case
 * apart. findDbfTable and findMemoFile only compose a name; findFileNoCase tries it as written and
 * then searches what listFolder returns. A missing file gives an empty path, while a folder that
 * cannot be listed throws.
 */
#include "import/DbfFolder.h"

#include "platform/os/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

#include <cerrno>
#include <memory>

namespace importing {

QList<FolderEntry> listFolder(const QString& folder)
{
    const QDir dir(folder);
    const std::unique_ptr<DIR, int (*)(DIR*)> list(::opendir(QFile::encodeName(dir.absolutePath()).constData()),
                                                    ::closedir);
    if (!list) {
        // Kept at once, since a later call may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {}; // missing or gone meanwhile
        throw os::FileError::forFolder(os::FileAction::Read, folder, os::classifyErrno(error));
    }
    QList<FolderEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on an error; only an errno cleared beforehand
        // tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(list.get());
        if (!entry) {
            if (errno != 0)
                throw os::FileError::forFolder(os::FileAction::Read, folder, os::classifyErrno(errno));
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // The entry type spares a file query per name; only links and entries of unknown type are
        // looked up, and QFileInfo follows the link.
        const bool isFolder = entry->d_type == DT_DIR
            || ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) && QFileInfo(dir.filePath(name)).isDir());
        entries.append({name, isFolder});
    }
    return entries;
}

QString findFileNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // A name with '/' could lead out of the folder, so it finds nothing.
    if (name.isEmpty() || name.contains('/') || !dir.exists())
        return {};
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Listed by the system itself: a folder that cannot be listed is not an empty one.
    QString found;
    for (const FolderEntry& entry : listFolder(folder)) {
        if (entry.isFolder || entry.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Of names that differ in case alone, the same one every time.
        if (found.isEmpty() || entry.name < found)
            found = entry.name;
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
    // Only the last extension is dropped: "pa123456.dbf" looks for "pa123456.FPT".
    const QFileInfo info(dbfPath);
    return findFileNoCase(info.path(), info.completeBaseName() + QStringLiteral(".FPT"));
}

} // namespace importing
