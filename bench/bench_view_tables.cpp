// Imports an FPU file into a fresh area database in a temporary program folder (the real import
// worker), then builds the seven view tables through the real view-table worker and prints one
// line per view "VIEW rows seconds" and "total_seconds=...".
//
//   bench_view_tables FILE.fpu [--binary] [--keep DIR] [--print-sql]
//   bench_view_tables --area AREA.db [--binary]
//
// --binary    sorts the views in SQLite's binary order (for the comparison with the sqlite3 tool)
//             instead of the Slovak collation.
// --keep DIR  copies the imported area database to DIR/area.db and the built scratch file to
//             DIR/views.db.
// --area DB  builds over a copy of an area database imported before (bench_fpu_import --keep)
//             instead of importing an FPU file, so the process's peak memory is the build's.
// --print-sql writes the seven views' statements (drop, create, copy) as an sqlite3 script to
//             stdout instead of the timings, for the binary order, on a database with the
//             scratch file attached as "views".

#include "BenchImport.h"

#include "database/TDM.h"
#include "database/TFormCreateThread.h"
#include "database/ViewTables.h"
#include "import/TProgress.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool binary = args.removeAll(QStringLiteral("--binary")) > 0;
    const bool printSql = args.removeAll(QStringLiteral("--print-sql")) > 0;
    QString keep;
    if (const qsizetype k = args.indexOf("--keep"); k >= 0 && k + 1 < args.size()) {
        keep = args[k + 1];
        args.remove(k, 2);
    }
    QString area;
    if (const qsizetype k = args.indexOf("--area"); k >= 0 && k + 1 < args.size()) {
        area = args[k + 1];
        args.remove(k, 2);
    }
    if (args.size() != (area.isEmpty() ? 1 : 0)) {
        std::fprintf(stderr, "usage: bench_view_tables FILE.fpu [--binary] [--keep DIR] [--print-sql]\n"
                             "       bench_view_tables --area AREA.db [--binary]\n");
        return 2;
    }
    const viewtables::Order order = binary ? viewtables::Order::Binary : viewtables::Order::Slovak;

    QTemporaryDir dir;
    const QString dbPath = createBenchArea(dir);
    if (dbPath.isEmpty())
        return 1;
    if (!area.isEmpty()) {
        QFile::remove(dbPath);
        if (!QFile::copy(area, dbPath)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(area));
            return 1;
        }
    } else {
        UProgress::TMyThread importer;
        importer.setFilePath(args[0]);
        if (!runBenchImport(importer, dbPath))
            return 1;
    }
    {
        db::Connection conn(dbPath);
        conn.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    if (!keep.isEmpty()) {
        QFile::remove(keep + "/area.db");
        if (!QFile::copy(dbPath, keep + "/area.db")) {
            std::fprintf(stderr, "cannot copy the database to %s\n", qPrintable(keep));
            return 1;
        }
    }

    if (printSql) {
        // The statements the worker runs, with the query's column names as the copy names them.
        db::Connection conn(dbPath);
        std::printf("PRAGMA views.journal_mode=MEMORY;\nPRAGMA views.synchronous=OFF;\n");
        for (const viewtables::ViewDef& v : viewtables::viewTables()) {
            const QString select = viewtables::selectSql(v.number, order);
            QStringList columns;
            {
                db::Statement query(conn, select);
                columns = query.columnNames();
            }
            const QString table = viewtables::qualifiedName(v.number);
            std::printf("DROP TABLE IF EXISTS %s;\nBEGIN;\n%s;\n%s;\nCOMMIT;\n", qPrintable(table),
                        qPrintable(viewtables::createTableSql(v.number)),
                        qPrintable(viewtables::insertSql(table, columns, select)));
        }
        return 0;
    }

    const QString viewsPath = dir.filePath("Database/BENCH/bench_views.db");
    TFormCreateThread worker(dbPath, viewsPath, nullptr, order);
    QElapsedTimer total;
    QElapsedTimer one;
    double seconds[viewtables::kViewCount] = {};
    QObject::connect(&worker, &TFormCreateThread::viewStarted, &worker, [&](int) { one.start(); },
                     Qt::DirectConnection);
    QObject::connect(&worker, &TFormCreateThread::viewFinished, &worker,
                     [&](int n) { seconds[n - 1] = one.nsecsElapsed() / 1e9; }, Qt::DirectConnection);
    QString failure;
    QObject::connect(&worker, &TFormCreateThread::failed, &worker,
                     [&](const QString& message, const QString&) { failure = message; }, Qt::DirectConnection);
    total.start();
    worker.start();
    worker.wait();
    const double totalSeconds = total.nsecsElapsed() / 1e9;
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "view tables failed: %s\n", qPrintable(failure));
        return 1;
    }
    if (!keep.isEmpty()) {
        QFile::remove(keep + "/views.db");
        if (!QFile::copy(viewsPath, keep + "/views.db")) {
            std::fprintf(stderr, "cannot copy the scratch file to %s\n", qPrintable(keep));
            return 1;
        }
    }
    db::Connection conn(viewsPath);
    for (const viewtables::ViewDef& v : viewtables::viewTables()) {
        db::Statement count(conn, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(v.tableName)));
        count.step();
        std::printf("%s %lld %.3f\n", v.tableName, count.int64(0), seconds[v.number - 1]);
    }
    std::printf("total_seconds=%.3f order=%s\n", totalSeconds, binary ? "binary" : "slovak");
    return 0;
}
