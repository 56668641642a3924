// libFuzzer target: each input is a VGI map file of area 123456, read by the program's silent
// reader into a fresh map, with the parcel-area look-ups in an area database that the catalogue
// of a temporary program folder names. Refused maps are fine; a crash, a sanitizer report or a
// hang is not.
#include "FuzzProgramFolder.h"

#include "VGI/CReadVgiSilently.h"
#include "core/Feedback.h"
#include "VGI/TFileOpen.h"
#include "VGI/VgiFixtures.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    initFuzzTarget(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzProgramFolder folder;
    static const bool areas = [] {
        vgitest::makeCatalogue(folder.folder, {{"KU123456-01-2011", "11111111_20110101"}});
        vgitest::makeAreaDatabase(folder.folder, "11111111_20110101", "KU123456-01-2011",
                                  {{1, 0, 0, 100}, {12, 3, 0, 120}, {1234, 5, 1, 500}}, {{40, 0, 0, 4000}});
        return true;
    }();
    (void)areas;
    CReadVgiSilently reader;
    core::Feedback feedback;
    reader.setFilePath(folder.write(QStringLiteral("KN123456.vgi"), data, size));
    TFileOpen parser;
    try {
        reader.fileBolvasas(parser, feedback);
    } catch (const std::exception&) {
        // a map the reader refuses
    }
    return 0;
}
