/*
 * Takes the nesting cache and the marks cache through loading, changing, saving and failing. A
 * typical test writes a text file into a temporary program folder, lets Init load it, queries or
 * changes the cache, and compares the bytes that saveListToTxt leaves. The folder is declared
 * before the cache, so it is destroyed after it. FailingDevice stands in for a read error half
 * way, FileSizeLimit for a full disk.
 */
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CVrstvaVrstve.h"
#include "VgiFixtures.h"

#include "support/FileSizeLimit.h"
#include "support/TempProgramFolder.h"

#include <QTest>
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

// The placeholder text makes an absent or unreadable file differ from an empty one in a
// comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A device that gives some lines and then fails.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(QByteArray lines) : mLines(std::move(lines)) { open(ReadOnly); }
protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (mPos >= mLines.size()) {
            setErrorString("I/O error");
            return -1;
        }
        const qint64 n = qMin(max, qint64(mLines.size() - mPos));
        memcpy(data, mLines.constData() + mPos, size_t(n));
        mPos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    // The base class judges the end by the bytes it knows to be available, which is none here
    // because no size is reported. Saying false keeps the reader asking until readData returns -1,
    // so the stop arrives as an error and not as a normal end.
    bool atEnd() const override { return false; }
private:
    QByteArray mLines;
    qint64 mPos = 0;
};

} // namespace

TEST(CVrstvaVrstve, FileRoundTrip)
{
    TempProgramFolder folder(false);
    // Mixes both line ends, a name with blanks and a number that cannot be read; the third line
    // becomes a record for number 0.
    folder.write("VrstvaVrstve.txt", "KN123456;12;40;33\r\nmap with blank;7\nKN123456;x;1\r\n");
    CVrstvaVrstve cache;  // the program folder's file
    cache.Init();
    EXPECT_EQ(cache.getRetegbenLevoRetegekList(12, "KN123456"), QList<int>({40, 33}));
    EXPECT_TRUE(cache.ContainsMenoSuboruInMenoSuboruList("map with blank"));
    EXPECT_EQ(cache.getRetegbenLevoRetegekList(0, "KN123456"), QList<int>({1})) << "unreadable numbers count as 0";
    cache.setLista(99, 5, "NEW");
    EXPECT_FALSE(cache.ContainsMenoSuboruInMenoSuboruList("NEW")) << "only names of the file";
    EXPECT_TRUE(cache.saveListToTxt());
    // Every line now ends in CR LF, the unreadable x is written as 0, and the list read as 40, 33
    // comes out as 33, 40.
    EXPECT_EQ(readAll(folder.file("VrstvaVrstve.txt")),
              "KN123456;12;33;40\r\nmap with blank;7\r\nKN123456;0;1\r\nNEW;99;5\r\n");
    cache.tVrstvaVrstveListListClear();
    EXPECT_FALSE(QFileInfo::exists(folder.file("VrstvaVrstve.txt")));
    EXPECT_FALSE(cache.ContainsMenoSuboruInMenoSuboruList("KN123456"));
    EXPECT_TRUE(cache.saveListToTxt());
    EXPECT_FALSE(QFileInfo::exists(folder.file("VrstvaVrstve.txt"))) << "an empty cache leaves no file";
}

TEST(CVrstvaVrstve, SetListaKeepsAscendingNumbersAndDuplicates)
{
    TempProgramFolder folder(false);
    CVrstvaVrstve cache;
    cache.Init();
    EXPECT_TRUE(cache.getThreadSuspended()) << "no file: loaded at once";
    // A3 and A4 are placed before A5 although they arrive later, and A4 also goes ahead of B9, so
    // the records of one name stay together. A5 gets 1, 2 and 2 again, which makes its size 3.
    cache.setLista(5, 1, "A");
    cache.setLista(3, 1, "A");
    cache.setLista(9, 1, "B");
    cache.setLista(4, 1, "A");
    cache.setLista(5, 2, "A");
    cache.setLista(5, 2, "A");
    QStringList order;
    for (const auto& r : cache.records())
        order << QString("%1%2:%3").arg(r.menoSuboru).arg(r.vrstvaID).arg(r.vrstvaIdList.size());
    EXPECT_EQ(order, QStringList({"A3:1", "A4:1", "A5:3", "B9:1"}));
}

TEST(CDlznyVrstvy, FileRoundTripAndMarks)
{
    TempProgramFolder folder(false);
    folder.write("DlzneVrstvy.txt", "KN123456;12-65535;15--16777211\r\nmap with blank;3\nEMPTY\n");
    CDlznyVrstvy cache;
    cache.Init();
    auto c = cache.ContainsMenoSuboruAndVrstvaCislo(15, "KN123456");
    EXPECT_TRUE(c.bl);
    // In 15--16777211 the first dash separates number and colour, the second is the minus sign.
    EXPECT_EQ(c.colorVrstve, -16777211);
    c = cache.ContainsMenoSuboruAndVrstvaCislo(3, "map with blank");
    EXPECT_EQ(c.colorVrstve, 65535) << "a mark without a colour is yellow";
    c = cache.ContainsMenoSuboruAndVrstvaCislo(4, "KN123456");
    EXPECT_FALSE(c.bl);
    EXPECT_EQ(c.colorVrstve, CDlznyVrstvy::kWindowColor);

    cache.setLista(12, "KN123456", 255);  // marked already: the first colour stays
    EXPECT_EQ(cache.ContainsMenoSuboruAndVrstvaCislo(12, "KN123456").colorVrstve, 65535);
    cache.setLista(20, "KN123456", 255);  // joins the map's last record
    cache.setLista(1, "EMPTY", 7);        // the map's last record has no mark: a new record
    EXPECT_TRUE(cache.saveListToTxt());
    // Marks are written in the reverse of their order in memory: 12 and 15 were read and 20 was
    // added last, so the line begins with 20.
    EXPECT_EQ(readAll(folder.file("DlzneVrstvy.txt")),
              "KN123456;20-255;15--16777211;12-65535\r\nmap with blank;3-65535\r\nEMPTY\r\nEMPTY;1-7\r\n");

    cache.deleteFromList(3, "map with blank");  // its only mark: the record goes
    // Only the record added above goes; the bare EMPTY line, read without a mark, is kept.
    cache.deleteFromList(1, "EMPTY");
    EXPECT_TRUE(cache.saveListToTxt());
    EXPECT_EQ(readAll(folder.file("DlzneVrstvy.txt")), "KN123456;20-255;15--16777211;12-65535\r\nEMPTY\r\n");
}

TEST(CDlznyVrstvy, LastRecordWithTheNumberDecides)
{
    TempProgramFolder folder(false);
    folder.write("DlzneVrstvy.txt", "M;1-10\r\nM;2-20\r\nM;1-30;1-40\r\n");
    CDlznyVrstvy cache;
    cache.Init();
    // The first and third records both hold number 1, and the later one wins. Within that record
    // the first mark counts, so the answer is 30 and not 40 or 10.
    EXPECT_EQ(cache.ContainsMenoSuboruAndVrstvaCislo(1, "M").colorVrstve, 30);
    EXPECT_EQ(cache.ContainsMenoSuboruAndVrstvaCislo(2, "M").colorVrstve, 20);
}

TEST(CDlznyVrstvy, APartialLoadReportsAndNeverOverwritesTheFile)
{
    TempProgramFolder folder(false);
    const QByteArray full = "KN1;1-255\r\nKN2;2-255\r\nKN3;3-255\r\n";
    folder.write("DlzneVrstvy.txt", full);
    CDlznyVrstvy cache;
    QSignalSpy failed(&cache, &CDlznyVrstvy::loadFailed);
    // The factory and the spy must be in place before Init, which starts the load.
    cache.setDeviceFactory([](const QString&) { return std::make_unique<FailingDevice>("KN1;1-255\r\n"); });
    cache.Init();
    cache.waitLoaded();
    EXPECT_TRUE(cache.getThreadSuspended()) << "loaded also after a failure";
    EXPECT_TRUE(cache.isPartial());
    EXPECT_TRUE(cache.ContainsMenoSuboruAndVrstvaCislo(1, "KN1").bl) << "the lines read stay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }, 60000));
    EXPECT_EQ(failed.first().first().toString(),
              "Súbor " + folder.file("DlzneVrstvy.txt") + " sa nedá prečítať: súbor nie je prístupný.")
        << "in our words, not the device's";
    cache.setLista(9, "KN1", 1);
    // Saving now would replace three lines with the one that was read, so the cache refuses and
    // returns false.
    EXPECT_FALSE(cache.saveListToTxt());
    EXPECT_EQ(readAll(folder.file("DlzneVrstvy.txt")), full);
}

// A disk that fills while a cache file is replaced, even at its last byte: the save fails as a
// full disk, the file stays as it was and nothing is left beside it.
TEST(CDlznyVrstvy, AFullDiskKeepsTheFileAsItWas)
{
    TempProgramFolder folder(false);
    const QString path = folder.file("DlzneVrstvy.txt");
    const QByteArray before = "KN1;1-255\r\n";
    // The size of the file the save would write: the new mark comes first, 15 bytes against the 11
    // there before.
    const qint64 newSize = QByteArray("KN1;2-7;1-255\r\n").size();
    for (const qint64 point : FileSizeLimit::pointsIn(newSize)) {
        SCOPED_TRACE(point);
        folder.write("DlzneVrstvy.txt", before);
        CDlznyVrstvy cache;
        cache.Init();
        cache.setLista(2, "KN1", 7);
        try {
            // Lives only inside the try block, so unwinding destroys it before the handler reads
            // the folder and before the next turn writes the file again.
            FileSizeLimit full(point);
            cache.saveListToTxt();
            ADD_FAILURE() << "written on a full disk";
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), diskFullText(path) + " - FileError >>CDlznyVrstvy.saveListToTxt");
        }
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(folderEntries(QFileInfo(path).path()).filter("DlzneVrstvy"), QStringList{"DlzneVrstvy.txt"});
    }
}

TEST(CDlznyVrstvy, NoFileAtStartNeverWaits)
{
    TempProgramFolder folder(false);
    CDlznyVrstvy cache;
    cache.Init();
    EXPECT_TRUE(cache.getThreadSuspended());
    folder.write("DlzneVrstvy.txt", "KN1;1-255\r\n");  // written later in the same run
    EXPECT_FALSE(cache.ContainsMenoSuboruAndVrstvaCislo(1, "KN1").bl);
}
