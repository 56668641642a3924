/*
 * Checks the shipped report templates and the ownership sheet printed with them. The template
 * tests parse each .pts file in the report folder and lay its headings out one by one. The sheet
 * tests fill a new database, build the sheet, print it to PDF and read the text back. Each test
 * sets up its own TempProgramFolder first, because templates are loaded by bare name and one test
 * rewrites a template.
 */
#include "PrintFixture.h"

#include "core/FileNames.h"
#include "platform/db/Connection.h"
#include "prints/OwnershipSheetBuilder.h"
#include "report/Composite.h"
#include "report/Output.h"
#include "report/Template.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace prints;

namespace {

// Needs the pdftotext tool on the machine. If it can't start, the result is an empty text, so
// callers must look for something that has to be there.
QString pdfText(const report::Document& doc, const QString& pdf)
{
    report::writePdf(doc, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Positions of the texts in order; -1 for a text that is missing or out of order.
QList<qsizetype> positions(const QString& text, const QStringList& needles)
{
    QList<qsizetype> out;
    qsizetype from = 0;
    for (const QString& n : needles) {
        // A miss leaves the starting point where it was, so later texts are still searched from
        // the last hit. For "a c b" and the needles a, b, c the result is 0, 4, -1.
        const qsizetype at = text.indexOf(n, from);
        out << at;
        if (at >= 0)
            from = at + n.size();
    }
    return out;
}

} // namespace

TEST(ShippedTemplates, AllParseAndTheStartUpSetIsComplete)
{
    TempProgramFolder folder;
    for (int n = 1; n <= 26; ++n)
        EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Reporty/Rep%1.pts").arg(n)))) << n;
    // Rep1 to Rep26 and four templates with other names make 30; a template added or removed
    // changes this count.
    const QStringList all = QDir(folder.file(files::ReportFolder)).entryList({QStringLiteral("*.pts")});
    EXPECT_EQ(all.size(), 30);
    for (const QString& name : all) {
        // Caught for each template, so that one broken file doesn't hide the others.
        try {
            report::Template::load(name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Every heading and label of every shipped template, laid out alone in its cell's width, prints
// its lines as they are written: no word is cut, no line wraps.
TEST(ShippedTemplates, EveryHeadingFitsItsLines)
{
    TempProgramFolder folder;
    const QStringList all = QDir(folder.file(files::ReportFolder)).entryList({QStringLiteral("*.pts")});
    ASSERT_FALSE(all.isEmpty());
    int checked = 0;
    for (const QString& name : all) {
        const report::Template tpl = report::Template::load(name);
        const QList<double> margins = tpl.marginsMm();
        // A4 width less the left and right margins: margins 20,15,15,15 leave 175 mm.
        const double lineMm = 210 - margins[0] - margins[2];
        for (int b = 0; b < report::Template::BandCount; ++b) {
            for (const report::Item& item : tpl.band(report::Template::BandKind(b)).items) {
                double fixedMm = 0;
                int stars = 0;
                for (const report::Item::Cell& c : item.cells) {
                    // A negative width stands for "*", a cell that takes a share of what the fixed
                    // cells leave.
                    if (c.widthMm < 0)
                        ++stars;
                    else
                        fixedMm += c.widthMm;
                }
                for (const report::Item::Cell& c : item.cells) {
                    if (c.text.contains(u'{'))
                        continue;  // a value, not a heading
                    // With 175 mm, one fixed cell of 40 and one star, the star gets 135 mm. The
                    // division is reached only for a star cell, so stars is at least 1 there.
                    const double widthMm = c.widthMm < 0 ? (lineMm - fixedMm) / stars : c.widthMm;
                    // A quote inside a quoted template text is written twice; a single one would
                    // end the text early.
                    QString quoted = c.text;
                    quoted.replace(u'"', QStringLiteral("\"\""));
                    // The heading is the last argument filled in, and the font line is joined on
                    // afterwards, so a "%1" in a heading stays as it is.
                    const QString one = QStringLiteral("[reportheader]\nrow\ncell width=%1 size=%2 indent=%3%4%5 \"%6\"\n")
                                            .arg(widthMm)
                                            .arg(c.sizePt > 0 ? c.sizePt : tpl.fontSizePt())
                                            .arg(c.indentMm)
                                            .arg(c.bold ? QStringLiteral(" bold") : QString())
                                            .arg(c.italic ? QStringLiteral(" italic") : QString())
                                            .arg(quoted);
                    const report::Template cellAlone = report::Template::parse(
                        QStringLiteral("font family=\"%1\" size=%2\n").arg(tpl.fontFamily()).arg(tpl.fontSizePt()) + one,
                        name);
                    report::Composite composite;
                    composite.add(name, report::oneRow());
                    // The loader ignores the name it is given and hands back the one-cell
                    // template.
                    const report::Document doc = composite.layout([&](const QString&) { return cellAlone; });
                    QStringList printed;
                    for (const report::TextRun& run : doc.pages.value(0).texts)
                        printed << run.text;
                    EXPECT_EQ(printed, c.text.split(QStringLiteral("\\n")))
                        << name.toStdString() << " line " << item.line << ": " << c.text.toStdString();
                    ++checked;
                }
            }
        }
    }
    // Keeps the test from passing when nearly every cell is skipped as a value.
    EXPECT_GT(checked, 100);
}

TEST(SheetPdf, OwnerSheetReadsAsAnOwnershipSheet)
{
    TempProgramFolder folder;
    // Declared after the folder, so the connection is closed before the folder that holds its file
    // goes away.
    db::Connection conn(folder.file(QStringLiteral("area.add")), db::Connection::OpenMode::Create);
    fillPrintFixture(conn);
    const SheetHeader header{QStringLiteral("100"), QStringLiteral("Horná Lehota"), QStringLiteral("Lehota"),
                             QStringLiteral("Žilina")};
    report::Composite sheet = OwnershipSheetBuilder::build(conn, 100, header, SheetVariant::Owner);
    const QString text = pdfText(sheet.layout(), folder.file(QStringLiteral("sheet.pdf")));

    // Parcels must come in number order, where plain text order would put 100 before 9. The blank
    // after "10" keeps it from matching 10/1 or 100. "Lehota" is searched after "Obec:", so the
    // one in "Horná Lehota" doesn't count.
    const QStringList inOrder{
        "LIST VLASTNÍCTVA č. 100", "Okres:", "Žilina", "Katastrálne územie:", "Horná Lehota", "Obec:", "Lehota",
        "ČASŤ A: MAJETKOVÁ PODSTATA", "PARCELY registra „C“", "9 ", "10 ", "10/1 ", "10/2 ", "100 ",
        "spôsob využívania", "druh právneho vzťahu", "umiestnenie pozemku (register C)",
        "PARCELY registra „E“", "301", "302/5/2", "umiestnenie pozemku (register E)",
        "STAVBY", "parcela na LV 500", "pozemok neusporiadany",
        "ČASŤ B: VLASTNÍCI", "Šťastný Ľubomír, Hlavná 5, Žilina", "Kúpna zmluva V 123/2005",
        "Žilinská Anna r. Čierna", "Osvedčenie o dedičstve D 45/1998",
        "ČASŤ C: ŤARCHY A INÉ ÚDAJE", "Poznámka: Plomba P 12/2010", "Strana 1/1"};
    const QList<qsizetype> at = positions(text, inOrder);
    for (int i = 0; i < inOrder.size(); ++i)
        EXPECT_GE(at[i], 0) << inOrder[i].toStdString() << "\n" << text.toStdString();
}

// Shows that the heading comes from the template file and not from the code.
TEST(SheetPdf, AHeadingChangedInTheTemplateShowsInThePrint)
{
    TempProgramFolder folder;
    db::Connection conn(folder.file(QStringLiteral("area.add")), db::Connection::OpenMode::Create);
    fillPrintFixture(conn);
    QFile rep4(folder.file(QStringLiteral("Reporty/Rep4.pts")));
    ASSERT_TRUE(rep4.open(QIODevice::ReadOnly));
    QString tpl = QString::fromUtf8(rep4.readAll());
    rep4.close();
    // If the shipped heading is worded differently, nothing is replaced and the check for the new
    // heading fails.
    tpl.replace(QStringLiteral("ČASŤ B: VLASTNÍCI A INÉ OPRÁVNENÉ OSOBY"), QStringLiteral("VLASTNÍCI PODĽA ÚRADU"));
    // Has to be written before the sheet is built and laid out, or the old heading would print.
    folder.write(QStringLiteral("Reporty/Rep4.pts"), tpl.toUtf8());

    report::Composite sheet = OwnershipSheetBuilder::build(conn, 100, {"100", "", "", ""}, SheetVariant::Parcel);
    const QString text = pdfText(sheet.layout(), folder.file(QStringLiteral("sheet.pdf")));
    // Also proves that the PDF gave some text, without which the next check would pass on an empty
    // string.
    EXPECT_TRUE(text.contains(QStringLiteral("VLASTNÍCI PODĽA ÚRADU")));
    EXPECT_FALSE(text.contains(QStringLiteral("OPRÁVNENÉ OSOBY")));
}
