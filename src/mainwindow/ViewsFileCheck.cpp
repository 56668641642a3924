#include "mainwindow/ViewsFileCheck.h"

#include "core/Feedback.h"
#include "database/CreateViewTables.h"
#include "platform/db/Connection.h"

#include <QThread>

#include <atomic>

struct ViewsFileCheck::Run
{
    core::Feedback feedback;
    std::atomic<bool> damaged{false};
};

ViewsFileCheck::ViewsFileCheck(QObject* parent) : QObject(parent) {}

ViewsFileCheck::~ViewsFileCheck()
{
    stop();
}

void ViewsFileCheck::start(const QString& path)
{
    stop();
    auto run = std::make_shared<Run>();
    mRun = run;
    // The thread never outlives this object (stop() waits for it), and a call it posts goes with
    // the object.
    mThread.reset(QThread::create([this, path, run] {
        bool sound = false;
        try {
            db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
            const core::Feedback::Watch watch(run->feedback, conn);
            sound = viewtables::viewsAreSound(conn, QStringLiteral("main"), &run->feedback);
        } catch (const std::exception&) {
            // A file that cannot even be opened is damaged too.
        }
        // A stopped check tells nothing: its statement ended early.
        if (sound || run->feedback.isCancelled())
            return;
        run->damaged.store(true);
        QMetaObject::invokeMethod(
            this,
            [this, run, path] {
                if (!run->feedback.isCancelled())
                    emit damaged(path);
            },
            Qt::QueuedConnection);
    }));
    mThread->start();
}

void ViewsFileCheck::stop()
{
    if (mRun)
        mRun->feedback.cancel();
    if (mThread)
        mThread->wait();
    mThread.reset();
    mRun.reset();
}

bool ViewsFileCheck::waitForDamage()
{
    if (mThread)
        mThread->wait();
    return mRun && mRun->damaged.load();
}
