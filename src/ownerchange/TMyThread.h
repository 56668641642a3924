#pragma once

#include "core/Error.h"
#include "core/Feedback.h"
#include "ownerchange/OwnerComparison.h"
#include "platform/db/Rows.h"

#include <QThread>

namespace db {
class Connection;
}

namespace ZmenaVlastnikov {

// The period a failure of the comparison is of.
enum class Period { Unknown, Newer, Older };

// A period's database that the comparison could not read (damaged, locked, no right to it): the
// reason in words the user reads, "súbor nie je databáza alebo je poškodený", and the period.
class PeriodError : public core::Error
{
public:
    PeriodError(Period period, const QString& reason) : core::Error(reason), mPeriod(period) {}
    Period period() const { return mPeriod; }

private:
    Period mPeriod;
};

// The owner-change worker: one thread per comparison. It opens a connection of its own, attaches
// the two area databases (file names bound, each dbName checked before it becomes a path), reads
// the newer period's changed shares and all shares of the older period, compares them
// (zmena::compareOwners) and hands the result to the window by the queued signal compared(). A
// failure arrives as failed() with the caught message and, when a period's database could not be
// read, that period (its statements read it alone, so the failing one tells which); a full disk
// names the temporary folder. It touches no widget and never waits for the GUI thread, so its
// owner may stop() and wait() for it. Not reused.
class TMyThread : public QThread
{
    Q_OBJECT
public:
    TMyThread(QString dbNameNewer, QString dbNameOlder, zmena::YearRange years, QObject* parent = nullptr);
    // Stops and waits when it still runs.
    ~TMyThread() override;

    // Asks the comparison to stop: the flag, and an interrupt of the statement that runs. Any thread.
    void stop() { mFeedback.cancel(); }
    bool isStopped() const { return mFeedback.isCancelled(); }

    // How many shares each period's statement gave.
    struct Counts
    {
        int newer = 0;
        int older = 0;
    };
    // The comparison itself on a connection of the calling thread (the worker's run, tests and
    // the benchmark). A period's database that cannot be read raises PeriodError.
    static db::Rows compare(db::Connection& conn, const QString& dbNameNewer, const QString& dbNameOlder,
                            zmena::YearRange years, const std::function<bool()>& cancelled = {},
                            Counts* counts = nullptr);
    // The counts of the last comparison; read after the thread has finished.
    Counts counts() const { return mCounts; }

signals:
    void compared(const db::Rows& rows);
    void failed(const QString& message, ZmenaVlastnikov::Period period);

protected:
    void run() override;

private:
    QString mNewer;
    QString mOlder;
    zmena::YearRange mYears;
    core::Feedback mFeedback;  // with the running comparison's connection, for stop()
    Counts mCounts;
};

} // namespace ZmenaVlastnikov
