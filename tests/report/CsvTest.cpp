/*
 * Checks the CSV export twice over: the exact bytes toCsv makes from rows, and the file createCSV2
 * leaves on disk, both when it replaces an older file and when it fails.
 */
#include "core/Error.h"
#include "report/CCSV.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The marker tells a file that can't be opened from an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The column names differ from the headings the tests pass, so a heading line taken from the rows
// would show.
db::Rows threeColumns(QList<QVariantList> rows)
{
    db::Rows r;
    r.columns = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    r.rows = rows;
    return r;
}

} // namespace

TEST(CCSV, WritesHeaderPlaceholderQuotingCrLfAndWindows1250)
{
    struct Case { QVariantList row; QByteArray line; };
    // Null and empty text both give the placeholder. A semicolon, quote or line break puts the
    // field in quotes, and a character outside Windows-1250 becomes "?".
    const Case cases[] = {
        {{QStringLiteral("value1"), QVariant(), QStringLiteral("value3")}, "value1;<ch=empthy>;value3"},
        {{QString(), qint64(15), 34.0}, "<ch=empthy>;15;34"},
        {{QStringLiteral("Novák; Ján"), QStringLiteral("a\"b"), QStringLiteral("x\ny")}, "\"Nov\xe1k; J\xe1n\";\"a\"\"b\";\"x\ny\""},
        {{QStringLiteral("ľščťžýáíéúäôň"), 12.5, QStringLiteral("\u0085")}, "\xbe\x9a\xe8\x9d\x9e\xfd\xe1\xed\xe9\xfa\xe4\xf4\xf2;12.5;?"},
    };
    for (const Case& c : cases) {
        const QByteArray expected = "A;B;C\r\n" + c.line + "\r\n";
        EXPECT_EQ(CCSV::toCsv({"A", "B", "C"}, threeColumns({c.row})), expected) << c.line.toStdString();
    }
    EXPECT_EQ(CCSV::toCsv({"A", "B"}, threeColumns({})), QByteArray("A;B\r\n"));
    // Without headings there is no heading line, not even an empty one.
    EXPECT_EQ(CCSV::toCsv({}, threeColumns({{1, 2, 3}})), QByteArray("1;2;3\r\n"));
}

TEST(CCSV, OverwritesAndAFailureLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the 10 new bytes, so a write that didn't cut the old file would leave a tail.
    old.write("old content that is longer than the new one\r\n");
    old.close();
    CCSV::createCSV2({"A"}, path, threeColumns({{1, 2, 3}}));
    EXPECT_EQ(readAll(path), QByteArray("A\r\n1;2;3\r\n"));

    const QString bad = dir.filePath(QStringLiteral("missing/out.csv"));
    try {
        CCSV::createCSV2({"A"}, bad, threeColumns({{1, 2, 3}}));
        FAIL();
    } catch (const core::Error& e) {
        // Only the start is compared, up to the word before the folder.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("CCSV.createCSV FileError - Súbor %1 sa nedá vytvoriť: priečinok ").arg(bad)))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(bad));
    // Also catches a partial file left under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.csv")});
}
