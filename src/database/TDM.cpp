/*
 * Holds the connection to the open area database and turns statements into rows ready for display.
 * CreateConnectionWithPath has to succeed before any member that goes through getAdsConnection,
 * which throws otherwise. A named query passes from formattedRows, which runs it and attaches the
 * display formats, to openQuery, which refills the model kept for that query, or to openModel,
 * which fills a new one. The static members that take a connection leave the module's own state
 * alone. Code-table fills, deletes and the schema script each run inside a savepoint.
 */
#include "database/TDM.h"
#include "database/AreaPaths.h"
#include "database/CodeTables.h"
#include "platform/db/Savepoint.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RowsModel.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

#include <cmath>

TDM* DM = nullptr;

namespace {

// Order in which a partial set is dropped.
const QStringList kDropOrder = {
    "KN_PA", "KN_EP", "KN_CS", "KN_BP", "KN_VL", "KN_PV", "KN_NJ", "KN_KatUdaje",
    "KN_BNP", "KN_CIB", "KN_DRP", "KN_DRV", "KN_UMP", "KN_DON", "KN_PKK",
};

// Order of the delete-all script.
const QStringList kDeleteOrder = {
    "KN_PA", "KN_EP", "KN_CS", "KN_BP", "KN_VL", "KN_PV", "KN_NJ", "KN_DRP",
    "KN_DON", "KN_UMP", "KN_DRV", "KN_BNP", "KN_CIB", "KN_KatUdaje", "KN_PKK",
};

} // namespace

TDM::TDM() = default;

TDM::~TDM() = default;

bool TDM::CreateConnectionWithPath(const QString& dbName)
{
    // Both checks come before Disconnect, so a refused name leaves the open area as it is.
    if (!area::isValidDbName(dbName))
        return false;
    const QString path = area::databaseFile(dbName);
    if (!QFileInfo::exists(path))
        return false;
    Disconnect();
    mConn = std::make_unique<db::Connection>(path, db::Connection::OpenMode::ExistingOnly);
    // Set only after the connection has opened, so CreateTables cannot match mDbName to an area
    // that failed to open.
    mDbName = dbName;
    return true;
}

void TDM::Disconnect()
{
    // The named queries hold copied rows only; they stay until their setters run again.
    mConn.reset();
    mDbName.clear();
}

bool TDM::isConnected() const
{
    return mConn != nullptr;
}

// The reference lasts only until Disconnect or the next successful switch of area, because mConn
// owns the connection.
db::Connection& TDM::getAdsConnection()
{
    if (!mConn)
        throw core::Error(QStringLiteral("Nie je otvorená databáza katastrálneho územia. - TDM.getAdsConnection"));
    return *mConn;
}

QString TDM::getDbPath() const
{
    return mConn ? mConn->path() : QString();
}

QString TDM::tableExixts(const QString& dbName)
{
    // Starts with all the tables as missing, so an invalid name or an absent file reports the full
    // list without opening anything. With only KN_PA and KN_PKK missing, the text ends in
    // "KN_PA.adt,KN_PKK.adt,", trailing comma included.
    QStringList missing = tableNames();
    const QString path = area::databaseFile(dbName);
    if (area::isValidDbName(dbName) && QFileInfo::exists(path)) {
        db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
        missing = missingTables(conn);
    }
    if (missing.isEmpty())
        return {};
    QString text = QStringLiteral("Nepodarilo sa otvorit tabulku(y) : ");
    for (const QString& t : missing)
        text += t + QStringLiteral(".adt,");
    return text;
}

bool TDM::CreateTables(const QString& dbName)
{
    // The open area is served on the module's own connection; any other area gets a temporary one
    // that closes on return. An invalid name throws, while false is left for a missing script.
    if (mConn && mDbName == dbName)
        return CreateTables(*mConn);
    if (!area::isValidDbName(dbName))
        throw core::Error(QStringLiteral("Neplatný názov databázy: '%1' - TDM.CreateTables").arg(dbName));
    db::Connection conn(area::databaseFile(dbName), db::Connection::OpenMode::ExistingOnly);
    return CreateTables(conn);
}

void TDM::DelAllTables()
{
    DelAllTables(getAdsConnection());
}

void TDM::insertCodeTable(const char* table)
{
    db::Savepoint sp(getAdsConnection());
    UCreateTable::insertCodeTable(getAdsConnection(), UCreateTable::codeTable(QLatin1String(table)));
    sp.release();
}

void TDM::InsertKNDRP() { insertCodeTable("KN_DRP"); }
void TDM::InsertKNUMP() { insertCodeTable("KN_UMP"); }
void TDM::InsertKNDON() { insertCodeTable("KN_DON"); }
void TDM::InsertKNDRV() { insertCodeTable("KN_DRV"); }
void TDM::InsertKNCIB() { insertCodeTable("KN_CIB"); }
void TDM::InsertKNBNP() { insertCodeTable("KN_BNP"); }
void TDM::InsertKNPKK() { insertCodeTable("KN_PKK"); }

void TDM::setTReindex()
{
    setTReindex(getAdsConnection());
}

void TDM::setTReindex(db::Connection& conn)
{
    // Given a collation name, REINDEX rebuilds just the indexes that use it. Entries sorted by the
    // old rules would otherwise make lookups miss rows.
    conn.exec(QStringLiteral("REINDEX %1").arg(QLatin1String(db::Connection::kSlovakCollation)));
}

db::Rows TDM::getDataSource(const SqlCommand& command)
{
    db::Statement st = command.prepare(getAdsConnection());
    return db::Rows::fromStatement(st);
}

db::Rows TDM::getDataSource(const QString& sql)
{
    // No parameters are passed along, so the text must be complete without placeholders.
    return getDataSource(SqlCommand{sql, {}});
}

// The model is created on first use and then kept; openQuery refills it instead of replacing it,
// so a reference held by a window stays valid.
db::RowsModel& TDM::query(Query q)
{
    auto& model = mQueries[q];
    if (!model)
        model = std::make_unique<db::RowsModel>();
    return *model;
}

std::function<QString(const QVariant&)> TDM::displayFormat(int minDigits)
{
    // minDigits is captured by value because the function outlives this call. With 5 digits, 42
    // gives "00042" and 123456 stays whole; a value that is not a number is shown as its own text.
    return [minDigits](const QVariant& v) -> QString {
        if (v.isNull())
            return {};
        bool ok = false;
        double d = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        const qint64 n = qint64(std::llround(d));
        // The sign is set aside before padding, so zeros go between it and the digits and it does
        // not count towards the width: -7 with 3 digits gives "-007".
        const QString digits = QString::number(n < 0 ? -n : n).rightJustified(minDigits, u'0');
        return n < 0 ? u'-' + digits : digits;
    };
}

// Each field named here must be a column of every statement opened under that query, because
// formattedRows throws when one is absent. Queries that fall to the default have no such demand.
QList<QPair<QString, int>> TDM::displayFormats(Query q)
{
    switch (q) {
    case Query::QDSVL:
        return {{"CLV", 5}, {"PCS", 3}, {"PVZR", 2}};
    case Query::QDSParcelyPA:
        return {{"DRP", 2}, {"CEL_FK", 5}, {"CLV", 5}, {"PVZR", 2}};
    case Query::QDSParcelyEP:
        return {{"DRP", 2}, {"CLV", 5}, {"PVZR", 2}};
    case Query::QDSVlastnik:
        return {{"PCS", 3}, {"PVZR", 2}};
    case Query::QDetailParcely_OneRow:
        return {{"CPA_Kmen", 5}, {"CPA_Podl", 3}};
    case Query::QDetailParcely:
        return {{"CPA_Kmen", 5}, {"CPA_Podl", 3}, {"PVZR", 2}};
    case Query::QDSNJParcely:
        return {{"CEL_PK", 5}};
    case Query::QDSVlastnikParcelyCEOneRow:
        return {{"CPA_Kmen", 5}, {"CPA_Podl", 3}};
    case Query::QDSVlastnikParcely:
        return {{"PCS", 3}, {"PVZR", 2}};
    case Query::QStavbyDetailParc:
        return {{"CPA_Kmen", 5}, {"CPA_Podl", 3}};
    case Query::QDSStavby:
        return {{"CPA_Kmen", 5}, {"PVZR", 2}};
    default:
        return {};
    }
}

std::pair<db::Rows, QList<db::GridColumn>> TDM::formattedRows(Query q, const SqlCommand& command)
{
    db::Rows rows = getDataSource(command);
    const auto formats = displayFormats(q);
    QList<db::GridColumn> columns;
    for (const QString& name : rows.columns) {
        db::GridColumn column;
        column.key = name;
        columns.append(column);
    }
    // columns was filled in the order of rows.columns, so one index serves both. A missing field
    // throws here, before either caller has touched a model.
    for (const auto& [field, digits] : formats) {
        const int index = rows.columnIndex(field);
        if (index < 0)
            throw db::Error(QStringLiteral("Pole '%1' sa nenašlo.").arg(field), 1, 1, command.sql);
        columns[index].format = displayFormat(digits);
        columns[index].alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    return {std::move(rows), columns};
}

void TDM::openQuery(Query q, const SqlCommand& command)
{
    // Runs and checks the statement before clear, so a failure leaves the previous rows in the
    // model.
    auto [rows, columns] = formattedRows(q, command);
    db::RowsModel& model = query(q);
    model.clear();
    model.setRows(std::move(rows));
    model.setColumns(columns);
}

// The query q only selects the formats; the model kept for it in mQueries is neither read nor
// changed.
std::unique_ptr<db::RowsModel> TDM::openModel(Query q, const SqlCommand& command)
{
    auto [rows, columns] = formattedRows(q, command);
    auto model = std::make_unique<db::RowsModel>();
    model->setRows(std::move(rows));
    model->setColumns(columns);
    return model;
}

// -- On a given connection --

const QStringList& TDM::tableNames()
{
    // This list, kDropOrder and kDeleteOrder name the same tables in different orders, and a new
    // table belongs in all three. One added only here would not be dropped from a partial set
    // before the script creates it again.
    static const QStringList names = {
        "KN_PA", "KN_EP", "KN_CS", "KN_BP", "KN_VL", "KN_PV", "KN_NJ", "KN_DRP",
        "KN_UMP", "KN_DON", "KN_DRV", "KN_CIB", "KN_BNP", "KN_KatUdaje", "KN_PKK",
    };
    return names;
}

QStringList TDM::missingTables(db::Connection& conn)
{
    QStringList missing;
    for (const QString& t : tableNames())
        if (!conn.tableExists(t))
            missing << t;
    return missing;
}

QString TDM::createTablesScriptPath()
{
    return os::ProgramFolder::file(files::CreateTablesSql);
}

QString TDM::readCreateTablesScript()
{
    QFile f(createTablesScriptPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // Without a recognised byte-order mark no encoding is detected, and UTF-8 is taken.
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decode(encoding);  // skips the byte-order mark
    return decode(bytes);
}

std::optional<QString> TDM::tablesScript(db::Connection& conn)
{
    // An empty text means there is nothing to create, which differs from nullopt, the sign that
    // the script could not be had. CreateTables relies on this difference.
    if (missingTables(conn).isEmpty())
        return QString();
    const QString script = readCreateTablesScript();
    // A script of blanks alone is treated like a missing one; run as it is, it would let a partial
    // set be dropped with nothing created in its place.
    if (script.trimmed().isEmpty()) {
        dialogs::ui().error(getErrorText(6), QStringLiteral("006"));
        return std::nullopt;
    }
    return script;
}

bool TDM::CreateTables(db::Connection& conn)
{
    const std::optional<QString> script = tablesScript(conn);
    if (!script)
        return false;
    if (!script->isEmpty())
        runCreateTablesScript(conn, *script);
    return true;
}

void TDM::runCreateTablesScript(db::Connection& conn, const QString& script)
{
    // Opened before the first drop, so a failing script brings the dropped tables back too: the
    // exception leaves before release is reached.
    db::Savepoint sp(conn);
    for (const QString& t : kDropOrder)
        if (conn.tableExists(t))
            conn.exec(QStringLiteral("DROP TABLE \"%1\"").arg(t));  // names from the fixed list
    // The script runs inside the savepoint (and the caller's transaction): it may not end either.
    // A failing statement is told with the script it stands in.
    try {
        db::runScript(conn, script, db::ScriptTransactions::Refused);
    } catch (const db::Error& e) {
        // Raised again with the original codes, statement and fault, so callers can still tell the
        // kinds of failure apart; only the message gains the script's path.
        throw db::Error(QStringLiteral("Skript %1: %2").arg(createTablesScriptPath(), e.message()), e.code(),
                        e.extendedCode(), e.sql(), e.systemErrno(), e.fault());
    }
    sp.release();
}

void TDM::DelAllTables(db::Connection& conn)
{
    db::Savepoint sp(conn);
    // There is no check that a table exists, unlike in runCreateTablesScript, so the full set must
    // be present: a missing table fails its DELETE, and the tables emptied before it get their
    // rows back.
    for (const QString& t : kDeleteOrder)
        conn.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t));
    sp.release();
}
