/*
 * Builds the common body of the message windows and draws their pictures in code, so no image file
 * is needed. build() takes a bare dialog, sets its frame, size and colours, creates the three
 * controls as its children and places it through topLeftFor(). The picture functions do not depend
 * on it: a caller draws a picture first and passes it in.
 */
#include "core/MessageWindow.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace messagewindow {

QPoint topLeftFor(QSize screen)
{
    // A 1920 x 1080 screen gives (780, 510); integer division drops the half pixel of an odd size.
    return {screen.width() / 2 - 180, screen.height() / 2 - 30};
}

// The three pointer references are outputs, set to the new controls. The window is the controls'
// parent and deletes them with itself, so the caller must not.
void build(QDialog* window, const QColor& background, QLabel*& label, QLabel*& image,
           QPushButton*& button, const QRect& imageGeometry, const QPixmap& picture)
{
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window->setModal(true);
    window->setFixedSize(ClientSize);
    QFont font = window->font();
    font.setPointSize(8);
    window->setFont(font);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(pal);
    window->setAutoFillBackground(true);

    label = new QLabel(window);
    label->setObjectName(QStringLiteral("Label_ErrorMsg"));
    label->setGeometry(15, 7, 395, 65);
    label->setWordWrap(true);
    // Plain text keeps a message that contains tags from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    image = new QLabel(window);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(imageGeometry);
    image->setPixmap(picture);

    button = new QPushButton(QStringLiteral("OK"), window);
    button->setObjectName(QStringLiteral("Button_OK"));
    button->setGeometry(184, 104, 75, 25);
    button->setDefault(true);

    // Without a primary screen the window is not moved and Qt chooses its place.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(topLeftFor(screen->geometry().size()));
}

QPixmap errorPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(3, 3, -3, -3);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    p.setPen(QPen(QColor(0xC0, 0, 0), 6, Qt::SolidLine, Qt::RoundCap));
    // The inset keeps the cross inside the circle: for 54 x 54, r runs from 3 to 51, m is 48 * 0.3
    // = 14.4, and the first stroke goes from (17.4, 17.4) to (36.6, 36.6).
    const qreal m = r.width() * 0.3;
    p.drawLine(r.topLeft() + QPointF(m, m), r.bottomRight() - QPointF(m, m));
    p.drawLine(r.topRight() + QPointF(-m, m), r.bottomLeft() + QPointF(m, -m));
    return pm;
}

QPixmap warningPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QPainterPath tri;
    tri.moveTo(w / 2, 3);
    tri.lineTo(w - 3, h - 3);
    tri.lineTo(3, h - 3);
    tri.closeSubpath();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawPath(tri);
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    // Bar and dot scale with the height: at 63 pixels the bar runs from about 22 to 43 and the dot
    // sits near 52.
    p.drawLine(QPointF(w / 2, h * 0.35), QPointF(w / 2, h * 0.68));
    p.drawPoint(QPointF(w / 2, h * 0.82));
    return pm;
}

} // namespace messagewindow
