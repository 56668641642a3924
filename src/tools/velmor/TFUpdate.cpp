/*
 * Shows the progress of one update run and turns its outcome into an exit code. The constructor
 * builds the panels, then starts a worker thread whose signals set the texts and colours. Success
 * is found by polling the worker from a timer, while failure arrives as a signal; both paths meet
 * in end(), which lets only the first outcome through.
 */
#include "tools/velmor/TFUpdate.h"

#include "platform/dialogs/Ui.h"
#include "tools/common/CGlobalVar.h"
#include "tools/common/ToolUi.h"
#include "tools/velmor/CThreadWorkingUpdate.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The connection state's colours: green when connected, red when not.
const QColor kConnected(0x00, 0x80, 0x00);
const QColor kDisconnected(0xFF, 0x00, 0x00);

// Changes a copy of the label's own palette, so its other colour roles stay as they were. The
// background shows only on a label with autoFillBackground set.
void setPanelColour(QLabel* panel, const QColor& colour)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(p);
}
} // namespace

TFUpdate::TFUpdate(const tools::InstallFolder& folder, int stepPauseMs, int endPauseMs, QWidget* parent)
    // A tool window where there is a desktop; offscreen such a window only complains that it
    // cannot be raised.
    : QWidget(parent, tools::isHeadless() ? Qt::Window : Qt::Tool), mFolder(folder)
{
    setObjectName(QStringLiteral("FUpdate"));
    setWindowTitle(QStringLiteral("Obnova"));
    setFixedSize(378, 111);

    Panel_DBPripojen = new QLabel(this);
    Panel_DBPripojen->setObjectName(QStringLiteral("Panel_DBPripojen"));
    Panel_DBPripojen->setGeometry(2, 2, 374, 41);
    Panel_DBPripojen->setAlignment(Qt::AlignCenter);
    Panel_DBPripojen->setAutoFillBackground(true);
    Panel_DBPripojen->setFrameShape(QFrame::Panel);
    Panel_DBPripojen->setFrameShadow(QFrame::Raised);
    setPanelColour(Panel_DBPripojen, kDisconnected);

    Panel_Information = new QWidget(this);
    Panel_Information->setObjectName(QStringLiteral("Panel_Information"));
    Panel_Information->setGeometry(2, 45, 374, 64);
    Label_Information = new QLabel(QStringLiteral("Informácie"), Panel_Information);
    Label_Information->setObjectName(QStringLiteral("Label_Information"));
    QFont bold = Label_Information->font();
    bold.setBold(true);
    Label_Information->setFont(bold);
    Label_Information->setAlignment(Qt::AlignCenter);
    Label_Information->setWordWrap(true);
    auto* layout = new QVBoxLayout(Panel_Information);
    layout->addWidget(Label_Information);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres on the area left free by taskbars: a free area of 1920 x 1080 at (0, 0) has its
        // centre at (959, 539), and taking off (189, 55) puts the window at (770, 484).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TFUpdate::Timer1Timer);
    FormCreate(stepPauseMs, endPauseMs);
}

TFUpdate::~TFUpdate()
{
    // The worker has no parent, so nothing else deletes it. This runs before the labels and Timer1
    // are destroyed.
    delete mThread;  // waits for the worker
}

void TFUpdate::FormCreate(int stepPauseMs, int endPauseMs)
{
    Panel_DBPripojen->setText(QStringLiteral("Odpojeny od: ") + exehezVezetoUt);
    mThread = new CThreadWorkingUpdate;
    // The signals are connected before start(), so no early report is lost. The window as receiver
    // makes the slots run in the GUI thread, where widgets may be touched.
    connect(mThread, &CThreadWorkingUpdate::panelCaptionChanged, this, &TFUpdate::setPanelInformation);
    connect(mThread, &CThreadWorkingUpdate::connectionChanged, this, [this](bool on) {
        on ? AdsConnDefDBOnConnect() : AdsConnDefDBOnDisconnect();
    });
    connect(mThread, &CThreadWorkingUpdate::failed, this, &TFUpdate::DoHandleException);
    exehezVezetoUt = mFolder.path();
    // The folder and the pauses must be set before start(), because the worker reads them without
    // a lock.
    mThread->setInstallFolder(mFolder);
    mThread->setPauses(stepPauseMs, endPauseMs);
    mThread->start();
    Timer1.start();
}

void TFUpdate::AdsConnDefDBOnConnect()
{
    Panel_DBPripojen->setText(QStringLiteral("Pripojeny na: ") + exehezVezetoUt + u'/'
                              + tools::CGlobalVar::instance().getdbFolderName());
    setPanelColour(Panel_DBPripojen, kConnected);
}

void TFUpdate::AdsConnDefDBOnDisconnect()
{
    Panel_DBPripojen->setText(QStringLiteral("Odpojeny od: ") + exehezVezetoUt + u'/'
                              + tools::CGlobalVar::instance().getdbFolderName());
    setPanelColour(Panel_DBPripojen, kDisconnected);
}

void TFUpdate::setPanelInformation(const QString& text)
{
    Label_Information->setText(text);
}

void TFUpdate::Timer1Timer()
{
    // Stopped during the check and restarted only while the worker is unfinished, so no tick
    // follows end().
    Timer1.stop();
    if (mThread->threadTerminated()) {
        end(tools::ExitOk);
        return;
    }
    Timer1.start();
}

void TFUpdate::DoHandleException(const QString& message, const QString& className)
{
    // Stopped first, so that no tick polls the worker while the message is shown.
    Timer1.stop();
    Q_UNUSED(className);
    dialogs::ui().error(QStringLiteral("Chyba: ") + message + QStringLiteral(" - ThreadIamWorking.DoHandleException>> "),
                        QStringLiteral("???"));
    end(tools::ExitFailed);
}

void TFUpdate::end(int exitCode)
{
    if (mEnded)
        return;
    mEnded = true;
    // Stored before close() and finished(), so a slot that calls exitCode() already reads the
    // final value.
    mExitCode = exitCode;
    close();
    emit finished(exitCode);
}
