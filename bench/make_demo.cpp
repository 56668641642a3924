// Puts a small demo area into a program folder whose catalogue is empty, so a newcomer sees the
// program working at once. scripts/run.sh runs it at every start; each step adds only what is
// missing. The program itself adds no demo.
//
//   make_demo [PROGRAM_FOLDER]        (default: ../Ordavin beside this helper's folder)
//
// 1. the organisation goes to INI/Settings.ini [Organizacia] (ICO 12345678 and a name), and the
//    owners view becomes the view shown at the start;
// 2. gen_area writes a small area (N = 2000) to Demo/ (the FPU file stays there for updates);
// 3. a new area database is created and the FPU file imported into it in one transaction;
// 4. only then its catalogue row "Ukážkové územie" is added and selected;
// 5. the area's maps, KN123456.vgi with the register C parcels and UO123456.vgi with the register
//    E parcels over the same ground (written by gen_area beside the FPU file), are put into
//    VGI/OpenedFile and listed in OpenedFile.txt, so the map window shows both at once, with the
//    overview map, the parcel number under the cursor and marking switched on where not set.
// A catalogue that already holds rows is left alone; step 5 runs for the demo area whenever its
// maps are not opened yet, so an older demo folder gets them too (one that opened the older
// single map of both registers gets the two maps instead).
// 6. When the demo area is there without its later period (data of 20.06.2025, gen_area's period
//    2, written to Demo/later/), that period is added the same way, not selected, and the owner
//    change's year choice remembers the pair (later, first) for the demo area unless it remembers
//    one already, so "Zmena vlatníkov" shows the changed owners at once.

#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "database/AreaPaths.h"
#include "database/TDM.h"
#include "database/TDMDefault.h"
#include "import/FpuImport.h"
#include "mainwindow/AreaUpdate.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace {

constexpr int kDemoParcels = 2000;
const char* const kDemoCode = "123456";

int fail(const QString& message)
{
    std::fprintf(stderr, "make_demo: %s\n", qPrintable(message));
    return 1;
}

bool runGenArea(const QString& folder, QString& error, int period = 1)
{
    QProcess gen;
    gen.start(QCoreApplication::applicationDirPath() + QStringLiteral("/gen_area"),
              {folder, QString::number(kDemoParcels), QString::fromLatin1(kDemoCode), QString::number(period),
               QStringLiteral("uo")});
    if (!gen.waitForFinished(120000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0) {
        error = QStringLiteral("gen_area failed: ") + QString::fromLocal8Bit(gen.readAllStandardError());
        return false;
    }
    return true;
}

// Step 5: the demo area's maps among the opened maps, when no other map is opened.
int openDemoMap()
{
    const QString demo = os::ProgramFolder::file(QStringLiteral("Demo"));
    const QString fpu = demo + QStringLiteral("/KU") + QLatin1String(kDemoCode) + QStringLiteral(".FPU");
    const QString opened = os::ProgramFolder::file(files::OpenedFileTxt);
    if (!QFileInfo::exists(fpu))
        return 0;  // not the demo area
    const QString folder = os::ProgramFolder::file(files::OpenedFileFolder);
    QStringList names, targets;
    for (const char* prefix : {"KN", "UO"}) {
        names << QLatin1String(prefix) + QLatin1String(kDemoCode) + QStringLiteral(".vgi");
        targets << folder + QLatin1Char('/') + names.back();
    }
    if (QFileInfo::exists(opened)) {
        // The user's own maps, or the demo's two maps already: left alone. Only the older demo's
        // single map is replaced.
        QFile f(opened);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QStringList listed = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (listed != QStringList{targets[0]})
            return 0;
    }
    QString source = demo;
    if (!QFileInfo::exists(demo + QLatin1Char('/') + names[1])) {
        // An older demo folder: the two maps are generated anew beside it.
        source = demo + QStringLiteral("/maps");
        QDir(source).removeRecursively();
        QString error;
        if (!runGenArea(source, error))
            return fail(error);
    }
    QDir().mkpath(folder);
    QByteArray list;
    for (int i = 0; i < names.size(); ++i) {
        QFile::remove(targets[i]);
        if (!QFile::copy(source + QLatin1Char('/') + names[i], targets[i]))
            return fail(QStringLiteral("cannot copy the map to ") + targets[i]);
        list += targets[i].toUtf8() + "\r\n";
    }
    QFile listFile(opened);
    if (!listFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || listFile.write(list) < 0)
        return fail(QStringLiteral("cannot write ") + opened);
    // Listed as copies of the open command, so a new project removes them as it removes its own.
    QFile copied(os::ProgramFolder::file(files::CopiedFielsTxt));
    if (copied.open(QIODevice::ReadWrite)) {
        const QStringList already = QString::fromUtf8(copied.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& name : names)
            if (!already.contains(name))
                copied.write(name.toUtf8() + "\r\n");
    }
    // The overview map and the parcel number under the cursor, unless the settings say otherwise.
    try {
        ini::IniFile based(os::ProgramFolder::file(files::BasedConfigIni));
        for (QLatin1String section :
             {files::BasedConfigHladat, files::BasedConfigUkazatMiesto, files::BasedConfigVyznacitParcelu})
            if (!based.contains(section, files::BasedConfigKey))
                based.setValue(section, files::BasedConfigKey, QStringLiteral("True"));
    } catch (const std::exception& e) {
        return fail(core::errorMessage(e));
    }
    std::printf("make_demo: maps %s opened\n", qPrintable(targets.join(QStringLiteral(", "))));
    return 0;
}

// The demo area's catalogue row of a period ("KU123456-012015"); empty when missing.
QString dbNameOf(TDMDefault& catalogue, const QString& cku)
{
    SqlCommand c{QStringLiteral("SELECT dbName FROM databases WHERE CKU = :cku AND dbName LIKE :ico ORDER BY ID LIMIT 1"), {}};
    c.bind(QStringLiteral(":cku"), cku).bind(QStringLiteral(":ico"), QStringLiteral("12345678%"));
    const db::Rows rows = catalogue.getDataSource(c);
    return rows.isEmpty() ? QString() : rows.value(0, 0).toString();
}

// Steps 2 to 4 for a period of the demo area: gen_area writes it to folder, a new area database
// is filled from its FPU file, then its catalogue row is added (and selected when asked). Returns
// the data date, or "" after printing the error.
QString addPeriod(TDMDefault& catalogue, const QString& folder, int period, bool select)
{
    QDir().mkpath(folder);
    QString genError;
    if (!runGenArea(folder, genError, period)) {
        fail(genError);
        return {};
    }
    const QString fpu = folder + QStringLiteral("/KU") + QLatin1String(kDemoCode) + QStringLiteral(".FPU");
    const QString header = areaupdate::readFpuHeader(fpu);
    const QString date = areaupdate::fpuDataDate(header);  // dd.mm.yyyy
    const QString code = areaupdate::fpuAreaCode(header);
    if (date.size() != 10 || code.isEmpty()) {
        fail(QStringLiteral("the generated file has no date or area: ") + fpu);
        return {};
    }

    DatabasesRow row;
    row.CkuMenoSuboru = QStringLiteral("KU") + code;
    row.Mesiac = date.mid(3, 2);
    row.Rok = date.mid(6, 4);
    row.CKU = row.CkuMenoSuboru + u'-' + row.Mesiac + row.Rok;
    row.Nazov = QStringLiteral("Ukážkové územie");
    row.dbObec = QStringLiteral("Ukážkovo");
    row.dbOkres = QStringLiteral("Ukážkovo-okolie");
    row.selected = select ? QStringLiteral("True") : QStringLiteral("False");
    row.dbName = catalogue.generateDbName();

    // the area database, filled through the import's job
    catalogue.CreateDatabase(row.dbName);
    {
        TDM dm;
        if (!dm.CreateConnectionWithPath(row.dbName) || !dm.CreateTables(row.dbName)) {
            fail(QStringLiteral("cannot prepare the area database ") + row.dbName);
            return {};
        }
    }
    importing::ImportResult result;
    {
        db::Connection conn(area::databaseFile(row.dbName));
        importing::ImportProgress progress;
        result = importing::importFpu(conn, {fpu, true}, progress);
    }
    if (result.status != importing::ImportStatus::Ok) {
        QDir(area::folder(row.dbName)).removeRecursively();
        fail(QStringLiteral("import failed: ") + result.message);
        return {};
    }

    // only then the catalogue row
    catalogue.saveDatabasesRow(row);
    if (select)
        catalogue.SetStatusSelected(row.dbName);
    std::printf("make_demo: %s \"%s\" %s, %lld rows, file %s\n", qPrintable(row.dbName), qPrintable(row.Nazov),
                qPrintable(row.CKU), static_cast<long long>(result.processed), qPrintable(fpu));
    return date;
}

// Step 6: the later period of the demo area, when the demo area is there without it.
int addLaterPeriod(TDMDefault& catalogue)
{
    const QString firstCku = QStringLiteral("KU") + QLatin1String(kDemoCode) + QStringLiteral("-012015");
    const QString laterCku = QStringLiteral("KU") + QLatin1String(kDemoCode) + QStringLiteral("-062025");
    if (dbNameOf(catalogue, firstCku).isEmpty() || !dbNameOf(catalogue, laterCku).isEmpty())
        return 0;  // not the demo area, or its later period is there
    const QString date = addPeriod(catalogue, os::ProgramFolder::file(QStringLiteral("Demo/later")), 2, false);
    if (date.isEmpty())
        return 1;
    // The year choice of the first period's row (the open one): the later period against it.
    ini::IniFile settings(os::ProgramFolder::file(files::SettingsIni));
    const QString key = firstCku + QStringLiteral("2015");
    if (settings.value(QStringLiteral("PorovRok"), key + QStringLiteral("Large")).isEmpty()) {
        settings.setValue(QStringLiteral("PorovRok"), key + QStringLiteral("Large"), date);
        settings.setValue(QStringLiteral("PorovRok"), key + QStringLiteral("Small"), QStringLiteral("15.01.2015"));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/../Ordavin");
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("no program folder ") + folder);
    os::ProgramFolder::set(QFileInfo(folder).canonicalFilePath());
    os::ProgramFolder::makeCurrent();

    try {
        TDMDefault catalogue;
        if (!catalogue.setConnectToDefDB())
            return fail(QStringLiteral("no catalogue ") + area::cataloguePath());
        if (!catalogue.getDataSource(QStringLiteral("SELECT ID FROM databases LIMIT 1")).isEmpty()) {
            std::printf("make_demo: the catalogue holds areas already\n");
            if (const int rc = openDemoMap())
                return rc;
            return addLaterPeriod(catalogue);
        }

        // 1. the organisation
        ini::IniFile settings(os::ProgramFolder::file(files::SettingsIni));
        settings.setValue(QStringLiteral("Organizacia"), QStringLiteral("ICO"), QStringLiteral("12345678"));
        settings.setValue(QStringLiteral("Organizacia"), QStringLiteral("Nazov"), QStringLiteral("Obec Ukážkovo"));
        settings.setValue(QStringLiteral("Organizacia"), QStringLiteral("Okres"), QStringLiteral("Ordavinovo"));
        // the owners view is shown at the first start, as if it had been the last one shown
        settings.setValue(QStringLiteral("SelectedDBGrid"), QStringLiteral("Value"), QStringLiteral("vlastnici"));
        CGlobalVar::instance().setTxtIco(QString());

        // 2. to 4. the area's files, its database and its catalogue row, selected
        if (addPeriod(catalogue, os::ProgramFolder::file(QStringLiteral("Demo")), 1, true).isEmpty())
            return 1;
        if (const int rc = openDemoMap())
            return rc;
        return addLaterPeriod(catalogue);
    } catch (const std::exception& e) {
        return fail(core::errorMessage(e));
    }
}
