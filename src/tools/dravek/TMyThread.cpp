/*
 * Runs the copy job on a worker thread and turns its callbacks into signals. On success it pauses
 * and then reports; on failure it first tries to write the result "false" and then reports.
 */
#include "tools/dravek/TMyThread.h"

#include "core/Error.h"
#include "tools/common/TFErrorMsg.h"
#include "tools/dravek/CopyJob.h"

#include <cstdio>

namespace CopyDirs {

class TMyThread::Sink : public dravek::CopySink
{
public:
    explicit Sink(TMyThread& thread) : mThread(thread) {}
    void labels(const QString& od, const QString& to) override { emit mThread.labelsChanged(od, to); }
    void bars(int reszletes, int teljes) override { emit mThread.barsChanged(reszletes, teljes); }
    void note(const QString& text) override { tools::appendErrorLog(text); }

private:
    TMyThread& mThread;
};

TMyThread::TMyThread(QObject* parent) : QThread(parent)
{
}

TMyThread::~TMyThread()
{
    // run() uses this object's members, so they must outlive it.
    wait();
}

void TMyThread::run()
{
    QString message;
    try {
        Sink sink(*this);
        dravek::copyProgramFiles(appPath, sink);
        if (mEndPause > 0)
            QThread::msleep(mEndPause);
        emit ended(true, QString());
        return;
    } catch (const std::exception& e) {
        message = core::errorMessage(e);
    } catch (...) {
        message = QStringLiteral("Neznáma chyba");
    }
    // The write has its own try: an exception leaving run() would end the process, and ended()
    // would not be emitted.
    try {
        appPath.writeResult(QStringLiteral("false"));
    } catch (const std::exception& resultError) {
        // The failure itself is still reported below.
        std::fprintf(stderr, "%s\n", core::errorMessage(resultError).toLocal8Bit().constData());
    }
    emit ended(false, message);
}

} // namespace CopyDirs
