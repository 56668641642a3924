/*
 * Runs the two owner exports against a small area database in a temporary program folder and
 * checks the files they leave there. SetUp creates the tables, fills the code tables and adds a
 * few parcels and owners whose printed lines the tests spell out. A test passes the connection and
 * a target path to an export, then reads the result back as decoded text or as raw bytes. The
 * failure tests check the error text together with what remains in the folder. The last test needs
 * no database and covers the choice of suffix and format from the filter text.
 */
#include "PrintFixture.h"

#include "core/Error.h"
#include "database/CodeTables.h"
#include "database/TDM.h"
#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "platform/text/CodePages.h"
#include "platform/os/FileErrors.h"
#include "prints/OwnerExports.h"
#include "support/FailingReads.h"
#include "support/FailingSync.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace prints;

namespace {

// Parcels numbered 7, 7/2, 7/3, 7/3/2 (and a duplicate of 7), a sheet with two owners, a share
// with no numerator, Slovak letters and a name with ";".
class ExportsTest : public ::testing::Test
{
protected:
    // The order matters: the code tables and the rows need the tables that the script creates. The
    // rows hold land kinds as codes, and the texts come from fillCodeTables: 2 prints as orná
    // pôda, 5 as záhrada, 10 as lesný pozemok.
    void SetUp() override
    {
        conn = std::make_unique<db::Connection>(folder.file(QStringLiteral("area.add")), db::Connection::OpenMode::Create);
        TDM::runCreateTablesScript(*conn, TDM::readCreateTablesScript());
        UCreateTable::fillCodeTables(*conn);
        // Sheet 1 has 7, 7/2 and the second 7, with two owners of 1/2 each; sheet 2 has 7/3, 7/3/2
        // and the E parcel 8, with one owner. Once the double 7 collapses, that gives 2 × 2 + 3 =
        // 7 lines in either export.
        db::runScript(*conn, QStringLiteral(R"SQL(
INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, DRP) VALUES
  (1, 7, 0, 0, 1, 100, 2), (2, 7, 0, 2, 1, 200, 5), (3, 7, 3, 0, 2, 300, 7), (4, 7, 3, 2, 2, 400, 2), (5, 7, 0, 0, 1, 100, 2);
INSERT INTO KN_EP (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, DRP) VALUES (8, 0, 0, 2, 50, 10);
INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA) VALUES
  (1, 1, 1, 2, 'Kováč Ján'), (1, 2, 1, 2, 'Kováčová; Anna'), (2, 1, NULL, 1, 'Žilinský Peter');
)SQL"));
    }
    // A file that cannot be opened gives a marker text, so a missing export shows up as a readable
    // failed comparison.
    QString read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? text::decodeWindows1250(f.readAll()) : QStringLiteral("<missing>");
    }
    // Declared before the connection, so it is destroyed after it and the database is closed while
    // the folder object still exists.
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
    // Compared as raw bytes because the encoding itself is checked: in Windows-1250 c8 is Č, ed is
    // í and fd is ý.
    EXPECT_TRUE(bytes.startsWith("\xc8\xedslo parcely;Meno vlastn\xedka;V\xfdmera;Druh pozemku;Podiel;Parcela\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    QStringList lines = read(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.removeFirst();
    // Row order is not checked here. The sort goes by character code, so a quote comes before K,
    // and 7/2 before 7 because the slash is lower than the semicolon.
    lines.sort();
    // Zero parts of a number are dropped: 7,0,2 gives 7/2 and 7,3,2 gives 7/3/2. A name holding
    // the separator is quoted, and a share with a NULL numerator prints the marker instead of a
    // fraction.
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
    // The format follows the filter alone; the suffix in the path must not turn the output into
    // RTF.
    exportVymeraVlastnikov(*conn, csv, formatOfFilter(QString::fromUtf8(kCsvFilter)));
    const QStringList lines = read(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("Meno vlastníka;Číslo Listu vlastn.;Výmera;Číslo parcely;Parcela;Druh pozemku"));
    QStringList owners;
    // The lines stay in file order, since the order by owner is what is checked. Cutting at the
    // first semicolon also cuts inside the quoted name, so two expected entries have an opening
    // quote and no closing one.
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
    // Group braces must balance. Escaped braces are plain text, so they are subtracted on both
    // sides first.
    EXPECT_EQ(doc.count('{') - doc.count("\\{"), doc.count('}') - doc.count("\\}"));
    // RTF writes these letters as a decimal code followed by a substitute character: á is 225 and
    // č is 269.
    EXPECT_TRUE(doc.contains("Kov\\u225?\\u269? J\\u225?n"));  // Kováč Ján
    EXPECT_TRUE(doc.contains("\\u381?ilinsk\\u253? Peter"));   // Žilinský Peter
    EXPECT_TRUE(doc.contains("V\\u221?MERY VLASTN\\u205?KOV"));
}

TEST_F(ExportsTest, AFailedExportNamesItselfAndLeavesNoFile)
{
    // The subfolder is not created, so the file cannot be either. The message must start with the
    // step that failed and end with the export that called it.
    const QString bad = folder.file(QStringLiteral("missing/vlastnici.csv"));
    try {
        exportVlastnikov(*conn, bad);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("CCSV.createCSV"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" >>TFZavo.exportVlastnikov"))) << e.message().toStdString();
    }
    // Without its template the RTF export has to stop before it leaves a file at the target.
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

// A disk that fails under an export: the area's database cannot be read (EIO) or the written file
// cannot be synced to the disk (EIO). Each export tells a disk error naming the file that failed,
// never a damaged database nor the temporary file beside the target, and an earlier export stays.
TEST_F(ExportsTest, ADiskThatFailsIsToldByItsFileAndTheEarlierExportStays)
{
    const QString area = folder.file(QStringLiteral("area.add"));
    conn->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));  // the rows are read from the database itself
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Export"))));
    // Each of the three exports runs once with failing reads and once with failing syncs, so six
    // failures are checked.
    const struct {
        const char* name;
        QString file;
        std::function<void(db::Connection&, const QString&)> run;
    } exports[] = {
        {"owners to CSV", QStringLiteral("Export/vlastnici.csv"),
         [](db::Connection& c, const QString& path) { exportVlastnikov(c, path); }},
        {"areas to RTF", QStringLiteral("Export/vymery.rtf"),
         [](db::Connection& c, const QString& path) { exportVymeraVlastnikov(c, path, AreasFormat::Rtf); }},
        {"areas to CSV", QStringLiteral("Export/vymery.csv"),
         [](db::Connection& c, const QString& path) { exportVymeraVlastnikov(c, path, AreasFormat::Csv); }},
    };
    const QByteArray earlier = "earlier export\r\n";
    for (const auto& e : exports) {
        const QString path = folder.file(e.file);
        for (const bool reading : {true, false}) {
            SCOPED_TRACE(testing::Message() << e.name << (reading ? ", the area not read" : ", the file not synced"));
            {
                // The inner block closes the file, so the earlier content is written out before
                // the export starts.
                QFile before(path);
                ASSERT_TRUE(before.open(QIODevice::WriteOnly) && before.write(earlier) == earlier.size());
            }
            // Opened before the fault is set up, so the error comes from the export and not from
            // opening the database.
            db::Connection worker(area);  // as the export's worker opens its own
            QString told;
            int refused = 0;
            {
                // Only one of the two is created per pass. Both end with this block, so the checks
                // after it read the disk normally.
                std::unique_ptr<FailingReads> readsFail;
                std::unique_ptr<FailingSync> syncsFail;
                if (reading) {
                    readsFail = std::make_unique<FailingReads>(area);
                    ASSERT_TRUE(readsFail->holds());
                } else {
                    syncsFail = std::make_unique<FailingSync>(folder.file(QStringLiteral("Export")));
                }
                try {
                    e.run(worker, path);
                    ADD_FAILURE() << "no error";
                } catch (const core::Error& error) {
                    told = error.message();
                }
                // Read while the helper still exists; a count above zero proves that the fault was
                // really met.
                refused = readsFail ? readsFail->refused() : syncsFail->refused();
            }
            EXPECT_GT(refused, 0);
            const QString reason = reading ? os::databaseErrorText(area, os::FileFault::DiskError)
                                           : os::fileErrorText(os::FileAction::Write, path, os::FileFault::DiskError);
            EXPECT_TRUE(told.contains(reason)) << told.toStdString();
            QFile after(path);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), earlier);
            const QString name = QFileInfo(path).fileName();
            // The filter keeps names that contain the target's name, hidden ones included, so a
            // leftover temporary file named after the target would be a second entry.
            EXPECT_EQ(QDir(folder.file(QStringLiteral("Export"))).entryList(QDir::Files | QDir::Hidden).filter(name),
                      QStringList{name});
        }
        // With a sound disk the same export replaces the file.
        db::Connection worker(area);
        e.run(worker, path);
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_NE(after.readAll(), earlier);
    }
}

TEST(ExportNames, TheFiltersSuffixOnlyWhenNoneWasTyped)
{
    struct Case { const char* typed; const char* suffix; const char* expected; };
    // A typed suffix wins even when it differs from the filter's, and the dot in the folder a.b
    // does not count as one.
    const Case cases[] = {{"/d/vlastnici", "csv", "/d/vlastnici.csv"}, {"/d/vymery", "rtf", "/d/vymery.rtf"},
                          {"/d/vymery.rtf", "csv", "/d/vymery.rtf"}, {"/d/a.b/vymery", "rtf", "/d/a.b/vymery.rtf"}};
    for (const Case& c : cases)
        EXPECT_EQ(withDefaultSuffix(QString::fromLatin1(c.typed), QString::fromLatin1(c.suffix)), QString::fromLatin1(c.expected));
    EXPECT_EQ(formatOfFilter(QStringLiteral("CSV súbor (*.csv)")), AreasFormat::Csv);
    EXPECT_EQ(formatOfFilter(QStringLiteral("RTF dokument (*.rtf)")), AreasFormat::Rtf);
}
