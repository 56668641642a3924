#include "PrintFixture.h"

#include "core/Error.h"
#include "database/CodeTables.h"
#include "database/TDM.h"
#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "platform/text/CodePages.h"
#include "prints/OwnerExports.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace prints;

namespace {

// Parcels numbered 7, 7/2, 7/3, 7/3/2 (and a duplicate of 7), a sheet with two owners, a share
// with no numerator, Slovak letters and a name with ";".
class ExportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        conn = std::make_unique<db::Connection>(folder.file(QStringLiteral("area.add")), db::Connection::OpenMode::Create);
        TDM::runCreateTablesScript(*conn, TDM::readCreateTablesScript());
        UCreateTable::fillCodeTables(*conn);
        db::runScript(*conn, QStringLiteral(R"SQL(
INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, DRP) VALUES
  (1, 7, 0, 0, 1, 100, 2), (2, 7, 0, 2, 1, 200, 5), (3, 7, 3, 0, 2, 300, 7), (4, 7, 3, 2, 2, 400, 2), (5, 7, 0, 0, 1, 100, 2);
INSERT INTO KN_EP (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, DRP) VALUES (8, 0, 0, 2, 50, 10);
INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA) VALUES
  (1, 1, 1, 2, 'Kováč Ján'), (1, 2, 1, 2, 'Kováčová; Anna'), (2, 1, NULL, 1, 'Žilinský Peter');
)SQL"));
    }
    QString read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? text::decodeWindows1250(f.readAll()) : QStringLiteral("<missing>");
    }
    TempProgramFolder folder;
    std::unique_ptr<db::Connection> conn;
};

} // namespace

TEST_F(ExportsTest, OwnersCsvHasTheHeaderOneLinePerOwnerAndParcelAndNumberForms)
{
    const QString path = folder.file(QStringLiteral("vlastnici.csv"));
    exportVlastnikov(*conn, path);
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.startsWith("\xc8\xedslo parcely;Meno vlastn\xedka;V\xfdmera;Druh pozemku;Podiel;Parcela\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    QStringList lines = read(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.removeFirst();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{
                         "7/2;\"Kováčová; Anna\";200;záhrada;1/2;C",
                         "7/2;Kováč Ján;200;záhrada;1/2;C",
                         "7/3/2;Žilinský Peter;400;orná pôda;<ch=empthy>;C",
                         "7/3;Žilinský Peter;300;trvalý trávnatý porast;<ch=empthy>;C",
                         "7;\"Kováčová; Anna\";100;orná pôda;1/2;C",
                         "7;Kováč Ján;100;orná pôda;1/2;C",
                         "8;Žilinský Peter;50;lesný pozemok;<ch=empthy>;E",
                     }));
}

TEST_F(ExportsTest, AreasExportWritesWhatTheFilterNames)
{
    const QString csv = folder.file(QStringLiteral("vymery.rtf"));  // the CSV filter with a typed .rtf
    exportVymeraVlastnikov(*conn, csv, formatOfFilter(QString::fromUtf8(kCsvFilter)));
    const QStringList lines = read(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("Meno vlastníka;Číslo Listu vlastn.;Výmera;Číslo parcely;Parcela;Druh pozemku"));
    QStringList owners;
    for (int i = 1; i < lines.size(); ++i)
        owners << lines[i].section(u';', 0, 0);
    const QStringList byName{"Kováč Ján", "Kováč Ján", "\"Kováčová", "\"Kováčová", "Žilinský Peter", "Žilinský Peter",
                               "Žilinský Peter"};
    EXPECT_EQ(owners, byName);

    const QString rtf = folder.file(QStringLiteral("vymery"));
    exportVymeraVlastnikov(*conn, rtf, formatOfFilter(QString::fromUtf8(kRtfFilter)));
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray doc = f.readAll();
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    EXPECT_EQ(doc.count('{') - doc.count("\\{"), doc.count('}') - doc.count("\\}"));
    EXPECT_TRUE(doc.contains("Kov\\u225?\\u269? J\\u225?n"));  // Kováč Ján
    EXPECT_TRUE(doc.contains("\\u381?ilinsk\\u253? Peter"));   // Žilinský Peter
    EXPECT_TRUE(doc.contains("V\\u221?MERY VLASTN\\u205?KOV"));
}

TEST_F(ExportsTest, AFailedExportNamesItselfAndLeavesNoFile)
{
    const QString bad = folder.file(QStringLiteral("missing/vlastnici.csv"));
    try {
        exportVlastnikov(*conn, bad);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("CCSV.createCSV"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" >>TFZavo.exportVlastnikov"))) << e.message().toStdString();
    }
    QFile::remove(folder.file(QStringLiteral("Reporty/Rep31.pts")));
    try {
        exportVymeraVlastnikov(*conn, folder.file(QStringLiteral("v.rtf")), AreasFormat::Rtf);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Šablóna zostavy Rep31.pts neexistuje")));
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" >>TFZavo.exportVymeraVlastnikov")));
    }
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("v.rtf"))));
}

TEST(ExportNames, TheFiltersSuffixOnlyWhenNoneWasTyped)
{
    struct Case { const char* typed; const char* suffix; const char* expected; };
    const Case cases[] = {{"/d/vlastnici", "csv", "/d/vlastnici.csv"}, {"/d/vymery", "rtf", "/d/vymery.rtf"},
                          {"/d/vymery.rtf", "csv", "/d/vymery.rtf"}, {"/d/a.b/vymery", "rtf", "/d/a.b/vymery.rtf"}};
    for (const Case& c : cases)
        EXPECT_EQ(withDefaultSuffix(QString::fromLatin1(c.typed), QString::fromLatin1(c.suffix)), QString::fromLatin1(c.expected));
    EXPECT_EQ(formatOfFilter(QStringLiteral("CSV súbor (*.csv)")), AreasFormat::Csv);
    EXPECT_EQ(formatOfFilter(QStringLiteral("RTF dokument (*.rtf)")), AreasFormat::Rtf);
}
