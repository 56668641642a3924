#pragma once

// The import benchmarks' common part.
//
// Runs one import through the real worker (the thread the import window uses) into a fresh area
// database in a temporary program folder, then prints one line per KN_ table "TABLE rows" and
// "total_rows=... seconds=... rows_per_s=...". Exits non-zero with the error text when the
// import fails. "--keep PATH" copies the filled area database to PATH.

#include "database/TDM.h"
#include "import/ImportThread.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

// Lays out a program folder in dir with the shipped schema script and creates the area tables
// in Database/BENCH/BENCH.add; returns that path, or an empty text after printing the error.
inline QString createBenchArea(const QTemporaryDir& dir)
{
    const QString shippedScript = QStringLiteral(ORDAVIN_SHIPPED_DIR "/Database/Default/CreateTables.sql");
    QDir().mkpath(dir.filePath("Database/Default"));
    QDir().mkpath(dir.filePath("Database/BENCH"));
    if (!QFile::copy(shippedScript, dir.filePath("Database/Default/CreateTables.sql"))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(shippedScript));
        return {};
    }
    os::ProgramFolder::set(dir.path());
    const QString dbPath = dir.filePath("Database/BENCH/BENCH.add");
    db::Connection conn(dbPath, db::Connection::OpenMode::Create);
    if (!TDM::CreateTables(conn)) {
        std::fprintf(stderr, "cannot create the area tables\n");
        return {};
    }
    return dbPath;
}

// Runs the worker's import into the area database and waits for it; false after printing the
// error when it failed.
inline bool runBenchImport(importing::ImportThread& worker, const QString& dbPath)
{
    worker.setDatabasePath(dbPath);
    worker.setLatin2(true);
    worker.start();
    worker.wait();
    const importing::ImportResult result = worker.importResult();
    if (result.status != importing::ImportStatus::Ok) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.message));
        return false;
    }
    return true;
}

inline int runImportBench(int argc, char** argv, const char* usage,
                          const std::function<std::unique_ptr<importing::ImportThread>(const QString&)>& makeWorker)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString keep;
    if (const qsizetype k = args.indexOf("--keep"); k >= 0 && k + 1 < args.size()) {
        keep = args[k + 1];
        args.remove(k, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }

    QTemporaryDir dir;
    const QString dbPath = createBenchArea(dir);
    if (dbPath.isEmpty())
        return 1;

    std::unique_ptr<importing::ImportThread> worker = makeWorker(args[0]);
    QElapsedTimer timer;
    timer.start();
    if (!runBenchImport(*worker, dbPath))
        return 1;
    const double seconds = timer.nsecsElapsed() / 1e9;

    db::Connection conn(dbPath);
    qint64 total = 0;
    for (const QString& table : TDM::tableNames()) {
        db::Statement st(conn, QStringLiteral("SELECT count(*) FROM ") + table);  // names from the fixed list
        st.step();
        const qint64 n = st.int64(0);
        total += n;
        std::printf("%s %lld\n", qPrintable(table), n);
    }
    std::printf("total_rows=%lld seconds=%.3f rows_per_s=%.0f\n", total, seconds, seconds > 0 ? total / seconds : 0.0);
    if (!keep.isEmpty()) {
        conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        QFile::remove(keep);
        if (!QFile::copy(dbPath, keep)) {
            std::fprintf(stderr, "cannot copy the database to %s\n", qPrintable(keep));
            return 1;
        }
    }
    return 0;
}
