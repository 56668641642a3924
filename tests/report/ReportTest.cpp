#include "core/Error.h"
#include "core/Feedback.h"
#include "report/CCSV.h"
#include "report/Composite.h"
#include "report/Layouter.h"
#include "report/Output.h"
#include "report/PageSetup.h"
#include "report/RtfWriter.h"
#include "report/Template.h"

#include "platform/dialogs/Ui.h"
#include "support/FileSizeLimit.h"
#include "support/HeldWork.h"
#include "support/PdfPrinting.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <atomic>


using namespace report;

namespace {

db::Rows parcels(int n)
{
    db::Rows rows;
    rows.columns = QStringList{QStringLiteral("CPA_Kmen"), QStringLiteral("VYM"), QStringLiteral("VLA")};
    for (int i = 0; i < n; ++i)
        rows.rows.append(QVariantList{QStringLiteral("%1/%2").arg(10 + i).arg(i % 3), 34.0 + i,
                                      QStringLiteral("Šťastný Ľubomír")});
    return rows;
}

const char* kSheet = R"(# a sheet for tests
page margins=20,15,15,15
font family="DejaVu Sans" size=9
[reportheader]
text center bold size=13 "LIST VLASTNÍCTVA č. {p3}"
row rule
cell width=40 "Okres: {p6}"
cell width=* right "Obec: {p5}"
[header]
row rule
cell width=30 bold "Parcelné číslo"
cell width=30 bold right "Výmera v m²"
cell width=* bold "Vlastník"
[detail]
row
cell width=30 "{CPA_Kmen}"
cell width=30 right "{VYM:int}"
cell width=* "{VLA}"
[summary]
text "Spolu {rows} parciel"
[pagefooter]
text center "Strana {page}/{pages}"
)";

Template loadSheet(const QString& name)
{
    return Template::parse(QString::fromUtf8(kSheet), name);
}

QString pdfFileText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const Document& doc, const QString& dir)
{
    const QString pdf = dir + QStringLiteral("/out.pdf");
    writePdf(doc, pdf);
    return pdfFileText(pdf);
}

const char* kNotes = R"(page margins=20,15,15,15
[pageheader]
text center "Poznámky k listu"
[header]
row rule
cell width=40 bold "Meno"
cell width=* bold "Poznámka"
[detail]
row
cell width=40 "{NAME}"
cell width=* "{NOTE}"
[pagefooter]
text center "Strana {page}/{pages}"
)";

// The texts of one column of the rows, in page and line order.
QStringList columnTexts(const Document& doc, double x)
{
    QStringList out;
    for (const Page& page : doc.pages)
        for (const TextRun& run : page.texts)
            if (std::abs(run.rect.left() - x) < 1)
                out.append(run.text);
    return out;
}

} // namespace

TEST(ReportTemplate, RejectsWhatItDoesNotUnderstandWithTheLine)
{
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"[detail]\ntext \"a", "riadok 2: neukončený text"},
        {"text \"before a band\"", "riadok 1: príkaz text pred prvou"},
        {"[footer]", "neznáma časť [footer]"},
        {"[detail]\ncell width=3 \"x\"", "riadok 2: bunka (cell) bez riadku"},
        {"[detail]\nrow\n[summary]", "riadok 2: riadok (row) bez buniek"},
        {"[detail]\ntext size=x \"a\"", "zlá veľkosť písma x"},
        {"[detail]\nbox \"a\"", "neznámy príkaz box"},
        {"page margins=1,2,3", "okraje sú štyri čísla"},
    };
    for (const Case& c : cases) {
        try {
            Template::parse(QString::fromUtf8(c.text), QStringLiteral("RepX.pts"));
            ADD_FAILURE() << c.text;
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("RepX.pts")));
        }
    }
}

TEST(ReportTemplate, MissingFileIsAClearError)
{
    TempProgramFolder folder(false);
    try {
        Template::load(QStringLiteral("Rep31.pts"));
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Šablóna zostavy Rep31.pts neexistuje")));
    }
}

TEST(ReportParameters, AreSetByPositionAndNeverShift)
{
    Parameters p;
    p.set(3, QStringLiteral("15"));
    p.set(5, QStringLiteral("Obec"));
    p.set(3, QStringLiteral("16"));
    EXPECT_EQ(p.values(), (QStringList{"", "", "", "16", "", "Obec"}));
    EXPECT_EQ(p.value(9), QString());
}

TEST(ReportLayout, FieldsParametersFormatsAndRunningPageNumbers)
{
    Composite c;
    Component& head = c.add(QStringLiteral("Sheet.pts"), parcels(120));
    head.params.set(3, QStringLiteral("42"));
    head.params.set(5, QStringLiteral("Horná Ves"));
    head.params.set(6, QStringLiteral("Žilina"));
    c.add(QStringLiteral("Sheet.pts"), parcels(2));  // a second part flows on
    const Document doc = c.layout(loadSheet);
    ASSERT_GE(doc.pageCount(), 3);
    const QString text = doc.plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("LIST VLASTNÍCTVA č. 42")));
    EXPECT_TRUE(text.contains(QStringLiteral("Okres: Žilina Obec: Horná Ves")));
    EXPECT_TRUE(text.contains(QStringLiteral("10/0 34 Šťastný Ľubomír")));  // 34.0 prints whole
    EXPECT_TRUE(text.contains(QStringLiteral("Spolu 120 parciel")));
    EXPECT_TRUE(text.contains(QStringLiteral("Spolu 2 parciel")));
    const QStringList pages = text.split(u'\f');
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Strana %1/%2").arg(i + 1).arg(pages.size()))) << i;
        // the column headings repeat on every page of the rows
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Parcelné číslo Výmera v m² Vlastník"))) << i;
    }
}

TEST(ReportLayout, DetailOptionsOnceIfAndWrapping)
{
    const char* tpl = "[detail]\n"
                      "row once=\"{VLA}\"\ncell width=* bold \"{VLA}\"\n"
                      "text indent=10 if=\"{POZ}\" \"Titul: {POZ}\"\n";
    db::Rows rows;
    rows.columns = QStringList{QStringLiteral("VLA"), QStringLiteral("POZ")};
    const QString longTitle = QStringLiteral("Kúpna zmluva ").repeated(30);
    rows.rows = {{QStringLiteral("Novák Ján"), QStringLiteral("Dedič")},
                 {QStringLiteral("Novák Ján"), longTitle},
                 {QStringLiteral("Nováková Eva"), QVariant()}};
    Composite c;
    c.add(QStringLiteral("T.pts"), rows);
    const Document doc = c.layout([&](const QString& n) { return Template::parse(QString::fromUtf8(tpl), n); });
    const QString text = doc.plainText();
    EXPECT_EQ(text.count(QStringLiteral("Novák Ján")), 1);
    EXPECT_EQ(text.count(QStringLiteral("Titul:")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Nováková Eva")));
    EXPECT_GT(text.count(u'\n'), 5);  // the long title wraps over several lines
    for (const TextRun& run : doc.pages[0].texts)
        EXPECT_LE(run.rect.right(), doc.pageSize.width());
}

TEST(ReportLayout, UnknownFieldNamesTheTemplateAndLine)
{
    Composite c;
    c.add(QStringLiteral("T.pts"), parcels(1));
    try {
        c.layout([](const QString& n) { return Template::parse(QStringLiteral("[detail]\ntext \"{NOPE}\""), n); });
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chyba v šablóne T.pts, riadok 2: údaje zostavy nemajú pole NOPE"));
    }
}

TEST(ReportOutput, PdfHoldsTheTextWithSlovakLetters)
{
    QTemporaryDir dir;
    Composite c;
    Component& head = c.add(QStringLiteral("Sheet.pts"), parcels(3));
    head.params.set(3, QStringLiteral("7"));
    const QString text = pdfText(c.layout(loadSheet), dir.path());
    EXPECT_TRUE(text.contains(QStringLiteral("LIST VLASTNÍCTVA č. 7"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Šťastný Ľubomír")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strana 1/1")));
}

TEST(ReportOutput, RtfIsWellFormedWithSlovakLetters)
{
    Composite c;
    c.add(QStringLiteral("Sheet.pts"), parcels(70)).params.set(3, QStringLiteral("{x}"));
    const QByteArray rtf = toRtf(c.layout(loadSheet));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(rtf.contains("\\u269?"));   // č
    EXPECT_TRUE(rtf.contains("\\u352?"));   // Š
    EXPECT_TRUE(rtf.contains("\\{x\\}"));   // braces of the data are escaped
    EXPECT_TRUE(rtf.contains("\\page"));
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char ch) { return uchar(ch) < 0x80; })) << "7-bit";
}

TEST(ReportOutput, PreviewOpensAtItsPlaceAndZoom)
{
    Composite c;
    c.add(QStringLiteral("Sheet.pts"), parcels(3));
    const Document doc = c.layout(loadSheet);
    std::unique_ptr<QPrintPreviewDialog> dialog(
        createPreviewDialog(doc, PreviewPlacement{QRect(0, 30, 640, 700), 0.64}, nullptr));
    dialog->show();
    auto* view = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(view->zoomFactor() - 0.64) < 1e-6; }, 60000));
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_EQ(view->pageCount(), doc.pageCount());
    // the zoom box says the zoom the page is drawn at, and no fit button stays pressed
    auto* box = dialog->findChild<QComboBox*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentText(), QStringLiteral("64%"));
    for (const char* fit : {"fitWidthAction", "fitPageAction"}) {
        auto* action = dialog->findChild<QAction*>(QLatin1String(fit));
        ASSERT_TRUE(action) << fit;
        EXPECT_FALSE(action->isChecked()) << fit;
    }
    // The place is taken once the window system has shown the dialog.
    (void)QTest::qWaitFor([&] { return dialog->frameGeometry() == QRect(0, 30, 640, 700); }, 60000);
    EXPECT_EQ(dialog->frameGeometry(), QRect(0, 30, 640, 700));
}

// "Tlač do súboru (PDF)" from the preview, through its print button and the print dialog: the
// whole document lands in the chosen file and the preview closes. On a disk that fills half-way,
// in the last block or at the last byte, of a small document and of a large one, the failure is
// told naming the file, the file printed before stays byte for byte, nothing is left beside it,
// and the preview stays open for another try.
TEST(ReportOutput, PrintToAPdfFileFromThePreviewIsWholeOrFailsKeepingTheEarlierFile)
{
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    for (const int rows : {3, 3000}) {
        Composite c;
        c.add(QStringLiteral("Sheet.pts"), parcels(rows));
        const Document doc = c.layout(loadSheet);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tlac.pdf"));
        // Prints the preview to the file; whether the preview stayed open after the print.
        const auto print = [&] {
            PreviewPrintsToPdf user(path);
            preview(doc, previewAt(30));
            EXPECT_EQ(user.printed(), 1);
            return user.stayedOpen();
        };
        EXPECT_FALSE(print());
        EXPECT_TRUE(ui.shown.isEmpty());
        EXPECT_TRUE(fileBytes(path).trimmed().endsWith("%%EOF"));
        const QString text = pdfFileText(path);
        EXPECT_TRUE(text.contains(QStringLiteral("Spolu %1 parciel").arg(rows))) << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Strana %1/%1").arg(doc.pageCount())));

        const qint64 size = QFileInfo(path).size();
        const QByteArray earlier = QByteArray("the file printed before\r\n").repeated(40);
        for (const qint64 point : FileSizeLimit::pointsIn(size)) {
            SCOPED_TRACE(std::to_string(rows) + " rows filled at " + std::to_string(point) + " of " + std::to_string(size));
            QFile before(path);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly) && before.write(earlier) == earlier.size());
            before.close();
            ui.shown.clear();
            {
                FileSizeLimit full(point);
                EXPECT_TRUE(print());
            }
            ASSERT_EQ(ui.shown.size(), 1);
            EXPECT_EQ(ui.shown[0].kind, "exception");
            EXPECT_EQ(ui.shown[0].message, diskFullText(path));
            EXPECT_TRUE(fileBytes(path) == earlier) << "the earlier file is now " << fileBytes(path).size() << " bytes";
            EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("tlac.pdf")});
        }
        ui.shown.clear();
    }
}

// A row taller than a page goes on over the next pages: every character is printed once, every
// line fits its cell, and nothing runs into the page footer.
TEST(ReportLayout, RowTallerThanAPageContinuesOnTheNextPagesWithNothingCut)
{
    QString words;
    for (int i = 0; words.size() < 20000; ++i)
        words += QStringLiteral("poznámka%1 ").arg(i);
    words.chop(1);
    const QString word = QStringLiteral("Žltý").repeated(10000);  // 40,000 characters, no blank
    struct Case { QString name, note; QString joint; };
    const Case cases[] = {
        {QStringLiteral("Kováč Ján"), words, QStringLiteral(" ")},
        {word, word, QString()},
    };
    for (const Case& c : cases) {
        db::Rows rows;
        rows.columns = QStringList{QStringLiteral("NAME"), QStringLiteral("NOTE")};
        rows.rows = {{QStringLiteral("Prvý"), QStringLiteral("pred")}, {c.name, c.note}, {QStringLiteral("Posledný"), QStringLiteral("za")}};
        Composite composite;
        composite.add(QStringLiteral("N.pts"), rows);
        const Document doc = composite.layout([](const QString& n) { return Template::parse(QString::fromUtf8(kNotes), n); });
        ASSERT_GE(doc.pageCount(), 3);

        const PageFrame frame = PageFrame::of(doc.pageSize, {20, 15, 15, 15});
        const double pad = 1.0 * Document::kUnitsPerMm;
        const double nameX = frame.left + pad, noteX = frame.left + 40 * Document::kUnitsPerMm + pad;
        const QStringList names = columnTexts(doc, nameX), notes = columnTexts(doc, noteX);
        EXPECT_EQ(names.first(), QStringLiteral("Meno"));
        EXPECT_EQ(notes.first(), QStringLiteral("Poznámka"));
        auto rowsOf = [&](const QStringList& texts) {
            QStringList kept;
            for (const QString& t : texts)
                if (t != QStringLiteral("Meno") && t != QStringLiteral("Poznámka"))
                    kept.append(t);
            return kept;
        };
        const QStringList nameLines = rowsOf(names), noteLines = rowsOf(notes);
        EXPECT_EQ(nameLines.first(), QStringLiteral("Prvý"));
        EXPECT_EQ(nameLines.last(), QStringLiteral("Posledný"));
        EXPECT_TRUE(nameLines.mid(1, nameLines.size() - 2).join(c.joint) == c.name);
        EXPECT_TRUE(noteLines.mid(1, noteLines.size() - 2).join(c.joint) == c.note);

        for (int p = 0; p < doc.pageCount(); ++p) {
            const Page& page = doc.pages[p];
            double footerTop = -1;
            for (const TextRun& run : page.texts)
                if (run.text == QStringLiteral("Strana %1/%2").arg(p + 1).arg(doc.pageCount()))
                    footerTop = run.rect.top();
            ASSERT_GT(footerTop, 0) << "page " << p + 1;
            // the column headings again on every page
            EXPECT_TRUE(columnTexts(Document{doc.pageSize, doc.fonts, {page}}, noteX).contains(QStringLiteral("Poznámka")));
            for (const TextRun& run : page.texts) {
                if (run.rect.top() >= footerTop)
                    continue;
                EXPECT_LE(run.rect.bottom(), footerTop) << "page " << p + 1 << ": " << run.text.left(20).toStdString();
                const double cellRight = run.rect.left() < noteX - 1 ? noteX - 2 * pad : frame.right - pad;
                const double width = QFontMetricsF(toQFont(doc.fonts[run.font])).horizontalAdvance(run.text);
                EXPECT_LE(run.rect.left() + width, cellRight + 0.01 * width) << run.text.left(20).toStdString();
            }
        }
    }
}

// The lines of a text that does not fit on one line: one per "\n", and within it the words as
// the blanks part them, blanks beside each other and at an end kept; an empty paragraph is an
// empty line.
TEST(ReportLayout, WrappedTextKeepsItsParagraphsAndBlanks)
{
    const QString longWord = QStringLiteral("dlhé").repeated(500);  // wider than the line
    struct Case { QString text; QStringList lines; };
    const Case cases[] = {
        {QStringLiteral("a  b\n\nc "), {QStringLiteral("a  b"), QString(), QStringLiteral("c ")}},
        {QStringLiteral("\nx"), {QString(), QStringLiteral("x")}},
        {QStringLiteral("x\n"), {QStringLiteral("x"), QString()}},
        {QStringLiteral("prvé ") + longWord + QStringLiteral("\nkoniec"), {}},
    };
    for (const Case& c : cases) {
        db::Rows rows;
        rows.columns = QStringList{QStringLiteral("T")};
        rows.rows = {{c.text}};
        Composite composite;
        composite.add(QStringLiteral("W.pts"), rows);
        const Document doc = composite.layout(
            [](const QString& n) { return Template::parse(QStringLiteral("[detail]\nrow\ncell width=* \"{T}\"\n"), n); });
        QStringList lines;
        for (const Page& page : doc.pages)
            for (const TextRun& run : page.texts)
                lines.append(run.text);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines) << c.text.toStdString();
            continue;
        }
        // the long word goes on over lines of its own, between the lines of its neighbours
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines.first(), QStringLiteral("prvé"));
        EXPECT_EQ(lines.last(), QStringLiteral("koniec"));
        EXPECT_EQ(lines.mid(1, lines.size() - 2).join(QString()), longWord);
    }
}

// A word wider than a line is broken where the line is full without being measured whole: no
// text the layout measures at once is longer than a few lines of it. A line of the cell holds
// under a hundred of these letters; the layout measures at most 1,024 characters at once.
// Words of 9,000 characters, alone, after a short word and after a line break, with a letter's
// accent (a combining mark) where the layout takes the next part of the word and a letter with
// more marks than a part holds: the lines give the text back whole, each full line is as wide as
// the others within one glyph, and no line begins with a mark. A word of 2,000,000 characters
// takes the stop while no more than that has been measured.
TEST(ReportLayout, AWordWiderThanALineIsBrokenWithoutBeingMeasuredWhole)
{
    qsizetype longest = 0;
    core::Feedback stop;
    int measures = 0;
    int stopAfter = -1;  // measures before the stop is asked for; -1 for none
    setMeasureWatch([&](qsizetype length) {
        longest = std::max(longest, length);
        if (++measures == stopAfter)
            stop.cancel();
    });
    const auto unwatch = qScopeGuard([] { setMeasureWatch({}); });
    const auto layOut = [&](const QString& text) {
        db::Rows rows;
        rows.columns = QStringList{QStringLiteral("T")};
        rows.rows = {{text}};
        Composite composite;
        composite.add(QStringLiteral("W.pts"), rows);
        return composite.layout(
            [](const QString& n) {
                return Template::parse(QStringLiteral("font family=\"DejaVu Sans\" size=9\n[detail]\nrow\ncell width=* right \"{T}\"\n"), n);
            },
            &stop);
    };
    const QString mark(QChar(0x0301));
    const QString markAtAPart = QString(4095, u'x') + u'e' + mark + QString(4903, u'y');
    const QString manyMarks = QStringLiteral("PETER").repeated(200) + u'e' + mark.repeated(5000) + QStringLiteral("KOVÁČ").repeated(600);
    struct Case { QString before, word, after; bool bounded = true; };
    const Case cases[] = {
        {{}, markAtAPart, {}},
        {QStringLiteral("Ing. "), markAtAPart, QStringLiteral(" ml.")},
        {QStringLiteral("list\n"), QStringLiteral("PETER").repeated(1800), {}},
        {{}, manyMarks, {}, false},  // its letter of 5,001 characters is measured whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + "..." + std::to_string(c.word.size()));
        longest = 0;
        const Document doc = layOut(c.before + c.word + c.after);
        const QFontMetricsF fm(toQFont(doc.fonts.at(0)));
        QStringList lines;
        QList<double> widths;
        for (const Page& page : doc.pages)
            for (const TextRun& run : page.texts) {
                lines.append(run.text);
                widths.append(run.rect.width());
            }
        // the word's pieces between the line of the word before and the last line, which holds
        // the word's rest and what follows it
        const qsizetype first = c.before.trimmed().isEmpty() ? 0 : 1;
        ASSERT_GE(lines.size() - first, 3);
        if (first) {
            EXPECT_EQ(lines.first(), c.before.trimmed());
        }
        EXPECT_TRUE(lines.last().endsWith(c.after));
        EXPECT_EQ(lines.mid(first).join(QString()), c.word + c.after);
        const QList<double> full = widths.mid(first, lines.size() - first - 1);
        EXPECT_LT(*std::max_element(full.begin(), full.end()) - *std::min_element(full.begin(), full.end()), fm.maxWidth());
        for (const QString& line : lines)
            EXPECT_FALSE(line.startsWith(mark));
        if (c.bounded) {
            EXPECT_LE(longest, 1024);
        }
    }

    longest = 0;
    measures = 0;
    stopAfter = 1000;
    EXPECT_THROW(layOut(QStringLiteral("PETER").repeated(400000)), core::SilentAbort);
    EXPECT_GE(measures, stopAfter);
    EXPECT_LE(longest, 1024);
}

// Page decoration that would fill the page leaves room for the rows: page header and footer take
// at most a third of a page, and column headings that tall print once instead of on every page.
TEST(ReportLayout, DecorationTallerThanAPageLeavesRoomForTheRows)
{
    const QString word = QStringLiteral("Ž").repeated(3000);
    const QString tpl = QStringLiteral("[pageheader]\ntext \"%1\"\n[header]\nrow\ncell width=16 \"%2\"\n"
                                       "[detail]\nrow\ncell width=* \"{NAME}\"\n[pagefooter]\ntext \"%1\"\n")
                            .arg(word, word.left(1000));
    db::Rows rows;
    rows.columns = QStringList{QStringLiteral("NAME")};
    for (int i = 0; i < 300; ++i)
        rows.rows.append(QVariantList{QStringLiteral("Vlastník %1").arg(i)});
    Composite c;
    c.add(QStringLiteral("D.pts"), rows);
    const Document doc = c.layout([&](const QString& n) { return Template::parse(tpl, n); });
    const QString text = doc.plainText();
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(text.count(QStringLiteral("Vlastník %1\n").arg(i)), 1) << i;
    // a third of each page holds rows: 300 rows of one line take a handful of pages
    EXPECT_LE(doc.pageCount(), 40);
}

// The layout runs off the calling thread: the window goes on handling events, and the progress
// window's "Zrušiť" stops a layout that takes long.
TEST(ReportOutput, LayoutRunsBesideTheWindowAndStopsOnCancel)
{
    Composite c;
    c.add(QStringLiteral("Sheet.pts"), parcels(200)).params.set(3, QStringLiteral("5"));
    const std::optional<Document> quick = layoutResponsive(c, nullptr, loadSheet);
    ASSERT_TRUE(quick);
    EXPECT_TRUE(quick->plainText().contains(QStringLiteral("Spolu 200 parciel")));

    // The templates' reading waits until the progress window is there and has been cancelled,
    // however long that takes: the layout cannot end before.
    Hold reading;
    bool sawProgress = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress && progress->isVisible() && !sawProgress) {
                sawProgress = true;
                progress->findChild<QPushButton*>()->click();
                reading.release();
            }
        }
    });
    poll.start(20);
    const auto heldLoader = [gate = reading.gate()](const QString& name) {
        gate.wait();
        return loadSheet(name);
    };
    EXPECT_FALSE(layoutResponsive(c, nullptr, heldLoader));
    poll.stop();
    EXPECT_TRUE(sawProgress);

    // An error of the layout reaches the caller.
    EXPECT_THROW(layoutResponsive(c, nullptr, [](const QString& n) { return Template::parse(QStringLiteral("[detail]\ntext \"{NOPE}\""), n); }),
                 core::Error);
}

// "Zrušiť" while the preview draws its pages (the drawing of its second page is held until the
// stop has been sent, so no machine is fast enough to finish first): the drawing stops before its
// last page, the preview does not open, no progress window is left and the cursor is the normal
// one. The same preview, no longer held, opens with every page.
TEST(ReportOutput, ZrusitWhileThePreviewDrawsItsPagesStopsTheDrawingAndNothingOpens)
{
    Composite c;
    c.add(QStringLiteral("Sheet.pts"), parcels(1000));
    const Document doc = c.layout(loadSheet);
    ASSERT_GE(doc.pageCount(), 5);
    std::atomic<int> seen{0};  // pages the drawing has come to
    Hold drawing;
    setDrawWatch([gate = drawing.gate(), &seen](int page) {
        seen = page + 1;
        if (page == 1)
            gate.wait();
    });
    const auto unwatch = qScopeGuard([] { setDrawWatch({}); });
    // A preview that opens is counted with its pages and closed, so that the test goes on.
    int opened = 0;
    int pagesShown = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(w); dialog && dialog->isVisible()) {
                ++opened;
                pagesShown = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
                dialog->close();
            }
    });
    closer.start(20);
    {
        CancelOnProgress cancel([&] { drawing.release(); });
        preview(doc, previewAt(30));  // returns once the drawing has stopped
        EXPECT_TRUE(cancel.pressed());
    }
    EXPECT_EQ(opened, 0);
    EXPECT_LT(seen, doc.pageCount());
    EXPECT_TRUE(CancelOnProgress::noProgressWindow());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QPrintPreviewDialog*>(w), nullptr);

    setDrawWatch({});
    preview(doc, previewAt(30));  // returns once the closer has closed it
    closer.stop();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(pagesShown, doc.pageCount());
}

// A disk that fills while an export is written, half-way, in its last block or at its last byte,
// of a small file and of a large one: the export fails naming the file, the file written before
// stays byte for byte as it was, with no part of the new one beside it.
TEST(ReportOutput, ExportsFailOnAFullDiskAndLeaveTheEarlierFile)
{
    Composite small, large;
    small.add(QStringLiteral("Sheet.pts"), parcels(3));
    large.add(QStringLiteral("Sheet.pts"), parcels(3000));
    const Document smallDoc = small.layout(loadSheet);
    const Document largeDoc = large.layout(loadSheet);
    const db::Rows few = parcels(5);
    const db::Rows many = parcels(20000);
    struct Case { const char* file; std::function<void(const QString&)> write; };
    const Case cases[] = {
        {"small.rtf", [&](const QString& path) { writeRtf(smallDoc, path); }},
        {"large.rtf", [&](const QString& path) { writeRtf(largeDoc, path); }},
        {"small.pdf", [&](const QString& path) { writePdf(smallDoc, path); }},
        {"large.pdf", [&](const QString& path) { writePdf(largeDoc, path); }},
        {"small.csv", [&](const QString& path) { CCSV::createCSV2({"A", "B", "C"}, path, few); }},
        {"large.csv", [&](const QString& path) { CCSV::createCSV2({"A", "B", "C"}, path, many); }},
    };
    const QByteArray earlier = QByteArray("the export written before\r\n").repeated(40);
    for (const Case& k : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(k.file));
        k.write(path);
        const qint64 size = QFileInfo(path).size();
        EXPECT_EQ(size > 100 * 1024, k.file[0] == 'l') << k.file << ' ' << size;
        for (const qint64 point : FileSizeLimit::pointsIn(size)) {
            SCOPED_TRACE(std::string(k.file) + " filled at " + std::to_string(point) + " of " + std::to_string(size));
            QFile before(path);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly) && before.write(earlier) == earlier.size());
            before.close();
            try {
                FileSizeLimit full(point);
                k.write(path);
                ADD_FAILURE() << "written on a full disk";
            } catch (const std::exception& e) {
                const QString message = core::errorMessage(e);
                EXPECT_TRUE(message.contains(diskFullText(path))) << message.toStdString();
            }
            EXPECT_TRUE(fileBytes(path) == earlier) << "the earlier file is now " << fileBytes(path).size() << " bytes";
            EXPECT_EQ(folderEntries(dir.path()), QStringList{QLatin1String(k.file)});
        }
    }
}
