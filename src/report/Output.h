#pragma once

#include "report/Composite.h"
#include "report/Document.h"

#include <QRect>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace core {
class Feedback;
}

namespace report {

// Draws the pages of a laid-out document on a page device whose page is A4 without margins
// (a QPdfWriter or a QPrinter in full-page mode); page breaks between pages. When stop is given
// and is cancelled, throws core::SilentAbort before the next page.
void render(const Document& doc, QPagedPaintDevice& device, const core::Feedback* stop = nullptr);
// Draws one page with the painter's origin at the page's top left corner, scaled for a device of
// deviceDpi dots per inch.
void renderPage(const Document& doc, int page, QPainter& painter, double deviceDpi);

// Writes the document as PDF through a temporary file that replaces the target only when
// complete. Throws core::Error when it cannot be written.
void writePdf(const Document& doc, const QString& path);

// Lays the composite out on a worker thread while this (GUI) thread goes on drawing its windows
// (core::runWithProgress): a layout that takes longer than a moment shows the modal progress
// window "Zostava sa pripravuje…", whose "Zrušiť" stops it before its next template, row or page.
// Returns nothing when stopped; throws what the layout throws. The loader (Reporty/ when empty)
// runs on the worker.
std::optional<Document> layoutResponsive(const Composite& composite, QWidget* parent,
                                         const Composite::TemplateLoader& loader = {});

// Sets a printer to the document's page: A4 portrait, full page, no margins.
void preparePrinter(QPrinter& printer);

// Where and how a preview opens: a normal window whose outer frame (title bar and borders
// included) is this rectangle, zoomed to zoom (0.64 is 64 %, shown so in its zoom box).
struct PreviewPlacement
{
    QRect geometry;
    double zoom = 0.64;
};
// The rectangle (0, top, 640, screen height - 20) of the program's previews.
PreviewPlacement previewAt(int top);

// Shows the document in the print preview (modal); its print button opens the system's print
// dialog. The preview's pages are drawn before it opens, off this (GUI) thread: a drawing that
// takes longer than a moment shows the progress window "Zostava sa pripravuje…", whose "Zrušiť"
// stops it before its next page, and then no preview opens. Tests replace the showing with
// setPreviewHandler.
void preview(const Document& doc, const PreviewPlacement& where, QWidget* parent = nullptr);
// A preview dialog for the document, not shown yet (the caller shows or execs it and owns it); its
// pages are drawn when it first shows, and a drawing that is stopped leaves it hidden.
QPrintPreviewDialog* createPreviewDialog(const Document& doc, const PreviewPlacement& where, QWidget* parent);

// Replaces what preview() does (tests, benchmarks); an empty function restores the dialog.
using PreviewHandler = std::function<void(const Document&, const PreviewPlacement&)>;
void setPreviewHandler(PreviewHandler handler);

// Hears each page render() is about to draw (its index), on the drawing thread (tests: a drawing
// held until the test lets it go). Set it while nothing draws; an empty function ends it.
using DrawWatch = std::function<void(int page)>;
void setDrawWatch(DrawWatch watch);

} // namespace report
