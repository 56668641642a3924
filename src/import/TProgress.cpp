/*
 * Shows the progress of an FPU import and runs it on a worker thread. The constructor builds the
 * controls, and FormCreate() then creates the worker and starts both timers. Timer2 fires once to
 * pass the file path on and start the worker; Timer1 keeps restarting the sweep of ProgressBar2,
 * which only shows activity. ProgressBar1 shows the real count: setLabelPocetViet() sets its
 * scale, and later reports move it within that scale.
 */
#include "import/TProgress.h"

#include "import/FpuImport.h"
#include "import/TextConversions.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <climits>

namespace UProgress {

TMyThread::TMyThread(QObject* parent)
    : ImportThread(parent)
{
}

TMyThread::~TMyThread()
{
    // The job reads this thread's parameters: it ends before they go.
    stopAndWait();
}

importing::ImportResult TMyThread::job(db::Connection& conn, importing::ImportProgress& progress)
{
    // Reads filePath on the worker thread; startThread() sets it before the thread starts.
    return importing::importFpu(conn, {filePath, latin2(), tablesScript()}, progress);
}

} // namespace UProgress

TProgress::TProgress(QWidget* parent)
    : ImportWindow(parent)
{
    setObjectName("TProgress");
    setFixedSize(371, 175);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xB9, 0xD1, 0xEA));  // clGradientActiveCaption
    setPalette(pal);
    QFont f(QStringLiteral("Tahoma"));
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    Label1 = new QLabel(QStringLiteral("Načitanie tabulku:"), this);
    Label1->setObjectName("Label1");
    QFont bold = f;
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setForegroundRole(QPalette::HighlightedText);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName("ProgressBar2");
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
        bar->setFixedSize(338, 17);
        bar->setTextVisible(false);
        bar->setValue(0);
    }
    // The same span as the sweep's values below, so the animated number is used as the bar's value
    // directly.
    ProgressBar2->setRange(0, 50000);
    Label_CKU = new QLabel(QStringLiteral("ČKU:"), this);
    Label_CKU->setObjectName("Label_CKU");
    Label_PocetViet = new QLabel(QStringLiteral("Počet záznamov:"), this);
    Label_PocetViet->setObjectName("Label_PocetViet");
    Label_SparcovaneVeti = new QLabel(QStringLiteral("Spracované záznamy:"), this);
    Label_SparcovaneVeti->setObjectName("Label_SparcovaneVeti");
    Label_ReleaseTime = new QLabel(QStringLiteral("Zostávajúci čas: "), this);
    Label_ReleaseTime->setObjectName("Label_ReleaseTime");
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, ProgressBar1, ProgressBar2, Label_CKU, Label_PocetViet,
                                                      Label_SparcovaneVeti, Label_ReleaseTime})
        layout->addWidget(w);

    Timer1.setObjectName("Timer1");
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TProgress::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &TProgress::Timer2Timer);

    // The activity sweep runs as an animation, so the GUI thread is never held by it.
    mSweep = new QVariantAnimation(this);
    mSweep->setStartValue(0);
    mSweep->setEndValue(50000);
    // Shorter than Timer1's 1000 ms, so a sweep can reach the end and rest there for about 100 ms
    // before the next one starts.
    mSweep->setDuration(900);
    connect(mSweep, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { ProgressBar2->setValue(v.toInt()); });

    FormCreate();
}

void TProgress::FormCreate()
{
    latin2 = textconv::readLatin2Setting();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        // On a 1920 x 1080 screen the window's top left corner goes to 780,510, so most of the
        // window lies below the middle.
        move(r.width() / 2 - 180, r.height() / 2 - 30);
    }
    auto worker = std::make_unique<UProgress::TMyThread>();
    mThread = worker.get();
    setWorker(std::move(worker));
    // setWorker() does not connect this report, so the window that has a bar for it does so
    // itself.
    connect(mThread, &importing::ImportThread::barFullChanged, this, &TProgress::setBarFull, Qt::QueuedConnection);
    mFilePath.clear();
    Timer1.start();
    Timer2.start();
}

void TProgress::setFilePath(const QString& path)
{
    // Kept in the window until Timer2 ticks; a path set after that does not reach the worker.
    mFilePath = path;
}

void TProgress::Timer2Timer()
{
    // Timer2 repeats; stopping it makes this a single start.
    Timer2.stop();
    startThread(mFilePath);
}

void TProgress::startThread(const QString& path)
{
    mThread->setFilePath(path);
    startWorker(latin2);
}

void TProgress::Timer1Timer()
{
    ProgressBar2->setValue(0);
    // start() does nothing on an animation that is still running, so a sweep that was delayed is
    // stopped first and begins again from 0.
    mSweep->stop();
    mSweep->start();
}

void TProgress::setLabelCKU(const QString& code)
{
    Label_CKU->setText(QStringLiteral("ČKU: ") + code);
}

void TProgress::setLabelPocetViet(qint64 total)
{
    FCountTo = total;
    // The bar counts in int, so a total of 3000000000 gives a maximum of 2147483647 while the
    // label shows the full number. A total of 0 makes the range 0 to 0, which Qt shows as a busy
    // bar.
    ProgressBar1->setMaximum(int(std::clamp<qint64>(total, 0, INT_MAX)));
    ProgressBar1->setValue(0);
    Label_PocetViet->setText(QStringLiteral("Počet záznamov: ") + QString::number(total));
}

void TProgress::setLabelSparcovaneVeti(qint64 processed, qint64 remainingSeconds)
{
    // QProgressBar ignores a value above its maximum, so the count is capped: 103 processed of 100
    // shows a full bar instead of leaving the old value.
    ProgressBar1->setValue(int(qMin<qint64>(processed, ProgressBar1->maximum())));
    Label_SparcovaneVeti->setText(QStringLiteral("Spracované záznamy: ") + QString::number(processed));
    Label_ReleaseTime->setText(QStringLiteral("Zostávajúci čas: ") + importing::formatRemainingTime(remainingSeconds));
}

void TProgress::setLabelPA(const QString& caption)
{
    Label1->setText(caption);
}

void TProgress::setBarFull(bool full)
{
    // With a maximum of 0 the bar could show neither full nor empty; a range of 0 to 1 can show
    // both.
    if (ProgressBar1->maximum() == 0)
        ProgressBar1->setMaximum(1);
    ProgressBar1->setValue(full ? ProgressBar1->maximum() : 0);
}

void TProgress::endTimer()
{
    // Both have to stop: Timer1 would start the sweep again, and a sweep under way would run on to
    // its end.
    Timer1.stop();
    mSweep->stop();
}
