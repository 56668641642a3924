/*
 * Writes map files of its own into a temporary program folder and checks how they are read, first
 * line by line and then as parsed objects. The same bytes go through both ways, so a line lost
 * where two blocks meet shows up in the line count as well as in the object numbers. The failure
 * tests trigger real open errors and compare the exception's text with the expected words. Reading
 * a map takes a parser, a reader and a feedback object, with the path set on the reader before the
 * read starts.
 */
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CReadVgiSilently.h"
#include "VGI/TFileOpen.h"
#include "VGI/VgiFile.h"
#include "core/Feedback.h"

#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

#include <functional>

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
    // Two lines per object plus the final "&K", which counts although no line end follows it: 2 *
    // 60000 + 1 = 120001.
    EXPECT_EQ(file.countLines(), 2 * objects + 1);
    qint64 last = 0;
    std::string lastLine;
    file.forEachLine([&](std::string_view line, qint64 done) {
        EXPECT_EQ(line.find('\r'), std::string_view::npos);
        last = done;
        // A string_view owns nothing, so the text is copied to outlive the callback.
        lastLine = line;
        return true;
    });
    // The progress value counts raw bytes, including the CR and LF that are cut from the lines;
    // after the last line it must equal the file's size.
    EXPECT_EQ(last, bytes.size());
    EXPECT_EQ(lastLine, "&K");

    TFileOpen parser;
    CReadVgiSilently reader;
    core::Feedback feedback;
    reader.setFilePath(folder.file("KN123456.vgi"));
    ASSERT_TRUE(reader.fileBolvasas(parser, feedback));
    const auto& list = parser.map().getObjektVrstvaList();
    ASSERT_EQ(int(list.size()), objects);
    EXPECT_EQ(parser.map().getMenoSuboru(), "KN123456");
    // Samples the start, the middle and the end. Index 17000 holds object 17001 with K = 17001 %
    // 500 = 1, and the last holds object 60000 with K = 0.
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
    core::Feedback feedback;
    reader.setFilePath(folder.file("KN000000.vgi"));
    try {
        reader.fileBolvasas(parser, feedback);
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        // The failing method's name closes the message, so a maintainer who adds a further suffix
        // further out breaks this check.
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(">>CReadVgiSilently.fileBolvasas")) << e.what();
    }
}

// A map that cannot be read and a cache that cannot be written are told in our Slovak words,
// naming the file, never with Qt's own English text.
TEST(VgiFile, FailuresAreToldInSlovakNamingTheFile)
{
    TempProgramFolder folder(false);
    // A folder standing under the file's name makes opening fail whatever rights the account has.
    ASSERT_TRUE(QDir().mkpath(folder.file("KN111111.vgi")));
    ASSERT_TRUE(QDir().mkpath(folder.file("DlzneVrstvy.txt")));
    auto readMap = [](const QString& path) {
        TFileOpen parser;
        CReadVgiSilently reader;
        core::Feedback feedback;
        reader.setFilePath(path);
        reader.fileBolvasas(parser, feedback);
    };
    // Repeats the failing open with Qt alone to learn its wording, so no Qt text has to be spelled
    // out here.
    auto qtReadText = [](const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.errorString();
    };
    auto qtWriteText = [](const QString& path) {
        QSaveFile f(path);
        f.open(QIODevice::WriteOnly);
        return f.errorString();
    };
    struct Case {
        QString path;
        std::function<void()> run;
        std::function<QString(const QString&)> qtText;
        QString expected;
    };
    // The parent folder "chyba" is never made, which gives a different cause from the first case
    // and so a different sentence.
    const QString missingFolder = folder.file("chyba/KN222222.vgi");
    const QString cacheFile = folder.file("DlzneVrstvy.txt");
    const QList<Case> cases = {
        {folder.file("KN111111.vgi"), [&] { readMap(folder.file("KN111111.vgi")); }, qtReadText,
         "Súbor " + folder.file("KN111111.vgi") + " sa nedá otvoriť: je to priečinok, nie súbor."},
        {missingFolder, [&] { readMap(missingFolder); }, qtReadText,
         "Súbor " + missingFolder + " sa nedá otvoriť: priečinok " + QDir::cleanPath(folder.file("chyba"))
             + " neexistuje."},
        {cacheFile,
         [] {
             CDlznyVrstvy cache;
             cache.Init();
             cache.setLista(1, "KN1", 255);
             cache.saveListToTxt();
         },
         qtWriteText,
         "Súbor " + cacheFile + " sa nedá vytvoriť: je to priečinok, nie súbor. - FileError >>CDlznyVrstvy.saveListToTxt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Stays empty when nothing is thrown, so the check for the expected text then fails.
        QString message;
        try {
            c.run();
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
        const QString english = c.qtText(c.path);
        // Every string contains the empty one, so an empty Qt text would make the next check fail
        // for the wrong reason.
        ASSERT_FALSE(english.isEmpty());
        EXPECT_FALSE(message.contains(english)) << message.toStdString();
        EXPECT_FALSE(message.contains("::")) << message.toStdString();
    }
}
