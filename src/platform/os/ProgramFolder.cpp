/*
 * Caches the program folder in one string shared by all callers under a mutex; an empty string
 * means "not worked out yet", so after set("") the next path() asks Qt again.
 */
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace os {

namespace {
QMutex gMutex;
QString gFolder;

QString withSlash(QString p)
{
    p = QDir::cleanPath(p);
    // cleanPath leaves the slash only on the root, so "/" stays "/" and "/opt/x" becomes
    // "/opt/x/".
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}
} // namespace

QString ProgramFolder::path()
{
    QMutexLocker lock(&gMutex);
    if (gFolder.isEmpty())
        gFolder = withSlash(QCoreApplication::applicationDirPath());
    return gFolder;
}

QString ProgramFolder::file(const QString& relative)
{
    return path() + relative;
}

void ProgramFolder::set(const QString& folder)
{
    QMutexLocker lock(&gMutex);
    gFolder = folder.isEmpty() ? QString() : withSlash(QDir(folder).absolutePath());
}

bool ProgramFolder::makeCurrent()
{
    return QDir::setCurrent(path());
}

} // namespace os
