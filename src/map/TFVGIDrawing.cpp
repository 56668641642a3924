/*
 * Prepares the drawing of the map view and of the small overview, and puts the finished overview
 * on screen. A redraw request starts a timer; a pass then takes a snapshot of the view, the maps
 * that meet it and their marks, and gives it to the renderer with a base picture. The overview
 * takes its own path: one worker job draws all the maps over their whole extent and posts the
 * picture back to the GUI thread, where a generation number rejects outdated results.
 */
#include "map/TFVGI.h"

#include "map/MapView.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/COption.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "platform/math/Rounding.h"

#include <QLabel>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

void TFVGI::startKreslit()
{
    if (mClosed)
        return;
    mRedrawTimer.start();
}

void TFVGI::marksChanged()
{
    // The cache must be emptied before the redraw, because marksOf returns a stored entry without
    // looking at the objects again.
    mMarks.clear();
    startKreslit();
}

std::shared_ptr<const QHash<int, qint32>> TFVGI::marksOf(const std::shared_ptr<TObjektMapa>& mapa) const
{
    auto it = mMarks.find(mapa.get());
    // A stored null also counts as found, so a map without marks is scanned only once until the
    // next marksChanged.
    if (it != mMarks.end())
        return it->second;
    auto marks = std::make_shared<QHash<int, qint32>>();
    const auto& objects = mapa->getObjektVrstvaList();
    // The key is the object's position in the map's list and the value is its colour; unmarked
    // objects get no entry.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].getDlzny())
            marks->insert(int(i), objects[i].getGlobalColorVrstve());
    std::shared_ptr<const QHash<int, qint32>> result = marks->isEmpty() ? nullptr : marks;
    mMarks[mapa.get()] = result;
    return result;
}

DrawInput TFVGI::snapshot(bool reuse) const
{
    DrawInput in;
    in.view.transform = mVgi->onePXHowMuchCM();
    in.view.option = mVgi->option();
    const CImageCanvas& c = mVgi->imageCanvas();
    // TRPoint is filled in the order Y min, Y max, X min, X max, here and for the view extent
    // below.
    in.view.last = TRPoint{c.YMinSik.last, c.YMaxSik.last, c.XMinSik.last, c.XMaxSik.last};
    in.view.recent = TRPoint{c.YMinSik.recent, c.YMaxSik.recent, c.XMinSik.recent, c.XMaxSik.recent};
    in.view.skipDrawn = reuse;
    in.width = Image1->width();
    in.height = Image1->height();
    in.fontFamily = font().family();
    const TRPoint v{in.view.transform.getYmin(), in.view.transform.getYmax(), in.view.transform.getXmin(),
                    in.view.transform.getXmax()};
    for (int i : shownMaps()) {
        std::shared_ptr<TObjektMapa> m = c.objektMapaPtr(i);
        if (!mapMeetsView(*m, v))
            continue;
        in.maps.push_back(MapToDraw{m, indexOf(*m), marksOf(m)});
    }
    return in;
}

void TFVGI::startPass()
{
    if (mClosed || !mIsPainted)
        return;
    const int w = Image1->width(), h = Image1->height();
    if (w <= 0 || h <= 0)
        return;
    // The option's image size follows the view (the transform keeps its own).
    mVgi->option().setImageSize(h, w);
    // After a right-drag pan the pass adds to the shifted picture, but only when the picture
    // before it was whole; otherwise everything is drawn anew on white.
    const bool reuse = mReuseNext && !mRenderer.isRunning() && mBitmap.size() == QSize(w, h);
    QImage base(w, h, QImage::Format_RGB32);
    base.fill(Qt::white);
    if (reuse) {
        QPainter p(&base);
        // shiftY counts upwards while pixel rows count downwards, hence the minus: shifts of 30
        // and -20 place the old picture at (30, 20).
        p.drawImage(QPoint(shiftX, -shiftY), mBitmap);
    }
    // The shift is used up by this pass; left in place, it would move the picture again at the
    // next reuse.
    mReuseNext = false;
    shiftX = shiftY = 0;
    const bool withSearch = Panel_hladat->isVisible();
    mRenderer.start(snapshot(reuse), base, withSearch);
}

void TFVGI::onPassFinished()
{
    Label5->setText(scaleText());
    updateOverviewRectangle();
    setNavigation(true);
    emit passFinished();
}

void TFVGI::drawOverview()
{
    if (mClosed || !CGlobalVar::instance().GetSettingUkazatMiesto())
        return;
    const CImageCanvas& c = mVgi->imageCanvas();
    const CImageCanvas::TPovodnyS u = c.povodneRozmery;
    const int w2 = Image_2->width(), h2 = Image_2->height();
    // Written as negated comparisons so that a NaN extent is refused along with an empty or
    // reversed one.
    if (w2 <= 0 || h2 <= 0 || !(u.Ymax > u.Ymin) || !(u.Xmax > u.Xmin))
        return;
    // All maps over the union, drawn straight at the overview's size, every edge (no skip).
    DrawInput in;
    in.view.transform.setPrepocitanaSuma(u.Ymin, u.Xmin, u.Ymax, u.Xmax, w2, h2);
    in.view.option.setImageSize(h2, w2);
    in.width = w2;
    in.height = h2;
    const TRPoint v{u.Ymin, u.Ymax, u.Xmin, u.Xmax};
    for (int i = 0; i < c.listObjectMapaCount(); ++i) {
        std::shared_ptr<TObjektMapa> m = c.objektMapaPtr(i);
        if (mapMeetsView(*m, v))
            in.maps.push_back(MapToDraw{m, indexOf(*m), nullptr});
    }
    const quint64 generation = ++mOverviewGeneration;
    auto input = std::make_shared<const DrawInput>(std::move(in));
    // A newer overview replaces the one under way.
    if (mOverviewFeedback)
        mOverviewFeedback->cancel();
    mOverviewFeedback = std::make_shared<core::Feedback>();
    // Finished futures are dropped here so the list doesn't grow with each overview; unfinished
    // ones stay, as stopJobs has to wait for them.
    std::erase_if(mJobs, [](const QFuture<void>& f) { return f.isFinished(); });
    mJobs.push_back(QtConcurrent::run([this, input, generation, feedback = mOverviewFeedback] {
        // The worker only posts to the window: signals and widgets are handled in queued calls on
        // the GUI thread, which is also where the generation is compared.
        QMetaObject::invokeMethod(this, [this, generation] {
            if (generation == mOverviewGeneration && !mClosed)
                emit overviewStarted();
        }, Qt::QueuedConnection);
        LayerResult r = drawPolygons(*input, feedback->flag());
        if (feedback->isCancelled())
            return;
        QImage picture(r.image.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(0, 0, r.image);
        QMetaObject::invokeMethod(this, [this, picture, generation] {
            // Checked again because a newer overview may have begun, or the window closed, after
            // the worker's last look at the cancel flag.
            if (generation != mOverviewGeneration || mClosed)
                return;
            Image_2->setPicture(picture);
            updateOverviewRectangle();
            emit overviewDrawn();
        }, Qt::QueuedConnection);
    }));
}

void TFVGI::updateOverviewRectangle()
{
    if (!CGlobalVar::instance().GetSettingUkazatMiesto()) {
        Image_2->setRectangle({});
        return;
    }
    const CImageCanvas::TPovodnyS u = mVgi->imageCanvas().povodneRozmery;
    if (!(u.Ymax - u.Ymin != 0) || !(u.Xmax - u.Xmin != 0))
        return;  // a union of one line or point has no rectangle
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    const double kx = Image_2->width() / (u.Ymax - u.Ymin);
    const double ky = Image_2->height() / (u.Xmax - u.Xmin);
    // Map Y runs right to left and map X downwards, so the left edge is measured from Ymax. With a
    // union of Y 0 to 1000 on an overview 200 pixels wide, kx is 0.2, and a view whose Ymax is 600
    // starts at pixel (1000 - 600) * 0.2 = 80.
    const QPoint tl(math::roundToInt((u.Ymax - t.getYmax()) * kx), math::roundToInt((t.getXmin() - u.Xmin) * ky));
    // The size comes from the map coordinates at the view's first and last pixel, so the rectangle
    // covers what the widget really shows.
    const QPoint tr = tl + QPoint(math::roundToInt(kx * (t.getPointY(0) - t.getPointY(Image1->width()))), 0);
    const QPoint br(tr.x(), tl.y() + math::roundToInt(ky * (t.getPointX(Image1->height()) - t.getPointX(0))));
    const QPoint bl(tl.x(), br.y());
    Image_2->setRectangle({tl, tr, br, bl});
}
