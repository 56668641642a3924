#include "AreaFixture.h"

#include "import/ImportCommon.h"
#include "import/TFProcessReadDBF.h"
#include "import/TProgress.h"

#include "platform/dialogs/Ui.h"

#include <QLabel>
#include <QTest>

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
    void putPreviousRows() { conn->exec("INSERT INTO KN_PA (CLV) VALUES (4242); INSERT INTO KN_DRP VALUES (1, 'old')"); }
    void expectPreviousRows()
    {
        EXPECT_EQ(count("KN_PA"), 1);
        EXPECT_EQ(count("KN_DRP"), 1);
    }
};

TEST_F(ImportWindowTest, EscapeCancelsTheFpuImportAndKeepsThePreviousRows)
{
    putPreviousRows();
    QByteArray fpu = ".DATUM 15.01.2015\r\n..SKUPINA KN-PA\r\n..POLOZKY KN-CPA;KN-PVZ;KN-VYM\r\n";
    for (int i = 0; i < 400000; ++i)
        fpu += QByteArray::number(100000 + i) + ";12315;" + QByteArray::number(i) + "\r\n";
    const QString path = writeFile("data/KU123456.FPU", fpu);

    TProgress window;
    window.setFilePath(path);
    window.setDatabasePath(dbPath);
    window.open();
    auto* label1 = window.findChild<QLabel*>("Label1");
    auto* labelCku = window.findChild<QLabel*>("Label_CKU");
    ASSERT_TRUE(label1 && labelCku);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label1->text().contains("Parcely C"); }, 10000));
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 20000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
    EXPECT_EQ(window.importResult().status, ImportStatus::Failed);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, "exception");
    EXPECT_TRUE(ui.shown[0].message.contains("pa123456.DBF")) << ui.shown[0].message.toStdString();
    expectPreviousRows();
}
