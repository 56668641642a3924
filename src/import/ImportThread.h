#pragma once

#include "import/ImportCommon.h"

#include <QMutex>
#include <QThread>

#include <memory>

namespace db {
class Connection;
}

namespace importing {

// The thread shape shared by the two import workers: run() opens the worker's own connection to
// the area database, runs the job there and reports by queued signals; it never touches a
// widget. Progress reports are throttled (about ten a second) so that a large file is not slowed
// down by its window. Owned by its window, which stops and waits for it before it goes away.
class ImportThread : public QThread
{
    Q_OBJECT
public:
    explicit ImportThread(QObject* parent = nullptr);
    // A derived thread stops and waits in its own destructor (stopAndWait), while the members its
    // job reads are still there; this one only makes sure.
    ~ImportThread() override;

    // The area database the worker opens (set before start).
    void setDatabasePath(const QString& path) { mDatabasePath = path; }
    // The code-page setting (set before start).
    void setLatin2(bool latin2) { mLatin2 = latin2; }
    // The schema script for an area that lacks tables, run inside the import's transaction (set
    // before start; empty when the area has all its tables).
    void setTablesScript(const QString& script) { mTablesScript = script; }
    // Any thread: asks the job to stop between rows and interrupts a running statement.
    void stop();
    // stop(), then waits for the thread to end.
    void stopAndWait();
    // The outcome; valid once the thread has finished.
    ImportResult importResult() const;

signals:
    void areaCodeKnown(const QString& code);
    void captionChanged(const QString& text);
    void totalKnown(qint64 total);
    void progressed(qint64 processed, qint64 remainingSeconds);
    void barFullChanged(bool full);
    // The job ended (ImportStatus as int) with its error text when it failed.
    void ended(int status, const QString& message);

protected:
    void run() override;
    // The import itself, on the worker's connection.
    virtual ImportResult job(db::Connection& conn, ImportProgress& progress) = 0;
    bool latin2() const { return mLatin2; }
    const QString& tablesScript() const { return mTablesScript; }

private:
    class Progress;
    QString mDatabasePath;
    bool mLatin2 = true;
    QString mTablesScript;
    std::unique_ptr<Progress> mProgress;  // the job's stop and reports, with its connection
    mutable QMutex mMutex;  // guards mResult
    ImportResult mResult;
};

} // namespace importing
