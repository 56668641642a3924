// libFuzzer target: each input is an FPU exchange file, imported by the real import into the area
// database of a temporary program folder (with the code-page setting "Latin2" for inputs of odd
// length). Failed or refused imports are fine; a crash, a sanitizer report or a hang is not.
#include "FuzzProgramFolder.h"

#include "import/FpuImport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    initFuzzTarget(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzProgramFolder area;
    const QString path = area.write(QStringLiteral("KU123456.FPU"), data, size);
    importing::ImportProgress progress;
    importing::importFpu(*area.conn, {path, size % 2 == 1}, progress);
    return 0;
}
