#include "map/MapRenderer.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

MapRenderer::MapRenderer(QObject* parent) : QObject(parent) {}

MapRenderer::~MapRenderer()
{
    stopAndWait();
}

void MapRenderer::stopAndWait()
{
    if (mStop)
        mStop->cancel();
    for (QFuture<void>& f : mWorkers)
        f.waitForFinished();
    mWorkers.clear();
    mRunning = false;
}

quint64 MapRenderer::start(DrawInput input, const QImage& base, bool withSearch)
{
    if (mStop)
        mStop->cancel();  // the old pass stops at its next check; its results are dropped
    std::erase_if(mWorkers, [](const QFuture<void>& f) { return f.isFinished(); });
    mStop = std::make_shared<core::Feedback>();
    input.generation = ++mGeneration;
    mInput = std::make_shared<const DrawInput>(std::move(input));
    mBase = base;
    mComposite = base;
    mLayers = {};
    mDone = {};
    mLaidIn = 0;
    mRunning = true;
    launch(Polygons, drawPolygons);
    launch(Symbols, drawSymbols);
    // Qt 6 renders text into a QImage on any thread (the font engines are per thread).
    launch(Texts, drawTexts);
    if (withSearch && mSearch)
        launch(Search, mSearch);
    else
        mDone[Search] = true;
    return mGeneration;
}

void MapRenderer::launch(Layer l, std::function<LayerResult(const DrawInput&, const std::atomic<bool>&)> f)
{
    const quint64 generation = mGeneration;
    std::shared_ptr<const DrawInput> input = mInput;
    std::shared_ptr<core::Feedback> stop = mStop;
    // The worker hands its result to the GUI thread by a queued call; the renderer waits for
    // it only when it is destroyed, so the queued call never reaches a dead object.
    mWorkers.push_back(QtConcurrent::run([this, l, f, input, stop, generation] {
        LayerResult r = f(*input, stop->flag());
        if (stop->isCancelled())
            return;
        QMetaObject::invokeMethod(
            this, [this, generation, l, r = std::move(r)]() mutable { layerDone(generation, l, std::move(r)); },
            Qt::QueuedConnection);
    }));
}

void MapRenderer::layerDone(quint64 generation, Layer l, LayerResult result)
{
    if (generation != mGeneration)
        return;  // an older pass
    if (!result.error.isEmpty())
        emit layerFailed(result.error);
    mLayers[size_t(l)] = std::move(result);
    mDone[size_t(l)] = true;
    if (layInFinished())
        emit compositeChanged();
    if (mRunning && mDone[Polygons] && mDone[Symbols] && mDone[Texts]) {
        mRunning = false;
        emit passFinished();
    }
}

bool MapRenderer::layInFinished()
{
    // In the fixed order: a layer waits for those before it, then goes onto the composite once.
    bool laid = false;
    QPainter p;
    while (mLaidIn < LayerCount && mDone[size_t(mLaidIn)]) {
        const QImage& image = mLayers[size_t(mLaidIn)].image;
        if (!image.isNull() && !mComposite.isNull()) {
            if (!p.isActive())
                p.begin(&mComposite);
            p.drawImage(0, 0, image);
        }
        ++mLaidIn;
        laid = true;
    }
    return laid;
}
