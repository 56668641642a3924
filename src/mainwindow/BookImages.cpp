/*
 * Paints two book pictures with coordinates given as fractions of the requested size, so that one
 * drawing serves different sizes. Both functions start from the same transparent square, and later
 * shapes cover earlier ones.
 */
#include "mainwindow/BookImages.h"

#include <QPainter>
#include <QPainterPath>

namespace bookimages {

namespace {

const QColor Cover(0x8b, 0x1a, 0x1a);
const QColor Page(0xfd, 0xfa, 0xf0);
const QColor Ink(0x40, 0x40, 0x40);

QPixmap blank(int size)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined content, so it must be filled before anything is painted on it.
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QPixmap openBook(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(Cover, s / 16.0));
    p.setBrush(Page);
    // two pages bending down to the spine
    const auto page = [s](bool right) {
        // With size 100, f = 0.06 gives 6 on the left page and 94 on the right.
        const auto x = [s, right](qreal f) { return s * (right ? 1.0 - f : f); };  // the right page mirrors the left
        QPainterPath path;
        path.moveTo(x(0.5), s * 0.3);
        path.quadTo(x(0.3), s * 0.18, x(0.06), s * 0.25);
        path.lineTo(x(0.06), s * 0.82);
        path.quadTo(x(0.3), s * 0.75, x(0.5), s * 0.87);
        path.closeSubpath();
        return path;
    };
    p.drawPath(page(false));
    p.drawPath(page(true));
    // The lower limit keeps thin lines visible: size 12 would give half a pixel, size 48 gives 2.
    p.setPen(QPen(Ink, std::max(1.0, s / 24.0)));
    for (qreal y : {0.42, 0.55, 0.68}) {
        p.drawLine(QPointF(s * 0.14, s * y), QPointF(s * 0.42, s * (y + 0.03)));
        p.drawLine(QPointF(s * 0.58, s * (y + 0.03)), QPointF(s * 0.86, s * y));
    }
    return pm;
}

QPixmap closedBook(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(Cover.darker(130), s / 16.0));
    p.setBrush(Page);
    p.drawRect(QRectF(s * 0.24, s * 0.14, s * 0.6, s * 0.76));  // the pages' edge
    p.setBrush(Cover);
    // Drawn after the pages and shifted up and left, the cover leaves a strip of them showing at
    // the right and the bottom.
    p.drawRoundedRect(QRectF(s * 0.16, s * 0.08, s * 0.6, s * 0.78), s * 0.05, s * 0.05);
    p.setPen(QPen(Page, std::max(1.0, s / 20.0)));
    p.drawLine(QPointF(s * 0.3, s * 0.3), QPointF(s * 0.62, s * 0.3));
    return pm;
}

} // namespace bookimages
