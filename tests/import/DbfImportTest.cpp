#include "AreaFixture.h"
#include "RawDbf.h"

#include "core/Error.h"
#include "import/DbfFolder.h"
#include "import/DbfImport.h"
#include "import/MemoFile.h"
#include "platform/os/FileErrors.h"
#include "support/OpenFileLimit.h"

#include <QFile>
#include <QtEndian>

#include <exception>
#include <functional>
#include <map>

#include <shapefil.h>

using namespace importing;

namespace {

struct Field { const char* name; bool number; int width; };

// Writes a DBF table with shapelib under the given file name (any case).
void writeTable(const QString& folder, const QString& fileName, const std::vector<Field>& fields,
                const std::vector<Record>& records)
{
    const QString tmp = folder + "/tmp_table";
    DBFHandle h = DBFCreate(QFile::encodeName(tmp).constData());
    ASSERT_TRUE(h);
    for (const Field& f : fields)
        DBFAddField(h, f.name, f.number ? FTInteger : FTString, f.width, 0);
    int row = 0;
    for (const Record& r : records) {
        const bool deleted = !r.empty() && r[0] == "*";
        const size_t first = deleted ? 1 : 0;
        for (size_t i = first; i < r.size(); ++i) {
            const int field = int(i - first);
            if (r[i].isEmpty())
                DBFWriteNULLAttribute(h, row, field);
            else if (fields[field].number)
                DBFWriteIntegerAttribute(h, row, field, r[i].toInt());
            else
                DBFWriteStringAttribute(h, row, field, r[i].constData());
        }
        if (deleted)
            DBFMarkRecordDeleted(h, row, 1);
        ++row;
    }
    DBFClose(h);
    QFile::remove(tmp + ".cpg");
    ASSERT_TRUE(QFile::rename(tmp + ".dbf", folder + "/" + fileName));
}

void appendBe(QByteArray& b, quint32 v)
{
    for (int i = 3; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// The rights table: a FoxPro DBF with a memo field (POZ) whose texts live in an FPT file of
// 64-byte blocks. memos[i] empty means the record has no memo; the fourth record is deleted.
// iduWidth sets the width of IDU, which stands before POZ when it is wider than 255.
void writeRightsTable(const QString& dbfPath, const QString& fptPath, const std::vector<QByteArray>& memos,
                      int iduWidth = 20)
{
    QByteArray fpt(512, '\0');
    const quint32 blockSize = 64;
    fpt[6] = 0;
    fpt[7] = char(blockSize);
    std::vector<quint32> blocks;
    for (const QByteArray& m : memos) {
        if (m.isEmpty()) {
            blocks.push_back(0);
            continue;
        }
        blocks.push_back(quint32(fpt.size()) / blockSize);
        appendBe(fpt, 1);
        appendBe(fpt, quint32(m.size()));
        fpt.append(m);
        while (fpt.size() % blockSize)
            fpt.append('\0');
    }
    const quint32 next = quint32(fpt.size()) / blockSize;
    QByteArray head;
    appendBe(head, next);
    fpt.replace(0, 4, head);

    const bool wide = iduWidth > 255;
    std::vector<RawField> fields = {{"CLV", 'N', 10}, {"PVZ", 'C', 10}, {"POZ", 'M', 10}};
    fields.insert(wide ? fields.begin() + 2 : fields.end(), RawField{"IDU", 'C', iduWidth});
    std::vector<Record> records;
    for (size_t i = 0; i < memos.size(); ++i) {
        const QByteArray idu = i == 0 ? "a'b" : "";
        Record r = {QByteArray::number(qulonglong(7 + i)), "00115",
                    blocks[i] ? QByteArray::number(blocks[i]) : QByteArray()};
        r.insert(wide ? r.begin() + 2 : r.end(), idu);
        if (i == 3)
            r.insert(r.begin(), "*");
        records.push_back(r);
    }
    writeRawTable(dbfPath, fields, records, char(0xF5));
    QFile f(fptPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fpt);
}

class DbfImportTest : public AreaFixture
{
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        dir = folder.file("dbf");
        QDir().mkpath(dir);
        writeFolder();
    }
    void writeFolder()
    {
        for (const QString& name : QDir(dir).entryList(QDir::Files))
            QFile::remove(dir + "/" + name);
        // Upper-case, lower-case and mixed names: matched without regard to case.
        writeTable(dir, "PA123456.DBF", {{"CEL", true, 5}, {"CLV", true, 5}, {"CPA", false, 12}, {"VYM", false, 10}},
                   {{"5", "7", "123456789", "12,5"}, {"*", "5", "8", "100010", "1"}, {"5", "9", "100020", ""}});
        writeTable(dir, "ep123456.dbf", {{"CLV", true, 5}, {"CPA", false, 12}, {"PVZ", false, 8}, {"DRP", false, 6}},
                   {{"3", "55000010", "12315", ""}});
        writeTable(dir, "Cs123456.Dbf", {{"CLV", true, 5}, {"CPA", false, 12}, {"PKK", false, 20}},
                   {{"3", "123456789", "Gar\xA0\xA7'ka"}});
        writeTable(dir, "BP123456.DBF", {{"BNP", true, 3}, {"CIB", true, 3}, {"CLV", true, 5}, {"PCS", true, 5},
                                         {"CIV", false, 10}, {"CNP", false, 10}, {"CIP", false, 8}},
                   {{"1", "2", "3", "4", "1'A", "", "2,5"}});
        writeTable(dir, "UZ123456.DBF", {{"CEL", true, 5}, {"UZI", false, 30}, {"ICO", false, 10}},
                   {{"6", "U\xA7\xA1vate\x96 'X'", ""}});
        writeVl({{"CLV", true, 5}, {"PCS", true, 5}, {"PVZ", false, 8}, {"VLA", false, 40}, {"MNO", false, 20},
                 {"PRI", false, 20}, {"ULC", false, 20}});
        writeRightsTable(dir + "/PV123456.DBF", dir + "/pv123456.fpt", {poz1, QByteArray(), poz3, poz1});
    }
    void writeVl(const std::vector<Field>& fields)
    {
        QFile::remove(dir + "/VL123456.DBF");
        std::vector<Record> rows = {{"7", "1", "ab115", "\xE6imon 'J\xA0n", "Ko\x9Fovce", "\xD2" "al\xE7ie", "Hlavn\xA0'"}};
        if (fields.front().name != QByteArray("CLV"))
            rows = {{"1", "ab115", "\xE6imon 'J\xA0n", "Ko\x9Fovce", "\xD2" "al\xE7ie", "Hlavn\xA0'"}};
        writeTable(dir, "VL123456.DBF", fields, rows);
    }
    ImportResult run(bool latin2)
    {
        struct P : ImportProgress {
            void processed(qint64 n, qint64) override { last = n; }
            qint64 last = 0;
        } progress;
        ImportResult r = importDbf(*conn, {dir, "123456", "16.03.2015", latin2}, progress);
        lastProcessed = progress.last;
        return r;
    }
    QString dir;
    qint64 lastProcessed = 0;
    const QByteArray poz1 = "\xD2" "al\xE7ie 'vlastn\xA1" "cke'\r\npr\xA0va";
    const QByteArray poz3 = QByteArray("ab\r\n").repeated(300);
};

} // namespace

TEST_F(DbfImportTest, ImportsTheSevenTablesWithTheirTreatments)
{
    const ImportResult r = run(true);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    expectCounts({{"KN_PA", 2}, {"KN_EP", 1}, {"KN_CS", 1}, {"KN_BP", 1},
                  {"KN_NJ", 1}, {"KN_VL", 1}, {"KN_PV", 3}, {"KN_KatUdaje", 1}});
    EXPECT_EQ(r.processed, 12);  // deleted records count as processed
    EXPECT_EQ(lastProcessed, 12);
    EXPECT_GT(count("KN_DRP"), 1);

    // No PVZ field gives 0/0; the decimal comma of a listed field becomes a point.
    EXPECT_EQ(text("SELECT CPA_Kmen||'/'||CPA_Podl||'/'||CPA_Diel||' '||PVZC||'/'||PVZR||' '||VYM||' '||CEL_FK FROM KN_PA WHERE CLV=7"),
              "12345/678/9 0/0 12.5 5");
    EXPECT_EQ(text("SELECT VYM FROM KN_PA WHERE CLV=9"), "0");
    EXPECT_EQ(text("SELECT PVZC||'/'||PVZR||' '||DRP FROM KN_EP"), "123/15 0");
    EXPECT_EQ(text("SELECT PKK FROM KN_CS"), "Garáž ka");
    EXPECT_EQ(text("SELECT CIV||'|'||CNP||'|'||CIP FROM KN_BP"), "1 A|0|2.5");
    EXPECT_EQ(text("SELECT NAJ||'|'||ICO FROM KN_NJ"), "Užívateľ  X |0");
    // A PVZ whose number part is not a number gives PVZC 0.
    EXPECT_EQ(text("SELECT PVZC||'/'||PVZR||'|'||VLA||'|'||MNO||'|'||PRI||'|'||ULC FROM KN_VL"),
              "0/15|Šimon  Ján|Kočovce|Ďalšie|Hlavná ");
    EXPECT_EQ(text("SELECT POZ||'|'||IDU FROM KN_PV WHERE CLV=7"), "Ďalšie  vlastnícke  práva|a b");
    EXPECT_EQ(text("SELECT POZ FROM KN_PV WHERE CLV=8"), "0");
    const QString poz = text("SELECT POZ FROM KN_PV WHERE CLV=9");
    EXPECT_EQ(poz.size(), 999 - 249);  // 999 characters, then each CR LF pair a blank
    EXPECT_FALSE(poz.contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(poz.endsWith(QStringLiteral("ab\r")));  // the cut split the last pair
    EXPECT_EQ(text("SELECT coalesce(CKU,'')||'|'||KatNazov||'|'||FileCreateDatum FROM KN_KatUdaje"), "||16.03.2015");
}

TEST_F(DbfImportTest, WindowsSettingKeepsTheOwnersNamesAsRead)
{
    const ImportResult r = run(false);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(text("SELECT VLA||'|'||MNO||'|'||PRI||'|'||ULC FROM KN_VL"),
              QString::fromUtf8("ćimon 'J\u00A0n|Ko\u017Aovce|Ňal\u00E7ie|Hlavná "));
    EXPECT_EQ(text("SELECT PKK FROM KN_CS"), QString::fromUtf8("Gar\u00A0§ ka"));
    EXPECT_EQ(text("SELECT NAJ FROM KN_NJ"), "Užívateľ  X ");
}

TEST_F(DbfImportTest, FailuresAndCancelKeepThePreviousRows)
{
    putPreviousRows();

    // A required field missing from a table: the error names it.
    writeVl({{"PCS", true, 5}, {"PVZ", false, 8}, {"VLA", false, 40}, {"MNO", false, 20}, {"PRI", false, 20}, {"ULC", false, 20}});
    ImportResult r = run(true);
    EXPECT_EQ(r.status, ImportStatus::Failed);
    EXPECT_TRUE(r.message.startsWith("TFProcessReadDBF.readVlDBF ")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("CLV")) << r.message.toStdString();
    expectPreviousRows();

    // A header whose record length disagrees with its fields: refused with the table's name.
    writeRawTable(dir + "/VL123456.DBF", {{"CLV", 'N', 5}, {"PCS", 'N', 5}, {"VLA", 'C', 300}},
                  {{"7", "1", "x"}}, 0x03, 1 + 5 + 5 + 44);
    r = run(true);
    EXPECT_EQ(r.status, ImportStatus::Failed);
    EXPECT_TRUE(r.message.contains("VL123456.DBF")) << r.message.toStdString();
    expectPreviousRows();

    // A missing table.
    QFile::remove(dir + "/VL123456.DBF");
    r = run(true);
    EXPECT_EQ(r.status, ImportStatus::Failed);
    EXPECT_TRUE(r.message.contains("vl123456.DBF")) << r.message.toStdString();
    expectPreviousRows();

    // A code that is not six digits never becomes part of a path.
    struct Never : ImportProgress {} never;
    r = importDbf(*conn, {dir, "../123", "", true}, never);
    EXPECT_EQ(r.status, ImportStatus::Failed);
    expectPreviousRows();
}

// A damaged table fails the import with the table's name and the record; nothing is replaced.
TEST_F(DbfImportTest, DamagedTablesFailAndKeepThePreviousRows)
{
    auto edit = [](const QString& path, const std::function<void(QByteArray&)>& change) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        change(bytes);
        f.resize(0);
        f.write(bytes);
    };
    auto headerLength = [](const QByteArray& b) { return int(uchar(b[8])) | (int(uchar(b[9])) << 8); };
    auto recordLength = [](const QByteArray& b) { return int(uchar(b[10])) | (int(uchar(b[11])) << 8); };
    struct Case { const char* name; const char* file; std::function<void(QByteArray&)> change; const char* message; };
    const Case cases[] = {
        {"table cut inside its second record", "PA123456.DBF",
         [&](QByteArray& b) { b.truncate(headerLength(b) + recordLength(b) + 3); }, "PA123456.DBF končí pred svojím záznamom 2"},
        {"header counting more records than the file holds", "PA123456.DBF",
         [](QByteArray& b) { b[4] = char(100); }, "PA123456.DBF končí pred svojím záznamom 4 (hlavička udáva 100"},
        {"memo file cut inside the third record's memo", "pv123456.fpt",
         [](QByteArray& b) { b.truncate(b.size() - 300); }, "Poznámka poľa POZ záznamu 3 tabuľky PV123456.DBF"},
        {"memo file holding its header only", "pv123456.fpt",
         [](QByteArray& b) { b.truncate(512); }, "Poznámka poľa POZ záznamu 1 tabuľky PV123456.DBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFolder();
        conn->exec("DELETE FROM KN_PA; INSERT INTO KN_PA (CLV) VALUES (4242)");
        edit(dir + "/" + c.file, c.change);
        const ImportResult r = run(true);
        EXPECT_EQ(r.status, ImportStatus::Failed);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_EQ(count("KN_PA"), 1);
        EXPECT_EQ(count("KN_KatUdaje"), 0);
    }
}

// A memo pointer is a block number or blank: a pointer that is not a number, or one to a block
// inside the memo file's header, fails the import naming the table, the field and the record, and
// the area keeps its previous rows; an all-blank (or zero) pointer stays "no memo".
TEST_F(DbfImportTest, DamagedMemoPointersFailTheImport)
{
    auto le = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    // The memo file of the rights table: 64-byte blocks, the first memo at block 8 (byte 512).
    const QString fpt = dir + "/pv123456.fpt";
    struct Case {
        const char* name;
        char version;  // FoxPro (ten digits) or Visual FoxPro (four bytes)
        QByteArray pointer;  // of the second record; the first points to block 8
        const char* outcome;  // the second record's POZ, or the error's tail
    };
    const Case cases[] = {
        {"blanks", char(0xF5), "          ", "0"},
        {"digits with blanks around", char(0xF5), "    8     ", "Ďalšie  vlastnícke  práva"},
        {"a letter after the digits", char(0xF5), "     8x   ", "Ukazovateľ \"     8x   \" nie je číslo bloku."},
        {"hexadecimal", char(0xF5), "0x00000008", "Ukazovateľ \"0x00000008\" nie je číslo bloku."},
        {"negative", char(0xF5), "        -8", "Ukazovateľ \"        -8\" nie je číslo bloku."},
        {"blank between digits", char(0xF5), "    8 8   ", "Ukazovateľ \"    8 8   \" nie je číslo bloku."},
        {"beyond 32 bits", char(0xF5), "9999999999", "Ukazovateľ \"9999999999\" nie je číslo bloku."},
        {"FoxPro block inside the header", char(0xF5), "         7", "Blok 7 leží v hlavičke súboru"},
        {"Visual FoxPro zero", char(0x30), le(0), "0"},
        {"Visual FoxPro blanks", char(0x30), "    ", "0"},
        {"Visual FoxPro blanks and a NUL", char(0x30), QByteArray("  \0 ", 4), "Blok 536879136 je mimo súboru"},
        {"Visual FoxPro block 8", char(0x30), le(8), "Ďalšie  vlastnícke  práva"},
        {"Visual FoxPro block 1, inside the header", char(0x30), le(1), "Blok 1 leží v hlavičke súboru"},
        {"Visual FoxPro block 7, inside the header", char(0x30), le(7), "Blok 7 leží v hlavičke súboru"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFolder();
        conn->exec("DELETE FROM KN_PV; DELETE FROM KN_KatUdaje; DELETE FROM KN_PA; INSERT INTO KN_PA (CLV) VALUES (4242)");
        const int width = c.version == 0x30 ? 4 : 10;
        const QByteArray first = width == 4 ? le(8) : QByteArray("8");
        writeRawTable(dir + "/PV123456.DBF", {{"CLV", 'N', 5}, {"PVZ", 'C', 8}, {"POZ", 'M', width}},
                      {{"7", "12315", first}, {"8", "12315", c.pointer}}, c.version);
        ASSERT_TRUE(QFile::exists(fpt));
        const ImportResult r = run(true);
        const QString outcome = QString::fromUtf8(c.outcome);
        if (!outcome.startsWith("Ukazovateľ") && !outcome.startsWith("Blok")) {
            ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
            EXPECT_EQ(text("SELECT POZ FROM KN_PV WHERE CLV=7"), "Ďalšie  vlastnícke  práva");
            EXPECT_EQ(text("SELECT POZ FROM KN_PV WHERE CLV=8"), outcome);
        } else {
            EXPECT_EQ(r.status, ImportStatus::Failed);
            EXPECT_TRUE(r.message.contains(QStringLiteral("Poznámka poľa POZ záznamu 2 tabuľky PV123456.DBF sa nedá prečítať: ")
                                           + outcome)) << r.message.toStdString();
            EXPECT_EQ(scalar("SELECT group_concat(CLV) FROM KN_PA").toString(), "4242");
            EXPECT_EQ(count("KN_PV"), 0);
            EXPECT_EQ(count("KN_KatUdaje"), 0);
        }
    }
}

// A character field wider than 255 keeps its width's high byte in the header: an owner's name
// of 350 characters in a field 400 wide is cut to 300, and the fields after it stay in place.
TEST_F(DbfImportTest, WideOwnerNameKeepsEveryFieldInPlace)
{
    QByteArray name;
    for (int i = 0; i < 35; ++i)
        name += "Meno" + QByteArray::number(i).rightJustified(5, '-') + "+";
    ASSERT_EQ(name.size(), 350);
    const RawField vla{"VLA", 'C', 400};
    const std::vector<RawField> others = {{"CLV", 'N', 5}, {"PCS", 'N', 5}, {"PVZ", 'C', 8}, {"MNO", 'C', 20}};
    const std::map<QByteArray, QByteArray> values = {
        {"CLV", "7"}, {"PCS", "3"}, {"PVZ", "12315"}, {"MNO", "Obec"}, {"VLA", name}};
    for (size_t at : {size_t(0), size_t(2), others.size()}) {
        SCOPED_TRACE(at);
        std::vector<RawField> fields = others;
        fields.insert(fields.begin() + qsizetype(at), vla);
        Record record;
        for (const RawField& f : fields)
            record.push_back(values.at(f.name));
        writeRawTable(dir + "/VL123456.DBF", fields, {record, record});
        const ImportResult r = run(false);
        ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
        EXPECT_EQ(count("KN_VL"), 2);
        EXPECT_EQ(text("SELECT CLV||'|'||PCS||'|'||PVZC||'/'||PVZR||'|'||MNO||'|'||length(VLA) FROM KN_VL LIMIT 1"),
                  "7|3|123/15|Obec|300");
        EXPECT_EQ(text("SELECT VLA FROM KN_VL LIMIT 1"), QString::fromLatin1(name.left(300)));
    }
}

// The memo pointers of the rights table lie after a field wider than 255.
TEST_F(DbfImportTest, MemoPointerAfterAWideField)
{
    writeRightsTable(dir + "/PV123456.DBF", dir + "/pv123456.fpt", {poz1, QByteArray(), poz3, poz1}, 300);
    const ImportResult r = run(true);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(text("SELECT POZ||'|'||IDU||'|'||PVZC||'/'||PVZR FROM KN_PV WHERE CLV=7"),
              "Ďalšie  vlastnícke  práva|a b|1/15");
    EXPECT_EQ(text("SELECT POZ FROM KN_PV WHERE CLV=8"), "0");
    EXPECT_EQ(scalar("SELECT length(POZ) FROM KN_PV WHERE CLV=9").toInt(), 999 - 249);
}

// The owners' change number is a whole number or 0; the year is read as it is elsewhere.
TEST_F(DbfImportTest, OwnersChangeNumberIsAWholeNumberOrZero)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12315", "123/15"}, {"12.505", "0/5"}, {"AB05", "0/5"}, {"05", "0/5"}, {"", "0/0"}};
    std::vector<Record> records;
    for (const auto& [pvz, expected] : cases)
        records.push_back({QByteArray::number(records.size() + 1), "1", pvz});
    writeRawTable(dir + "/VL123456.DBF", {{"CLV", 'N', 5}, {"PCS", 'N', 5}, {"PVZ", 'C', 8}}, records);
    const ImportResult r = run(true);
    ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
    int clv = 0;
    for (const auto& [pvz, expected] : cases)
        EXPECT_EQ(text(QStringLiteral("SELECT typeof(PVZC)||' '||PVZC||'/'||PVZR FROM KN_VL WHERE CLV=%1").arg(++clv)),
                  QStringLiteral("integer ") + expected) << pvz;
}

// Fields are read by their type, in the rights table of Visual FoxPro as well: a character field
// keeps its leading blanks (a DBF pads on the right), numbers, dates and logical values give their
// values; a binary Double, Integer or Currency fails the import with the table's and the field's
// names, and the area keeps its previous rows.
TEST_F(DbfImportTest, FieldsAreReadByTheirType)
{
    auto le = [](auto v) {
        QByteArray b(sizeof(v), '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const std::vector<RawField> keys = {{"CLV", 'N', 5}, {"PVZ", 'C', 8}};
    const Record key = {"7", "12315"};
    struct Case {
        const char* name;
        std::vector<RawField> fields;
        Record values;
        const char* stored;  // CDE|DRF|IDN|IDU of the row, or the failing field
    };
    const Case cases[] = {
        {"character field", {{"IDU", 'C', 10}}, {"  Meno  "}, "0|0|0|  Meno"},
        {"numbers", {{"CDE", 'N', 6}, {"DRF", 'F', 8}}, {"  3", " 2.5"}, "3|2.5|0|"},
        {"logical and date", {{"IDN", 'L', 1}, {"IDU", 'D', 8}}, {"T", "20200115"}, "0|0|1|15.01.2020"},
        {"unknown logical, blank date", {{"IDN", 'L', 1}, {"IDU", 'D', 8}}, {"?", ""}, "0|0|0|"},
        {"binary Double", {{"DRF", 'B', 8}}, {le(2.0)}, "DRF"},
        {"binary Integer", {{"CDE", 'I', 4}}, {le(qint32(3))}, "CDE"},
        {"Currency", {{"DRF", 'Y', 8}}, {le(qint64(25000))}, "DRF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->exec("DELETE FROM KN_PV; DELETE FROM KN_PA; INSERT INTO KN_PA (CLV) VALUES (4242)");
        std::vector<RawField> fields = keys;
        fields.insert(fields.end(), c.fields.begin(), c.fields.end());
        Record record = key;
        record.insert(record.end(), c.values.begin(), c.values.end());
        QFile::remove(dir + "/pv123456.fpt");
        writeRawTable(dir + "/PV123456.DBF", fields, {record}, 0x30);
        const ImportResult r = run(true);
        if (QByteArray(c.stored).contains('|')) {
            ASSERT_EQ(r.status, ImportStatus::Ok) << r.message.toStdString();
            EXPECT_EQ(text("SELECT CDE||'|'||DRF||'|'||IDN||'|'||IDU FROM KN_PV"), QString::fromUtf8(c.stored));
        } else {
            EXPECT_EQ(r.status, ImportStatus::Failed);
            EXPECT_TRUE(r.message.contains(QStringLiteral("PV123456.DBF"))) << r.message.toStdString();
            EXPECT_TRUE(r.message.contains(QStringLiteral("Pole %1 ").arg(c.stored))) << r.message.toStdString();
            EXPECT_EQ(scalar("SELECT group_concat(CLV) FROM KN_PA").toString(), "4242");
            EXPECT_EQ(count("KN_PV"), 0);
        }
    }
}

TEST_F(DbfImportTest, CancelKeepsThePreviousRows)
{
    putPreviousRows();
    struct Cancelling : ImportProgress {
        void processed(qint64 n, qint64) override { if (n == 5) cancel(); }
    } progress;
    EXPECT_EQ(importDbf(*conn, {dir, "123456", "", true}, progress).status, ImportStatus::Cancelled);
    expectPreviousRows();
}

// A folder whose files cannot be listed (no more files can be opened) is told by that kind, naming
// the folder, never as a folder without the table; the import it stops keeps the previous rows.
TEST_F(DbfImportTest, AFolderThatCannotBeListedIsToldByItsKindNotAsAMissingTable)
{
    const QString refused = os::folderErrorText(os::FileAction::Read, dir, os::FileFault::TooManyFiles);
    const struct {
        const char* what;
        std::function<QString()> find;
        QString found; // with files to spare
    } cases[] = {
        {"a table named in another case", [&] { return findDbfTable(dir, "pa", "123456"); }, dir + "/PA123456.DBF"},
        {"a table the folder lacks", [&] { return findDbfTable(dir, "xx", "123456"); }, QString()},
        {"a memo file", [&] { return findMemoFile(dir + "/PV123456.DBF"); }, dir + "/pv123456.fpt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.find(), c.found);
        QString message = QStringLiteral("<no error>");
        std::exception_ptr refusal;
        {
            const OpenFileLimit limit;
            ASSERT_TRUE(limit.held());
            try {
                message = c.find();
            } catch (...) {
                refusal = std::current_exception();
            }
        }
        // The refusal is read once files can be opened again: the undefined-behaviour sanitizer's
        // check of a call on an object of a type it has not met yet needs a descriptor of its own.
        if (refusal) {
            try {
                std::rethrow_exception(refusal);
            } catch (const os::FileError& e) {
                message = e.message();
            }
        }
        EXPECT_EQ(message, refused);
    }
    {
        // A name that matches as it stands needs no list.
        const OpenFileLimit limit;
        EXPECT_EQ(findDbfTable(dir, "PA", "123456"), dir + "/PA123456.DBF");
    }

    // The undefined-behaviour sanitizer checks a cast or call on an object of a type it has not
    // met yet through a descriptor of its own, which the limit leaves none for: the import and its
    // handling of this refusal meet their types here first.
    ASSERT_EQ(run(true).status, ImportStatus::Ok);
    {
        const os::FileError seen = os::FileError::forFolder(os::FileAction::Read, dir, os::FileFault::TooManyFiles);
        EXPECT_EQ(core::errorMessage(seen), refused);
        EXPECT_EQ(core::errorClassName(seen), QStringLiteral("FileError"));
    }
    conn->exec("DELETE FROM KN_PA; DELETE FROM KN_DRP; DELETE FROM KN_KatUdaje");
    putPreviousRows();
    ImportResult r;
    {
        const OpenFileLimit limit;
        r = run(true);
    }
    EXPECT_EQ(r.status, ImportStatus::Failed);
    EXPECT_TRUE(r.message.contains(refused)) << r.message.toStdString();
    expectPreviousRows();
}

TEST(DbfFolder, NamesAndMemoPointers)
{
    EXPECT_TRUE(isAreaCode("012345"));
    for (const char* bad : {"12345", "1234567", "12345a", "../123", "１２３４５６"})
        EXPECT_FALSE(isAreaCode(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(memoBlock("        12", 10), 12u);
    EXPECT_EQ(memoBlock("          ", 10), 0u);
    const char le[4] = {0x10, 0x02, 0, 0};
    EXPECT_EQ(memoBlock(le, 4), 0x210u);
    EXPECT_EQ(memoBlock("    ", 4), 0u);
}
