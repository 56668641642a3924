// The owner exports of the "Export" node on an imported area, written as the export commands'
// worker writes them: on a connection of its own, watched by a stop object (never cancelled here).
//
//   bench_owner_exports FILE.fpu
//   bench_owner_exports --prepare FOLDER FILE.fpu
//   bench_owner_exports --folder FOLDER
//
// Imports the FPU file into the area database of a program folder (with --prepare into FOLDER,
// which it makes, and nothing else; otherwise into a temporary folder), with the shipped template
// of the areas' RTF. Then (of FOLDER with --folder) it writes "Export vlastníkov" (CSV) and
// "Export výmeru vlastníkov" as CSV and as RTF, each once, and prints one line each:
// "export=owners_csv|areas_csv|areas_rtf rows=... seconds=... rows_per_s=..." (rows: the lines
// of data written, for the RTF the rows it lays out; seconds: from the statement to the replaced
// file). Exits non-zero with the error text on any failure.

#include "BenchArgs.h"

#include "core/Feedback.h"
#include "database/AreaPaths.h"
#include "database/TDM.h"
#include "import/FpuImport.h"
#include "platform/db/Connection.h"
#include "platform/os/ProgramFolder.h"
#include "prints/OwnerExports.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const QString kDbName = QStringLiteral("BENCH");

int fail(const QString& message)
{
    std::fprintf(stderr, "bench_owner_exports: %s\n", qPrintable(message));
    return 1;
}

// Lays out the program folder with the area imported from the FPU file; "" or the error text.
QString prepare(const QString& dir, const QString& fpu)
{
    QDir().mkpath(QDir(dir).filePath(QStringLiteral("Database/Default")));
    QDir().mkpath(QDir(dir).filePath(QStringLiteral("Reporty")));
    for (const char* file : {"Database/Default/CreateTables.sql", "Reporty/Rep31.pts"})
        if (!QFile::copy(QStringLiteral(ORDAVIN_SHIPPED_DIR "/") + QLatin1String(file), QDir(dir).filePath(QLatin1String(file))))
            return QStringLiteral("cannot copy ") + QLatin1String(file);
    os::ProgramFolder::set(dir);
    QDir().mkpath(area::folder(kDbName));
    db::Connection conn(area::databaseFile(kDbName), db::Connection::OpenMode::Create);
    if (!TDM::CreateTables(conn))
        return QStringLiteral("cannot create the area tables");
    importing::ImportProgress progress;
    const importing::ImportResult result = importing::importFpu(conn, {fpu, true}, progress);
    if (result.status != importing::ImportStatus::Ok)
        return QStringLiteral("import failed: ") + result.message;
    return {};
}

qint64 dataLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().count('\n') - 1;  // the header line
}

// Runs one export as the worker does and prints its line.
void measure(const char* name, const std::function<qint64(db::Connection&, const core::Feedback&)>& write)
{
    core::Feedback feedback;
    QElapsedTimer timer;
    timer.start();
    db::Connection conn(area::databaseFile(kDbName), db::Connection::OpenMode::ReadOnly);
    const core::Feedback::Watch watch(feedback, conn);
    const qint64 rows = write(conn, feedback);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("export=%s rows=%lld seconds=%.3f rows_per_s=%.0f\n", name, rows, seconds, seconds > 0 ? rows / seconds : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    auto option = [&args](const char* name) { return takeOption(args, name); };
    const QString prepareInto = option("--prepare");
    const QString folder = option("--folder");
    if (folder.isEmpty() ? args.size() != 1 : !args.isEmpty()) {
        std::fprintf(stderr, "usage: bench_owner_exports [--prepare FOLDER] FILE.fpu | --folder FOLDER\n");
        return 2;
    }
    QTemporaryDir temporary;
    const QString dir = !prepareInto.isEmpty() ? prepareInto : !folder.isEmpty() ? folder : temporary.path();
    try {
        if (folder.isEmpty()) {
            if (const QString error = prepare(dir, args[0]); !error.isEmpty())
                return fail(error);
            if (!prepareInto.isEmpty())
                return 0;
        }
        os::ProgramFolder::set(dir);
        const QString out = QDir(dir).filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        measure("owners_csv", [&](db::Connection& conn, const core::Feedback& stop) {
            const QString path = out + QStringLiteral("/vlastnici.csv");
            prints::exportVlastnikov(conn, path, &stop);
            return dataLines(path);
        });
        measure("areas_csv", [&](db::Connection& conn, const core::Feedback& stop) {
            const QString path = out + QStringLiteral("/vymery.csv");
            prints::exportVymeraVlastnikov(conn, path, prints::AreasFormat::Csv, &stop);
            return dataLines(path);
        });
        const qint64 areaRows = dataLines(out + QStringLiteral("/vymery.csv"));
        measure("areas_rtf", [&](db::Connection& conn, const core::Feedback& stop) {
            prints::exportVymeraVlastnikov(conn, out + QStringLiteral("/vymery.rtf"), prints::AreasFormat::Rtf, &stop);
            return areaRows;  // the rows of the same statement, laid out
        });
        return 0;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
