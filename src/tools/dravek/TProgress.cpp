/*
 * Builds the copy window with fixed geometry and starts the worker from its constructor. The
 * worker's signals are then the only input: they set the labels and bars, and the last one shows a
 * failure if there is one, stores the exit code, closes the window and passes the code on.
 */
#include "tools/dravek/TProgress.h"

#include "platform/dialogs/Ui.h"
#include "tools/dravek/CopyJob.h"
#include "tools/dravek/TMyThread.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace CopyDirs {

namespace {
QProgressBar* makeBar(QWidget* parent, const char* name, int y, int maximum)
{
    // The parent owns the bar, so there is no delete for it here; the same holds for the labels.
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(8, y, 418, 17);
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QPoint at, int width)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(at.x(), at.y(), width, 17);
    return label;
}
} // namespace

TProgress::TProgress(const tools::InstallFolder& folder, int endPauseMs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Kopírovať"));
    setFixedSize(434, 149);
    setAutoFillBackground(true);

    Label1 = makeLabel(this, "Label1", QStringLiteral("Kopírovať"), {184, 8}, 242);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label_od = makeLabel(this, "Label_od", QStringLiteral("Od:"), {8, 40}, 418);
    Label_Do = makeLabel(this, "Label_Do", QStringLiteral("Do:"), {8, 59}, 418);
    ProgressBar_reszletes = makeBar(this, "ProgressBar_reszletes", 82, 1);
    // Each finished step adds one, so after the 8 steps of the copy list the bar stands at 8 of
    // 10.
    ProgressBar_teljes = makeBar(this, "ProgressBar_teljes", 105, dravek::kWholeRunRange);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Works because the size is already fixed above. On an available area of 1920 x 1040 at
        // the origin the centre is (959, 519), so the window goes to (742, 445).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Last on purpose: the worker starts in here, and its signals write to the labels and bars
    // created above.
    FormCreate(folder, endPauseMs);
}

TProgress::~TProgress()
{
    // Done while the labels and bars still exist, since the base class deletes them only after
    // this body. A running copy is not cancelled, so closing can block until it ends.
    delete mThread;  // waits for the worker
}

void TProgress::FormCreate(const tools::InstallFolder& folder, int endPauseMs)
{
    mThread = new TMyThread;
    // Connected before start() so that no early signal is lost. The window lives on the GUI thread
    // and the signals come from the worker, so Qt queues them and the slots may touch widgets.
    connect(mThread, &TMyThread::labelsChanged, this, &TProgress::setLabels);
    connect(mThread, &TMyThread::barsChanged, this, &TProgress::setBars);
    connect(mThread, &TMyThread::ended, this, &TProgress::end);
    mThread->setAppPath(folder);
    mThread->setEndPause(endPauseMs);
    mThread->start();
}

void TProgress::setLabels(const QString& labelOdCaption, const QString& labelDoCaption)
{
    Label_od->setText(labelOdCaption);
    Label_Do->setText(labelDoCaption);
}

void TProgress::setBars(int FCounter_reszletes, int FCounter_teljes)
{
    ProgressBar_reszletes->setValue(FCounter_reszletes);
    ProgressBar_teljes->setValue(FCounter_teljes);
}

void TProgress::DoHandleException(const QString& message)
{
    dialogs::ui().error(message, QStringLiteral("???"));
}

// One signal ends the run, so the window closes (and the tool ends) only after the error window
// has been closed.
void TProgress::end(bool ok, const QString& message)
{
    if (!ok)
        DoHandleException(message);
    // Stored before finished() is emitted, so a receiver that asks exitCode() gets the same value.
    mExitCode = ok ? tools::ExitOk : tools::ExitFailed;
    close();
    emit finished(mExitCode);
}

} // namespace CopyDirs
