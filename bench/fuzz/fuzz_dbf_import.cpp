// libFuzzer target: the DBF folder import of the real program over a folder whose other files are
// whole. An input is one byte that picks the file (pa, ep, cs, bp, uz, vl, pv table or pv's memo
// file, the byte modulo 8) followed by that file's bytes; the other seven come from the folder
// named by ORDAVIN_FUZZ_DBF_FOLDER (a folder of the area generator, code 123456), read once.
// Failed imports are fine; a crash, a sanitizer report or a hang is not.
#include "FuzzProgramFolder.h"

#include "import/DbfImport.h"

#include <QDir>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

const std::array<const char*, 8> kFiles = {"PA123456.DBF", "EP123456.DBF", "CS123456.DBF", "BP123456.DBF",
                                           "UZ123456.DBF", "VL123456.DBF", "PV123456.DBF", "PV123456.FPT"};
std::array<QByteArray, 8> gWhole;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    initFuzzTarget(argc, argv);
    const QString folder = qEnvironmentVariable("ORDAVIN_FUZZ_DBF_FOLDER");
    for (size_t i = 0; i < kFiles.size(); ++i) {
        QFile f(QDir(folder).filePath(QLatin1String(kFiles[i])));
        if (folder.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "ORDAVIN_FUZZ_DBF_FOLDER must name a DBF folder of the area generator (code 123456)\n");
            std::exit(2);
        }
        gWhole[i] = f.readAll();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzProgramFolder area;
    if (size == 0)
        return 0;
    const size_t pick = data[0] % kFiles.size();
    for (size_t i = 0; i < kFiles.size(); ++i) {
        const QByteArray& whole = gWhole[i];
        if (i == pick)
            area.write(QStringLiteral("dbf/") + QLatin1String(kFiles[i]), data + 1, size - 1);
        else
            area.write(QStringLiteral("dbf/") + QLatin1String(kFiles[i]),
                       reinterpret_cast<const uint8_t*>(whole.constData()), size_t(whole.size()));
    }
    importing::ImportProgress progress;
    importing::importDbf(*area.conn, {area.folder.file("dbf"), QStringLiteral("123456"), QStringLiteral("15.01.2015"),
                                      pick % 2 == 0},
                         progress);
    return 0;
}
