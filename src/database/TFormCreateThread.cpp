/*
 * Loads the view tables on a thread of its own: run() opens the connection and works through
 * mFeedback, whose cancel flag ends it quietly; other failures leave as the signal failed.
 */
#include "database/TFormCreateThread.h"

#include "core/Error.h"
#include "platform/db/Connection.h"

TFormCreateThread::TFormCreateThread(QString areaDatabasePath, QString viewsFilePath, QObject* parent,
                                     viewtables::Order order)
    : QThread(parent), mAreaDatabasePath(std::move(areaDatabasePath)), mViewsFilePath(std::move(viewsFilePath)),
      mOrder(order)
{
}

TFormCreateThread::~TFormCreateThread()
{
    if (isRunning()) {
        stop();
        wait();
    }
}

void TFormCreateThread::run()
{
    try {
        db::Connection conn(mAreaDatabasePath);
        // Declared after conn, so it is destroyed before the connection it watches.
        const core::Feedback::Watch watched(mFeedback, conn);
        viewtables::loadViewTables(conn, mFeedback, mAreaDatabasePath, mViewsFilePath, mOrder);
    } catch (const core::SilentAbort&) {
        // Stopped on request: nothing to report.
    } catch (const std::exception& e) {
        // An interrupted statement may surface as an ordinary error; after a stop it is not
        // reported.
        if (!mFeedback.isCancelled())
            emit failed(core::errorMessage(e), core::errorClassName(e));
    }
}
