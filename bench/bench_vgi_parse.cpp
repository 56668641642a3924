// bench_vgi_parse FILE.vgi [PROGRAM_FOLDER]: reads the map with the parser's full behaviour
// (line preparation, attributes, text decoding, the model; with a program folder also the
// parcel-area look-ups in its catalogue's area database) and prints what it read and how fast.
#include "VGI/CReadVgiSilently.h"
#include "VGI/TFileOpen.h"
#include "platform/os/ProgramFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_vgi_parse FILE.vgi [PROGRAM_FOLDER]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Without a program folder the catalogue is looked for in an empty one: no look-ups.
    os::ProgramFolder::set(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/nonexistent-ordavin-folder"));

    QElapsedTimer timer;
    timer.start();
    TFileOpen parser;
    CReadVgiSilently reader;
    reader.setFilePath(path);
    try {
        reader.fileBolvasas(parser);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "read failed: %s\n", e.what());
        return 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    qint64 objects = 0, polygons = 0, points = 0, texts = 0, symbols = 0, areas = 0;
    for (const TObjektVrstva& o : parser.map().getObjektVrstvaList()) {
        ++objects;
        for (const TObjektPolygon& p : o.getObjektPolygonList()) {
            ++polygons;
            points += p.count();
            for (const TObjektPoint& pt : p.getObjektPointList())
                symbols += pt.getCisloZnaku() != 0;
        }
        texts += qint64(o.getTextList().size());
        for (const TObjektText& t : o.getTextList())
            areas += !t.getVymera().isEmpty();
    }
    const qint64 bytes = QFileInfo(path).size();
    std::printf("objects=%lld polygons=%lld points=%lld texts=%lld symbols=%lld areas=%lld\n", objects, polygons,
                points, texts, symbols, areas);
    std::printf("bytes=%lld seconds=%.3f mb_per_s=%.1f\n", bytes, seconds, double(bytes) / 1e6 / seconds);
    std::fflush(stdout);
    // The program keeps a map until it closes; the benchmark ends without freeing it.
    std::_Exit(0);
}
