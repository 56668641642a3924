/*
 * Runs the installation update on a worker thread, relaying its progress as signals and its notes
 * to the error log. Success sets a flag and returns. A failure is recorded in the error file, then
 * a stale success result is cleared, and last of all failed() is emitted; each of the two file
 * steps has its own try, so neither can prevent what follows it.
 */
#include "tools/velmor/CThreadWorkingUpdate.h"

#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/os/ProgramFolder.h"
#include "tools/common/TFErrorMsg.h"
#include "tools/velmor/UpdateJob.h"

#include <cstdio>

class CThreadWorkingUpdate::Sink : public velmor::UpdateSink
{
public:
    explicit Sink(CThreadWorkingUpdate& thread) : mThread(thread) {}

    void show(const QString& text, Pause pause) override
    {
        emit mThread.panelCaptionChanged(text);
        // A pause kind other than Step and End gives 0, so the text is shown without waiting. The
        // sleep holds up only the worker, which leaves the GUI thread free to draw the caption
        // just sent.
        const int ms = pause == Pause::Step ? mThread.mStepPause : pause == Pause::End ? mThread.mEndPause : 0;
        if (ms > 0)
            QThread::msleep(ms);
    }
    void connected(bool on) override { emit mThread.connectionChanged(on); }
    void note(const QString& text) override { tools::appendErrorLog(text); }

private:
    CThreadWorkingUpdate& mThread;
};

CThreadWorkingUpdate::CThreadWorkingUpdate(QObject* parent) : QThread(parent)
{
}

CThreadWorkingUpdate::~CThreadWorkingUpdate()
{
    // A running update is not interrupted; destruction blocks until run() has returned, because
    // the sink uses this object throughout.
    wait();
}

void CThreadWorkingUpdate::setPauses(int stepMs, int endMs)
{
    // The worker reads both values while it runs, so set them before start().
    mStepPause = stepMs;
    mEndPause = endMs;
}

void CThreadWorkingUpdate::run()
{
    QString message;
    QString className;
    try {
        Sink sink(*this);
        velmor::updateInstallation(exehezVezetoUt, sink);
        // Reached only when the update returned without an exception; the failure path leaves the
        // flag as it was.
        mThreadTerminated = true;
        return;
    } catch (const std::exception& e) {
        message = core::errorMessage(e);
        className = core::errorClassName(e);
    } catch (...) {
        message = QStringLiteral("Neznáma chyba");
        className = QStringLiteral("unknown");
    }
    try {
        // The line is "0", the message, " - " and the class name, so an exception of unknown type
        // gives "0Neznáma chyba - unknown".
        CKiszolgalo::WriteFile(u'0' + message + QStringLiteral(" - ") + className,
                               os::ProgramFolder::file(files::ErrorTxt));
    } catch (const std::exception& logError) {
        // The failure itself is still reported below.
        std::fprintf(stderr, "%s\n", core::errorMessage(logError).toLocal8Bit().constData());
    }
    try {
        // The copy tool writes to the same result before this tool runs: its "True" must not
        // stand for this failed run.
        exehezVezetoUt.clearStaleSuccess();
    } catch (const std::exception& resultError) {
        std::fprintf(stderr, "%s\n", core::errorMessage(resultError).toLocal8Bit().constData());
    }
    emit failed(message, className);
}
