#include "PrintFixture.h"

#include "core/FileNames.h"
#include "platform/db/Connection.h"
#include "prints/OwnershipSheetBuilder.h"
#include "report/Output.h"
#include "report/Template.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace prints;

namespace {

QString pdfText(const report::Document& doc, const QString& pdf)
{
    report::writePdf(doc, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Positions of the texts in order; -1 for a text that is missing or out of order.
QList<qsizetype> positions(const QString& text, const QStringList& needles)
{
    QList<qsizetype> out;
    qsizetype from = 0;
    for (const QString& n : needles) {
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
    const QStringList all = QDir(folder.file(files::ReportFolder)).entryList({QStringLiteral("*.pts")});
    EXPECT_EQ(all.size(), 29);
    for (const QString& name : all) {
        try {
            report::Template::load(name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(SheetPdf, OwnerSheetReadsAsAnOwnershipSheet)
{
    TempProgramFolder folder;
    db::Connection conn(folder.file(QStringLiteral("area.add")), db::Connection::OpenMode::Create);
    fillPrintFixture(conn);
    const SheetHeader header{QStringLiteral("100"), QStringLiteral("Horná Lehota"), QStringLiteral("Lehota"),
                             QStringLiteral("Žilina")};
    report::Composite sheet = OwnershipSheetBuilder::build(conn, 100, header, SheetVariant::Owner);
    const QString text = pdfText(sheet.layout(), folder.file(QStringLiteral("sheet.pdf")));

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

TEST(SheetPdf, AHeadingChangedInTheTemplateShowsInThePrint)
{
    TempProgramFolder folder;
    db::Connection conn(folder.file(QStringLiteral("area.add")), db::Connection::OpenMode::Create);
    fillPrintFixture(conn);
    QFile rep4(folder.file(QStringLiteral("Reporty/Rep4.pts")));
    ASSERT_TRUE(rep4.open(QIODevice::ReadOnly));
    QString tpl = QString::fromUtf8(rep4.readAll());
    rep4.close();
    tpl.replace(QStringLiteral("ČASŤ B: VLASTNÍCI A INÉ OPRÁVNENÉ OSOBY"), QStringLiteral("VLASTNÍCI PODĽA ÚRADU"));
    folder.write(QStringLiteral("Reporty/Rep4.pts"), tpl.toUtf8());

    report::Composite sheet = OwnershipSheetBuilder::build(conn, 100, {"100", "", "", ""}, SheetVariant::Parcel);
    const QString text = pdfText(sheet.layout(), folder.file(QStringLiteral("sheet.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("VLASTNÍCI PODĽA ÚRADU")));
    EXPECT_FALSE(text.contains(QStringLiteral("OPRÁVNENÉ OSOBY")));
}
