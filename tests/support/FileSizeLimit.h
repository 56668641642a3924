#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

// A disk that fills: while it lives, the files this process writes may grow to limit bytes and a
// write beyond fails (EFBIG; the signal that would end the process is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 limit)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = mOld;
        l.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Where a disk may fill under a file of size bytes: half-way, inside its last 16 KB (the block
    // a file device still buffers when it is committed) and at its last byte.
    static QList<qint64> pointsIn(qint64 size)
    {
        QList<qint64> points{size / 2};
        if (size > 16 * 1024)
            points.append(size - 6 * 1024);
        points.append(size - 1);
        return points;
    }

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The names in a folder, hidden files (a temporary file left beside a target) included.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The Slovak text of a file that a full disk did not let be written.
inline QString diskFullText(const QString& path)
{
    return QStringLiteral("Súbor %1 sa nedá zapísať: na disku nie je dosť miesta.").arg(QDir::toNativeSeparators(path));
}
