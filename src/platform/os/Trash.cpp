#include "platform/os/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// True when the path names anything, a dangling symbolic link included.
bool present(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isRealDir(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes "<trash>/files" and "<trash>/info"; a trash folder made here is the user's alone.
bool prepareTrash(const QString& trash, QString* error)
{
    const bool existed = QFileInfo(trash).isDir();
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
        return fail(error, QStringLiteral("The trash folder %1 cannot be made").arg(trash));
    if (!existed)
        ::chmod(QFile::encodeName(trash).constData(), 0700);
    if (!QFileInfo(trash + QStringLiteral("/files")).isDir() || !QFileInfo(trash + QStringLiteral("/info")).isDir())
        return fail(error, QStringLiteral("The trash folder %1 is not usable").arg(trash));
    return true;
}

enum class Move { Done, OtherDevice, Failed };

Move moveInto(const QString& trash, const QString& source, QString* error)
{
    if (!prepareTrash(trash, error))
        return Move::Failed;
    const QString base = QFileInfo(source).fileName();
    const QByteArray record = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(source, "/")
        + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + "\n";
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? base : base + u'.' + QString::number(n);
        const QString target = trash + QStringLiteral("/files/") + name;
        QFile info(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        // The record is created exclusively first: it reserves the name against other programs.
        if (present(target) || !info.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (info.write(record) != record.size() || !info.flush()) {
            info.close();
            info.remove();
            fail(error, QStringLiteral("The trash record for %1 cannot be written").arg(source));
            return Move::Failed;
        }
        info.close();
        if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
            const int err = errno;
            info.remove();
            if (err == EXDEV)
                return Move::OtherDevice;
            fail(error, QStringLiteral("%1 cannot be moved to the trash: %2")
                            .arg(source, QString::fromLocal8Bit(std::strerror(err))));
            return Move::Failed;
        }
        if (present(source) || !present(target)) {
            fail(error, QStringLiteral("%1 did not arrive in the trash").arg(source));
            return Move::Failed;
        }
        return Move::Done;
    }
    fail(error, QStringLiteral("No free name for %1 in the trash").arg(source));
    return Move::Failed;
}

} // namespace

bool tryMoveToTrash(const QString& path, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("No file or folder named for the trash"));
    const QString source = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (source == QLatin1String("/") || QFileInfo(source).fileName().isEmpty())
        return fail(error, QStringLiteral("%1 cannot be moved to the trash").arg(path));
    if (!present(source))
        return fail(error, QStringLiteral("%1 does not exist").arg(path));

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return fail(error, QStringLiteral("The user has no data folder for the trash"));
    const QString homeTrash = QDir::cleanPath(dataHome + QStringLiteral("/Trash"));
    if (homeTrash == source || homeTrash.startsWith(source + u'/'))
        return fail(error, QStringLiteral("%1 holds the trash itself").arg(path));

    const Move home = moveInto(homeTrash, source, error);
    if (home != Move::OtherDevice)
        return home == Move::Done;

    // Another mount: its own trash folder of this user at the mount's top.
    const QStorageInfo storage(QFileInfo(source).absolutePath());
    const QString top = storage.isValid() ? storage.rootPath() : QString();
    if (top.isEmpty() || !isRealDir(top))
        return fail(error, QStringLiteral("%1 lies on a mount without a trash").arg(path));
    const QString topTrash = QDir::cleanPath(top + QStringLiteral("/.Trash-") + QString::number(getuid()));
    const Move other = moveInto(topTrash, source, error);
    if (other == Move::OtherDevice)
        return fail(error, QStringLiteral("%1 cannot be moved to the trash of its mount").arg(path));
    return other == Move::Done;
}

} // namespace os
