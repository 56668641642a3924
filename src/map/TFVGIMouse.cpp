/*
 * Turns presses, moves, releases and wheel steps over the map picture into zooming, panning,
 * measuring and hit testing. A press stores its pixel and a button flag, the moves choose an
 * overlay from those flags, and the release turns the stored state into a new view or a command.
 * Screen and map axes are crossed: a pixel column gives map Y, which falls to the right, and a
 * pixel row gives map X, which grows downwards. The handlers work on the transform held by mVgi,
 * and getVrstvaText finds the parcel under a pixel for hovering, clicking and the context menu.
 */
#include "map/TFVGI.h"
#include "map/TFVGIFormat.h"

#include "map/MapIndex.h"
#include "map/MapView.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "platform/math/Rounding.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

using mapwindow::fmt2;
using mapwindow::kMinUnitsPerPixel;

void TFVGI::Image1MouseDown(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    if (e->button() == Qt::LeftButton) {
        CursorXPosition = p.x();
        CursorYPosition = p.y();
        isMouseLeftClicked = true;
        if (Meranievzdialenostinamape1->isChecked()) {
            if (leftClickCount == 0) {
                // The row is passed for X and the column for Y because the axes are crossed;
                // swapping the arguments would mirror the measured points.
                firstClickCursorXPosition = t.getPointX(p.y());
                firstClickCursorYPosition = t.getPointY(p.x());
            } else if (leftClickCount == 1) {
                secondClickCursorXPosition = t.getPointX(p.y());
                secondClickCursorYPosition = t.getPointY(p.x());
            }
            // The count runs on past two if more presses arrive before the release, but only the
            // first two store a point. Image1MouseUp sets it back to 0.
            ++leftClickCount;
        }
    } else if (e->button() == Qt::RightButton) {
        CursorXPosition = p.x();
        CursorYPosition = p.y();
        isMouseRightClicked = true;
    }
}

// Gives the corner opposite the pressed pixel, with the proportions of the view. Only the cursor's
// column counts, the height follows from it. In an 800 x 400 view, a press at (100, 100) and a
// cursor at (300, 500) give dx = 200, ratio = 2, dy = 100 and the corner (300, 200). A drag to the
// left gives a negative dy too, so the rectangle opens up and to the left.
QPoint TFVGI::zoomRectEnd(QPoint cursor) const
{
    int dx = cursor.x() - CursorXPosition;
    if (dx == 0)
        dx = 1;
    // The height is taken as at least 1 so that the ratio never divides by zero.
    const double ratio = double(Image1->width()) / std::max(Image1->height(), 1);
    int dy = math::roundToInt(dx / ratio);
    if (dy == 0)
        dy = 1;
    return QPoint(CursorXPosition + dx, CursorYPosition + dy);
}

void TFVGI::Image1MouseMove(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    if (ColorBox1->hasFocus())
        Button_ZoomIn->setFocus();
    const bool measuring = Meranievzdialenostinamape1->isChecked();
    if (isMouseLeftClicked && mIsPainted && !measuring) {
        // Tells the release that a rectangle was dragged; a plain move or a pan sets it back to
        // false.
        vybratPolygonRightClick = true;
        Image1->setOverlay(MapView::Overlay::ZoomRect, QPoint(CursorXPosition, CursorYPosition), zoomRectEnd(p));
    } else if (!isMouseLeftClicked && !isMouseRightClicked && measuring && leftClickCount == 1) {
        // The first point is kept in map units and converted back to a pixel at every move, again
        // with the axes crossed.
        const QPoint first(t.getPicX(firstClickCursorYPosition), t.getPicY(firstClickCursorXPosition));
        Image1->setOverlay(MapView::Overlay::MeasureLine, first, p);
    } else if (isMouseRightClicked && mIsPainted) {
        vybratPolygonRightClick = false;
        shiftX = p.x() - CursorXPosition;
        // shiftY counts upwards, against the pixel rows, so the overlay gets it negated. A drag
        // from row 200 to row 230 gives shiftY = -30 and an overlay offset of 30.
        shiftY = CursorYPosition - p.y();
        Image1->setOverlay(MapView::Overlay::Pan, QPoint(shiftX, -shiftY));
    } else if (mIsPainted) {
        vybratPolygonRightClick = false;
        Edit_CoordX->setText(QStringLiteral("X= ") + fmt2(t.getPointX(p.y())));
        Edit_CoordY->setText(QStringLiteral("Y= ") + fmt2(t.getPointY(p.x())));
        Edit_ShowUdaje->clear();
        if (CGlobalVar::instance().GetSettingHladat()) {
            mHladanie = getVrstvaText(p);
            if (mHladanie.isValid()) {
                const auto& texts = mHladanie.mapa->getObjektVrstvaList()[size_t(mHladanie.objekt)].getTextList();
                if (!texts.empty())
                    Edit_ShowUdaje->setText(texts.front().getText());
            }
        }
    }
    // Updated in whichever branch ran, because the release takes the end of the zoom rectangle
    // from pointPicX and pointPicY, not from its own event.
    pointX = t.getPointX(p.y());
    pointY = t.getPointY(p.x());
    pointPicX = p.x();
    pointPicY = p.y();
}

void TFVGI::Image1MouseUp(QMouseEvent* e)
{
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    const bool measuring = Meranievzdialenostinamape1->isChecked();
    if (e->button() == Qt::LeftButton && !measuring) {
        isMouseLeftClicked = false;
        Image1->setOverlay(MapView::Overlay::None);
        // A click without a drag ends where it began. Its extent is then zero, fails the test
        // below and leaves the view alone.
        const QPoint end = vybratPolygonRightClick ? zoomRectEnd(QPoint(pointPicX, pointPicY))
                                                   : QPoint(CursorXPosition, CursorYPosition);
        const int left = std::min(CursorXPosition, end.x()), right = std::max(CursorXPosition, end.x());
        const int top = std::min(CursorYPosition, end.y()), bottom = std::max(CursorYPosition, end.y());
        // The left edge gives the larger Y and the top edge the smaller X. All four are read
        // before setView changes the transform.
        const double ymax = t.getPointY(left), ymin = t.getPointY(right);
        const double xmin = t.getPointX(top), xmax = t.getPointX(bottom);
        const int w = Image1->width(), h = Image1->height();
        // Refuses a rectangle that would zoom in too far: 5 map units over 800 pixels is 0.00625
        // per pixel, below the limit of 0.01.
        if (mIsPainted && w > 0 && h > 0 && (ymax - ymin) / w > kMinUnitsPerPixel
            && (xmax - xmin) / h > kMinUnitsPerPixel) {
            setView(xmax, ymax, xmin, ymin);
            applyView();
        }
        if (Panel_Stav->isVisible() && !vybratPolygonRightClick && mCommands) {
            const MapHit hit = getVrstvaText(e->position().toPoint());
            if (hit.isValid())
                mCommands->parcelClicked(*this, hit);
        }
    } else if (e->button() == Qt::LeftButton) {
        isMouseLeftClicked = false;
        // After the first click the count is 1, so the line stays and follows the cursor until the
        // second click is released.
        if (leftClickCount >= 2) {
            Image1->setOverlay(MapView::Overlay::None);
            if (mCommands)
                mCommands->measured(*this, firstClickCursorYPosition, firstClickCursorXPosition,
                                    secondClickCursorYPosition, secondClickCursorXPosition);
            leftClickCount = 0;
        }
    } else if (e->button() == Qt::RightButton) {
        if (shiftX != 0 || shiftY != 0) {
            if (mIsPainted && isMouseRightClicked) {
                isMouseRightClicked = false;
                Image1->setOverlay(MapView::Overlay::None);
                mReuseNext = true;
                // The pixel shift times the map units per pixel moves all four edges alike, so the
                // scale stays. At 0.5 units per pixel a drag of 40 pixels to the right adds 20 to
                // both Y limits.
                const double dY = t.getPrepocitanaSumaY() * shiftX, dX = t.getPrepocitanaSumaX() * shiftY;
                setView(t.getXmax() + dX, t.getYmax() + dY, t.getXmin() + dX, t.getYmin() + dY);
                COnePXHowMuchCM& tt = mVgi->onePXHowMuchCM();
                tt.addToListOfTRPoints(tt.getYmin(), tt.getXmin(), tt.getYmax(), tt.getXmax());
                updateHistoryButtons();
                // The pass starts from the shifted picture; keep the shift for it.
                const int sx = shiftX, sy = shiftY;
                startKreslit();
                shiftX = sx;
                shiftY = sy;
                // Leaves before the reset at the end, which would clear the shift just restored.
                return;
            }
        } else {
            // A right click without movement opens the menu; mCommands hears of the hit first.
            isMouseRightClicked = false;
            const MapHit hit = getVrstvaText(e->position().toPoint());
            if (mCommands)
                mCommands->popupAboutToShow(*this, hit);
            PM_Image1->popup(Image1->mapToGlobal(e->position().toPoint()));
        }
    }
    shiftX = shiftY = 0;
}

void TFVGI::WMMouseWheel(QWheelEvent* e)
{
    if (!mIsPainted)
        return;
    const int delta = e->angleDelta().y();
    const QPoint p = e->position().toPoint();
    // zoomStep keeps the map point under this stored pixel in place, so it must be set before the
    // call.
    pointPicX = p.x();
    pointPicY = p.y();
    // Only a delta of exactly 120 or -120 zooms; any other is accepted without effect.
    if (delta == 120)
        zoomStep(true);
    else if (delta == -120)
        zoomStep(false);
    e->accept();
}

MapHit TFVGI::getVrstvaText(QPoint pixel) const
{
    return core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFVGI.getVrstvaText"), [&] {
        const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
        // The exact map point: the coordinate boxes round X to whole units, a hit test does not.
        const double y = t.getPointY(pixel.x());
        const double x = t.getPointXExact(pixel.y());
        const CImageCanvas& c = mVgi->imageCanvas();
        MapHit hit;
        for (int i : shownMaps()) {
            std::shared_ptr<TObjektMapa> m = c.objektMapaPtr(i);
            // A cheap test against the map's bounds, made before any index is looked up or built.
            if (y < m->getMinY() || y > m->getMaxY() || x < m->getMinX() || x > m->getMaxX())
                continue;
            std::shared_ptr<const MapIndex> index = indexOf(*m);
            // Until its index is built a map is searched through a temporary one.
            std::unique_ptr<MapIndex> temporary;
            if (!index)
                temporary = std::make_unique<MapIndex>(*m);
            const MapIndex& idx = index ? *index : *temporary;
            // The search goes on after a hit, so where maps overlap the last one in shownMaps()
            // wins.
            const int found = idx.parcelAt(*m, y, x);
            if (found >= 0)
                hit = MapHit{m, found};
        }
        return hit;
    });
}
