#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPagedPaintDevice;

// The sizes the print of the map view is laid out from, in printer pixels: the physical page
// (PW, PH), the printable area (pageW, pageH, with (0, 0) at its top left), the resolution, the
// heights of the header lines and of the scale line, the picture's size and the view's extent in
// map units (metres) across the picture.
struct MapPrintInput
{
    int PW = 0, PH = 0, pageW = 0, pageH = 0, dpi = 0;
    int h1 = 0, h2 = 0, h3 = 0, h4 = 0, h5 = 0;  // title, program line, "Mapa:", "Obec:", "Okres:"
    int L = 0;                                    // the scale line
    QSize bitmap;
    double extentY = 0;  // Ymax - Ymin of the view: the picture's width in metres
};

struct MapPrintLayout
{
    int y4 = 0, y5 = 0;  // the "Obec:" and "Okres:" lines
    int T = 0;           // the picture's top
    int H = 0;           // the room for the picture
    QRect image;         // where the picture is drawn
    int scaleY = 0;      // the scale line's top
    double metresPerCm = 0;
    QString scaleText;   // "Mierka:  1 [cm] : 123.45 [m]"
};

// The layout: header lines one below the other, the picture under them fitted into the printable
// width and the height left below the header (the scale line and its gap kept free), and the
// scale from the width the picture is printed at. Pure function.
MapPrintLayout layoutMapPrint(const MapPrintInput& in);

// The header texts of the print.
struct MapPrintTexts
{
    QString mapa;   // the chosen map
    QString obec;   // municipalities of the maps in the printed area
    QString okres;  // their districts
    QString date;   // "dd.MM.yyyy hh:mm:ss"
};

// Prints the picture with its header and scale on one page of the device (a printer, possibly a
// PDF printer). Returns the layout used.
MapPrintLayout printMapPicture(QPagedPaintDevice& device, const QImage& picture, double extentY, const MapPrintTexts& texts);
