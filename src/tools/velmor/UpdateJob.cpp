#include "tools/velmor/UpdateJob.h"

#include "core/DbName.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tools/common/CGlobalVar.h"
#include "tools/common/InstallFolder.h"
#include "tools/common/ToolFiles.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace velmor {

namespace {

using Pause = UpdateSink::Pause;

bool hasColumn(db::Connection& conn, const QString& table, const QString& column)
{
    db::Statement st(conn, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"));
    st.bind(1, table).bind(2, column);
    return st.step();
}

// The catalogue columns of the current schema that older catalogues lack. Widening CKU to 20
// characters needs nothing: SQLite does not limit CHAR columns.
struct NewColumn {
    const char* name;
    const char* definition;
};
constexpr NewColumn kCatalogueColumns[] = {
    {"Rok", "ALTER TABLE databases ADD COLUMN Rok CHAR(4) DEFAULT '2015'"},
    {"Mesiac", "ALTER TABLE databases ADD COLUMN Mesiac CHAR(2) DEFAULT '01'"},
    {"CkuMenoSuboru", "ALTER TABLE databases ADD COLUMN CkuMenoSuboru CHAR(8)"},
};

void addCatalogueColumns(db::Connection& conn)
{
    for (const NewColumn& c : kCatalogueColumns)
        if (!hasColumn(conn, QStringLiteral("databases"), QLatin1String(c.name)))
            conn.exec(QLatin1String(c.definition));
}

// Fills the new columns. Only an old 8-character area code (blanks around it aside) gets the
// period of the old schema; a code of any other length but 15 is noted and left, since giving it
// "-012015" would file its area under a wrong period.
void fillCatalogueColumns(db::Connection& conn, UpdateSink& sink)
{
    conn.exec(QStringLiteral("UPDATE databases SET Rok = '2015' WHERE coalesce(length(Rok), 0) = 0"));
    conn.exec(QStringLiteral("UPDATE databases SET Mesiac = '01' WHERE coalesce(length(Mesiac), 0) = 0"));
    db::Statement odd(conn, QStringLiteral("SELECT ID, CKU FROM databases WHERE coalesce(length(CKU), 0) <> 15 "
                                           "AND coalesce(length(trim(CKU)), 0) <> 8 ORDER BY ID"));
    while (odd.step())
        sink.note(QStringLiteral("Katalóg: kód územia \"%1\" (ID %2) nemá 8 ani 15 znakov, ponechaný bez zmeny.")
                      .arg(odd.text(1), odd.text(0)));
    conn.exec(QStringLiteral("UPDATE databases SET CKU = trim(CKU) || '-012015' "
                             "WHERE coalesce(length(CKU), 0) <> 15 AND length(trim(CKU)) = 8"));
    conn.exec(QStringLiteral("UPDATE databases SET CkuMenoSuboru = substr(CKU, 1, 8) "
                             "WHERE coalesce(length(CkuMenoSuboru), 0) = 0 AND length(CKU) = 15"));
}

struct CatalogueRow {
    QString code;    // the first 8 characters of CKU
    QString dbName;
};

std::vector<CatalogueRow> catalogueRows(db::Connection& conn)
{
    std::vector<CatalogueRow> rows;
    db::Statement st(conn, QStringLiteral("SELECT substr(coalesce(CKU, ''), 1, 8), coalesce(dbName, '') "
                                          "FROM databases ORDER BY ID"));
    while (st.step())
        rows.push_back({st.text(0), st.text(1)});
    return rows;
}

qint64 countRows(db::Connection& conn)
{
    db::Statement st(conn, QStringLiteral("select count(ID) as countID from databases;"));
    return st.step() ? st.int64(0) : 0;
}

// The area database's part: KN_KatUdaje gets the area code when it has no CKU column yet. The
// owner name KN_VL.VLA needs no widening in SQLite.
void updateArea(const QString& path, const QString& code)
{
    db::Connection conn(path);
    db::Transaction tx(conn);
    if (!hasColumn(conn, QStringLiteral("KN_KatUdaje"), QStringLiteral("CKU"))) {
        conn.exec(QStringLiteral("ALTER TABLE KN_KatUdaje ADD COLUMN CKU CHAR(8)"));
        db::Statement fill(conn, QStringLiteral("UPDATE KN_KatUdaje SET CKU = ?"));
        fill.bind(1, code).exec();
    }
    tx.commit();
}

// Runs f; a database failure is raised again with the database named, in words the user reads.
template <class F>
void onDatabase(const QString& what, const QString& path, F&& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        throw core::Error(what + path + QStringLiteral(" - ") + e.message());
    }
}

const QString kFailedCatalogue = QStringLiteral("Katalóg databáz sa nepodarilo obnoviť: ");
const QString kFailedArea = QStringLiteral("Databázu územia sa nepodarilo obnoviť: ");

[[noreturn]] void refuse(const QString& reason)
{
    throw core::Error(reason + QStringLiteral(" Inštalácia sa nezmenila."));
}

QString brokenLinkText(const tools::LinkedPath& path)
{
    return path.loop ? QStringLiteral("Odkaz %1 tvorí slučku odkazov.").arg(path.brokenLink)
                     : QStringLiteral("Odkaz %1 nevedie k existujúcemu súboru ani priečinku.").arg(path.brokenLink);
}

// A database the run migrates where it stands (links followed): it must be a regular file that
// this process may read and write, in a folder it may write (the journal lies beside it), and
// it must open as a database holding the table the run changes. what names it in the reason;
// failed begins the reason of a database that does not open.
void checkDatabase(const QString& what, const QString& failed, const QString& path, const QString& table)
{
    const QFileInfo info(path);
    if (!info.isFile())
        refuse(QStringLiteral("%1 %2 nie je súbor.").arg(what, path));
    if (!info.isReadable() || !tools::isWritable(path))
        refuse(QStringLiteral("%1 %2 sa nedá čítať alebo zapisovať.").arg(what, path));
    if (!tools::isWritable(info.path()))
        refuse(QStringLiteral("%1 %2: do jej priečinka sa nedá zapisovať.").arg(what, path));
    bool hasTable = false;
    onDatabase(failed, path, [&] {
        db::Connection conn(path, db::Connection::OpenMode::Inspect);
        db::Statement st(conn, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? "
                                              "COLLATE NOCASE"));
        hasTable = st.bind(1, table).step();
    });
    if (!hasTable)
        refuse(QStringLiteral("%1 %2: chýba v nej tabuľka %3.").arg(what, path, table));
}

// What the run will do, found before it changes anything.
struct Plan {
    QString catalogue;  // the catalogue where it stands; "" for a first installation
    struct Area {
        CatalogueRow row;
        QString path;     // the area database where it stands; "" when the row is skipped
        QString skipped;  // why the row is skipped, for the log
    };
    std::vector<Area> areas;
};

// Checks everything the run needs and refuses (core::Error) before any change: the catalogue and
// every area database it names readable, writable and databases (links in the installation
// followed, a link that leads nowhere or into a loop refused), or for a first installation the
// staged catalogue without links and a place for it inside the install folder; and the result
// file.
Plan checkInstallation(const tools::InstallFolder& folder)
{
    Plan plan;
    const tools::LinkedPath catalogue = tools::followLinks(folder.path(), files::DefaultCatalogue);
    if (catalogue.state == tools::LinkedPath::State::BrokenLink)
        refuse(brokenLinkText(catalogue));
    if (catalogue.state == tools::LinkedPath::State::Found) {
        plan.catalogue = catalogue.path;
        checkDatabase(QStringLiteral("Katalóg databáz"), kFailedCatalogue, plan.catalogue, QStringLiteral("databases"));
        std::vector<CatalogueRow> rows;
        onDatabase(kFailedCatalogue, plan.catalogue, [&] {
            db::Connection conn(plan.catalogue, db::Connection::OpenMode::Inspect);
            rows = catalogueRows(conn);
        });
        const QString root = tools::CGlobalVar::getRootDBFolderName();
        for (const CatalogueRow& row : rows) {
            Plan::Area area{row, {}, {}};
            if (!files::isValidDbName(row.dbName)) {
                area.skipped = QStringLiteral("Katalóg: názov databázy \"%1\" nie je platný názov priečinka, územie "
                                              "vynechané.")
                                   .arg(row.dbName);
            } else {
                const QString relative = root + u'/' + row.dbName + u'/' + row.dbName + files::DictionaryExtension;
                const tools::LinkedPath db = tools::followLinks(folder.path(), relative);
                if (db.state == tools::LinkedPath::State::BrokenLink)
                    refuse(brokenLinkText(db));
                if (db.state == tools::LinkedPath::State::Missing) {
                    // An area that was never imported has no database yet.
                    area.skipped = QStringLiteral("Databáza územia ešte neexistuje, územie vynechané: ")
                                   + folder.file(relative);
                } else {
                    checkDatabase(QStringLiteral("Databáza územia"), kFailedArea, db.path, QStringLiteral("KN_KatUdaje"));
                    area.path = db.path;
                }
            }
            plan.areas.push_back(std::move(area));
        }
    } else {
        // A first installation: the staged catalogue is copied into Database/Default, which must
        // lie inside the install folder.
        const QString defaultFolder = tools::CGlobalVar::getLocalFileToDatabase();
        folder.checkStaged(defaultFolder);
        if (!tools::isRegularFile(folder.file(QStringLiteral("tempDir/") + files::DefaultCatalogue)))
            refuse(QStringLiteral("Inštalácia neobsahuje katalóg databáz: ")
                   + folder.file(QStringLiteral("tempDir/") + files::DefaultCatalogue));
        const QString target = folder.file(defaultFolder);
        if (const QString outside = tools::outsideReason(folder.path(), target + u'/' + tools::CGlobalVar::getDefaultDbName());
            !outside.isEmpty())
            refuse(outside + QStringLiteral(" Katalóg sa tam nezapíše."));
        const QString existing = tools::nearestExisting(target);
        if (existing.isEmpty() || !tools::isWritable(existing))
            refuse(QStringLiteral("Do priečinka %1 sa nedá zapisovať.").arg(existing.isEmpty() ? target : existing));
    }
    folder.checkResult();
    return plan;
}

void updateExisting(const Plan& plan, UpdateSink& sink)
{
    const QString& catalogue = plan.catalogue;
    sink.show(QString(), Pause::None);
    sink.show(QStringLiteral("Pripojenie ku databázu"), Pause::Step);
    std::optional<db::Connection> conn;
    onDatabase(kFailedCatalogue, catalogue, [&] { conn.emplace(catalogue); });
    sink.connected(true);

    sink.show(QStringLiteral("Vytvorenie stĺpca: 'Rok','Mesiac' "), Pause::Step);
    std::optional<db::Transaction> tx;
    onDatabase(kFailedCatalogue, catalogue, [&] {
        tx.emplace(*conn);
        addCatalogueColumns(*conn);
    });
    sink.show(QStringLiteral("Implicitne nastavené '2015' "), Pause::Step);
    onDatabase(kFailedCatalogue, catalogue, [&] {
        fillCatalogueColumns(*conn, sink);
        tx->commit();
    });

    qint64 n = 0;
    onDatabase(kFailedCatalogue, catalogue, [&] { n = countRows(*conn); });
    sink.show(QStringLiteral("Updated 0 / %1").arg(n), Pause::Step);
    qint64 i = 0;
    for (const Plan::Area& area : plan.areas) {
        ++i;
        if (area.path.isEmpty()) {
            sink.note(area.skipped);
        } else {
            onDatabase(kFailedArea, area.path,
                       [&] { updateArea(area.path, area.row.code); });
        }
        sink.show(QStringLiteral("Updated db: ") + area.row.dbName + QStringLiteral(" - ( %1 / %2 )").arg(i).arg(n),
                  Pause::Step);
    }
    sink.connected(false);
}

void placeDefaultCatalogue(const tools::InstallFolder& folder)
{
    const QString defaultFolder = tools::CGlobalVar::getLocalFileToDatabase();
    if (!QDir().mkpath(folder.target(tools::CGlobalVar::getRootDBFolderName()))
        || !QDir().mkpath(folder.target(defaultFolder)))
        throw core::Error(QStringLiteral("Priečinok sa nepodarilo vytvoriť: ") + folder.file(defaultFolder));
    tools::CopyDir(folder.file(QStringLiteral("tempDir/") + defaultFolder), folder.target(defaultFolder),
                   folder.path());
}

} // namespace

void updateInstallation(const tools::InstallFolder& folder, UpdateSink& sink)
{
    const Plan plan = checkInstallation(folder);
    if (!plan.catalogue.isEmpty())
        updateExisting(plan, sink);
    else
        placeDefaultCatalogue(folder);
    folder.writeResult(QStringLiteral("True"));
    sink.show(QStringLiteral("Koniec"), Pause::End);
}

} // namespace velmor
