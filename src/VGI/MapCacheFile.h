#pragma once

#include "core/Error.h"
#include "core/Feedback.h"

#include <QIODevice>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

// What the two map caches share: a text file in the program folder that a loader thread reads
// at start-up, a "loaded" flag, and the atomic save.
//
// 1. Init() starts the loader when the file exists; otherwise the cache counts as loaded at once.
// 2. The loader, a one-shot thread of its own, hands each line to readFromTxtToList() and raises
//    the loaded flag when it ends, also after a failure (the lines read so far stay), which it
//    reports by loadFailed() (queued to the receiver's thread).
// 3. Every operation waits for the loader first (waitLoaded joins it; the loader never waits for
//    anything, so this is safe from any thread). A reader's thread waits this way.
// 4. A cache whose file was read only in part never overwrites that file: saving it keeps the
//    full file, so the marks not read this time survive.
//
// Owned by the map's process-wide objects, which stop the loader by cancelling its Feedback
// (stopLoading); the destructor stops and joins it.
class MapCacheFile : public QObject
{
    Q_OBJECT
public:
    using DeviceFactory = std::function<std::unique_ptr<QIODevice>(const QString& path)>;

    explicit MapCacheFile(const QString& filePath, QObject* parent = nullptr);
    ~MapCacheFile() override;

    void Init();
    // The loaded flag.
    bool getThreadSuspended() const { return mLoaded.load(std::memory_order_acquire); }
    // Joins the loader when one runs.
    void waitLoaded() const;
    // Asks the loader to stop: it ends at its next line, without a message.
    void stopLoading();
    // Stops the loader and joins it. Every derived class calls it in its destructor, since the
    // loader calls addLine of the derived class.
    void stopAndJoin();
    // True when the load ended early on a read failure.
    bool isPartial() const { return mPartial.load(std::memory_order_acquire); }
    QString filePath() const { return mFilePath; }
    bool fileExists() const;
    // Adds one line of the file's form (as the loader does).
    void readFromTxtToList(const QString& line);

    // Tests give the loader a device that fails part-way.
    void setDeviceFactory(DeviceFactory factory) { mDeviceFactory = std::move(factory); }

signals:
    void loadFailed(const QString& message);

protected:
    // Adds one line of the file (called on the loader's thread, under the lock).
    virtual void addLine(const QString& line) = 0;
    // Writes the lines as the new file (UTF-8, CR LF), atomically; no lines removes the file.
    // Returns false when the file was kept because the load was partial. A file that cannot be
    // written or removed throws os::FileError, the caller's context added by inContext.
    bool writeLines(const QStringList& lines);
    // Deletes the file and forgets a partial load.
    void deleteFile();
    // A number field of a line; 0 when it is not a number.
    static int numberOrZero(const QString& piece);
    // Runs f; an error it raises names the operation ("Class.method").
    template <class F>
    static decltype(auto) inContext(const char* where, F&& f)
    {
        return core::withErrorContext(core::Context::MessageFirst, QString::fromLatin1(where), std::forward<F>(f));
    }

    mutable QMutex mMutex;

private:
    void load(const core::Feedback& feedback);
    // Removes the file when it exists; os::FileError with the reason when it stays.
    void removeFile() const;

    QString mFilePath;
    DeviceFactory mDeviceFactory;
    std::unique_ptr<QThread> mLoader;
    std::atomic<bool> mLoaded{false};
    std::atomic<bool> mPartial{false};
    core::Feedback mLoading;  // the loader's stop
};
