// bench_vgi_parse FILE.vgi [PROGRAM_FOLDER] [--digest]: reads the map with the parser's full
// behaviour (line preparation, attributes, text decoding, the model; with a program folder also
// the parcel-area look-ups in its catalogue's area database) and prints what it read and how fast.
// --digest also prints a digest of every value read, so that a change of the reader can show that
// it reads the same model (the digest is not part of the timed read).
#include "VGI/CReadVgiSilently.h"
#include "core/Feedback.h"
#include "VGI/TFileOpen.h"
#include "platform/os/ProgramFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// FNV-1a over every value of the model, in its order.
quint64 digestOf(const TObjektMapa& map)
{
    quint64 digest = 1469598103934665603ull;
    const auto mix = [&](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            digest = (digest ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    const auto mixValue = [&](auto v) { mix(&v, sizeof v); };
    const auto mixText = [&](const QString& s) { mixValue(s.size()); mix(s.constData(), size_t(s.size()) * 2); };
    for (const TObjektVrstva& o : map.getObjektVrstvaList()) {
        mixText(o.getMenoVrstvy());
        mixValue(o.getCisloObjektu());
        for (const TObjektPolygon& p : o.getObjektPolygonList()) {
            mixValue(p.count());
            for (const TObjektPoint& pt : p.getObjektPointList()) {
                for (double v : {pt.getPointY(), pt.getPointX(), pt.getAngle(), pt.getMierkovyFakto()})
                    mixValue(v);
                for (int v : {pt.getKreslKluc(), pt.getZostavajuciBod(), pt.getPovodVzniku(), pt.getBazovyBod(),
                              pt.getCisloZnaku()})
                    mixValue(v);
            }
        }
        for (const TObjektText& t : o.getTextList()) {
            mixText(t.getText());
            mixText(t.getVymera());
            for (double v : {t.getPoint().getPointY(), t.getPoint().getPointX(), t.getVyskaTextu()})
                mixValue(v);
            for (int v : {t.getVztaznyBodText(), t.getFontTextu(), t.getFarbaTextu(), t.getUholTextu()})
                mixValue(v);
        }
    }
    mixText(map.getKatasterMeno());
    mixText(map.getRozsah());
    for (double v : {map.getMinY(), map.getMinX(), map.getMaxY(), map.getMaxX()})
        mixValue(v);
    mixValue(map.getMierka());
    return digest;
}

} // namespace

int main(int argc, char** argv)
{
    bool wantDigest = false;
    if (argc > 2 && std::strcmp(argv[argc - 1], "--digest") == 0) {
        wantDigest = true;
        --argc;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_vgi_parse FILE.vgi [PROGRAM_FOLDER] [--digest]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Without a program folder the catalogue is looked for in an empty one: no look-ups.
    os::ProgramFolder::set(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/nonexistent-ordavin-folder"));

    QElapsedTimer timer;
    timer.start();
    TFileOpen parser;
    CReadVgiSilently reader;
    core::Feedback feedback;
    reader.setFilePath(path);
    try {
        reader.fileBolvasas(parser, feedback);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "read failed: %s\n", e.what());
        return 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    qint64 objects = 0, polygons = 0, points = 0, texts = 0, symbols = 0, areas = 0;
    const TObjektMapa& map = parser.map();
    for (const TObjektVrstva& o : map.getObjektVrstvaList()) {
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
    if (wantDigest)
        std::printf("digest=%016llx\n", static_cast<unsigned long long>(digestOf(map)));
    std::printf("bytes=%lld seconds=%.3f mb_per_s=%.1f\n", bytes, seconds, double(bytes) / 1e6 / seconds);
    std::fflush(stdout);
    // The program keeps a map until it closes; the benchmark ends without freeing it.
    std::_Exit(0);
}
