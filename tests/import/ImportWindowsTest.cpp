#include "AreaFixture.h"
#include "RawDbf.h"

#include "import/ImportCommon.h"
#include "import/TFProcessReadDBF.h"
#include "import/TProgress.h"

#include "platform/dialogs/Ui.h"
#include "support/EndlessTable.h"
#include "support/StopCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace importing;

TEST(ImportHelpers, NumbersAreParsedStrictly)
{
    struct Case { const char* text; QVariant value; };
    const Case cases[] = {
        {"12", qint64(12)}, {" -7 ", qint64(-7)}, {"+3", qint64(3)}, {"12.5", 12.5}, {".5", 0.5},
        {"", QVariant()}, {" ", QVariant()}, {"abc", QVariant()}, {"1,5", QVariant()}, {"1.2.3", QVariant()},
        {"1e5", QVariant()}, {"-", QVariant()}, {"12 3", QVariant()}, {"99999999999999999999", 1e20},
    };
    for (const Case& c : cases) {
        const QVariant v = parseNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(v.isValid(), c.value.isValid()) << c.text;
        if (c.value.isValid()) {
            EXPECT_EQ(v.typeId(), c.value.typeId()) << c.text;
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ImportHelpers, RemainingTime)
{
    EXPECT_EQ(remainingSeconds(10000, 100, 50), 10);
    EXPECT_EQ(remainingSeconds(10000, 0, 50), 0);     // the file announced no count
    EXPECT_EQ(remainingSeconds(10000, 40, 50), 0);    // more rows than announced: never negative
    EXPECT_EQ(remainingSeconds(0, 100, 0), 0);
    EXPECT_EQ(formatRemainingTime(59), "00:00:59");
    EXPECT_EQ(formatRemainingTime(3 * 3600 + 61), "03:01:01");
    EXPECT_EQ(formatRemainingTime(26 * 3600 + 5), "02:00:05");  // hours within the day
    EXPECT_EQ(formatRemainingTime(-4), "00:00:00");
}

TEST(ImportHelpers, AnimationPhaseCarriesOverBetweenImports)
{
    int previous = UFProcessReadDBF::TRemainingTime::nextPhase();
    for (int i = 0; i < 9; ++i) {
        const int phase = UFProcessReadDBF::TRemainingTime::nextPhase();
        EXPECT_EQ(phase, previous % 4 + 1);
        previous = phase;
    }
}

class ImportWindowTest : public AreaFixture
{
protected:
    static constexpr int kLargeRows = 400000;
    // The import of either large source cannot end by itself: the row of its last parcel waits on
    // a table without end, so only a stop ends it.
    void holdTheLastParcel()
    {
        installEndlessTables();
        db::Connection area(dbPath);
        area.exec(QStringLiteral("CREATE VIRTUAL TABLE NeverEnds USING endless(i); "
                                 "CREATE TRIGGER LastParcelWaits AFTER INSERT ON KN_PA WHEN NEW.VYM = %1 "
                                 "BEGIN SELECT count(*) FROM NeverEnds; END")
                      .arg(kLargeRows - 1));
    }
    // An FPU file of parcels large enough that its rows take well over a second to import.
    QString writeLargeFpu()
    {
        QByteArray fpu = ".DATUM 15.01.2015\r\n..SKUPINA KN-PA\r\n..POLOZKY KN-CPA;KN-PVZ;KN-VYM\r\n";
        for (int i = 0; i < kLargeRows; ++i)
            fpu += QByteArray::number(100000 + i) + ";12315;" + QByteArray::number(i) + "\r\n";
        return writeFile("data/KU123456.FPU", fpu);
    }
    // A DBF folder of the same size: the parcels in their table, the other six tables empty with
    // the fields they require.
    QString writeLargeDbfFolder()
    {
        const QString dir = folder.file("dbf");
        QDir().mkpath(dir);
        std::vector<Record> parcels;
        parcels.reserve(kLargeRows);
        for (int i = 0; i < kLargeRows; ++i)
            parcels.push_back({"5", "7", QByteArray::number(100000 + i), QByteArray::number(i)});
        writeRawTable(dir + "/pa123456.dbf", {{"CEL", 'N', 5}, {"CLV", 'N', 5}, {"CPA", 'C', 12}, {"VYM", 'N', 10}}, parcels);
        writeEmptyDbfTables(dir, "123456");
        return dir;
    }
};

TEST_F(ImportWindowTest, EscapeCancelsTheFpuImportAndKeepsThePreviousRows)
{
    putPreviousRows();
    holdTheLastParcel();
    const QString path = writeLargeFpu();

    TProgress window;
    window.setFilePath(path);
    window.setDatabasePath(dbPath);
    window.open();
    auto* label1 = window.findChild<QLabel*>("Label1");
    auto* labelCku = window.findChild<QLabel*>("Label_CKU");
    ASSERT_TRUE(label1 && labelCku);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label1->text().contains("Parcely C"); }, 60000));
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 60000));
    EXPECT_EQ(window.importResult().status, ImportStatus::Cancelled);
    EXPECT_EQ(labelCku->text(), "ČKU: KU123456");
    expectPreviousRows();
}

TEST_F(ImportWindowTest, FailedDbfImportIsShownAndKeepsThePreviousRows)
{
    putPreviousRows();
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    TFProcessReadDBF window;
    window.setParams(folder.file("nowhere"), "123456", "16.03.2015");
    window.setDatabasePath(dbPath);
    window.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 60000));
    EXPECT_EQ(window.importResult().status, ImportStatus::Failed);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, "exception");
    EXPECT_TRUE(ui.shown[0].message.contains("pa123456.DBF")) << ui.shown[0].message.toStdString();
    expectPreviousRows();
}

// However the user closes an import window while its rows are being written, the import stops:
// the window goes (which it does only once its worker has ended), the import ends cancelled
// without an error box and the area keeps its previous rows. The import could not have ended by
// itself (its last row never ends); how long the stop took is printed for the benchmark.
TEST_F(ImportWindowTest, ClosingTheWindowStopsTheRunningImport)
{
    putPreviousRows();
    holdTheLastParcel();
    const QString fpu = writeLargeFpu();
    const QString dbf = writeLargeDbfFolder();
    using Open = std::function<std::unique_ptr<ImportWindow>()>;
    const Open openFpu = [&] {
        auto w = std::make_unique<TProgress>();
        w->setFilePath(fpu);
        return std::unique_ptr<ImportWindow>(std::move(w));
    };
    const Open openDbf = [&] {
        auto w = std::make_unique<TFProcessReadDBF>();
        w->setParams(dbf, "123456", "16.03.2015");
        return std::unique_ptr<ImportWindow>(std::move(w));
    };
    struct Case { const char* name; const Open& open; bool escape; };
    const Case cases[] = {
        {"FPU, Escape", openFpu, true},
        {"FPU, window closed", openFpu, false},
        {"DBF, Escape", openDbf, true},
        {"DBF, window closed", openDbf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs::RecordingUi ui;
        dialogs::RecordingUi::Scope scope(ui);
        const std::unique_ptr<ImportWindow> window = c.open();
        window->setDatabasePath(dbPath);
        window->open();
        auto* processed = window->findChild<QLabel*>("Label_SparcovaneVeti");
        ASSERT_TRUE(processed);
        // The worker is writing rows: it has reported some (the window shows them about ten times
        // a second) and has not ended, as the window is still there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return processed->text().section(u' ', -1).toLongLong() > 0; }, 60000));
        ASSERT_TRUE(window->isVisible());

        QElapsedTimer sinceStop;
        sinceStop.start();
        if (c.escape)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 60000));
        reportStopLatency(std::string("the import window closed (") + c.name + ")", sinceStop.elapsed(), 200);
        EXPECT_EQ(window->importResult().status, ImportStatus::Cancelled);
        EXPECT_TRUE(ui.shown.empty());
        expectPreviousRows();
    }
}
