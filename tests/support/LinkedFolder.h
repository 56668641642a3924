#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Keeps a folder of a program folder elsewhere, as an installation that holds it on another disk
// does: its contents are copied to target (a folder that need not exist; any disk), the folder is
// removed and a symbolic link to target takes its place. Links inside are copied as links. Call it
// while no connection has a database of the folder open. True when the link is in place.
inline bool moveAndLink(const QString& folder, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString copy = target + u'/' + QDir(folder).relativeFilePath(entry.filePath());
        const bool ok = entry.isSymLink() ? QFile::link(entry.symLinkTarget(), copy)
            : entry.isDir()               ? QDir().mkpath(copy)
                                          : QFile::copy(entry.filePath(), copy);
        if (!ok)
            return false;
    }
    return QDir(folder).removeRecursively() && QFile::link(target, folder);
}
