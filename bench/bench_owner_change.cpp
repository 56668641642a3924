// The owner change between two periods of a generated area, through the real worker.
//
//   bench_owner_change [N=50000]
//
// Generates both periods of an area of N parcels (gen_area beside this program, periods 1 and 2),
// imports each into an area database of a temporary program folder, runs the comparison of the
// later period with the earlier one on the owner-change worker and prints
// "older_rows=... newer_rows=... changed=... seconds=..." (seconds: the worker's run, from its
// start to its result). Exits non-zero with the error text on any failure.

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

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "bench_owner_change: %s\n", qPrintable(message));
    return 1;
}

// Generates a period of the area and imports it into Database/<dbName>; "" or the error text.
QString preparePeriod(const QTemporaryDir& dir, int n, int period, const QString& dbName)
{
    const QString out = dir.filePath(QStringLiteral("gen%1").arg(period));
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
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 50000;
    if (n < 1)
        return fail(QStringLiteral("N must be positive"));
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Database/Default")));
    if (!QFile::copy(QStringLiteral(ORDAVIN_SHIPPED_DIR "/Database/Default/CreateTables.sql"),
                     dir.filePath(QStringLiteral("Database/Default/CreateTables.sql"))))
        return fail(QStringLiteral("cannot copy the schema script"));
    os::ProgramFolder::set(dir.path());
    try {
        for (const auto& [period, name] : {std::pair{1, "BENCHOLD"}, std::pair{2, "BENCHNEW"}})
            if (const QString error = preparePeriod(dir, n, period, QLatin1String(name)); !error.isEmpty())
                return fail(error);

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
        std::printf("older_rows=%d newer_rows=%d changed=%d seconds=%.3f\n", worker.counts().older, worker.counts().newer,
                    rows.rowCount(), seconds);
        return 0;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
