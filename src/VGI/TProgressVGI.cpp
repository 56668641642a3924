/*
 * Reads one map file on a worker thread while the GUI thread keeps painting the dialog. Showing
 * the window queues startReading, the worker posts its percentages and then its end back as queued
 * calls, and readingEnded joins the thread and accepts the dialog. mRunning is touched on the GUI
 * thread only and holds off closing; mMap and mFailure are written by the worker and belong to the
 * GUI thread once the join is done.
 */
#include "VGI/TProgressVGI.h"

#include "VGI/CReadVgiSilently.h"
#include "VGI/TFileOpen.h"
#include "core/Error.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

TProgressVGI::TProgressVGI(const MapModelContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), mContext(context)
{
    setObjectName(QStringLiteral("TProgressVGI"));
    setModal(true);
    setFixedSize(370, 173);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Načítanie súboru: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    LabelPath = new QLabel(this);
    LabelPath->setObjectName(QStringLiteral("LabelPath"));
    LabelPath->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // An empty range makes the bar a busy indicator until the first percentage arrives, as
    // counting lines gives no progress yet.
    ProgressBar1->setRange(0, 0);
    layout->addWidget(Label1);
    layout->addWidget(LabelPath, 1);
    layout->addWidget(ProgressBar1);
}

TProgressVGI::~TProgressVGI()
{
    // Cancel comes before the wait, else the join could last for the whole file. The job uses this
    // object's members, so they must outlive it.
    mFeedback.cancel();
    if (mThread)
        mThread->wait();
}

void TProgressVGI::SetFilePathLabel(const QString& text)
{
    LabelPath->setText(text);
}

void TProgressVGI::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        move(work.center() - rect().center());
    }
    // mThread also marks that reading has begun, so a second show starts no second job. The zero
    // timer lets the show event finish first.
    if (!mThread)
        QTimer::singleShot(0, this, &TProgressVGI::startReading);
}

void TProgressVGI::closeEvent(QCloseEvent* event)
{
    if (mRunning)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject, not closeEvent, so both need the guard.
void TProgressVGI::reject()
{
    if (!mRunning)
        QDialog::reject();
}

void TProgressVGI::startReading()
{
    mRunning = true;
    // The job gets its own copies, so a later setFilePath cannot change a string the worker is
    // reading.
    const QString path = mFilePath;
    const MapModelContext context = mContext;
    mThread.reset(QThread::create([this, path, context] {
        TFileOpen parser(context);
        QString failure;
        int shownPercent = -1;
        try {
            CReadVgiSilently::readInto(parser, path, mFeedback, [&](qint64 line, qint64 lines) {
                const int percent = lines > 0 ? int(line * 100 / lines) : 100;
                if (percent == shownPercent)
                    return;
                shownPercent = percent;
                QMetaObject::invokeMethod(this, [this, percent] {
                    ProgressBar1->setRange(0, 100);
                    ProgressBar1->setValue(percent);
                }, Qt::QueuedConnection);
            });
        } catch (const std::exception& e) {
            failure = core::errorMessage(e);
        }
        // Read by the GUI thread only after it has joined this thread (readingEnded).
        mMap = parser.takeMap();
        mFailure = failure;
        // Posted after the progress calls to the same object, so those are delivered first.
        QMetaObject::invokeMethod(this, &TProgressVGI::readingEnded, Qt::QueuedConnection);
    }));
    mThread->start();
}

void TProgressVGI::readingEnded()
{
    // The worker posts this call before its function has returned, so the thread may still be
    // finishing.
    mThread->wait();
    mRunning = false;
    accept();
}

// Compiled here rather than in the folder-wide moc unit, so that linking this class does not pull
// in every other QObject of the map library.
#include "moc_TProgressVGI.cpp"
