#include "VGI/CReadVgiSilently.h"
#include "VGI/TFileOpen.h"
#include "VGI/VgiFile.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

// Lines that run over the reader's blocks, CR LF ends and a last line without its end.
TEST(VgiFile, LinesAcrossBlocksAndLineEnds)
{
    TempProgramFolder folder(false);
    QByteArray bytes;
    const int objects = 60000;  // about 1.6 MB: more than one block
    for (int i = 1; i <= objects; ++i)
        bytes += "&O KLADPAR " + QByteArray::number(i) + "\r\n&L P 1000.25 2000.5 K=" + QByteArray::number(i % 500) + "\r\n";
    bytes += "&K";
    folder.write("KN123456.vgi", bytes);

    vgi::VgiFile file(folder.file("KN123456.vgi"));
    EXPECT_EQ(file.countLines(), 2 * objects + 1);
    qint64 last = 0;
    std::string lastLine;
    file.forEachLine([&](std::string_view line, qint64 done) {
        EXPECT_EQ(line.find('\r'), std::string_view::npos);
        last = done;
        lastLine = line;
        return true;
    });
    EXPECT_EQ(last, bytes.size());
    EXPECT_EQ(lastLine, "&K");

    TFileOpen parser;
    CReadVgiSilently reader;
    reader.setFilePath(folder.file("KN123456.vgi"));
    ASSERT_TRUE(reader.fileBolvasas(parser));
    const auto& list = parser.map().getObjektVrstvaList();
    ASSERT_EQ(int(list.size()), objects);
    EXPECT_EQ(parser.map().getMenoSuboru(), "KN123456");
    for (int i : {0, 17000, objects - 1}) {
        EXPECT_EQ(list[size_t(i)].getCisloObjektu(), i + 1);
        EXPECT_EQ(list[size_t(i)].getObjektPolygonList()[0].getObjektPointList()[0].getKreslKluc(), (i + 1) % 500);
    }
}

TEST(VgiFile, AMissingFileIsAReportedFailure)
{
    TempProgramFolder folder(false);
    TFileOpen parser;
    CReadVgiSilently reader;
    reader.setFilePath(folder.file("KN000000.vgi"));
    try {
        reader.fileBolvasas(parser);
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(">>CReadVgiSilently.fileBolvasas")) << e.what();
    }
}
