#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// The map view of the map window (Image1): shows the composite picture and, over it, the zoom
// rectangle, the measuring line or the right-drag pan preview; reports the mouse to its window.
// GUI thread; owned by its window.
class MapView : public QWidget
{
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return mPicture; }

    enum class Overlay { None, ZoomRect, MeasureLine, Pan };
    // The overlay drawn over the picture: a rectangle or a line from a to b, or the picture
    // shifted by a (x right, y down) for the pan preview.
    void setOverlay(Overlay o, QPoint a = {}, QPoint b = {});
    Overlay overlay() const { return mOverlay; }

signals:
    void mousePressed(QMouseEvent* e);
    void mouseMoved(QMouseEvent* e);
    void mouseReleased(QMouseEvent* e);
    void wheelTurned(QWheelEvent* e);
    void resized();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override { emit mousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { emit mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { emit mouseReleased(e); }
    void wheelEvent(QWheelEvent* e) override { emit wheelTurned(e); }
    void resizeEvent(QResizeEvent*) override { emit resized(); }

private:
    QImage mPicture;
    Overlay mOverlay = Overlay::None;
    QPoint mA, mB;
};

// The overview map (Image_2 with PaintBox1 over it): the overview picture stretched over the
// widget and the red rectangle of the view. GUI thread.
class OverviewView : public QWidget
{
    Q_OBJECT
public:
    explicit OverviewView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return mPicture; }
    // The corners top-left, top-right, bottom-right, bottom-left; none hides the rectangle.
    void setRectangle(const QList<QPoint>& corners);
    const QList<QPoint>& rectangle() const { return mCorners; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintOn(QPainter& p) const;
    QImage mPicture;
    QList<QPoint> mCorners;
};
