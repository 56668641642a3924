#include "TempProgramFolder.h"

#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TempProgramFolder::TempProgramFolder(bool withShippedFiles)
{
    if (withShippedFiles) {
        const QString shipped = qEnvironmentVariable("ORDAVIN_SHIPPED_DIR");
        QDirIterator it(shipped, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString src = it.next();
            const QString rel = QDir(shipped).relativeFilePath(src);
            const QString dst = mDir.filePath(rel);
            QDir().mkpath(QFileInfo(dst).absolutePath());
            if (QFileInfo(src).fileName() != QLatin1String(".keep"))
                QFile::copy(src, dst);
        }
        // The catalogue is made by the build from its schema; copy it when the build has it.
        const QString built = qEnvironmentVariable("ORDAVIN_BUILD_DIR") + "/Ordavin/Database/Default/Default.add";
        if (QFileInfo::exists(built) && !QFileInfo::exists(mDir.filePath("Database/Default/Default.add")))
            QFile::copy(built, mDir.filePath("Database/Default/Default.add"));
    }
    os::ProgramFolder::set(mDir.path());
}

TempProgramFolder::~TempProgramFolder()
{
    os::ProgramFolder::set(QString());
}

QString TempProgramFolder::path() const
{
    return os::ProgramFolder::path();
}

QString TempProgramFolder::file(const QString& relative) const
{
    return path() + relative;
}

void TempProgramFolder::write(const QString& relative, const QByteArray& content) const
{
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}
