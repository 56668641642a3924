#pragma once

#include "map/MapDraw.h"
#include "core/Feedback.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <array>
#include <memory>
#include <vector>

// Runs the drawing passes of one view. A pass:
// 1. start() takes an immutable DrawInput and the picture the pass starts from (blank white, or
//    the shifted previous picture after a right-drag pan), cancels the previous pass's Feedback
//    without waiting for it and gives the new pass the next generation number and a Feedback of
//    its own, whose flag the layer functions check;
// 2. the polygon, symbol and text layers (and the search markers when asked for) are drawn on
//    the thread pool, each into its own transparent picture;
// 3. each finished layer of the current generation is laid into the composite on the GUI
//    thread, in the fixed order polygons, symbols, texts, search markers (a layer that finishes
//    early waits for those before it); results of an older generation are dropped;
// 4. when the three map layers are in, passFinished() is emitted. A search layer that finishes
//    later is laid in all the same.
// Nothing on the GUI thread ever waits for a layer, except stopAndWait() when the view closes.
// Owned by the map view's window (or a benchmark); GUI thread.
class MapRenderer : public QObject
{
    Q_OBJECT
public:
    enum Layer { Polygons, Symbols, Texts, Search, LayerCount };

    explicit MapRenderer(QObject* parent = nullptr);
    ~MapRenderer() override;

    void setSearchLayer(SearchLayerFunction f) { mSearch = std::move(f); }
    // Returns the pass's generation.
    quint64 start(DrawInput input, const QImage& base, bool withSearch);
    // Stops the running pass and waits for its workers (closing only).
    void stopAndWait();

    bool isRunning() const { return mRunning; }
    quint64 generation() const { return mGeneration; }
    const QImage& composite() const { return mComposite; }
    // The current pass's layer results (an empty image until the layer is in).
    const LayerResult& layer(Layer l) const { return mLayers[size_t(l)]; }
    const std::shared_ptr<const DrawInput>& input() const { return mInput; }

signals:
    void compositeChanged();
    void passFinished();
    // A layer failed; its picture holds what was drawn before the failure.
    void layerFailed(const QString& message);

private:
    void launch(Layer l, std::function<LayerResult(const DrawInput&, const std::atomic<bool>&)> f);
    void layerDone(quint64 generation, Layer l, LayerResult result);
    // Lays the finished layers into the composite in order; true when one was laid in.
    bool layInFinished();

    SearchLayerFunction mSearch;
    std::shared_ptr<const DrawInput> mInput;
    std::shared_ptr<core::Feedback> mStop;  // the current pass's
    quint64 mGeneration = 0;
    bool mRunning = false;
    QImage mBase;
    QImage mComposite;
    std::array<LayerResult, LayerCount> mLayers;
    std::array<bool, LayerCount> mDone{};
    int mLaidIn = 0;  // the layers before this one are in the composite
    std::vector<QFuture<void>> mWorkers;
};
