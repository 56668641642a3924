/*
 * Copies the shipped tree named by ORDAVIN_SHIPPED_DIR into a temporary directory, makes that the
 * process-wide program folder and builds the catalogue by running the schema script. Later paths
 * are resolved through os::ProgramFolder rather than mDir, so the folder must be set before file()
 * or anything built on it is used.
 */
#include "TempProgramFolder.h"

#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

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
            // The folder is made before this test, so one that holds nothing but .keep still
            // exists in the copy, empty.
            if (QFileInfo(src).fileName() != QLatin1String(".keep"))
                QFile::copy(src, dst);
        }
    }
    os::ProgramFolder::set(mDir.path());
    if (withShippedFiles)
        createCatalogue();
}

void TempProgramFolder::createCatalogue() const
{
    // Made here from the shipped schema, as the build makes it: never a copy of build/Ordavin's
    // catalogue, which holds whatever areas the developer imported there.
    const QString shipped = qEnvironmentVariable("ORDAVIN_SHIPPED_DIR") + "/Database/Default/Default.sql";
    QFile script(shipped);
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + shipped.toStdString());
    const QString target = file("Database/Default/Default.add");
    QDir().mkpath(QFileInfo(target).absolutePath());
    // An earlier catalogue is removed first, so that the script starts from an empty database.
    QFile::remove(target);
    db::Connection conn(target, db::Connection::OpenMode::Create);
    db::runScript(conn, QString::fromUtf8(script.readAll()));
}

void TempProgramFolder::copyShipped(const QString& relativeFolder) const
{
    const QString shipped = qEnvironmentVariable("ORDAVIN_SHIPPED_DIR") + u'/' + relativeFolder;
    QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // For "Reporty", a shipped sub/Rep2.pts lands in Reporty/sub/Rep2.pts of the program
        // folder.
        const QString dst = file(relativeFolder + u'/' + QDir(shipped).relativeFilePath(src));
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // QFile::copy never overwrites, so a file already there must go first to be replaced by
        // the shipped one.
        QFile::remove(dst);
        QFile::copy(src, dst);
    }
}

TempProgramFolder::~TempProgramFolder()
{
    // Runs before mDir is destroyed, so the program folder no longer points at the directory when
    // that is deleted.
    os::ProgramFolder::set(QString());
}

QString TempProgramFolder::path() const
{
    return os::ProgramFolder::path();
}

QString TempProgramFolder::file(const QString& relative) const
{
    // Nothing is put between the two parts: this relies on path() ending in '/'.
    return path() + relative;
}

void TempProgramFolder::write(const QString& relative, const QByteArray& content) const
{
    writeFileWithFolders(file(relative), content);
}

void writeFileWithFolders(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}
