#include "AreaFixture.h"

#include "import/FpuImport.h"
#include "platform/os/FileErrors.h"
#include "support/SmallDisk.h"
#include "support/SqliteTemporaryFolder.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>

using namespace importing;

namespace {

// Every group, a continuation line, a blank line between rows, a group the program does not
// import, CP852 bytes and apostrophes. Bytes as the cadastre writes them.
const QByteArray kGoodFpu =
    ".DATUM 15.01.2015\r\n"
    ".CAS 10:00\r\n"
    ".KATASTRALNE_UZEMIE 123456 Test\r\n"
    ".ZACIATOK Katastralne uzemie Hronec\r\n"
    "..SKUPINA KN-PA\r\n"
    "..POCET 3\r\n"
    "..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\r\n"
    "123456789;1500;12315;7\r\n"
    "100010;25\r\n"                 // broken row, joined with the next line
    "0;00215;8\r\n"
    "\r\n"                          // blank line: joins the following row
    "200010;30;00315;\r\n"          // empty last field: default
    "..KONTROLA 3\r\n"
    "..SKUPINA KN-EP\r\n"
    "..POLOZKY KN-CPA;KN-PVZ;KN-CLV;KN-VYM\r\n"
    "55000010;00115;;1,5\r\n"       // decimal comma in a number column is not a number -> replaced below
    "..KONTROLA 1\r\n"
    "..SKUPINA KN-XX\r\n"
    "..POLOZKY KN-A;KN-B\r\n"
    "x;y\r\n"
    "..KONTROLA 1\r\n"
    "..SKUPINA KN-CS\r\n"
    "..POLOZKY KN-CPA;KN-PVZ;KN-PKK\r\n"
    "123456789;12315;Gar\xA0\xA7'ka\r\n"
    "..KONTROLA 1\r\n"
    "..SKUPINA KN-BP\r\n"
    "..POLOZKY KN-PVZ;KN-CIV;KN-CNP;KN-PCS\r\n"
    "00115;;1'A;3\r\n"
    "..KONTROLA 1\r\n"
    "..SKUPINA KN-NJ\r\n"
    "..POLOZKY KN-CEL;KN-ICO;KN-NAJ;KN-PVZ\r\n"
    "5;12'34;N\xA0jomca 'X';12315\r\n"
    "..KONTROLA 1\r\n"
    "..SKUPINA KN-UZ\r\n"
    "..POLOZKY KN-CEL;KN-NAJ\r\n"
    "6;U\xA7\xA1vate\x96\r\n"
    "..KONTROLA 1\r\n"
    "..SKUPINA KN-VL\r\n"
    "..POCET 1\r\n"
    "..POLOZKY KN-CLV;KN-PCS;KN-PVZ;KN-VLA;KN-MNO;KN-ULC\r\n"
    "7;1;12315;\xE6imon 'J\xA0n;Ko\x9Fovce;Hlavn\xA0'\r\n"
    "..KONTROLA 1\r\n"
    "..SKUPINA KN-PV\r\n"
    "..POLOZKY KN-CLV;KN-PVZ;KN-POZ;KN-IDU\r\n"
    "7;00115;\xD2" "al\xE7ie vlastn\xA1" "cke pr\xA0va;a'b\r\n"
    "..KONTROLA 1\r\n"
    ".DATUM 16.01.2015\r\n"
    ".ZACIATOK Katastralne uzemie Druhe\r\n";

class FpuImportTest : public AreaFixture
{
protected:
    QString fpu(QByteArray content)
    {
        // The EP row's comma would be an error: the good file uses a point.
        content.replace("55000010;00115;;1,5", "55000010;00115;;1.5");
        return writeFile("data/KU123456.FPU", content);
    }
};

struct Recorder : ImportProgress
{
    void areaCode(const QString& c) override { code = c; }
    void caption(const QString& t) override { captions << t; }
    void total(qint64 n) override { totalCount = n; }
    void barFull(bool full) override { bars << full; }
    void processed(qint64 n, qint64) override
    {
        last = n;
        if (cancelAt > 0 && n >= cancelAt)
            cancel();
    }
    QString code;
    QStringList captions;
    qint64 totalCount = -1;
    qint64 last = 0;
    qint64 cancelAt = 0;
    QList<bool> bars;
};

} // namespace

TEST_F(FpuImportTest, ImportsEveryGroupWithItsTreatments)
{
    putPreviousRows();
    Recorder progress;
    const ImportResult r = importFpu(*conn, {fpu(kGoodFpu), true}, progress);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(progress.code, "KU123456");
    EXPECT_EQ(progress.totalCount, 4);
    EXPECT_EQ(r.processed, 10);
    EXPECT_EQ(progress.last, 10);

    expectCounts({{"KN_PA", 3}, {"KN_EP", 1}, {"KN_CS", 1}, {"KN_BP", 1},
                  {"KN_NJ", 2}, {"KN_VL", 1}, {"KN_PV", 1}, {"KN_KatUdaje", 2}});
    EXPECT_GT(count("KN_DRP"), 1);
    EXPECT_GT(count("KN_UMP"), 0);

    // Parcel number and change number split; whole numbers stay whole.
    EXPECT_EQ(text("SELECT CPA_Kmen||'/'||CPA_Podl||'/'||CPA_Diel||' '||PVZC||'/'||PVZR||' '||VYM||' '||CLV FROM KN_PA WHERE CPA_PK=123456789"),
              "12345/678/9 123/15 1500 7");
    EXPECT_EQ(text("SELECT VYM||' '||PVZC||'/'||PVZR||' '||CLV FROM KN_PA WHERE CPA_PK=100010"), "250 2/15 8");
    EXPECT_EQ(text("SELECT CLV FROM KN_PA WHERE CPA_PK=200010"), "0");
    EXPECT_EQ(text("SELECT CLV||' '||VYM FROM KN_EP"), "0 1.5");
    EXPECT_EQ(text("SELECT PKK FROM KN_CS"), "Garáž ka");
    EXPECT_EQ(text("SELECT CIV||'|'||CNP||'|'||PCS FROM KN_BP"), "0|1 A|3");
    EXPECT_EQ(text("SELECT ICO||'|'||NAJ||'|'||PVZ FROM KN_NJ WHERE CEL_PK=5"), "12'34|Nájomca  X |12315");
    EXPECT_EQ(text("SELECT NAJ FROM KN_NJ WHERE CEL_PK=6"), "Užívateľ");
    EXPECT_EQ(text("SELECT VLA||'|'||MNO||'|'||ULC FROM KN_VL"), "Šimon  Ján|Kočovce|Hlavná ");
    EXPECT_EQ(text("SELECT POZ||'|'||IDU FROM KN_PV"), "Ďalšie vlastnícke práva|a'b");
    EXPECT_EQ(text("SELECT group_concat(CKU||'|'||KatNazov||'|'||FileCreateDatum, ';') FROM KN_KatUdaje"),
              "KU123456|Hronec|15.01.2015;KU123456|Druhe|16.01.2015");
    EXPECT_TRUE(progress.captions.contains(QStringLiteral("Načitanie tabulku: Práva pre osoby k nehnuteľnostiam")));
    EXPECT_EQ(progress.captions.last(), QStringLiteral("Načitanie tabulku: Umiestnenie pozemku"));
    // KN-UZ keeps the caption of the group before it.
    const qsizetype users = progress.captions.indexOf(QStringLiteral("Načitanie tabulku: Užívaťelia"));
    ASSERT_GE(users, 0);
    EXPECT_EQ(progress.captions.value(users + 1), progress.captions[users]);
    // Code-table phase: the bar is empty for the first two tables and the last, full between.
    EXPECT_EQ(progress.bars, (QList<bool>{false, false, true, true, true, true, false, true}));
}

TEST_F(FpuImportTest, FileWithoutCountStillImportsItsRows)
{
    Recorder progress;
    const QString path = fpu("..SKUPINA KN-PA\n..POLOZKY KN-CPA;KN-PVZ\n123456789;12315\n1000;115\n..KONTROLA 2\n");
    const ImportResult r = importFpu(*conn, {path, true}, progress);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(progress.totalCount, 0);
    EXPECT_EQ(count("KN_PA"), 2);
    EXPECT_EQ(count("KN_KatUdaje"), 0);
}

// Each data row goes to the table of the group that is open, with that group's own item list;
// rows outside a group, before their group's item line or after its "..KONTROLA " are ignored.
TEST_F(FpuImportTest, KeywordOrderDecidesTheTableOfEachRow)
{
    const QByteArray pa = "..SKUPINA KN-PA\n..POLOZKY KN-CPA;KN-PVZ\n";
    struct Case { const char* name; QByteArray body; const char* rows; };
    const Case cases[] = {
        {"group switch without ..KONTROLA",
         pa + "1000010;115\n..SKUPINA KN-EP\n2000010;10002;6\n..POLOZKY KN-CPA;KN-PVZ;KN-VYM\n3000010;115;6\n..KONTROLA 1\n",
         "PA 1000010/0 | EP 3000010/6"},
        {"switch to a group the program does not import",
         pa + "1000010;115\n..SKUPINA KN-XX\n1000020;115\n..POLOZKY KN-CPA;KN-PVZ\n1000030;115\n",
         "PA 1000010/0 | EP "},
        {"item list before its group",
         "..POLOZKY KN-CPA;KN-PVZ\n..SKUPINA KN-PA\n1000010;115\n..KONTROLA 1\n", "PA  | EP "},
        {"two item lists in one group",
         pa + "1000010;115\n..POLOZKY KN-PVZ;KN-VYM;KN-CPA\n215;7;1000020\n..KONTROLA 2\n",
         "PA 1000010/0,1000020/7 | EP "},
        {"row before any group", "1000010;115\n" + pa + "1000020;115\n..KONTROLA 1\n", "PA 1000020/0 | EP "},
        {"row after ..KONTROLA, item line after it",
         pa + "1000010;115\n..KONTROLA 1\n1000020;115\n..POLOZKY KN-CPA;KN-PVZ\n1000030;115\n", "PA 1000010/0 | EP "},
        {"..POCET before the item line is no row",
         "..SKUPINA KN-EP\n..POCET 1\n..POLOZKY KN-CPA;KN-PVZ\n2000010;115\n..KONTROLA 1\n", "PA  | EP 2000010/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder progress;
        const ImportResult r = importFpu(*conn, {fpu(c.body), true}, progress);
        ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
        EXPECT_EQ(text("SELECT 'PA '||coalesce((SELECT group_concat(CPA_PK||'/'||VYM, ',') FROM (SELECT * FROM KN_PA ORDER BY CPA_PK)), '')"
                       "||' | EP '||coalesce((SELECT group_concat(CPA||'/'||VYM, ',') FROM KN_EP), '')"),
                  c.rows);
    }
}

// A file that lost its end or its groups, or whose group holds fewer rows than the "..POCET" line
// before its item line announces, fails the import: the area keeps its previous rows.
TEST_F(FpuImportTest, DamagedFilesFailAndKeepThePreviousRows)
{
    const QByteArray good = QByteArray(kGoodFpu).replace("55000010;00115;;1,5", "55000010;00115;;1.5");
    auto upTo = [&](const char* text) { return good.left(good.indexOf(text) + qsizetype(strlen(text))); };
    struct Case { const char* name; QByteArray content; const char* message; };
    const Case cases[] = {
        {"empty file", "", "neobsahuje žiadnu skupinu"},
        {"header without groups", good.left(good.indexOf("..SKUPINA")), "neobsahuje žiadnu skupinu"},
        {"cut at a line boundary inside a group", upTo("123456789;1500;12315;7\r\n"),
         "Riadok 8: počet riadkov skupiny KN-PA z riadku 5 je 1, jej ..POCET udáva 3"},
        {"cut after the last counted group's item line", upTo("KN-VLA;KN-MNO;KN-ULC\r\n"),
         "Riadok 40: počet riadkov skupiny KN-VL z riadku 38 je 0, jej ..POCET udáva 1"},
        {"fewer rows than the count", QByteArray(good).replace("..POCET 3", "..POCET 4"),
         "Riadok 13: počet riadkov skupiny KN-PA z riadku 5 je 3, jej ..POCET udáva 4"},
        {"group ended by the next group", QByteArray(good).replace("\r\n\r\n200010;30;00315;\r\n..KONTROLA 3\r\n", "\r\n"),
         "Riadok 11: počet riadkov skupiny KN-PA z riadku 5 je 2"},
        {"a group the program does not import", QByteArray(good).replace("..SKUPINA KN-XX\r\n", "..SKUPINA KN-XX\r\n..POCET 2\r\n"),
         "počet riadkov skupiny KN-XX z riadku 18 je 1, jej ..POCET udáva 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->exec("DELETE FROM KN_PA; DELETE FROM KN_DRP");
        putPreviousRows();
        Recorder progress;
        const ImportResult r = importFpu(*conn, {writeFile("data/KU123456.FPU", c.content), true}, progress);
        EXPECT_EQ(r.status, ImportStatus::Failed);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        expectPreviousRows();
    }
}

// A "..POCET" value that is not a whole number from 0 to 2^31 - 1 counts as 0 and is not checked;
// a count below the group's rows is no error.
TEST_F(FpuImportTest, CountsOutsideTheirRangeAreZeroAndUnchecked)
{
    const std::pair<const char*, qint64> cases[] = {
        {"9223372036854775808", 1}, {"-9223372036854775808", 1}, {"-5", 1}, {"2147483648", 1},
        {"x", 1}, {"", 1}, {"2147483647 ", 2147483648LL}, {"2", 3}};
    for (const auto& [value, total] : cases) {
        SCOPED_TRACE(value);
        QByteArray content = kGoodFpu;
        content.replace("..POCET 3", QByteArray("..POCET ") + value);
        if (total > 1000)  // a valid count that the group does not reach
            content.replace("..SKUPINA KN-PA\r\n..POCET", "..POCET");
        Recorder progress;
        const ImportResult r = importFpu(*conn, {fpu(content), true}, progress);
        EXPECT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
        EXPECT_EQ(progress.totalCount, total);
    }
}

// The area code comes from the file's name: "KU" and six digits in any case, stored in upper
// case; any other name is refused before anything changes.
TEST_F(FpuImportTest, FileNameMustGiveTheAreaCode)
{
    const QByteArray good = QByteArray(kGoodFpu).replace("55000010;00115;;1,5", "55000010;00115;;1.5");
    const std::pair<const char*, const char*> cases[] = {
        {"KU123456.FPU", "KU123456"}, {"ku654321.fpu", "KU654321"}, {"Ku123456", "KU123456"},
        {"..123456.FPU", nullptr}, {"KU..%_'x.FPU", nullptr}, {"KU1234567.FPU", nullptr},
        {"KU12345.FPU", nullptr}, {"XX123456.FPU", nullptr}};
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        conn->exec("DELETE FROM KN_PA; DELETE FROM KN_DRP; DELETE FROM KN_KatUdaje");
        putPreviousRows();
        Recorder progress;
        const ImportResult r = importFpu(*conn, {writeFile(QStringLiteral("data/") + name, good), true}, progress);
        EXPECT_EQ(areaCodeOfFpuName(QStringLiteral("/x/") + name), code ? QString(code) : QString());
        if (code) {
            EXPECT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
            EXPECT_EQ(text("SELECT group_concat(DISTINCT CKU) FROM KN_KatUdaje"), code);
        } else {
            EXPECT_EQ(r.status, ImportStatus::Failed);
            EXPECT_TRUE(r.message.contains(QString::fromUtf8(name))) << r.message.toStdString();
            expectPreviousRows();
        }
    }
}

// Continuation lines join as the whole row would be prepared: a ";" on both sides of a junction
// gives an empty field that becomes 0, and a field may run over a line end.
TEST_F(FpuImportTest, ContinuationJoinsAsTheWholeRow)
{
    Recorder progress;
    const QString path = fpu("..SKUPINA KN-PA\n..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\n"
                             "1000010;\n;115;7\n"
                             "1000020;\n;\n;8\n"
                             "1000030;4\n5;215;9\n"
                             "1000040;;\n115;6\n..KONTROLA 4\n");
    const ImportResult r = importFpu(*conn, {path, true}, progress);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(text("SELECT group_concat(CPA_PK||' '||VYM||' '||PVZC||'/'||PVZR||' '||CLV, ', ') FROM (SELECT * FROM KN_PA ORDER BY CPA_PK)"),
              "1000010 0 1/15 7, 1000020 0 0/0 8, 1000030 45 2/15 9, 1000040 0 1/15 6");
}

// A broken row goes on over lines that begin with "." when they are no keyword line: the rest of a
// date in a note, the decimal part of a number.
TEST_F(FpuImportTest, BrokenRowsContinueOnLinesBeginningWithADot)
{
    Recorder progress;
    const QString path = fpu("..SKUPINA KN-PA\n..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\n"
                             "1000010;12\n.5;115;7\n"
                             "..KONTROLA 1\n"
                             "..SKUPINA KN-PV\n..POLOZKY KN-CLV;KN-PCS;KN-POZ;KN-PVZ\n"
                             "3;1;Vklad V 12/2020 zo dna 1\n.1.2020 - kupna zmluva;12324\n"
                             "4;2;Zmluva\n...;12421\n"
                             "..KONTROLA 2\n");
    const ImportResult r = importFpu(*conn, {path, true}, progress);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(text("SELECT CPA_PK||' '||VYM||' '||PVZC||'/'||PVZR||' '||CLV FROM KN_PA"), "1000010 12.5 1/15 7");
    EXPECT_EQ(text("SELECT group_concat(CLV||'|'||POZ||'|'||PVZC||'/'||PVZR, ', ') FROM (SELECT * FROM KN_PV ORDER BY CLV)"),
              "3|Vklad V 12/2020 zo dna 1.1.2020 - kupna zmluva|123/24, 4|Zmluva...|124/21");
}

// A blank line with no data line after it, before a group's "..KONTROLA", the next group or the
// file's end, holds nothing and is passed over; a row lost to a blank line is still found by the
// group's "..POCET".
TEST_F(FpuImportTest, BlankLinesBeforeAGroupsEndArePassedOver)
{
    struct Case { const char* name; QByteArray from; QByteArray to; const char* failure; };
    const Case cases[] = {
        {"before ..KONTROLA", "200010;30;00315;\r\n", "200010;30;00315;\r\n\r\n", nullptr},
        {"blanks and an empty line", "a'b\r\n..KONTROLA 1", "a'b\r\n   \r\n\r\n..KONTROLA 1", nullptr},
        {"before the next group", "x;y\r\n..KONTROLA 1\r\n", "x;y\r\n\r\n", nullptr},
        {"at the end of the file in an open group", ".ZACIATOK Katastralne uzemie Druhe\r\n",
         ".ZACIATOK Katastralne uzemie Druhe\r\n..SKUPINA KN-XX\r\n..POLOZKY KN-A;KN-B\r\n\r\n", nullptr},
        {"a row lost", "200010;30;00315;\r\n", "\r\n",
         "Riadok 13: počet riadkov skupiny KN-PA z riadku 5 je 2, jej ..POCET udáva 3: súbor je neúplný."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->exec("DELETE FROM KN_PA; DELETE FROM KN_PV; DELETE FROM KN_KatUdaje; DELETE FROM KN_DRP");
        QByteArray content = kGoodFpu;
        ASSERT_TRUE(content.contains(c.from));
        content.replace(c.from, c.to);
        Recorder progress;
        const ImportResult r = importFpu(*conn, {fpu(content), true}, progress);
        if (c.failure) {
            EXPECT_EQ(r.status, ImportStatus::Failed);
            EXPECT_EQ(r.message, QString::fromUtf8(c.failure)) << r.message.toStdString();
            EXPECT_EQ(count("KN_PA"), 0);
        } else {
            ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
            EXPECT_EQ(count("KN_PA"), 3);
            EXPECT_EQ(count("KN_PV"), 1);
            EXPECT_EQ(text("SELECT group_concat(CPA_PK, ' ') FROM (SELECT CPA_PK FROM KN_PA ORDER BY CPA_PK)"),
                      "100010 200010 123456789");
        }
    }
}

// Only a line that begins with its keyword (after optional blanks) is a keyword line: a row whose
// text holds ".DATUM ", "..KONTROLA " or ".ZACIATOK Katastr" is stored as a row, in a group without
// a "..POCET" as well, and adds no KN_KatUdaje row.
TEST_F(FpuImportTest, KeywordsInsideARowAreItsText)
{
    Recorder progress;
    const QString path = fpu(".DATUM 15.01.2015\n.ZACIATOK Katastralne uzemie Hronec\n"
                             "  ..SKUPINA KN-PV\n..POLOZKY KN-CLV;KN-PCS;KN-POZ;KN-PVZ\n"
                             "3;1;Ziadost ..KONTROLA 5 zo dna .DATUM 2.2.2021;12421\n"
                             "4;2;Zapis .ZACIATOK Katastr Iny;12521\n"
                             "5;3;..SKUPINA KN-PA ..POCET 9;12621\n"
                             " ..KONTROLA 3\n");
    const ImportResult r = importFpu(*conn, {path, true}, progress);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(progress.totalCount, 0);
    EXPECT_EQ(text("SELECT group_concat(CLV||'|'||POZ, ', ') FROM (SELECT * FROM KN_PV ORDER BY CLV)"),
              "3|Ziadost ..KONTROLA 5 zo dna .DATUM 2.2.2021, 4|Zapis .ZACIATOK Katastr Iny, 5|..SKUPINA KN-PA ..POCET 9");
    EXPECT_EQ(text("SELECT group_concat(KatNazov||'|'||FileCreateDatum) FROM KN_KatUdaje"), "Hronec|15.01.2015");
    EXPECT_EQ(count("KN_PA"), 0);
}

// A row that never completes over 40,000 lines fails at the end of the file; a cancel before it
// stops the import. Either way the area keeps its previous rows.
TEST_F(FpuImportTest, LongContinuationFailsOrIsCancelled)
{
    QByteArray content = "..SKUPINA KN-PA\n..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\n1000010;5;115;7\n";
    content += QByteArray("12\n").repeated(40000);
    const QString path = fpu(content);
    putPreviousRows();
    Recorder failing;
    const ImportResult failed = importFpu(*conn, {path, true}, failing);
    EXPECT_EQ(failed.status, ImportStatus::Failed);
    EXPECT_TRUE(failed.message.contains(QStringLiteral("Riadok 4: riadok skupiny KN-PA je neúplný"))) << failed.message.toStdString();
    expectPreviousRows();

    // The cancel comes once the first row is in, before the long row.
    Recorder cancelled;
    cancelled.cancelAt = 1;
    const ImportResult r = importFpu(*conn, {path, true}, cancelled);
    EXPECT_EQ(r.status, ImportStatus::Cancelled) << r.message.toStdString();
    expectPreviousRows();
}

TEST_F(FpuImportTest, WindowsSettingLeavesOnlyTheAlwaysConvertedFields)
{
    Recorder progress;
    ASSERT_EQ(importFpu(*conn, {fpu(kGoodFpu), false}, progress).status, ImportStatus::Ok);
    // VLA and NAJ lose only their apostrophes, MNO stays as read; ULC and POZ follow their rules.
    EXPECT_EQ(text("SELECT VLA||'|'||MNO||'|'||ULC FROM KN_VL"), QString::fromUtf8("ćimon  J\u00A0n|Ko\u017Aovce|Hlavná "));
    EXPECT_EQ(text("SELECT NAJ FROM KN_NJ WHERE CEL_PK=5"), QString::fromUtf8("N\u00A0jomca  X "));
    EXPECT_EQ(text("SELECT CIV||'|'||CNP FROM KN_BP"), "0|1 A");
}

TEST_F(FpuImportTest, LongTextsAreCut)
{
    const QByteArray vla(400, 'v');
    const QByteArray poz(1200, 'p');
    QByteArray content = kGoodFpu;
    content.replace("\xE6imon 'J\xA0n", vla);
    content.replace("\xD2" "al\xE7ie vlastn\xA1" "cke pr\xA0va", poz);
    for (bool latin2 : {true, false}) {
        Recorder progress;
        ASSERT_EQ(importFpu(*conn, {fpu(content), latin2}, progress).status, ImportStatus::Ok);
        EXPECT_EQ(scalar("SELECT length(VLA) FROM KN_VL").toInt(), 300);
        EXPECT_EQ(scalar("SELECT length(POZ) FROM KN_PV").toInt(), latin2 ? 999 : 1200);
    }
}

// A failing file leaves the area as it was: rows and code tables of the previous import stay.
TEST_F(FpuImportTest, FailedImportKeepsThePreviousRows)
{
    struct Case { const char* name; QByteArray from; QByteArray to; const char* message; };
    const Case cases[] = {
        {"too many fields", "123456789;1500;12315;7", "123456789;1500;12315;7;9", "Riadok 8:"},
        {"row cut by the group's end", "200010;30;00315;", "200010;30", "Riadok 11:"},
        {"row at the end of the file", ".ZACIATOK Katastralne uzemie Druhe\r\n",
         ".ZACIATOK Katastralne uzemie Druhe\r\n..SKUPINA KN-PA\r\n..POLOZKY KN-CPA;KN-PVZ\r\n1", "neúplný"},
        {"not a number", "123456789;1500;", "123456789;15x0;", "KN_PA.VYM"},
        {"decimal comma", "1.5\r\n", "1,5\r\n", "KN_EP.VYM"},
        {"required item missing", "KN-CPA;KN-VYM;KN-PVZ;KN-CLV", "KN-CPA;KN-VYM;KN-PVX;KN-CLV", "KN-PVZ"},
        {"required item empty", "55000010;00115;;1.5", ";00115;;1.5", "chýba povinná položka KN-CPA v skupine KN-EP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->exec("DELETE FROM KN_PA; DELETE FROM KN_DRP");
        putPreviousRows();
        QByteArray content = kGoodFpu;
        content.replace("55000010;00115;;1,5", "55000010;00115;;1.5");
        content.replace(c.from, c.to);
        const QString path = writeFile("data/KU123456.FPU", content);
        Recorder progress;
        const ImportResult r = importFpu(*conn, {path, true}, progress);
        EXPECT_EQ(r.status, ImportStatus::Failed);
        if (c.message) {
            EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        }
        expectPreviousRows();
    }
}

TEST_F(FpuImportTest, RowsAreWrittenInTheirOrderAndARefusedRowFailsTheImportWhereverItIs)
{
    // Forty parcel rows: the first ones reach the table in a batch, the last ones when the group's
    // writer ends. The database refuses the row with sheet 999.
    conn->exec("CREATE TRIGGER refuse BEFORE INSERT ON KN_PA WHEN NEW.CLV = 999 "
               "BEGIN SELECT RAISE(ABORT, 'riadok odmietnutý'); END");
    struct Case { const char* name; int refused; };
    const Case cases[] = {{"none refused", 0}, {"refused in a batch", 5}, {"refused among the last rows", 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->exec("DELETE FROM KN_PA; DELETE FROM KN_DRP");
        putPreviousRows();
        QByteArray content = ".DATUM 15.01.2015\r\n..SKUPINA KN-PA\r\n..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\r\n";
        for (int i = 1; i <= 40; ++i)
            content += QByteArray::number(i * 10) + ";1;00115;" + QByteArray::number(i == c.refused ? 999 : i) + "\r\n";
        content += "..KONTROLA 40\r\n..SKUPINA KN-VL\r\n..POLOZKY KN-CLV;KN-PCS;KN-PVZ;KN-VLA\r\n7;1;00115;X\r\n..KONTROLA 1\r\n";
        Recorder progress;
        const ImportResult r = importFpu(*conn, {writeFile("data/KU123456.FPU", content), true}, progress);
        if (c.refused == 0) {
            ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
            EXPECT_EQ(count("KN_PA"), 40);
            EXPECT_EQ(count("KN_VL"), 1);
            // Keys in the file's order, each row whole.
            EXPECT_EQ(text("SELECT group_concat(CLV) FROM (SELECT CLV FROM KN_PA ORDER BY ID_PK)"),
                      text("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                           "SELECT group_concat(i) FROM n"));
            EXPECT_EQ(scalar("SELECT count(*) FROM KN_PA WHERE CPA_PK = CLV * 10 AND VYM = 1").toLongLong(), 40);
        } else {
            EXPECT_EQ(r.status, ImportStatus::Failed);
            EXPECT_TRUE(r.message.contains(QStringLiteral("riadok odmietnutý"))) << r.message.toStdString();
            expectPreviousRows();
        }
    }
}

TEST_F(FpuImportTest, EmptyMiddleFieldOfRequiredItemIsZeroNotMissing)
{
    // ";;" becomes ";0;", so an empty PVZ in the middle of a row is the number 0.
    QByteArray content = kGoodFpu;
    content.replace("0;00215;8", "0;;8");
    Recorder progress;
    const ImportResult r = importFpu(*conn, {fpu(content), true}, progress);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(text("SELECT PVZC||'/'||PVZR FROM KN_PA WHERE CPA_PK=100010"), "0/0");
}

TEST_F(FpuImportTest, MissingFileAndCancelKeepThePreviousRows)
{
    putPreviousRows();
    Recorder progress;
    const ImportResult missing = importFpu(*conn, {folder.file("data/KU999999.FPU"), true}, progress);
    EXPECT_EQ(missing.status, ImportStatus::Failed);
    EXPECT_FALSE(missing.message.isEmpty());
    expectPreviousRows();

    Recorder cancelling;
    cancelling.cancelAt = 2;
    EXPECT_EQ(importFpu(*conn, {fpu(kGoodFpu), true}, cancelling).status, ImportStatus::Cancelled);
    expectPreviousRows();
}

// The child half of the next test: imports and is killed by the signal after two rows.
// An area that lacks a table gets the whole set from the table script inside the import's one
// transaction: a statement of the script that would end or roll back that transaction fails the
// import there, and the area keeps its tables and rows.
TEST_F(FpuImportTest, ATableScriptThatWouldEndTheTransactionFailsTheImportAndKeepsTheArea)
{
    const QString shipped = TDM::readCreateTablesScript();
    ASSERT_FALSE(shipped.isEmpty());
    putPreviousRows();
    conn->exec("DROP TABLE KN_PV");
    for (const char* statement : {"COMMIT", "END", "ROLLBACK"}) {
        SCOPED_TRACE(statement);
        Recorder progress;
        const ImportResult r =
            importFpu(*conn, {fpu(kGoodFpu), true, shipped + QStringLiteral("\n%1;\n").arg(QLatin1String(statement))},
                      progress);
        EXPECT_EQ(r.status, ImportStatus::Failed);
        EXPECT_TRUE(r.message.contains(QStringLiteral("nesmie ju ukončiť ani začať inú")))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.endsWith(QStringLiteral("\n%1;").arg(QLatin1String(statement)))) << r.message.toStdString();
        expectPreviousRows();
        EXPECT_EQ(TDM::missingTables(*conn), QStringList{"KN_PV"});
    }
}

TEST(FpuImportKilled, Child)
{
    const QString dbPath = qEnvironmentVariable("ORDAVIN_KILL_DB");
    if (dbPath.isEmpty())
        GTEST_SKIP() << "run by FpuImportTest.ProcessKilledMidImportKeepsThePreviousRows";
    struct Killer : ImportProgress
    {
        void processed(qint64 n, qint64) override
        {
            if (n == 2)
                std::raise(SIGKILL);
        }
    } progress;
    db::Connection conn(dbPath);
    importFpu(conn, {qEnvironmentVariable("ORDAVIN_KILL_FPU"), true}, progress);
    FAIL() << "the import was not killed";
}

TEST_F(FpuImportTest, ProcessKilledMidImportKeepsThePreviousRows)
{
    putPreviousRows();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORDAVIN_KILL_DB", dbPath);
    env.insert("ORDAVIN_KILL_FPU", fpu(kGoodFpu));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FpuImportKilled.Child"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    conn = std::make_unique<db::Connection>(dbPath);
    expectPreviousRows();
    EXPECT_EQ(scalar("PRAGMA integrity_check").toString(), "ok");
}

// An import stamps the area in its transaction, so the view tables built before are built anew;
// a failed one leaves the stamp as it was.
TEST_F(FpuImportTest, OnlyAnImportThatSucceedsChangesTheAreasStamp)
{
    auto stamp = [&] {
        db::Statement st(*conn, QStringLiteral("PRAGMA user_version"));
        st.step();
        return st.int64(0);
    };
    const QByteArray good = QByteArray(kGoodFpu).replace("55000010;00115;;1,5", "55000010;00115;;1.5");
    qint64 before = stamp();
    for (int run = 0; run < 2; ++run) {
        Recorder progress;
        ASSERT_EQ(importFpu(*conn, {writeFile("data/KU123456.FPU", good), true}, progress).status, ImportStatus::Ok);
        EXPECT_NE(stamp(), before) << run;
        EXPECT_NE(stamp(), 0) << run;
        before = stamp();
    }
    Recorder progress;
    EXPECT_EQ(importFpu(*conn, {writeFile("data/KU123456.FPU", ""), true}, progress).status, ImportStatus::Failed);
    EXPECT_EQ(stamp(), before);
}

// A full temporary files' folder on a disk of its own, while the area's disk has room: the import
// fails when it sorts the rows of its indexes there, the message names that folder, not the area's
// database, and the area keeps the rows of the previous import.
TEST_F(FpuImportTest, AFullTemporaryFolderIsNamedAndThePreviousRowsStay)
{
    SmallDisk temporary;
    if (!temporary.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    // More parcels than an index's sort keeps in memory.
    constexpr int kParcels = 150000;
    QByteArray content = ".DATUM 15.01.2015\r\n.KATASTRALNE_UZEMIE 123456 Test\r\n.ZACIATOK Katastralne uzemie Hronec\r\n"
                         "..SKUPINA KN-PA\r\n..POCET " + QByteArray::number(kParcels)
                         + "\r\n..POLOZKY KN-CPA;KN-VYM;KN-PVZ;KN-CLV\r\n";
    for (int i = 0; i < kParcels; ++i)
        content += QByteArray::number(100000000 + i * 10) + ';' + QByteArray::number(i % 5000) + ";00115;"
                   + QByteArray::number(i % 3000 + 1) + "\r\n";
    content += "..KONTROLA " + QByteArray::number(kParcels) + "\r\n";
    const QString path = writeFile("data/KU123456.FPU", content);
    putPreviousRows();

    const SqliteTemporaryFolder scratch(temporary.path());
    ASSERT_TRUE(temporary.fill(0));
    Recorder progress;
    const ImportResult r = importFpu(*conn, {path, true}, progress);
    temporary.release();
    EXPECT_EQ(r.status, ImportStatus::Failed);
    EXPECT_TRUE(r.message.contains(os::temporaryFolderErrorText(temporary.path(), os::FileFault::DiskFull)))
        << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(dbPath)) << r.message.toStdString();
    expectPreviousRows();
}
