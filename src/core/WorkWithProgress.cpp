#include "core/WorkWithProgress.h"

#include "core/Feedback.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace core {

namespace {

// The wait cursor for a scope.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

bool runWithProgress(QWidget* parent, const QString& title, const QString& text,
                     const std::function<void(Feedback& feedback)>& work)
{
    // How long work runs before the progress window shows; until then the windows are redrawn
    // but input waits.
    constexpr int kQuietMs = 300;
    Feedback feedback;
    std::exception_ptr error;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work(feedback);
        } catch (...) {
            error = std::current_exception();
        }
    }));
    // Set by this thread when it hears that the worker has finished: the loops below run until then.
    bool ended = false;
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    {
        const WaitCursor wait;
        worker->start();
        QTimer::singleShot(kQuietMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!ended) {
        QProgressDialog progress(text, QStringLiteral("Zrušiť"), 0, 0, parent);
        progress.setWindowTitle(title);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
            feedback.cancel();
            loop.quit();
        });
        progress.show();
        loop.exec();
        // "Zrušiť" hides the progress window at once; the work ends at its next check. Until it
        // has, the windows take no input, so no other command starts beside work that is going
        // away (and no click reaches a window the work's end would change).
        while (!ended)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    worker->wait();
    if (feedback.isCancelled())
        return false;
    if (error)
        std::rethrow_exception(error);
    return true;
}

} // namespace core
