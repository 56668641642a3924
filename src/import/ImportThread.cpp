/*
 * Runs an import job on its own thread and turns its reports into signals. run() opens the
 * connection, passes it to the derived class's job() and stores the result under mMutex before it
 * emits ended, so a receiver of that signal finds importResult() filled. An exception from the job
 * becomes a Failed result instead of leaving the thread. One Progress object serves both
 * directions: the job's counts go out through it and stop() cancels through it.
 */
#include "import/ImportThread.h"

#include "core/Error.h"
#include "platform/db/Connection.h"

#include <QElapsedTimer>
#include <QMutexLocker>

namespace importing {

// Passes the job's reports on as signals; processed() at most every 100 ms.
class ImportThread::Progress : public ImportProgress
{
public:
    explicit Progress(ImportThread& thread) : mThread(thread) {}
    void begin() { mSince.start(); }

    void areaCode(const QString& code) override { emit mThread.areaCodeKnown(code); }
    void caption(const QString& text) override { emit mThread.captionChanged(text); }
    void total(qint64 count) override { emit mThread.totalKnown(count); }
    void barFull(bool full) override { emit mThread.barFullChanged(full); }
    void processed(qint64 count, qint64 remaining) override
    {
        mLast = count;
        mLastRemaining = remaining;
        if (mSince.elapsed() >= 100) {
            mSince.restart();
            emit mThread.progressed(count, remaining);
            mSent = count;
        }
    }
    // Sends the last count when the throttle held it back. If 1000 was sent and the job ends 30 ms
    // later at 1040, the window would otherwise stay at 1000.
    void flush()
    {
        if (mSent != mLast)
            emit mThread.progressed(mLast, mLastRemaining);
    }

private:
    ImportThread& mThread;
    QElapsedTimer mSince;
    qint64 mLast = 0;
    qint64 mLastRemaining = 0;
    qint64 mSent = 0;
};

ImportThread::ImportThread(QObject* parent)
    : QThread(parent), mProgress(std::make_unique<Progress>(*this))
{
}

ImportThread::~ImportThread()
{
    stopAndWait();
}

void ImportThread::stop()
{
    mProgress->cancel();
}

void ImportThread::stopAndWait()
{
    stop();
    wait();
}

ImportResult ImportThread::importResult() const
{
    QMutexLocker lock(&mMutex);
    return mResult;
}

void ImportThread::run()
{
    ImportResult result;
    Progress& progress = *mProgress;
    progress.begin();
    try {
        db::Connection conn(mDatabasePath);
        // Declared after conn, so it is destroyed before the connection it refers to.
        const core::Feedback::Watch watched(progress, conn);
        result = job(conn, progress);
    } catch (const std::exception& e) {
        result.status = ImportStatus::Failed;
        result.message = core::errorMessage(e);
    } catch (...) {
        result.status = ImportStatus::Failed;
        result.message = QStringLiteral("Neznáma chyba importu.");
    }
    progress.flush();
    {
        QMutexLocker lock(&mMutex);
        mResult = result;
    }
    emit ended(int(result.status), result.message);
}

} // namespace importing
