/*
 * Writes the owner lists of an area to a file: one export lists parcels with their owners as CSV,
 * the other lists owners' areas as RTF or CSV. Each export runs a query through
 * OwnershipSheetBuilder::rows and hands the rows to a writer together with the stop object. For
 * CSV the captions come from a separate header function, so the caption order and the column order
 * of the query have to change together.
 */
#include "prints/OwnerExports.h"

#include "core/Error.h"
#include "core/Feedback.h"
#include "database/CSQLCommand.h"
#include "prints/OwnershipSheetBuilder.h"
#include "report/CCSV.h"
#include "report/Composite.h"
#include "report/RtfWriter.h"

#include <QFileInfo>

namespace prints {

SqlCommand exportVlastnikovSql()
{
    // The letter column keeps a C row and an E row apart even when all else is equal, so the outer
    // DISTINCT merges repeats within one register only. CIT 1 and MEN 2 give the podiel "1/2".
    auto part = [](const QString& parcels, const QString& letter) {
        return QStringLiteral("SELECT DISTINCT %1 AS \"Číslo\", KN_VL.VLA AS \"Vlastníci\", %2.VYM AS VYM, KN_DRP.DRP AS DRP,"
                              " CAST(KN_VL.CIT AS TEXT) || '/' || CAST(KN_VL.MEN AS TEXT) AS podiel, '%3' AS parcela"
                              " FROM %2, KN_VL, KN_DRP WHERE KN_VL.CLV = %2.CLV AND KN_DRP.DRP_ID = %2.DRP")
            .arg(parcelNumberSql(parcels), parcels, letter);
    };
    return SqlCommand{QStringLiteral("SELECT DISTINCT * FROM (%1 UNION ALL %2) AS d")
                          .arg(part(QStringLiteral("KN_PA"), QStringLiteral("C")),
                               part(QStringLiteral("KN_EP"), QStringLiteral("E"))),
                      {}};
}

QStringList exportVlastnikovHeader()
{
    return {QStringLiteral("Číslo parcely"), QStringLiteral("Meno vlastníka"), QStringLiteral("Výmera"),
            QStringLiteral("Druh pozemku"),  QStringLiteral("Podiel"),         QStringLiteral("Parcela")};
}

QStringList exportVymeraVlastnikovHeader()
{
    return {QStringLiteral("Meno vlastníka"), QStringLiteral("Číslo Listu vlastn."), QStringLiteral("Výmera"),
            QStringLiteral("Číslo parcely"),  QStringLiteral("Parcela"),             QStringLiteral("Druh pozemku")};
}

void exportVlastnikov(db::Connection& conn, const QString& path, const core::Feedback* stop)
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFZavo.exportVlastnikov"), [&] {
        CCSV::createCSV2(exportVlastnikovHeader(), path, OwnershipSheetBuilder::rows(conn, exportVlastnikovSql()), stop);
    });
}

void exportVymeraVlastnikov(db::Connection& conn, const QString& path, AreasFormat format, const core::Feedback* stop)
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFZavo.exportVymeraVlastnikov"), [&] {
        db::Rows rows = OwnershipSheetBuilder::rows(conn, CSQLCommand::getVymeryVlastnikov());
        if (format == AreasFormat::Csv) {
            CCSV::createCSV2(exportVymeraVlastnikovHeader(), path, rows, stop);
            return;
        }
        // The CSV branch has returned by now, so the rows can be moved into the document.
        report::Composite doc;
        doc.add(QString::fromLatin1(kAreasTemplate), std::move(rows));
        report::writeRtf(doc.layout(stop), path, stop);
    });
}

AreasFormat formatOfFilter(const QString& filter)
{
    // Only the exact CSV filter text selects CSV; an empty or other filter gives RTF.
    return filter == QString::fromUtf8(kCsvFilter) ? AreasFormat::Csv : AreasFormat::Rtf;
}

QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    // An empty path stays empty instead of becoming ".csv".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
}

} // namespace prints
