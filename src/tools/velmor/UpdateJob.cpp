#include "tools/velmor/UpdateJob.h"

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

void updateExisting(const tools::InstallFolder& folder, const QString& catalogue, UpdateSink& sink)
{
    sink.show(QString(), Pause::None);
    sink.show(QStringLiteral("Pripojenie ku databázu"), Pause::Step);
    const QString failedCatalogue = QStringLiteral("Katalóg databáz sa nepodarilo obnoviť: ");
    std::optional<db::Connection> conn;
    onDatabase(failedCatalogue, catalogue, [&] { conn.emplace(catalogue); });
    sink.connected(true);

    sink.show(QStringLiteral("Vytvorenie stĺpca: 'Rok','Mesiac' "), Pause::Step);
    std::optional<db::Transaction> tx;
    onDatabase(failedCatalogue, catalogue, [&] {
        tx.emplace(*conn);
        addCatalogueColumns(*conn);
    });
    sink.show(QStringLiteral("Implicitne nastavené '2015' "), Pause::Step);
    onDatabase(failedCatalogue, catalogue, [&] {
        fillCatalogueColumns(*conn, sink);
        tx->commit();
    });

    qint64 n = 0;
    std::vector<CatalogueRow> rows;
    onDatabase(failedCatalogue, catalogue, [&] {
        n = countRows(*conn);
        rows = catalogueRows(*conn);
    });
    sink.show(QStringLiteral("Updated 0 / %1").arg(n), Pause::Step);
    const QString root = tools::CGlobalVar::getRootDBFolderName();
    qint64 i = 0;
    for (const CatalogueRow& row : rows) {
        ++i;
        if (!isValidDbName(row.dbName)) {
            sink.note(QStringLiteral("Katalóg: názov databázy \"%1\" nie je platný názov priečinka, územie "
                                     "vynechané.")
                          .arg(row.dbName));
        } else {
            const QString relative = root + u'/' + row.dbName + u'/' + row.dbName + files::DictionaryExtension;
            if (!tools::isRegularFile(folder.file(relative))) {
                sink.note(QStringLiteral("Databáza územia sa nenašla, územie vynechané: ") + folder.file(relative));
            } else {
                onDatabase(QStringLiteral("Databázu územia sa nepodarilo obnoviť: "), folder.file(relative),
                           [&] { updateArea(folder.target(relative), row.code); });
            }
        }
        sink.show(QStringLiteral("Updated db: ") + row.dbName + QStringLiteral(" - ( %1 / %2 )").arg(i).arg(n),
                  Pause::Step);
    }
    sink.connected(false);
}

void placeDefaultCatalogue(const tools::InstallFolder& folder, const QString& catalogue)
{
    const QString defaultFolder = tools::CGlobalVar::getLocalFileToDatabase();
    if (!QDir().mkpath(folder.target(tools::CGlobalVar::getRootDBFolderName()))
        || !QDir().mkpath(folder.target(defaultFolder)))
        throw core::Error(QStringLiteral("Priečinok sa nepodarilo vytvoriť: ") + folder.file(defaultFolder));
    tools::CopyDir(folder.file(QStringLiteral("tempDir/") + defaultFolder), folder.target(defaultFolder),
                   folder.path());
    if (!tools::isRegularFile(catalogue))
        throw core::Error(QStringLiteral("Inštalácia neobsahuje katalóg databáz: ")
                          + folder.file(QStringLiteral("tempDir/") + files::DefaultCatalogue));
}

} // namespace

bool isValidDbName(const QString& dbName)
{
    if (dbName.isEmpty() || dbName.size() > 50 || dbName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
        return false;
    for (QChar c : dbName)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-'))
            return false;
    return true;
}

void updateInstallation(const tools::InstallFolder& folder, UpdateSink& sink)
{
    const QString catalogue = folder.file(files::DefaultCatalogue);
    if (QFileInfo::exists(catalogue) || QFileInfo(catalogue).isSymLink())
        updateExisting(folder, folder.targetThrough(files::DefaultCatalogue), sink);
    else
        placeDefaultCatalogue(folder, catalogue);
    folder.writeResult(QStringLiteral("True"));
    sink.show(QStringLiteral("Koniec"), Pause::End);
}

} // namespace velmor
