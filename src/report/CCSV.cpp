/*
 * Builds the whole export in memory and only then touches the disk. createCSV2 gets the encoded
 * bytes from toCsv, which passes each value through fieldText, and writes them to a QSaveFile that
 * is committed last, so an exception on the way leaves the target alone.
 */
#include "report/CCSV.h"

#include "core/Error.h"
#include "core/Feedback.h"
#include "platform/text/CodePages.h"
#include "platform/os/FileErrors.h"
#include "report/FileWrites.h"

#include <QSaveFile>

#include <cmath>

QString CCSV::fieldText(const QVariant& value)
{
    QString text;
    if (!value.isNull()) {
        if (value.typeId() == QMetaType::Double) {
            const double d = value.toDouble();
            // The 1e15 bound keeps the cast to qint64 in range: 12.0 gives "12", while 0.25 keeps
            // its decimals.
            text = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15 ? QString::number(qint64(d))
                                                                                 : QString::number(d, 'g', 15);
        } else {
            text = value.toString();
        }
    }
    // Tested on the text, so null and an empty string both get the placeholder.
    if (text.isEmpty())
        return QString::fromLatin1(kEmpty);
    // For example a"b;c is written as "a""b;c".
    if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return text;
}

QByteArray CCSV::toCsv(const QStringList& header, const db::Rows& dataset, const core::Feedback* stop)
{
    QString text;
    if (!header.isEmpty())
        text += header.join(u';') + QStringLiteral("\r\n");
    qsizetype n = 0;
    for (const QVariantList& row : dataset.rows) {
        // Asks for a stop once in 1024 rows, to keep the check cheap.
        if (stop && ++n % 1024 == 0)
            stop->throwIfCancelled();
        for (int i = 0; i < row.size(); ++i) {
            if (i)
                text += u';';
            text += fieldText(row[i]);
        }
        text += QStringLiteral("\r\n");
    }
    return text::encodeWindows1250(text);
}

void CCSV::createCSV2(const QStringList& header, const QString& filePath, const db::Rows& dataset,
                      const core::Feedback* stop)
{
    core::withErrorContext(core::Context::NameFirst, QStringLiteral("CCSV.createCSV"), [&] {
        const QByteArray bytes = toCsv(header, dataset, stop);
        QSaveFile file(filePath);
        report::openForWriting(file);
        report::writeAll(file, bytes);
        if (stop)
            stop->throwIfCancelled();  // the written file is dropped, the target stays
        os::commitSaveFile(file);
    });
}
