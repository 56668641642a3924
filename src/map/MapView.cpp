/*
 * Paints the map view with its overlay and the overview with the rectangle of the view. The
 * setters store the new state and call update(), and the paint events draw everything again from
 * that state. The stored pictures are not painted into, so an overlay vanishes with the next paint
 * after it is reset.
 */
#include "map/MapView.h"

#include <QPainter>
#include <QPaintEvent>

MapView::MapView(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    // Without tracking, move events arrive only while a button is held down.
    setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent() has to cover the whole exposed area
    // itself, hence its white fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    setFocusPolicy(Qt::ClickFocus);
}

void MapView::setPicture(const QImage& picture)
{
    mPicture = picture;
    update();
}

void MapView::setOverlay(Overlay o, QPoint a, QPoint b)
{
    mOverlay = o;
    mA = a;
    mB = b;
    update();
}

void MapView::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    if (mOverlay == Overlay::Pan) {
        p.drawImage(mA, mPicture);
        return;
    }
    p.drawImage(0, 0, mPicture);
    if (mOverlay == Overlay::None)
        return;
    // Drawn inverted over the picture, so it shows on any colour.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // normalized() allows the rectangle to be dragged in any direction from a.
    if (mOverlay == Overlay::ZoomRect)
        p.drawRect(QRect(mA, mB).normalized());
    else
        p.drawLine(mA, mB);
}

OverviewView::OverviewView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OverviewView::setPicture(const QImage& picture)
{
    mPicture = picture;
    update();
}

void OverviewView::setRectangle(const QList<QPoint>& corners)
{
    mCorners = corners;
    update();
}

void OverviewView::paintOn(QPainter& p) const
{
    p.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
    if (!mPicture.isNull())
        p.drawImage(QRect(QPoint(0, 0), size()), mPicture);
    if (mCorners.size() == 4) {
        p.setPen(QPen(Qt::red, 2));
        p.setBrush(Qt::NoBrush);
        QPolygon poly(mCorners);
        // drawPolyline() does not close the outline, so the first corner is repeated as a fifth
        // point.
        poly << mCorners.front();
        p.drawPolyline(poly);
    }
}

void OverviewView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintOn(p);
}
