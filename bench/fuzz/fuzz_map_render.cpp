// libFuzzer target: each input is a VGI map file, read by the program's silent reader and drawn by
// the map window's three layers (lines with their dashes and symbols, point symbols, texts) at a
// few scales: the map's whole extent and views of 0.01, 1 and 1,000 units per pixel at its centre
// and at its first point. Any map must draw within a bounded time; a crash, a sanitizer report or
// a hang is a fault.
#include "map/MapDraw.h"
#include "map/MapIndex.h"
#include "VGI/CReadVgiSilently.h"
#include "core/Feedback.h"
#include "VGI/TFileOpen.h"
#include "VGI/TObjektMapa.h"
#include "platform/os/ProgramFolder.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

DrawInput viewOf(const std::shared_ptr<const TObjektMapa>& map, const std::shared_ptr<const MapIndex>& index,
                 double ymin, double xmin, double ymax, double xmax)
{
    constexpr int kWidth = 160, kHeight = 120;
    DrawInput in;
    in.view.transform.setPrepocitanaSuma(ymin, xmin, ymax, xmax, kWidth, kHeight);
    in.view.option.setImageSize(kHeight, kWidth);
    in.width = kWidth;
    in.height = kHeight;
    in.fontFamily = QStringLiteral("DejaVu Sans");
    in.maps.push_back(MapToDraw{map, index, nullptr});
    return in;
}

void drawAll(const DrawInput& in)
{
    const std::atomic<bool> go{false};
    drawPolygons(in, go);
    drawSymbols(in, go);
    drawTexts(in, go);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    os::ProgramFolder::set(QStringLiteral("/nonexistent-ordavin-folder"));  // no area look-ups
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KN123456.vgi"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            qFatal("cannot write %s", qPrintable(path));
    }
    CReadVgiSilently reader;
    core::Feedback feedback;
    reader.setFilePath(path);
    TFileOpen parser;
    try {
        reader.fileBolvasas(parser, feedback);
    } catch (const std::exception&) {
        return 0;  // a map the reader refuses
    }
    std::shared_ptr<const TObjektMapa> map(parser.takeMap());
    if (!map)
        return 0;
    auto index = std::make_shared<const MapIndex>(*map);
    // The whole extent, however the file gives it (zero or inverted included).
    drawAll(viewOf(map, index, map->getMinY(), map->getMinX(), map->getMaxY(), map->getMaxX()));
    // Fixed scales about the extent's centre and about the first point of the first polygon.
    std::vector<std::pair<double, double>> centres{{(map->getMinY() + map->getMaxY()) / 2, (map->getMinX() + map->getMaxX()) / 2}};
    for (const TObjektVrstva& o : map->getObjektVrstvaList()) {
        if (!o.getObjektPolygonList().empty() && o.getObjektPolygonList()[0].count() > 0) {
            const TObjektPoint& p = o.getObjektPolygonList()[0].getObjektPointList()[0];
            centres.emplace_back(p.getPointY(), p.getPointX());
            break;
        }
    }
    for (const auto& [cy, cx] : centres) {
        for (double s : {0.01, 1.0, 1000.0}) {
            if (!std::isfinite(cy) || !std::isfinite(cx))
                continue;
            drawAll(viewOf(map, index, cy - 80 * s, cx - 60 * s, cy + 80 * s, cx + 60 * s));
        }
    }
    return 0;
}
