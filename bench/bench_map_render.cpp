// bench_map_render FILE.vgi [WIDTH HEIGHT] [--bare] [--png PREFIX]
// Reads the map, builds its spatial index, then times the map window's drawing pipeline
// (renderer, layers on the thread pool, compositing), never reusing old pixels:
//   full_seconds    a full-extent pass with every layer;
//   polygon_seconds the polygon layer of that view alone (median of three);
//   zoom_seconds    the median of 20 passes over a view of a fixed size in map units at the map's
//                   centre (the size that holds 1/400 of a 12,500-parcel generated map).
// --bare also draws the same edges with the same pens in a bare QPainter loop on a QImage and
// prints bare_polygon_seconds (median of five) and bare_ratio (the polygon layer over the bare
// loop, run in turns, median of the five pairs, so a change in the machine's load hits both).
// --png writes PREFIX-full.png and PREFIX-zoom.png.
#include "map/MapDraw.h"
#include "map/MapIndex.h"
#include "map/MapRenderer.h"
#include "VGI/CReadVgiSilently.h"
#include "core/Feedback.h"
#include "VGI/TFileOpen.h"
#include "platform/math/Rounding.h"
#include "platform/math/TColor.h"
#include "platform/os/ProgramFolder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A view of w x h pixels centred on (cy, cx) with a map units per pixel.
DrawInput viewInput(std::shared_ptr<const TObjektMapa> map, std::shared_ptr<const MapIndex> index, double cy,
                    double cx, double perPx, int w, int h)
{
    DrawInput in;
    const double ymin = cy - perPx * w / 2, xmin = cx - perPx * h / 2;
    in.view.transform.setPrepocitanaSuma(ymin, xmin, ymin + perPx * w, xmin + perPx * h, w, h);
    in.view.option.setImageSize(h, w);
    in.width = w;
    in.height = h;
    in.fontFamily = QStringLiteral("DejaVu Sans");
    in.maps.push_back(MapToDraw{std::move(map), std::move(index), nullptr});
    return in;
}

// One pass through the renderer, from the request to the last layer laid in.
double pass(MapRenderer& renderer, const DrawInput& in, QImage* out = nullptr)
{
    QImage white(in.width, in.height, QImage::Format_RGB32);
    white.fill(Qt::white);
    QEventLoop loop;
    QObject::connect(&renderer, &MapRenderer::passFinished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    renderer.start(in, white, false);
    loop.exec();
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (out)
        *out = renderer.composite();
    return s;
}

// The same edges with the same pens, in a plain loop: transform, pen by key, drawLine.
double bareLoop(const TObjektMapa& map, const DrawInput& in)
{
    QImage img = newLayerImage(in.width, in.height);
    QElapsedTimer t;
    t.start();
    QPainter p(&img);
    const COnePXHowMuchCM& tr = in.view.transform;
    const double sY = tr.getPrepocitanaSumaY(), sX = tr.getPrepocitanaSumaX();
    const double ymax = tr.getYmax(), xmin = tr.getXmin();
    std::map<int, QPen> pens;
    int currentKey = INT_MIN;
    for (const TObjektVrstva& o : map.getObjektVrstvaList()) {
        for (const TObjektPolygon& poly : o.getObjektPolygonList()) {
            const auto pts = poly.getObjektPointList();
            if (pts.size() < 2)
                continue;
            QPoint a(math::roundToInt((ymax - pts[0].getPointY()) / sY), math::roundToInt((pts[0].getPointX() - xmin) / sX));
            for (size_t i = 1; i < pts.size(); ++i) {
                const QPoint b(math::roundToInt((ymax - pts[i].getPointY()) / sY),
                               math::roundToInt((pts[i].getPointX() - xmin) / sX));
                const int key = pts[i - 1].getKreslKluc();
                if (key != currentKey) {
                    auto it = pens.find(key);
                    if (it == pens.end()) {
                        const auto s = CObjeckCiarka::getRLine(key, 1000, 0, 0, 0, 0, 1);
                        it = pens.emplace(key, QPen(math::colorFromTColor(quint32(s.color)), s.lineLatitude, s.stil,
                                                    Qt::RoundCap, Qt::RoundJoin)).first;
                    }
                    p.setPen(it->second);
                    currentKey = key;
                }
                p.drawLine(a, b);
                a = b;
            }
        }
    }
    p.end();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString file, png;
    int w = 1600, h = 1000;
    bool bare = false;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--bare"))
            bare = true;
        else if (!std::strcmp(argv[i], "--png") && i + 1 < argc)
            png = QString::fromLocal8Bit(argv[++i]);
        else if (file.isEmpty())
            file = QString::fromLocal8Bit(argv[i]);
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: bench_map_render FILE.vgi [WIDTH HEIGHT] [--bare] [--png PREFIX]\n");
        return 2;
    }
    if (sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 0) {
        w = sizes[0];
        h = sizes[1];
    }
    os::ProgramFolder::set(QStringLiteral("/nonexistent-ordavin-folder"));  // no area look-ups

    TFileOpen parser;
    CReadVgiSilently reader;
    core::Feedback feedback;
    reader.setFilePath(file);
    try {
        reader.fileBolvasas(parser, feedback);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "read failed: %s\n", e.what());
        return 1;
    }
    std::shared_ptr<const TObjektMapa> map(parser.takeMap());
    QElapsedTimer t;
    t.start();
    auto index = std::make_shared<const MapIndex>(*map);
    const double indexSeconds = double(t.nsecsElapsed()) / 1e9;

    const double cy = (map->getMinY() + map->getMaxY()) / 2, cx = (map->getMinX() + map->getMaxX()) / 2;
    const double fullPerPx = std::max((map->getMaxY() - map->getMinY()) / w, (map->getMaxX() - map->getMinX()) / h);
    const DrawInput full = viewInput(map, index, cy, cx, fullPerPx, w, h);
    // 1/400 of a 12,500-parcel map of 20-unit cells, at the view's proportions.
    const double side12500 = std::ceil(std::sqrt(12500.0)) * 20;
    const double zoomArea = side12500 * side12500 / 400;
    const double zoomPerPx = std::sqrt(zoomArea / (double(w) * h));
    const DrawInput zoom = viewInput(map, index, cy, cx, zoomPerPx, w, h);

    MapRenderer renderer;
    QImage fullImage, zoomImage;
    // One pass first: the font database and the thread pool start once per program, not per pass.
    pass(renderer, zoom);
    const double fullSeconds = pass(renderer, full, &fullImage);
    const qint64 edges = renderer.layer(MapRenderer::Polygons).drawn;
    const qint64 symbols = renderer.layer(MapRenderer::Symbols).drawn;
    const qint64 texts = renderer.layer(MapRenderer::Texts).drawn;

    std::vector<double> polygon;
    const std::atomic<bool> go{false};
    for (int i = 0; i < 3; ++i) {
        t.restart();
        drawPolygons(full, go);
        polygon.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    std::vector<double> zooms;
    for (int i = 0; i < 20; ++i)
        zooms.push_back(pass(renderer, zoom, i == 0 ? &zoomImage : nullptr));

    std::printf("edges=%lld texts=%lld symbols=%lld index_seconds=%.4f full_seconds=%.4f polygon_seconds=%.4f "
                "zoom_seconds=%.5f\n",
                static_cast<long long>(edges), static_cast<long long>(texts), static_cast<long long>(symbols),
                indexSeconds, fullSeconds, median(polygon), median(zooms));
    if (bare) {
        std::vector<double> b, ratios;
        for (int i = 0; i < 5; ++i) {
            t.restart();
            drawPolygons(full, go);
            const double layer = double(t.nsecsElapsed()) / 1e9;
            b.push_back(bareLoop(*map, full));
            ratios.push_back(layer / b.back());
        }
        std::printf("bare_polygon_seconds=%.4f bare_ratio=%.3f\n", median(b), median(ratios));
    }
    if (!png.isEmpty()) {
        fullImage.save(png + QStringLiteral("-full.png"));
        zoomImage.save(png + QStringLiteral("-zoom.png"));
    }
    std::fflush(stdout);
    std::_Exit(0);  // the map is freed with the process
}
