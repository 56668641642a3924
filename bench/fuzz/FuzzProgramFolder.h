#pragma once

// The common part of the fuzz targets: a temporary program folder laid out from the shipped
// files (ORDAVIN_SHIPPED_DIR, the source tree's shipped/ when unset) that lives for the whole
// run, and an area database with the fifteen KN_ tables in it.

#include "database/TDM.h"
#include "platform/db/Connection.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

class FuzzProgramFolder
{
public:
    FuzzProgramFolder()
    {
        QDir().mkpath(folder.file("Database/FUZZ"));
        dbPath = folder.file("Database/FUZZ/FUZZ.add");
        conn = std::make_unique<db::Connection>(dbPath, db::Connection::OpenMode::Create);
        if (!TDM::CreateTables(*conn))
            qFatal("cannot create the area tables");
    }
    // Writes the bytes to a file below the folder, creating its folders, and returns its path.
    QString write(const QString& relative, const uint8_t* data, size_t size)
    {
        QFile f(folder.file(relative));
        QDir().mkpath(QFileInfo(f.fileName()).path());
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            qFatal("cannot write %s", qPrintable(f.fileName()));
        return f.fileName();
    }

    TempProgramFolder folder;
    QString dbPath;
    std::unique_ptr<db::Connection> conn;
};

// Before the first input: the Qt application object and the shipped files' folder.
inline void initFuzzTarget(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("ORDAVIN_SHIPPED_DIR"))
        qputenv("ORDAVIN_SHIPPED_DIR", ORDAVIN_SHIPPED_DIR);
    static QCoreApplication app(*argc, *argv);
}
