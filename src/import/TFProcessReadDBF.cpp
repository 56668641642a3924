/*
 * Shows the progress of a DBF import and runs it on a worker thread. Creating the window builds
 * the labels and pictures, hands the worker to the base class and starts Timer2; its first tick
 * starts the worker and the animation together. From then on the worker's reports change the
 * labels through the setLabel handlers, while the animation runs from a timer of its own and says
 * nothing about real progress. The parameters go straight into the thread object, so they must be
 * set before that first tick.
 */
#include "import/TFProcessReadDBF.h"

#include "import/DbfImport.h"
#include "import/TextConversions.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace UFProcessReadDBF {

TMyThread::TMyThread(QObject* parent)
    : ImportThread(parent)
{
}

TMyThread::~TMyThread()
{
    // The job reads this thread's parameters: it ends before they go.
    stopAndWait();
}

void TMyThread::setParams(const QString& folder, const QString& code, const QString& dataDate)
{
    mFolder = folder;
    mCode = code;
    mDataDate = dataDate;
}

importing::ImportResult TMyThread::job(db::Connection& conn, importing::ImportProgress& progress)
{
    // Runs on the worker thread and reads the members without a lock, which works because they are
    // set before the thread starts.
    return importing::importDbf(conn, {mFolder, mCode, mDataDate, latin2(), tablesScript()}, progress);
}

namespace {
int gPhase = 0;  // the program's phase counter (GUI thread)
}

TRemainingTime::TRemainingTime(const Pictures& pictures, QObject* parent)
    : QObject(parent)
    , mPictures(pictures)
{
    mTimer.setInterval(1000);
    connect(&mTimer, &QTimer::timeout, this, &TRemainingTime::step);
}

int TRemainingTime::nextPhase()
{
    // Gives 0 -> 1, 1 -> 2, 2 -> 3, 3 -> 4 and 4 -> 1; the starting 0 does not come back.
    gPhase = gPhase % 4 + 1;
    return gPhase;
}

void TRemainingTime::step()
{
    const Pictures& p = mPictures;
    // Phases 2 to 4 change only what differs from the phase before: the folder opens, the sheet
    // travels on, the database fills. Phase 1 puts the folder and the database back. The sheet
    // starts at 151, the folder's right edge (102 + 49), and stops at 230, where its 22 pixels end
    // at 252, just short of the database at 257.
    switch (nextPhase()) {
    case 1:
        p.Image4->show();
        p.Image1->hide();
        p.Image2->show();
        p.Image5->hide();
        p.Image3->move(151, 1);
        break;
    case 2:
        p.Image1->show();
        p.Image4->hide();
        p.Image3->move(177, 1);
        break;
    case 3:
        p.Image3->move(203, 1);
        break;
    default:
        p.Image5->show();
        p.Image2->hide();
        p.Image3->move(230, 1);
        break;
    }
}

} // namespace UFProcessReadDBF

namespace {

// The animation's pictures: a folder (closed, open), a database (empty, full) and a sheet.
QPixmap picture(int kind, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    const QRectF r(1, 4, size.width() - 2, size.height() - 6);
    switch (kind) {
    case 0:  // closed folder
    case 1:  // open folder
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.4, 5));
        p.drawRect(r.adjusted(0, 4, 0, 0));
        // The open folder is the closed one with a lighter, slanted front drawn over it.
        if (kind == 1) {
            p.setBrush(QColor(250, 225, 140));
            p.drawPolygon(QPolygonF({QPointF(r.left() + 6, r.top() + 12), QPointF(r.right(), r.top() + 12),
                                      QPointF(r.right() - 6, r.bottom()), QPointF(r.left(), r.bottom())}));
        }
        break;
    case 2:  // database, empty
    case 3:  // database, full
        p.setBrush(kind == 3 ? QColor(90, 140, 220) : QColor(225, 230, 240));
        p.drawRoundedRect(r.adjusted(8, 0, -8, 0), 6, 6);
        p.drawEllipse(QRectF(r.left() + 8, r.top(), r.width() - 16, 8));
        break;
    default:  // sheet
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 2, size.width() - 6, size.height() - 4));
        // For the sheet of 22 x 24 this draws four text lines, at y = 7, 11, 15 and 19.
        for (int y = 7; y < size.height() - 4; y += 4)
            p.drawLine(QPointF(6, y), QPointF(size.width() - 6, y));
        break;
    }
    return pm;
}

QLabel* image(QWidget* parent, const char* name, int kind, QRect geometry)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setScaledContents(true);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // Drawn at the label's own size, so the picture and its label match pixel for pixel in logical
    // size.
    l->setPixmap(picture(kind, geometry.size()));
    return l;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

} // namespace

TFProcessReadDBF::TFProcessReadDBF(QWidget* parent)
    : ImportWindow(parent)
{
    setObjectName("TFProcessReadDBF");
    setFixedSize(432, 175);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xB9, 0xD1, 0xEA));  // clGradientActiveCaption
    setPalette(pal);

    Label1 = label(this, "Label1", QStringLiteral("   Načitanie tabulku:"), QRect(8, 8, 417, 24));
    // A label does not fill its background by default; without this the white palette below would
    // not show.
    Label1->setAutoFillBackground(true);
    QPalette white = Label1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label1->setPalette(white);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setGeometry(8, 36, 417, 49);
    Panel2->setAutoFillBackground(true);
    Panel2->setPalette(white);
    // Positions are relative to Panel2. Each pair shares one rectangle, so exactly one picture of
    // a pair should be visible at a time.
    Image1 = image(Panel2, "Image1", 1, QRect(102, 4, 49, 37));
    Image4 = image(Panel2, "Image4", 0, QRect(102, 4, 49, 37));
    Image2 = image(Panel2, "Image2", 2, QRect(257, 4, 49, 37));
    Image5 = image(Panel2, "Image5", 3, QRect(257, 4, 49, 37));
    Image3 = image(Panel2, "Image3", 4, QRect(151, 1, 22, 24));
    // Starts with the look of phase 1: closed folder, empty database, sheet beside the folder.
    Image1->hide();
    Image5->hide();

    Label_CKU = label(this, "Label_CKU", QStringLiteral("ČKU:"), QRect(16, 92, 400, 18));
    Label_PocetViet = label(this, "Label_PocetViet", QStringLiteral("Počet záznamov:"), QRect(16, 112, 400, 18));
    Label_SparcovaneVeti = label(this, "Label_SparcovaneVeti", QStringLiteral("Spracované záznamy:"), QRect(16, 132, 400, 18));
    Label_ReleaseTime = label(this, "Label_ReleaseTime", QStringLiteral("Zostávajúci čas: "), QRect(16, 152, 400, 18));

    connect(&Timer2, &QTimer::timeout, this, &TFProcessReadDBF::Timer2Timer);

    // Comes last because it copies the Image pointers into the animation, so the labels must exist
    // by then.
    FormCreate();
}

void TFProcessReadDBF::FormCreate()
{
    latin2 = textconv::readLatin2Setting();
    auto worker = std::make_unique<UFProcessReadDBF::TMyThread>();
    // Ownership moves to the base class in the next step; this pointer keeps the derived type,
    // which setParams() needs.
    mThread = worker.get();
    setWorker(std::move(worker));
    // Must exist before the window can be closed, since stopActivity() uses it even when the
    // worker was never started.
    mRemainingTime = std::make_unique<UFProcessReadDBF::TRemainingTime>(
        UFProcessReadDBF::TRemainingTime::Pictures{Image1, Image2, Image3, Image4, Image5});
    Timer2.start();
}

void TFProcessReadDBF::showEvent(QShowEvent* event)
{
    // Centred on the main window.
    if (QWidget* owner = parentWidget()) {
        const QRect g = owner->frameGeometry();
        // A 1000 x 700 owner at 0,0 has its centre at 499,349, so this window goes to 283,262.
        // Without an owner the position is left alone.
        move(g.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TFProcessReadDBF::setParams(const QString& folder, const QString& code, const QString& dataDate)
{
    mThread->setParams(folder, code, dataDate);
}

void TFProcessReadDBF::Timer2Timer()
{
    // Timer2 repeats, so it is stopped first; another tick would call startWorker() again.
    Timer2.stop();
    startWorker(latin2);
    mRemainingTime->start();
}

void TFProcessReadDBF::setLabelCKU(const QString& code)
{
    Label_CKU->setText(QStringLiteral("ČKU: ") + code);
}

void TFProcessReadDBF::setLabelPocetViet(qint64 total)
{
    Label_PocetViet->setText(QStringLiteral("Počet záznamov: ") + QString::number(total));
}

void TFProcessReadDBF::setLabelSparcovaneVeti(qint64 processed, qint64 remainingSeconds)
{
    Label_SparcovaneVeti->setText(QStringLiteral("Spracované záznamy: ") + QString::number(processed));
    Label_ReleaseTime->setText(QStringLiteral("Zostávajúci čas: ") + importing::formatRemainingTime(remainingSeconds));
}

void TFProcessReadDBF::setLabelPA(const QString& caption)
{
    // The leading blanks keep the text off the edge of the white band, so blanks in the caption
    // itself are trimmed first.
    Label1->setText(QStringLiteral("   ") + caption.trimmed());
}
