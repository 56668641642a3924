#include "platform/os/Trash.h"

#include "platform/os/FileErrors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace os {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Why the file system refused a call, in the user's words. The kinds of file failure the program
// tells everywhere (no room, no permission, a read-only disk, too many open files, a disk error)
// keep their one wording; the refusals only a move into the trash meets have their own.
QString reason(int err)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("neexistuje");
    case ENOTDIR:
        return QStringLiteral("v ceste je súbor namiesto priečinka");
    case EBUSY:
        return QStringLiteral("používa ho iný program");
    default:
        break;
    }
    const FileFault fault = classifyErrno(err);
    // Any errno that is not a disk's failure is told by its number, not as a disk error.
    if (fault == FileFault::DiskError && err != EIO)
        return QStringLiteral("systém ho odmietol (chyba %1)").arg(err);
    return faultText(fault, QString());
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
    for (const char* sub : {"/files", "/info"}) {
        std::error_code ec;
        std::filesystem::create_directories(QFile::encodeName(trash + QLatin1String(sub)).toStdString(), ec);
        if (ec)
            return fail(error, QStringLiteral("kôš %1 sa nedá pripraviť: %2").arg(shown(trash), reason(ec.value())));
    }
    if (!existed)
        ::chmod(QFile::encodeName(trash).constData(), 0700);
    if (!isRealDir(trash + QStringLiteral("/files")) || !isRealDir(trash + QStringLiteral("/info")))
        return fail(error, QStringLiteral("kôš %1 sa nedá použiť").arg(shown(trash)));
    return true;
}

// Writes the record exclusively (it reserves the name against other programs); 0 or the errno of
// the failure. EEXIST: the name is taken.
int writeRecord(const QString& path, const QByteArray& record)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int err = 0;
    qsizetype done = 0;
    while (done < record.size()) {
        const ssize_t n = ::write(fd, record.constData() + done, size_t(record.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        ::unlink(QFile::encodeName(path).constData());
    return err;
}

// The device of the path's nearest existing folder, links followed (the disk it really lies on);
// 0 when none can be told.
dev_t deviceOf(const QString& path)
{
    QString p = QDir::cleanPath(path);
    for (;;) {
        struct stat st;
        if (::stat(QFile::encodeName(p).constData(), &st) == 0)
            return st.st_dev;
        const QString up = QFileInfo(p).path();
        if (up == p)
            return 0;
        p = up;
    }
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
        const QString info = trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
        if (present(target))
            continue;
        const int written = writeRecord(info, record);
        if (written == EEXIST)
            continue;
        if (written != 0) {
            fail(error, QStringLiteral("záznam v koši %1 sa nedá zapísať: %2").arg(shown(trash), reason(written)));
            return Move::Failed;
        }
        if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
            const int err = errno;
            QFile::remove(info);
            if (err == EXDEV)
                return Move::OtherDevice;
            fail(error, reason(err));
            return Move::Failed;
        }
        if (present(source) || !present(target)) {
            fail(error, QStringLiteral("%1 sa do koša nedostal").arg(shown(source)));
            return Move::Failed;
        }
        return Move::Done;
    }
    fail(error, QStringLiteral("v koši %1 nie je voľné meno").arg(shown(trash)));
    return Move::Failed;
}

} // namespace

bool tryMoveToTrash(const QString& path, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("nie je zadaný súbor ani priečinok"));
    const QString source = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (source == QLatin1String("/") || QFileInfo(source).fileName().isEmpty())
        return fail(error, QStringLiteral("%1 sa do koša presunúť nedá").arg(shown(path)));
    if (!present(source))
        return fail(error, QStringLiteral("%1 neexistuje").arg(shown(path)));

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return fail(error, QStringLiteral("používateľ nemá priečinok pre kôš"));
    const QString homeTrash = QDir::cleanPath(dataHome + QStringLiteral("/Trash"));
    if (homeTrash == source || homeTrash.startsWith(source + u'/'))
        return fail(error, QStringLiteral("%1 obsahuje samotný kôš").arg(shown(path)));

    // An entry on the home trash's disk goes there; one on another disk goes to that disk's own
    // trash (a move into the home trash would fail, or copy). A rename across mounts of one disk
    // is refused too (EXDEV): then the mount's trash takes it.
    const QString parent = QFileInfo(source).absolutePath();
    const dev_t homeDevice = deviceOf(homeTrash);
    if (homeDevice == 0 || homeDevice == deviceOf(parent)) {
        const Move home = moveInto(homeTrash, source, error);
        if (home != Move::OtherDevice)
            return home == Move::Done;
    }

    // Another disk: its own trash folder of this user at the top of its mount. The mount is the
    // one the entry really lies on, also when it is reached through a linked folder (the storage
    // of a path is looked up by its real place).
    const QStorageInfo storage(parent);
    const QString top = storage.isValid() ? storage.rootPath() : QString();
    if (top.isEmpty() || !isRealDir(top))
        return fail(error, QStringLiteral("disk, na ktorom je %1, nemá kôš").arg(shown(path)));
    const QString topTrash = QDir::cleanPath(top + QStringLiteral("/.Trash-") + QString::number(getuid()));
    const Move other = moveInto(topTrash, source, error);
    if (other == Move::OtherDevice)
        return fail(error, QStringLiteral("%1 sa nedá presunúť do koša svojho disku %2").arg(shown(path), shown(topTrash)));
    return other == Move::Done;
}

} // namespace os
