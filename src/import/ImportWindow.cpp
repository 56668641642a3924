/*
 * Drives the life of an import window around one worker thread. The worker's signals arrive
 * queued, so the handlers run on the GUI thread, and threadEnded() collects the result, stops the
 * display and closes the dialog. A close request goes through reject(), which acts on the worker's
 * state: not started, running or finished. mEnded marks that the outcome is settled and lets the
 * dialog really close.
 */
#include "import/ImportWindow.h"

#include "core/Error.h"
#include "platform/dialogs/Ui.h"

#include <QCloseEvent>

namespace importing {

ImportWindow::ImportWindow(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    Timer2.setObjectName("Timer2");
    Timer2.setInterval(1000);
}

ImportWindow::~ImportWindow()
{
    if (mWorker) {
        mWorker->stop();
        mWorker->wait();
    }
}

void ImportWindow::setWorker(std::unique_ptr<ImportThread> worker)
{
    mWorker = std::move(worker);
    ImportThread* t = mWorker.get();
    connect(t, &ImportThread::areaCodeKnown, this, &ImportWindow::setLabelCKU, Qt::QueuedConnection);
    connect(t, &ImportThread::captionChanged, this, &ImportWindow::setLabelPA, Qt::QueuedConnection);
    connect(t, &ImportThread::totalKnown, this, &ImportWindow::setLabelPocetViet, Qt::QueuedConnection);
    connect(t, &ImportThread::progressed, this, &ImportWindow::setLabelSparcovaneVeti, Qt::QueuedConnection);
    connect(t, &ImportThread::ended, this, &ImportWindow::threadEnded, Qt::QueuedConnection);
}

void ImportWindow::startWorker(bool latin2)
{
    mWorker->setDatabasePath(mDatabasePath);
    mWorker->setLatin2(latin2);
    mWorker->setTablesScript(mTablesScript);
    mWorker->start();
}

void ImportWindow::threadEnded(int status, const QString& message)
{
    // reject() may already have handled a finished worker while its queued ended signal was still
    // waiting; that late signal is dropped here.
    if (mEnded)
        return;
    // ended is emitted from inside run(), so the thread may still be on its way out.
    mWorker->wait();
    mEnded = true;
    mResult = mWorker->importResult();
    stopActivity();
    if (status == int(ImportStatus::Failed))
        DoHandleException(message);
    done(status == int(ImportStatus::Ok) ? QDialog::Accepted : QDialog::Rejected);
}

void ImportWindow::DoHandleException(const QString& message)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    dialogs::ui().exceptionBox(mFailureContext.isEmpty()
                                   ? message
                                   : core::withContext(core::Context::MessageFirst, core::Error(message), mFailureContext));
}

void ImportWindow::reject()
{
    // The keyboard's close is the cancel: the window goes once the worker has ended.
    if (mEnded) {
        QDialog::reject();
    } else if (mWorker->isFinished()) {
        const ImportResult r = mWorker->importResult();
        threadEnded(int(r.status), r.message);
    } else if (!mWorker->isRunning()) {
        // Not started yet: nothing was changed.
        Timer2.stop();
        stopActivity();
        mEnded = true;
        QDialog::reject();
    } else {
        // Only asks for the stop; the dialog stays open until ended arrives and threadEnded()
        // closes it.
        mWorker->stop();
    }
}

void ImportWindow::closeEvent(QCloseEvent* event)
{
    if (mEnded) {
        event->accept();
        return;
    }
    // The event is refused first, so that reject() alone decides when the window goes.
    event->ignore();
    reject();
}

} // namespace importing
