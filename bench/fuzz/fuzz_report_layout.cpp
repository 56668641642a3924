// libFuzzer target: each input is a report template followed by a few rows, read by the program's
// template reader and laid out on pages with them. The input: the template's text, then a line
// "%%rows", then the rows' column names on one line and each row's values on one line, separated
// by ";" (at most 40 rows of 20 columns). Templates the reader or the layout refuses are fine; a
// crash, a sanitizer report or a hang is not.
#include "core/Error.h"
#include "report/Composite.h"
#include "report/Template.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf(QStringLiteral("\n%%rows\n"));
    const QString templateText = split < 0 ? input : input.left(split);
    db::Rows rows;
    if (split >= 0) {
        const QStringList lines = input.mid(split + 8).split(u'\n');
        rows.columns = lines.first().split(u';').mid(0, 20);
        for (qsizetype i = 1; i < lines.size() && rows.rows.size() < 40; ++i) {
            QVariantList row;
            for (const QString& value : lines[i].split(u';').mid(0, rows.columns.size()))
                row.append(value);
            while (row.size() < rows.columns.size())
                row.append(QVariant());
            rows.rows.append(row);
        }
    }
    report::Composite composite;
    report::Component& part = composite.add(QStringLiteral("Fuzz.pts"), rows);
    for (int p = 0; p < 10; ++p)
        part.params.set(p, QStringLiteral("param %1").arg(p));
    composite.add(QStringLiteral("Fuzz.pts"), rows);  // a second part flows on after the first
    try {
        const report::Document doc = composite.layout(
            [&templateText](const QString& name) { return report::Template::parse(templateText, name); });
        (void)doc.plainText();
    } catch (const core::Error&) {
        // a template the reader or the layout refuses
    }
    return 0;
}
