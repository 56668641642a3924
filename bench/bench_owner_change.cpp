// The owner change between two periods of a generated area, through the real worker.
//
//   bench_owner_change [N=50000] [--dump FILE]
//   bench_owner_change --prepare FOLDER N
//   bench_owner_change --folder FOLDER [--dump FILE]
//
// Generates both periods of an area of N parcels (gen_area beside this program, periods 1 and 2)
// and imports each into an area database of a program folder: with --prepare into FOLDER, which
// it makes, and nothing else; otherwise into a temporary folder, in a child process of its own,
// so that this process holds nothing of the import. Then it runs the comparison of the later
// period with the earlier one (of FOLDER with --folder) on the owner-change worker and prints
// "older_rows=... newer_rows=... changed=... seconds=... peak_kb=..." (seconds: the worker's run,
// from its start to its result; peak_kb: this process's peak memory, the comparison's own).
// --dump writes the result's rows to FILE, one a line, the values separated by tabs, so two
// builds' results can be compared. Exits non-zero with the error text on any failure.

#include "BenchArgs.h"
#include "database/AreaPaths.h"
#include "database/TDM.h"
#include "import/FpuImport.h"
#include "ownerchange/OwnerComparison.h"
#include "ownerchange/TMyThread.h"
#include "platform/db/Connection.h"
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <QFile>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "bench_owner_change: %s\n", qPrintable(message));
    return 1;
}

// Generates a period of the area and imports it into Database/<dbName>; "" or the error text.
QString preparePeriod(const QString& dir, int n, int period, const QString& dbName)
{
    const QString out = QDir(dir).filePath(QStringLiteral("gen%1").arg(period));
    QProcess gen;
    gen.start(QCoreApplication::applicationDirPath() + QStringLiteral("/gen_area"),
              {out, QString::number(n), QStringLiteral("123456"), QString::number(period)});
    if (!gen.waitForFinished(600000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0)
        return QStringLiteral("gen_area failed: ") + QString::fromLocal8Bit(gen.readAllStandardError());
    QDir().mkpath(area::folder(dbName));
    db::Connection conn(area::databaseFile(dbName), db::Connection::OpenMode::Create);
    if (!TDM::CreateTables(conn))
        return QStringLiteral("cannot create the area tables");
    importing::ImportProgress progress;
    const importing::ImportResult result = importing::importFpu(conn, {out + QStringLiteral("/KU123456.FPU"), true}, progress);
    if (result.status != importing::ImportStatus::Ok)
        return QStringLiteral("import failed: ") + result.message;
    QDir(out).removeRecursively();
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    auto option = [&args](const char* name) { return takeOption(args, name); };
    const QString prepare = option("--prepare");
    const QString folder = option("--folder");
    const QString dump = option("--dump");
    const int n = !args.isEmpty() ? args[0].toInt() : 50000;
    if (folder.isEmpty() && n < 1)
        return fail(QStringLiteral("N must be positive"));
    QTemporaryDir temporary;
    const QString dir = !prepare.isEmpty() ? prepare : !folder.isEmpty() ? folder : temporary.path();
    try {
        if (folder.isEmpty() && prepare.isEmpty()) {
            // The periods made by a child: the import's memory is not this process's.
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--prepare"), dir, QString::number(n)});
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                return fail(QStringLiteral("preparing the periods failed"));
        }
        os::ProgramFolder::set(dir);
        if (!prepare.isEmpty()) {
            QDir().mkpath(QDir(dir).filePath(QStringLiteral("Database/Default")));
            if (!QFile::copy(QStringLiteral(ORDAVIN_SHIPPED_DIR "/Database/Default/CreateTables.sql"),
                             QDir(dir).filePath(QStringLiteral("Database/Default/CreateTables.sql"))))
                return fail(QStringLiteral("cannot copy the schema script"));
            for (const auto& [period, name] : {std::pair{1, "BENCHOLD"}, std::pair{2, "BENCHNEW"}})
                if (const QString error = preparePeriod(dir, n, period, QLatin1String(name)); !error.isEmpty())
                    return fail(error);
            return 0;
        }

        const zmena::YearRange years = zmena::yearRange(QDate(2025, 6, 20), QDate(2015, 1, 15));
        ZmenaVlastnikov::TMyThread worker(QStringLiteral("BENCHNEW"), QStringLiteral("BENCHOLD"), years);
        db::Rows rows;
        QString failure;
        QObject::connect(&worker, &ZmenaVlastnikov::TMyThread::compared, &worker,
                         [&rows](const db::Rows& r) { rows = r; }, Qt::DirectConnection);
        QObject::connect(&worker, &ZmenaVlastnikov::TMyThread::failed, &worker,
                         [&failure](const QString& m) { failure = m; }, Qt::DirectConnection);
        QElapsedTimer timer;
        timer.start();
        worker.start();
        worker.wait();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!failure.isEmpty())
            return fail(failure);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("older_rows=%d newer_rows=%d changed=%d seconds=%.3f peak_kb=%ld\n", worker.counts().older,
                    worker.counts().newer, rows.rowCount(), seconds, long(usage.ru_maxrss));
        if (!dump.isEmpty()) {
            QFile file(dump);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return fail(QStringLiteral("cannot write ") + dump);
            QTextStream out(&file);
            for (const QVariantList& row : rows.rows) {
                QStringList values;
                for (const QVariant& v : row)
                    values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                out << values.join(u'\t') << u'\n';
            }
        }
        return 0;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
