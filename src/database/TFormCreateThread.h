#pragma once

#include <QString>
#include <QThread>

#include "database/CreateViewTables.h"

namespace db {
class Connection;
}

// The view-table worker: one thread per load. It opens its own connection to the area database,
// loads the scratch file: keeps it when it holds this area's views, else builds them anew
// (viewtables::loadViewTables).
// It touches no widget: it reports by queued signals to the loading window, which lives on the
// GUI thread. stop() may be called from any thread; the owner waits for the thread before it
// frees it. Not reused: the next load makes a new worker.
class TFormCreateThread : public QThread
{
    Q_OBJECT
public:
    TFormCreateThread(QString areaDatabasePath, QString viewsFilePath, QObject* parent = nullptr,
                      viewtables::Order order = viewtables::Order::Slovak);
    // Stops and waits for the thread when it still runs.
    ~TFormCreateThread() override;

    // Asks the build to stop: the stop flag, and an interrupt of the statement that runs.
    void stop() { mFeedback.cancel(); }
    bool wasStopped() const { return mFeedback.isCancelled(); }

signals:
    void viewStarted(viewtables::View number);
    void viewFinished(viewtables::View number);
    // The build failed: the caught message and its class name.
    void failed(const QString& message, const QString& className);

protected:
    void run() override;

private:
    class Feedback : public viewtables::Feedback
    {
    public:
        explicit Feedback(TFormCreateThread* owner) : mOwner(owner) {}
        void viewStarted(viewtables::View number) override { emit mOwner->viewStarted(number); }
        void viewFinished(viewtables::View number) override { emit mOwner->viewFinished(number); }

    private:
        TFormCreateThread* mOwner;
    };

    QString mAreaDatabasePath;
    QString mViewsFilePath;
    viewtables::Order mOrder;
    Feedback mFeedback{this};  // with the running build's connection, for stop()
};
