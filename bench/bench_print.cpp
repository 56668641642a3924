// The report layer on an imported area: the owner's ownership sheet of a sheet (the one with the
// most parcels, or CLV) and the list of all buildings rendered to PDF, and (--pairs N) N pairs of
// the list through the report layer and the rows of the list drawn by a bare QPdfWriter loop with
// the same page size, font and number of pages, the two in turns first (A B, B A, ...).
//
//   bench_print FILE.fpu [--sheet CLV] [--pdf OUT.pdf] [--pairs N]
//
// prints "print=sheet clv=... pages=... seconds=... pages_per_s=...",
// "print=buildings pages=... seconds=... pages_per_s=..." and per pair "pair=... report_seconds=...
// bare_seconds=... ratio=...". Each time covers the statements, the layout and the PDF. --pdf
// keeps the sheet's PDF at OUT.pdf.

#include "BenchArgs.h"
#include "BenchImport.h"

#include "import/TProgress.h"
#include "prints/ListPrints.h"
#include "prints/OwnershipSheetBuilder.h"
#include "database/UCreateTable.h"
#include "report/Output.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

bool copyTemplates(const QTemporaryDir& dir)
{
    const QString shipped = QStringLiteral(ORDAVIN_SHIPPED_DIR "/Reporty");
    QDir().mkpath(dir.filePath("Reporty"));
    QDirIterator it(shipped, {QStringLiteral("*.pts")}, QDir::Files);
    int n = 0;
    while (it.hasNext()) {
        const QString src = it.next();
        n += QFile::copy(src, dir.filePath("Reporty/" + QFileInfo(src).fileName())) ? 1 : 0;
    }
    return n > 0;
}

// The rows of the list drawn one line each in six columns, as many to a page as the report put.
int drawBare(const db::Rows& rows, int pages, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(int(report::Document::kUnitsPerInch));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(std::lround(9 * report::Document::kUnitsPerPt)));
    p.setFont(font);
    const QFontMetricsF fm(font);
    const int perPage = std::max(1, int(std::ceil(double(rows.rowCount()) / std::max(1, pages))));
    const double mm = report::Document::kUnitsPerMm;
    const double x[6] = {18 * mm, 40 * mm, 68 * mm, 90 * mm, 150 * mm, 172 * mm};
    int drawnPages = 1;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (r > 0 && r % perPage == 0) {
            writer.newPage();
            ++drawnPages;
        }
        const double y = 30 * mm + (r % perPage) * fm.lineSpacing() * 1.1 + fm.ascent();
        for (int c = 0; c < 6 && c < rows.columnCount(); ++c)
            p.drawText(QPointF(x[c], y), rows.rows[r][c].toString());
    }
    p.end();
    return drawnPages;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    auto option = [&args](const char* name) { return takeOption(args, name); };
    const QString sheetOption = option("--sheet");
    const QString pdfOption = option("--pdf");
    const int pairs = option("--pairs").toInt();
    bool sheetOk = true;
    const qint64 sheetClv = sheetOption.isEmpty() ? 0 : sheetOption.toLongLong(&sheetOk);
    if (args.size() != 1 || !sheetOk || pairs < 0) {
        std::fprintf(stderr, "usage: bench_print FILE.fpu [--sheet CLV] [--pdf OUT.pdf] [--pairs N]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString dbPath = createBenchArea(dir);
    if (dbPath.isEmpty() || !copyTemplates(dir))
        return 1;
    UProgress::TMyThread worker;
    worker.setFilePath(args[0]);
    if (!runBenchImport(worker, dbPath))
        return 1;

    try {
        db::Connection conn(dbPath);
        qint64 clv = sheetClv;
        if (sheetOption.isEmpty()) {
            const db::Rows most = db::fetchAll(conn, QStringLiteral("SELECT CLV, count(*) FROM KN_PA WHERE CLV <> 0"
                                                                    " GROUP BY CLV ORDER BY 2 DESC, CLV LIMIT 1"));
            clv = most.isEmpty() ? 0 : most.value(0, 0).toLongLong();
        }
        prints::SheetHeader header;
        const db::Rows kat = db::fetchAll(conn, QStringLiteral("SELECT KatNazov FROM KN_KatUdaje LIMIT 1"));
        header.katNazov = kat.isEmpty() ? QString() : kat.value(0, 0).toString();
        header.sheet = QString::number(clv);

        QElapsedTimer t;
        t.start();
        const report::Composite sheet = prints::OwnershipSheetBuilder::build(conn, clv, header, prints::SheetVariant::Owner);
        const report::Document sheetDoc = sheet.layout();
        report::writePdf(sheetDoc, pdfOption.isEmpty() ? dir.filePath("sheet.pdf") : pdfOption);
        double s = t.nsecsElapsed() / 1e9;
        std::printf("print=sheet clv=%lld pages=%d seconds=%.3f pages_per_s=%.1f\n", clv, sheetDoc.pageCount(), s,
                    s > 0 ? sheetDoc.pageCount() / s : 0.0);

        auto reportList = [&] {
            QElapsedTimer lt;
            lt.start();
            const prints::PrintJob list = prints::buildingsList(conn, header, QStringLiteral("CLV"));
            const report::Document listDoc = list.composite.layout();
            report::writePdf(listDoc, dir.filePath("buildings.pdf"));
            return std::make_pair(listDoc.pageCount(), lt.nsecsElapsed() / 1e9);
        };
        const auto firstList = reportList();
        const int listPages = firstList.first;
        const double listSeconds = firstList.second;
        std::printf("print=buildings pages=%d seconds=%.3f pages_per_s=%.1f\n", listPages, listSeconds,
                    listSeconds > 0 ? listPages / listSeconds : 0.0);

        auto bareList = [&] {
            QElapsedTimer bt;
            bt.start();
            const db::Rows rows = prints::OwnershipSheetBuilder::rows(conn, UCreateTable::getZoznamStavieb(QStringLiteral("CLV")));
            drawBare(rows, listPages, dir.filePath("bare.pdf"));
            return bt.nsecsElapsed() / 1e9;
        };
        for (int p = 0; p < pairs; ++p) {
            double ours = 0, bare = 0;
            if (p % 2 == 0) {
                ours = reportList().second;
                bare = bareList();
            } else {
                bare = bareList();
                ours = reportList().second;
            }
            std::printf("pair=%d first=%s report_seconds=%.3f bare_seconds=%.3f ratio=%.3f\n", p + 1,
                        p % 2 == 0 ? "report" : "bare", ours, bare, bare > 0 ? ours / bare : 0.0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "print failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
