/*
 * Centres by halves: an 880 wide window on a 1920 wide screen gets left edge 960 - 440 = 520.
 */
#include "windows/ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        window.move(s.width() / 2 - window.width() / 2, s.height() / 2 - window.height() / 2);
    }
}
