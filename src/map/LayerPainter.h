#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

// A painter on one layer picture with the pen state the map's painters share: colour, width and
// style are set separately and carry over from one call to the next
// (a symbol drawn on an edge takes the width the previous edge left). The pen reaches QPainter
// only when it changed, which keeps the edge loop close to a bare QPainter loop. Round caps and
// joins; no antialiasing. One thread (the layer's worker).
class LayerPainter
{
public:
    explicit LayerPainter(QImage& image) : mPainter(&image)
    {
        mPainter.setRenderHint(QPainter::Antialiasing, false);
        mPainter.setBrush(Qt::NoBrush);
        mPainter.setPen(makePen());
    }

    QPainter& painter() { return mPainter; }

    void setColor(const QColor& c)
    {
        if (c != mColor) {
            mColor = c;
            mDirty = true;
        }
    }
    void setWidth(int w)
    {
        w = std::max(w, 1);
        if (w != mWidth) {
            mWidth = w;
            mDirty = true;
        }
    }
    void setStyle(Qt::PenStyle s)
    {
        if (s != mStyle) {
            mStyle = s;
            mDirty = true;
        }
    }
    QColor color() const { return mColor; }
    int width() const { return mWidth; }
    Qt::PenStyle style() const { return mStyle; }

    // The brush that filled shapes use (the layer's black brush for symbols).
    void setBrush(const QBrush& b) { mPainter.setBrush(b); }

    QPainter& ready()
    {
        if (mDirty) {
            mPainter.setPen(makePen());
            mDirty = false;
        }
        return mPainter;
    }
    void line(QPoint a, QPoint b) { ready().drawLine(a, b); }
    void line(QPointF a, QPointF b) { ready().drawLine(QLineF(a, b)); }

private:
    QPen makePen() const
    {
        QPen pen(mColor, mWidth, mStyle, Qt::RoundCap, Qt::RoundJoin);
        return pen;
    }

    QPainter mPainter;
    QColor mColor = Qt::black;
    int mWidth = 1;
    Qt::PenStyle mStyle = Qt::SolidLine;
    bool mDirty = false;
};
