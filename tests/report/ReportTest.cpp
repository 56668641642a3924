#include "core/Error.h"
#include "report/Composite.h"
#include "report/Output.h"
#include "report/RtfWriter.h"
#include "report/Template.h"

#include "support/TempProgramFolder.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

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

QString pdfText(const Document& doc, const QString& dir)
{
    const QString pdf = dir + QStringLiteral("/out.pdf");
    writePdf(doc, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(view->zoomFactor() - 0.64) < 1e-6; }, 3000));
    EXPECT_EQ(view->pageCount(), doc.pageCount());
    EXPECT_EQ(dialog->geometry().width(), 640);
}
