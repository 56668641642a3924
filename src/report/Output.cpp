#include "report/Output.h"

#include "core/Error.h"
#include "core/Feedback.h"
#include "core/WorkWithProgress.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/FileErrors.h"
#include "report/FileWrites.h"
#include "report/PageSetup.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGlyphRun>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <exception>
#include <utility>
#include <vector>
#include <memory>

namespace report {

namespace {

PreviewHandler& previewHandler()
{
    static PreviewHandler handler;
    return handler;
}

DrawWatch& drawWatch()
{
    static DrawWatch watch;
    return watch;
}

// Passes writes on to a file and remembers whether any of them fell short (the PDF writer does
// not look at what its writes return; a full disk may take part of a write without an error).
class CountedWrites : public QIODevice
{
public:
    explicit CountedWrites(QIODevice& target) : mTarget(target) { open(QIODevice::WriteOnly); }
    bool failed() const { return mFailed; }
    // errno as the failed write left it.
    int failedErrno() const { return mErrno; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (mFailed)
            return -1;
        if (mTarget.write(data, len) != len) {
            mErrno = errno;
            mFailed = true;
            return -1;
        }
        return len;
    }

private:
    QIODevice& mTarget;
    bool mFailed = false;
    int mErrno = 0;
};

// Keeps a window's outer frame (title bar and borders included) on a rectangle: the frame is known
// once the window is shown, so the window is placed again then.
class FramePlacer : public QObject
{
public:
    FramePlacer(QWidget* window, const QRect& outer) : QObject(window), mWindow(window), mOuter(outer)
    {
        window->setGeometry(outer);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Window managers tell the frame a moment after the window shows.
        if (watched == mWindow && event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this] { place(); });
            QTimer::singleShot(250, this, [this] { place(); });
        }
        return false;
    }

private:
    void place()
    {
        const QMargins frame = mWindow->windowHandle() ? mWindow->windowHandle()->frameMargins() : QMargins();
        mWindow->setGeometry(mOuter.marginsRemoved(frame));
    }

    QWidget* mWindow;
    QRect mOuter;
};

// The preview's window. Its print button closes it after every print, even one that failed; a
// failed print keeps it open instead, so that the user may try again or choose another file.
//
// Its pages are drawn before it shows (drawPages), off this thread under the progress window
// "Zostava sa pripravuje…" (QPrintPreviewDialog draws every page at once when its pages are
// asked for): "Zrušiť" there stops the drawing, and the preview does not open.
class PreviewDialog : public QPrintPreviewDialog
{
public:
    PreviewDialog(const Document& doc, QPrinter* printer, QWidget* parent)
        : QPrintPreviewDialog(printer, parent), mDoc(doc)
    {
        connect(this, &QPrintPreviewDialog::paintRequested, this, &PreviewDialog::paint);
    }
    void stayOpenOnce() { mStayOpen = true; }
    void done(int result) override
    {
        if (std::exchange(mStayOpen, false))
            return;
        QPrintPreviewDialog::done(result);
    }
    // Draws the pages; false when the drawing was stopped (the dialog is then not to be shown).
    bool drawPages()
    {
        mDrawn = true;
        mStopped = false;
        if (auto* view = findChild<QPrintPreviewWidget*>())
            view->updatePreview();
        return !mStopped;
    }
    void setVisible(bool visible) override
    {
        if (visible && !mDrawn && !drawPages())
            return;
        // QPrintPreviewDialog's own would draw the pages again.
        QDialog::setVisible(visible);
    }

private:
    void paint(QPrinter* p);

    Document mDoc;
    bool mStayOpen = false;
    bool mDrawn = false;
    bool mStopped = false;
};

// Whether the preview asks for its pages to be drawn (on a recording engine) rather than printed.
bool drawsPreview(QPrinter& printer)
{
    return printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
}

// Whether a print goes to a PDF file ("Tlač do súboru (PDF)" of the print dialog).
bool printsToPdfFile(QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

void placeFrame(QWidget* window, const QRect& outer)
{
    new FramePlacer(window, outer);
}

void setA4(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

} // namespace

void renderPage(const Document& doc, int page, QPainter& painter, double deviceDpi)
{
    painter.save();
    painter.scale(deviceDpi / Document::kUnitsPerInch, deviceDpi / Document::kUnitsPerInch);
    const Page& pg = doc.pages.at(page);
    QPen pen(Qt::black);
    for (const RuleLine& r : pg.rules) {
        pen.setWidthF(r.widthPt * Document::kUnitsPerPt);
        painter.setPen(pen);
        painter.drawLine(r.line);
    }
    painter.setPen(Qt::black);
    int current = -1;
    double ascent = 0;
    // A PDF takes the glyphs the layout measured; other devices (the preview records pictures,
    // which keep glyphs only as outlines) get the text.
    const bool byGlyphs = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    std::vector<QRawFont> raws(doc.fonts.size());  // made here: a raw font belongs to the thread that made it
    QGlyphRun glyphs;
    for (const TextRun& run : pg.texts) {
        if (run.font != current) {
            current = run.font;
            const QFont font = toQFont(doc.fonts.at(current));
            painter.setFont(font);
            ascent = QFontMetricsF(font).ascent();
        }
        const QPointF origin(run.rect.left(), run.rect.top() + ascent);
        if (run.glyphs.isEmpty() || !byGlyphs) {
            painter.drawText(origin, run.text);
            continue;
        }
        QRawFont& raw = raws[size_t(current)];
        if (!raw.isValid())
            raw = QRawFont::fromFont(painter.font());
        glyphs.setRawFont(raw);
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        painter.drawGlyphRun(origin, glyphs);
    }
    painter.restore();
}

void render(const Document& doc, QPagedPaintDevice& device, const core::Feedback* stop)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw core::Error(QStringLiteral("Zostavu sa nepodarilo vytlačiť: zariadenie sa nedá otvoriť."));
    const double dpi = device.logicalDpiX();
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (stop)
            stop->throwIfCancelled();
        if (drawWatch())
            drawWatch()(p);
        if (p && !device.newPage())
            throw core::Error(QStringLiteral("Zostavu sa nepodarilo vytlačiť: chyba pri novej strane."));
        renderPage(doc, p, painter, dpi);
    }
    painter.end();
}

void writePdf(const Document& doc, const QString& path)
{
    QSaveFile file(path);
    openForWriting(file);
    CountedWrites counted(file);
    {
        QPdfWriter writer(&counted);
        writer.setResolution(int(Document::kUnitsPerInch));
        writer.setCreator(QStringLiteral("Ordavin"));
        setA4(writer);
        render(doc, writer);
    }
    if (counted.failed())
        throwShortWrite(file, counted.failedErrno());
    os::commitSaveFile(file);
}

std::optional<Document> layoutResponsive(const Composite& composite, QWidget* parent,
                                         const Composite::TemplateLoader& loader)
{
    std::optional<Document> doc;
    const bool done = core::runWithProgress(parent, QStringLiteral("Tlač"), QStringLiteral("Zostava sa pripravuje…"),
                                            [&](core::Feedback& feedback) {
                                                doc = loader ? composite.layout(loader, &feedback)
                                                             : composite.layout(&feedback);
                                            });
    if (!done)
        return std::nullopt;
    return doc;
}

void preparePrinter(QPrinter& printer)
{
    printer.setFullPage(true);
    setA4(printer);
}

PreviewPlacement previewAt(int top)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->geometry().height() : 1000;
    return PreviewPlacement{QRect(QPoint(0, top), QPoint(640, height - 20)), 0.64};
}

void PreviewDialog::paint(QPrinter* p)
{
    const bool printing = !drawsPreview(*p);
    try {
        if (printsToPdfFile(*p)) {
            // Written as the exports are: the chosen file is replaced only once the whole
            // document is on the disk.
            writePdf(mDoc, p->outputFileName());
            return;
        }
        preparePrinter(*p);
        if (printing || isVisible()) {
            // A print, or the pages drawn again for the open preview (which shows the pages drawn
            // before until this returns, so no other event may come in between).
            report::render(mDoc, *p);
            return;
        }
        mStopped = !core::runWithProgress(parentWidget(), QStringLiteral("Tlač"), QStringLiteral("Zostava sa pripravuje…"),
                                          [&](core::Feedback& feedback) { report::render(mDoc, *p, &feedback); });
    } catch (const std::exception& e) {
        if (printing)
            stayOpenOnce();
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
}

QPrintPreviewDialog* createPreviewDialog(const Document& doc, const PreviewPlacement& where, QWidget* parent)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    preparePrinter(*printer);
    auto* dialog = new PreviewDialog(doc, printer, parent);
    dialog->setWindowTitle(QStringLiteral("Náhľad tlače"));
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    placeFrame(dialog, where.geometry);
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
        const double zoom = where.zoom;
        // The dialog fits the page to its window when the pages are first laid out; the zoom is
        // set once that has happened (and again for each later layout until the user zooms). It
        // goes through the dialog's own zoom box, so that the box shows it and the fit buttons
        // are released.
        auto apply = [dialog, view, zoom] {
            if (view->zoomMode() == QPrintPreviewWidget::CustomZoom && std::abs(view->zoomFactor() - zoom) < 1e-9)
                return;
            view->setZoomMode(QPrintPreviewWidget::CustomZoom);
            auto* box = dialog->findChild<QComboBox*>();
            if (!box || !box->lineEdit()) {
                view->setZoomFactor(zoom);
                return;
            }
            box->lineEdit()->setText(QString::number(zoom * 100, 'g', 4) + u'%');
            emit box->lineEdit()->editingFinished();
        };
        // (Not before: the pages are drawn off this thread, and the zoom reads the printer.)
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(view, &QPrintPreviewWidget::previewChanged, view, [view, apply, connection] {
            QObject::disconnect(*connection);
            QTimer::singleShot(0, view, apply);
        });
    }
    return dialog;
}

void preview(const Document& doc, const PreviewPlacement& where, QWidget* parent)
{
    if (previewHandler()) {
        previewHandler()(doc, where);
        return;
    }
    std::unique_ptr<QPrintPreviewDialog> dialog(createPreviewDialog(doc, where, parent));
    if (static_cast<PreviewDialog*>(dialog.get())->drawPages())
        dialog->exec();
}

void setPreviewHandler(PreviewHandler handler)
{
    previewHandler() = std::move(handler);
}

void setDrawWatch(DrawWatch watch)
{
    drawWatch() = std::move(watch);
}

} // namespace report
