#include "database/TFormCreateThread.h"

#include "core/Error.h"
#include "platform/db/Connection.h"

#include <QFile>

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

void TFormCreateThread::stop()
{
    mFeedback.cancel();
    mInterrupter.interrupt();
}

void TFormCreateThread::run()
{
    try {
        db::Connection conn(mAreaDatabasePath);
        const db::Interrupter::Scope published(mInterrupter, conn);
        try {
            viewtables::attachViews(conn, mViewsFilePath);
            viewtables::builtViews(conn);  // reads the file's schema: a damaged file fails here
        } catch (const std::exception&) {
            // A scratch file that is not a database any more is made anew.
            try {
                viewtables::detachViews(conn);
            } catch (const std::exception&) {
            }
            QFile::remove(mViewsFilePath);
            viewtables::attachViews(conn, mViewsFilePath);
        }
        viewtables::loadViewTables(conn, mFeedback, mAreaDatabasePath, mOrder);
    } catch (const viewtables::SilentAbort&) {
        // Stopped on request: nothing to report.
    } catch (const std::exception& e) {
        if (!mFeedback.isCancelled())
            emit failed(core::errorMessage(e), core::errorClassName(e));
    }
}
