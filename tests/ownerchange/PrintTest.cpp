/*
 * Drives the printing of the owner comparison from the comparison window to the finished document.
 * A print opens a modal window, so the tests start a timer first and let it close that window from
 * inside the nested event loop. The outcome is read from two places: the document caught by the
 * preview handler, or the messages recorded instead of being shown. Report files are looked up
 * through FastReport.ini and copied from DefReporty to Reporty, all inside the fixture's own
 * folder.
 */
#include "ZmenaFixture.h"

#include "core/FileNames.h"
#include "database/AreaPaths.h"
#include "ownerchange/OwnerComparison.h"
#include "ownerchange/TFTlacoveZostavy.h"
#include "ownerchange/TFZmenaVlasnikov.h"
#include "ownerchange/ZmenaProxyModel.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Ui.h"
#include "report/Document.h"
#include "report/Output.h"
#include "support/FileSizeLimit.h"
#include "support/HeldWork.h"
#include "support/ReadOnlyFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Shared set-up of the print tests. The order of the members matters: the two paths are built from
// f, and scope refers to ui, so both must be declared after what they use.
struct Print : ::testing::Test
{
    ZmenaFixture f;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    // Stays empty until a preview opens, and is not reset between two prints of one test.
    std::optional<report::Document> previewed;
    QString fastReportIni = f.folder.file(files::FastReportIni);
    QString inReporty = f.folder.file("Reporty/ZmenaVlastnikov.pts");

    Print()
    {
        // The handler is global and keeps a pointer to this fixture, so the destructor has to take
        // it out again before the members are gone.
        report::setPreviewHandler([this](const report::Document& doc, const report::PreviewPlacement&) { previewed = doc; });
    }
    ~Print() override { report::setPreviewHandler({}); }

    // Shows the comparison of the fixture's two periods in the window, its third row current.
    bool showComparison(TFZmenaVlasnikov& w)
    {
        w.show();
        // The spy must exist before the comparison starts, or a signal sent early would be missed.
        QSignalSpy shown(&w, &TFZmenaVlasnikov::comparisonShown);
        // The newer period is given first, each as its date text and its area.
        w.startComparison({"20.06.2017", f.newer, "15.01.2015", f.older});
        if (!shown.wait(60000))
            return false;
        // A row other than the first, so that a test can tell whether printing moved the
        // selection.
        w.setCurrentRow(2);
        return true;
    }

    // Runs f, closing the print window that it opens once the window has done its work.
    template <class F>
    void answeringThePrintWindow(F&& f)
    {
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // The active modal window may be another one, such as a progress window; the cast then
            // gives null and the timer tries again 20 ms later.
            auto* w = qobject_cast<TFTlacoveZostavy*>(QApplication::activeModalWidget());
            if (w && (previewed || !ui.shown.isEmpty()))
                w->close();
        });
        // Has to run before the call below, which returns only after the print window is closed.
        closer.start();
        f();
    }
};

TEST_F(Print, TheReportFileIsNamedInFastReportIniAndCopiedWhenMissing)
{
    // Shipped: the name in DefReporty/FastReport.ini, the file in DefReporty only.
    ASSERT_FALSE(QFile::exists(inReporty));
    // The call does more than return a name: it also puts the missing file into Reporty, which the
    // next check relies on.
    EXPECT_EQ(TFTlacoveZostavy::reportFile("TlacZmenaVlastnikov"), "ZmenaVlastnikov.pts");
    EXPECT_EQ(readFile(inReporty), readFile(f.folder.file("DefReporty/ZmenaVlastnikov.pts")));
    // A file already in Reporty is the one used; it is never replaced.
    f.folder.write("Reporty/ZmenaVlastnikov.pts", "# ours\n");
    EXPECT_EQ(TFTlacoveZostavy::reportFile("TlacZmenaVlastnikov"), "ZmenaVlastnikov.pts");
    EXPECT_EQ(readFile(inReporty), "# ours\n");

    f.folder.write("Reporty/Iny.pts", "# there\n");
    // Iny.pts exists in Reporty, so the entries that wrap it in a path are refused for their form
    // and not for a missing file. Iny.fr3 fails on its ending, while Chyba.pts is a proper name
    // with no file behind it. The last entry shows that section and key are found whatever their
    // case.
    struct Case {
        const char* ini;
        const char* refusal;  // part of the message; "" when accepted
    } cases[] = {
        {"[TlacZmenaVlastnikov]\nTlacZmenaVlastnikov=\n", "chýba"},
        {"[Ine]\nTlacZmenaVlastnikov=ZmenaVlastnikov.pts\n", "chýba"},
        {"[TlacZmenaVlastnikov]\nTlacZmenaVlastnikov=../Reporty/Iny.pts\n", "nie je názov"},
        {"[TlacZmenaVlastnikov]\nTlacZmenaVlastnikov=Reporty/Iny.pts\n", "nie je názov"},
        {"[TlacZmenaVlastnikov]\nTlacZmenaVlastnikov=..\\Iny.pts\n", "nie je názov"},
        {"[TlacZmenaVlastnikov]\nTlacZmenaVlastnikov=Iny.fr3\n", "nie je názov"},
        {"[TlacZmenaVlastnikov]\nTlacZmenaVlastnikov=Chyba.pts\n", "neexistuje"},
        {"[tlaczmenavlastnikov]\ntlaczmenavlastnikov=Iny.pts\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        f.folder.write(files::FastReportIni, c.ini);
        if (*c.refusal == 0) {
            EXPECT_EQ(TFTlacoveZostavy::reportFile("TlacZmenaVlastnikov"), "Iny.pts");
            continue;
        }
        try {
            TFTlacoveZostavy::reportFile("TlacZmenaVlastnikov");
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.refusal))) << e.what();
        }
    }
    // A refused name must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(f.folder.file("Reporty/Chyba.pts")));
}

TEST_F(Print, PrintsTheChangedOwnersWithTheirOldAndNewLines)
{
    db::Connection catalogue(area::cataloguePath());
    TFZmenaVlasnikov w(catalogue);
    ASSERT_TRUE(showComparison(w));
    // Opens the print window for the rows shown, as the user's command would.
    answeringThePrintWindow([&] { w.la1->trigger(); });
    ASSERT_TRUE(previewed.has_value());
    EXPECT_TRUE(ui.shown.isEmpty());
    // Printing must leave the third row selected.
    EXPECT_EQ(w.currentRow(), 2);
    EXPECT_TRUE(QFile::exists(inReporty));

    // The captured document is written as a PDF and read back with the pdftotext tool, which must
    // be installed; the final "-" sends the text to standard output.
    const QString pdf = f.folder.file("zmena.pdf");
    report::writePdf(*previewed, pdf);
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(120000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The count of 5 equals the number of rows that the comparison of these two periods gives.
    for (const char* expected : {"Zmena vlastníkov", "Meno vlastníka roku: 20.06.2017", "Meno vlastníka roku: 15.01.2015",
                                 "10/0/0", "Kováč Peter", "-Kováč Peter 0", "-Novák Ján 0", "11/2/0", "Baláž Ivan",
                                 "-Horváth Eva 0", "-Kráľ Milan 0", "ŠIMKO JÁN", "-Šimko Ján 0", "1/3", "Počet zmien: 5",
                                 "Strana 1/1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Older owners are separated by a line feed and a carriage return in the data; the latter must
    // not reach the paper.
    EXPECT_FALSE(text.contains(u'\r'));
    // The owner who stayed is not printed as a change.
    EXPECT_FALSE(text.contains("novák ján"));
}

// "Zrušiť" in the progress window of the owner-change print, which cannot end by itself (its
// report file is held until the stop has been sent): no preview opens, nothing is shown, the
// cursor is the normal one, and the same print, no longer held, previews.
TEST_F(Print, ZrusitStopsThePrint)
{
    db::Connection catalogue(area::cataloguePath());
    TFZmenaVlasnikov w(catalogue);
    ASSERT_TRUE(showComparison(w));
    // Placed here by hand so that there is a file to hold; the print then uses it instead of
    // copying its own.
    ASSERT_TRUE(QFile::copy(f.folder.file("DefReporty/ZmenaVlastnikov.pts"), inReporty));
    HeldFile held(inReporty);
    // The file is released from this callback, so the print can go on only to find that it has
    // been stopped.
    CancelOnProgress cancel([&] { held.release(); });
    bool printWindowClosed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The print window stays open after the stop: it is closed once the stopped print is over.
        auto* print = qobject_cast<TFTlacoveZostavy*>(QApplication::activeModalWidget());
        // Both conditions are needed: without the press the print has not been stopped yet, and
        // while a progress window is open it is still winding down.
        if (print && cancel.pressed() && CancelOnProgress::noProgressWindow()) {
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            printWindowClosed = true;
            print->close();
        }
    });
    closer.start(10);
    w.la1->trigger();  // returns once the print window is closed
    closer.stop();
    EXPECT_TRUE(cancel.pressed());
    // Shows that the timer branch ran, and with it the cursor check inside.
    EXPECT_TRUE(printWindowClosed);
    EXPECT_FALSE(previewed.has_value());
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.value(0).message.toStdString();
    // Ends the hold, so that the second print can read the report file normally.
    held.restore();

    answeringThePrintWindow([&] { w.la1->trigger(); });
    ASSERT_TRUE(previewed.has_value());
    EXPECT_TRUE(previewed->plainText().contains("Zmena vlastníkov"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The report file cannot be copied into Reporty: the print says why, and leaves nothing there.
TEST_F(Print, AReportFileThatCannotBeCopiedIsToldWithTheReason)
{
    // Each reason is the Slovak text expected at the end of the message, one for a refused access
    // and one for a full disk.
    const struct {
        const char* name;
        bool readOnlyFolder;
        const char* reason;
    } cases[] = {{"a folder that refuses new files", true, "chýba oprávnenie na prístup"},
                 {"no room for the copy", false, "na disku nie je dosť miesta"}};
    db::Connection catalogue(area::cataloguePath());
    TFZmenaVlasnikov w(catalogue);
    ASSERT_TRUE(showComparison(w));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the timer that closes the window and the count of one message below start from an
        // empty list.
        ui.shown.clear();
        {
            // Only one of the two is set in each case. They live in this inner block so that the
            // obstacle is gone before the results are checked and the next case begins.
            std::optional<ReadOnlyFolder> refused;
            std::optional<FileSizeLimit> full;
            if (c.readOnlyFolder) {
                refused.emplace(f.folder.file("Reporty"));
                ASSERT_TRUE(refused->holds());
            } else {
                full.emplace(100);  // the shipped report file is larger
            }
            answeringThePrintWindow([&] { w.la1->trigger(); });
        }
        EXPECT_FALSE(previewed.has_value());
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].code, "???");
        EXPECT_TRUE(ui.shown[0].message.contains(
            QStringLiteral("Zostavu ZmenaVlastnikov.pts sa nepodarilo skopírovať do priečinka Reporty: %1.").arg(c.reason)))
            << ui.shown[0].message.toStdString();
        // Matches any entry with this text in its name, so a partly written copy would be noticed
        // too.
        EXPECT_EQ(folderEntries(f.folder.file("Reporty")).filter("ZmenaVlastnikov"), QStringList());
    }
}

// Opens the print window directly, without a comparison. The rows have columns but no content, so
// the bad name is the reason for the message, and no blank document may be previewed in its place.
TEST_F(Print, ABadReportNameIsAnErrorNotAnEmptyPreview)
{
    f.folder.write(files::FastReportIni, "[TlacZmenaVlastnikov]\r\nTlacZmenaVlastnikov=../../etc/passwd\r\n");
    TFTlacoveZostavy print;
    db::Rows rows;
    rows.columns = zmena::columnNames();
    // The parameters are set before exec(), and the window title is made from the second of them.
    print.setParametre("TlacZmenaVlastnikov", "Zmena vlastníkov", rows, {"a", "b"});
    EXPECT_EQ(print.windowTitle(), "Tlač_Zmena vlastníkov");
    answeringThePrintWindow([&] { print.exec(); });
    EXPECT_FALSE(previewed.has_value());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).code, "???");
    // The message starts with the outer method and also names the inner one where the print
    // failed, so both must stay in the text.
    EXPECT_TRUE(ui.shown.at(0).message.startsWith("TFTlacoveZostavy.showSestava>> ")) << ui.shown.at(0).message.toStdString();
    EXPECT_TRUE(ui.shown.at(0).message.contains("TFTlacoveZostavy.tlacZmenaVlastnikovFastRep"));
}

} // namespace
