/*
 * Loads a line-based text file on a background thread and guards its later rewriting. Init starts
 * load, which passes each non-blank line to the derived class's addLine under mMutex; the two
 * atomic flags then tell other threads that loading has ended and whether it was incomplete.
 * writeLines consults the second flag before it replaces or removes the file.
 */
#include "VGI/MapCacheFile.h"

#include "core/Error.h"
#include "platform/os/FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

MapCacheFile::MapCacheFile(const QString& filePath, QObject* parent)
    : QObject(parent), mFilePath(filePath)
{
}

MapCacheFile::~MapCacheFile()
{
    stopAndJoin();
}

void MapCacheFile::stopAndJoin()
{
    // Cancelling first keeps the wait short; otherwise it would last until the whole file is read.
    stopLoading();
    if (mLoader)
        mLoader->wait();
}

bool MapCacheFile::fileExists() const
{
    return QFileInfo(mFilePath).isFile();
}

void MapCacheFile::Init()
{
    // A loader is never replaced, so a second call does nothing, even after the first load has
    // finished.
    if (mLoader)
        return;
    mLoaded.store(false, std::memory_order_release);
    if (!QFileInfo::exists(mFilePath)) {
        mLoaded.store(true, std::memory_order_release);
        return;
    }
    mLoader.reset(QThread::create([this] { load(mLoading); }));
    mLoader->setObjectName(QStringLiteral("MapCacheLoader"));
    mLoader->start();
}

void MapCacheFile::waitLoaded() const
{
    // The flag goes up shortly before the thread ends, so a skipped wait does not mean the thread
    // is gone; stopAndJoin therefore waits whatever the flag says.
    if (mLoader && !mLoaded.load(std::memory_order_acquire))
        mLoader->wait();
}

void MapCacheFile::stopLoading()
{
    mLoading.cancel();
}

void MapCacheFile::load(const core::Feedback& feedback)
{
    QString failure;
    try {
        std::unique_ptr<QIODevice> device;
        if (mDeviceFactory) {
            device = mDeviceFactory(mFilePath);
        } else {
            device = std::make_unique<QFile>(mFilePath);
        }
        // A file is judged by its device; any other device (a test's) by the path alone.
        auto failed = [&](os::FileAction action) {
            if (const auto* file = qobject_cast<const QFileDevice*>(device.get()))
                return os::FileError(action, *file);
            return os::FileError(action, mFilePath, os::classifyPath(mFilePath, action));
        };
        if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
            throw failed(os::FileAction::Open);
        while (!feedback.isCancelled()) {
            const QByteArray raw = device->readLine();
            // readLine returns nothing both at the end and on an error, while a blank line still
            // carries its line break; atEnd tells the first two apart.
            if (raw.isEmpty()) {
                if (!device->atEnd())
                    throw failed(os::FileAction::Read);
                break;
            }
            QByteArray bytes = raw;
            while (bytes.endsWith('\n') || bytes.endsWith('\r'))
                bytes.chop(1);
            if (bytes.isEmpty())
                continue;
            // Taken anew for each line, so the lock is free while the device is being read.
            QMutexLocker lock(&mMutex);
            addLine(QString::fromUtf8(bytes));
        }
    } catch (const std::exception& e) {
        failure = core::errorMessage(e);
    }
    // Stored before mLoaded: a thread that sees the loaded flag through its acquire load also sees
    // this one. A stop counts as partial even if it comes after the last line.
    if (!failure.isEmpty() || feedback.isCancelled())
        mPartial.store(true, std::memory_order_release);
    mLoaded.store(true, std::memory_order_release);
    if (!failure.isEmpty() && !feedback.isCancelled())
        emit loadFailed(failure);
}

bool MapCacheFile::writeLines(const QStringList& lines)
{
    if (mPartial.load(std::memory_order_acquire) && fileExists())
        return false;  // the file holds more than was read: keep it whole
    if (lines.isEmpty()) {
        removeFile();
        return true;
    }
    os::saveLines(mFilePath, lines);
    return true;
}

void MapCacheFile::readFromTxtToList(const QString& line)
{
    const QByteArray where = QByteArray(metaObject()->className()) + ".readFromTxtToList";
    inContext(where.constData(), [&] {
        // Must come before the lock: the loader needs mMutex for each line, so waiting while
        // holding it would deadlock.
        waitLoaded();
        QMutexLocker lock(&mMutex);
        addLine(line);
    });
}

int MapCacheFile::numberOrZero(const QString& piece)
{
    bool ok = false;
    const int v = piece.trimmed().toInt(&ok);
    // Surrounding blanks are accepted, so " 12 " gives 12; "12a" and values outside the int range
    // give 0.
    return ok ? v : 0;
}

void MapCacheFile::removeFile() const
{
    QFile file(mFilePath);
    if (QFileInfo::exists(mFilePath) && !file.remove())
        throw os::FileError(os::FileAction::Remove, file);
}

void MapCacheFile::deleteFile()
{
    // Removal comes first: if it throws, the partial flag stays set and writeLines still protects
    // the file.
    removeFile();
    mPartial.store(false, std::memory_order_release);
}

// Compiled here rather than in the folder-wide moc unit, so that linking this class does not pull
// in every other QObject of the map library.
#include "moc_MapCacheFile.cpp"
