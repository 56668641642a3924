/*
 * Qt's message handler is one plain function for the whole process, so the collected texts and the
 * handler to restore are file-scope state, cleared and set by each new watch.
 */
#include "support/ModelTesterWatch.h"

#include <QAbstractItemModelTester>

namespace {

QStringList gFailures;
QtMessageHandler gPrevious = nullptr;

void recordFailure(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // Other messages, debug ones of the tester included, go on to the handler installed before.
    if (type != QtDebugMsg && ctx.category && QByteArray(ctx.category) == "qt.modeltest")
        gFailures << msg;
    else if (gPrevious)
        gPrevious(type, ctx, msg);
}

} // namespace

ModelTesterWatch::ModelTesterWatch(QAbstractItemModel* model)
{
    gFailures.clear();
    gPrevious = qInstallMessageHandler(recordFailure);
    // Made after the handler is in place, because the tester already checks the model in its
    // constructor.
    mTester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelTesterWatch::~ModelTesterWatch()
{
    mTester.reset();
    qInstallMessageHandler(gPrevious);
    gPrevious = nullptr;
}

QStringList ModelTesterWatch::failures() const
{
    return gFailures;
}
