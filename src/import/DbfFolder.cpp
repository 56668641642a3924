#include "import/DbfFolder.h"

#include <QDir>
#include <QFileInfo>

namespace importing {

QString findFileNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (name.isEmpty() || name.contains('/') || !dir.exists())
        return {};
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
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
