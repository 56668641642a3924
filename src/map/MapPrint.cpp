/*
 * Prints a map picture on one page, with header lines above it and a scale line below.
 * printMapPicture() measures the page and its two fonts on the device, passes those sizes to
 * layoutMapPrint() and paints at the positions it gets back, so both work in the same device
 * pixels. The two header lines under the title are placed in printMapPicture() itself with the
 * same 15-pixel gaps, so a changed gap has to be changed in both functions.
 */
#include "map/MapPrint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

MapPrintLayout layoutMapPrint(const MapPrintInput& in)
{
    MapPrintLayout out;
    out.y4 = in.h1 + in.h2 + in.h3 + 45;
    out.y5 = out.y4 + in.h4 + 15;
    out.T = out.y5 + in.h5 + 15;
    // The picture, 15 pixels of gap and the scale line fit between T and the printable bottom.
    out.H = std::max(0, in.pageH - out.T - 15 - in.L);
    const int bw = in.bitmap.width(), bh = in.bitmap.height();
    if (bw > 0 && bh > 0 && in.pageW > 0 && out.H > 0) {
        int w = 0, h = 0;
        // Cross-multiplying compares the two aspect ratios without division, in 64 bits because
        // products of pixel sizes can exceed an int. An 800 x 400 picture with pageW 600 and H 770
        // gives 616000 > 240000, so w = 600 and h = 300.
        if (qint64(bw) * out.H > qint64(in.pageW) * bh) {  // wider than the room: fit the width
            w = in.pageW;
            h = int(qint64(bh) * in.pageW / bw);
        } else {
            h = out.H;
            w = int(qint64(bw) * out.H / bh);
        }
        out.image = QRect(0, out.T, w, h);
    } else {
        out.image = QRect(0, out.T, 0, 0);
    }
    out.scaleY = out.T + out.image.height() + 15;
    // 600 pixels at 300 dpi are 5.08 cm, so an extent of 508 m gives 100 m per cm. Without a
    // resolution or a picture the scale is 0 instead of a division by zero.
    const double printedCm = in.dpi > 0 ? out.image.width() / double(in.dpi) * 2.54 : 0;
    out.metresPerCm = printedCm > 0 ? in.extentY / printedCm : 0;
    out.scaleText = QStringLiteral("Mierka:  1 [cm]") + QString::asprintf(" : %.2f", out.metresPerCm)
        + QStringLiteral(" [m]");
    return out;
}

MapPrintLayout printMapPicture(QPagedPaintDevice& device, const QImage& picture, double extentY, const MapPrintTexts& texts)
{
    QPainter p(&device);
    const int dpi = device.logicalDpiX();
    const QPageLayout page = device.pageLayout();
    const QRect full = page.fullRectPixels(dpi);
    const QRect paint = page.paintRectPixels(dpi);
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSize(20);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSize(10);

    const QString title = QStringLiteral("Informatívna kópia ");
    const QString program = QStringLiteral("Vytvorené v programe: Zavo - Ordavin");
    const QString mapa = QStringLiteral("Mapa: ") + texts.mapa;
    const QString obec = QStringLiteral("Obec: ") + texts.obec;
    const QString okres = QStringLiteral("Okres: ") + texts.okres;
    const QString dna = QStringLiteral("Dňa: ") + texts.date;

    MapPrintInput in;
    in.PW = full.width();
    in.PH = full.height();
    in.pageW = paint.width();
    in.pageH = paint.height();
    in.dpi = dpi;
    // Metrics made for the device give heights in its pixels; screen metrics would not match the
    // page sizes.
    const QFontMetrics fb(big, &device), fs(small, &device);
    in.h1 = fb.height();
    in.h2 = in.h3 = in.h4 = in.h5 = in.L = fs.height();
    in.bitmap = picture.size();
    in.extentY = extentY;
    const MapPrintLayout out = layoutMapPrint(in);

    // Texts are placed by the top of their line.
    const auto text = [&](int x, int y, const QString& s, const QFontMetrics& fm) {
        p.drawText(QRect(x, y, fm.horizontalAdvance(s) + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, s);
    };
    p.setFont(big);
    text(in.PW / 2 - fb.horizontalAdvance(title) / 2, 0, title, fb);
    p.setFont(small);
    text(in.PW / 2 - fs.horizontalAdvance(program) / 2, in.h1 + 15, program, fs);
    text(0, in.h1 + in.h2 + 30, mapa, fs);
    text(0, out.y4, obec, fs);
    text(0, out.y5, okres, fs);
    // Taking off both side margins ends the date at the right edge of the printable area: PW 620
    // and pageW 600 leave x = 600 minus the text width. A text too wide for that starts at 0.
    text(std::max(0, in.PW - fs.horizontalAdvance(dna) - 2 * ((in.PW - in.pageW) / 2)), out.y5, dna, fs);
    if (!out.image.isEmpty())
        p.drawImage(out.image, picture);
    text(std::max(0, in.PW / 2 - fs.horizontalAdvance(out.scaleText)), out.scaleY, out.scaleText, fs);
    p.end();
    return out;
}
