/*
 * Shows the progress of a worker thread that fills the view tables and turns the way it ends into
 * the dialog's result. The constructor wires everything up and starts two timers: one starts the
 * worker, the other keeps the bar moving. The worker's signals mark the check boxes, report a
 * failure and lead to workerFinished, which closes the window unless an abort has done so.
 * mClosingByWorker is the gate for closing: it is set just before QDialog::done is called
 * directly, and until then done and closeEvent refuse.
 */
#include "database/windows/TFNacitajuUdaje.h"

#include "database/TFormCreateThread.h"
#include "database/ViewTables.h"
#include "platform/dialogs/Ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFNacitajuUdaje::TFNacitajuUdaje(const QString& areaDatabasePath, const QString& viewsFilePath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FNacitajuUdaje"));
    setModal(true);
    setFixedSize(364, 278);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xB9, 0xD1, 0xEA));  // the gradient active-caption colour
    setPalette(pal);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(panel);
    auto* lay = new QVBoxLayout(panel);
    lay->setSpacing(2);

    Label_Title = new QLabel(QStringLiteral("Načítajú sa údaje"), panel);
    Label_Title->setObjectName(QStringLiteral("Label_Title"));
    QFont titleFont = Label_Title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    Label_Title->setFont(titleFont);
    lay->addWidget(Label_Title, 0, Qt::AlignHCenter);

    for (const viewtables::ViewDef& v : viewtables::viewTables()) {
        auto* box = new QCheckBox(QString::fromUtf8(v.caption), panel);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(v.number));
        box->setEnabled(false);
        // View numbers start at 1 and the array at 0, so Byty (2) sits at index 1; checkBox()
        // subtracts the same 1.
        mCheckBoxes[std::size_t(v.number) - 1] = box;
        lay->addWidget(box);
    }

    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lay->addWidget(ProgressBar1);

    BitBtn_Prerusit = new QPushButton(QStringLiteral("Prerušiť"), panel);
    BitBtn_Prerusit->setObjectName(QStringLiteral("BitBtn_Prerusit"));
    // A push button in a dialog is an auto-default one unless told otherwise, and Enter could then
    // abort the load.
    BitBtn_Prerusit->setAutoDefault(false);
    lay->addWidget(BitBtn_Prerusit, 0, Qt::AlignHCenter);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    // An interval of 0 fires once the event loop runs, so nothing starts while the constructor is
    // still at work.
    Timer2->setInterval(0);

    mThread = new TFormCreateThread(areaDatabasePath, viewsFilePath, this);

    connect(Timer1, &QTimer::timeout, this, &TFNacitajuUdaje::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TFNacitajuUdaje::Timer2Timer);
    connect(BitBtn_Prerusit, &QPushButton::clicked, this, &TFNacitajuUdaje::BitBtn_PrerusitClick);
    // Signals emitted on the worker's thread are queued to the window's thread, so these slots may
    // touch widgets. It also means a signal can arrive after the thread has ended.
    connect(mThread, &TFormCreateThread::viewStarted, this, &TFNacitajuUdaje::setcheckBoxFontStyle);
    connect(mThread, &TFormCreateThread::viewFinished, this, &TFNacitajuUdaje::setcheckBoxcheked);
    connect(mThread, &TFormCreateThread::failed, this, &TFNacitajuUdaje::DoHandleException);
    connect(mThread, &QThread::finished, this, &TFNacitajuUdaje::workerFinished);

    // Comes last: the timers it starts need their connections and mThread in place.
    FormCreate();
}

TFNacitajuUdaje::~TFNacitajuUdaje()
{
    // ~TFormCreateThread stops and waits; it is a child and goes with the window.
    if (mThread && mThread->isRunning()) {
        mThread->stop();
        mThread->wait();
    }
}

void TFNacitajuUdaje::FormCreate()
{
    Timer1->start();
    Timer2->start();
}

void TFNacitajuUdaje::Timer1Timer()
{
    Timer1->stop();
    // Counts 99, 100, 0: with a tick every 100 ms a round takes about ten seconds and says nothing
    // about the work done.
    ProgressBar1->setValue(ProgressBar1->value() >= ProgressBar1->maximum() ? 0 : ProgressBar1->value() + 1);
    Timer1->start();
}

void TFNacitajuUdaje::Timer2Timer()
{
    // Makes the timer fire once; at interval 0 it would otherwise tick without pause.
    Timer2->stop();
    startThread();
}

void TFNacitajuUdaje::startThread()
{
    if (!mThread->isRunning() && !mThread->isFinished())
        mThread->start();
}

QCheckBox* TFNacitajuUdaje::checkBox(viewtables::View number) const
{
    return mCheckBoxes[std::size_t(number) - 1];
}

void TFNacitajuUdaje::setcheckBoxFontStyle(viewtables::View number)
{
    if (QCheckBox* box = checkBox(number)) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        update();
    }
}

void TFNacitajuUdaje::setcheckBoxcheked(viewtables::View number)
{
    if (QCheckBox* box = checkBox(number)) {
        box->setChecked(true);
        update();
    }
}

bool TFNacitajuUdaje::workerRunning() const
{
    return mThread && mThread->isRunning();
}

void TFNacitajuUdaje::BitBtn_PrerusitClick()
{
    // A click before the first tick must not leave a timer that starts the worker after the window
    // has closed.
    Timer2->stop();
    if (workerRunning()) {
        mThread->stop();
        mThread->wait();
    }
    // The thread's finished signal may still be queued after wait(); workerFinished sees this flag
    // and does not close a second time.
    mAborted = true;
    mClosingByWorker = true;
    QDialog::done(QDialog::Rejected);
}

void TFNacitajuUdaje::DoHandleException(const QString& message, const QString& className)
{
    // A widget that holds the mouse would keep clicks from reaching the message.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    mFailed = true;
    mInHandler = true;
    dialogs::ui().error(message + u' ' + className + QStringLiteral(" - TFormCreateThread.DoHandleException>> "),
                        QStringLiteral("???"));
    mInHandler = false;
    // The worker's end may have arrived while the error was shown; the window closes after it.
    if (mFinishPending)
        workerFinished();
}

void TFNacitajuUdaje::workerFinished()
{
    Timer1->stop();
    if (mAborted)
        return;
    if (mInHandler) {
        // Closing now would pull the window away beneath the message; DoHandleException calls this
        // method again once the message is gone.
        mFinishPending = true;
        return;
    }
    mClosingByWorker = true;
    // Rejected stands for a failure as well as an abort; hasFailed() and wasAborted() tell them
    // apart.
    QDialog::done(mFailed ? QDialog::Rejected : QDialog::Accepted);
}

void TFNacitajuUdaje::done(int r)
{
    // Esc and other closes are refused until the worker has closed the window.
    if (!mClosingByWorker)
        return;
    QDialog::done(r);
}

void TFNacitajuUdaje::closeEvent(QCloseEvent* event)
{
    if (!mClosingByWorker) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
