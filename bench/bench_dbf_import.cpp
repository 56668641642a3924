/*
 * Times a DBF folder import by handing runImportBench a lambda that builds the worker; the folder
 * scan for the area code runs before the clock starts.
 */
#include "BenchImport.h"

#include "import/TFProcessReadDBF.h"

#include <QRegularExpression>

int main(int argc, char** argv)
{
    return runImportBench(argc, argv, "bench_dbf_import FOLDER [--keep DBPATH]", [](const QString& folder) {
        // The area code from the parcel table's name (pa<6 digits>.dbf, any case).
        QString code;
        const QRegularExpression re("^pa(\\d{6})\\.dbf$", QRegularExpression::CaseInsensitiveOption);
        // With several matching names the last one listed wins; with none, code stays empty and is
        // passed on.
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            if (const auto m = re.match(name); m.hasMatch())
                code = m.captured(1);
        }
        auto worker = std::make_unique<UFProcessReadDBF::TMyThread>();
        worker->setParams(folder, code, QStringLiteral("15.01.2015"));
        return std::unique_ptr<importing::ImportThread>(std::move(worker));
    });
}
