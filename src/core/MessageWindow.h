#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>

class QDialog;
class QLabel;
class QPushButton;

// What TFErrorMsg and TFWarnMsg share: their placement, their fixed size and their pictures.
namespace messagewindow {

inline constexpr QSize ClientSize{418, 145};

// Top-left corner on a screen of the given size: 180 pixels left of and 30 pixels above the
// screen's centre. Not clamped: on a screen narrower than 360 pixels the left edge is negative.
QPoint topLeftFor(QSize screen);

// Sets up the frameless, coloured, fixed-size window and its three controls.
void build(QDialog* window, const QColor& background, QLabel*& label, QLabel*& image,
           QPushButton*& button, const QRect& imageGeometry, const QPixmap& picture);

QPixmap errorPicture(QSize size);
QPixmap warningPicture(QSize size);

} // namespace messagewindow
