/*
 * Keeps at most one area database open and fills the detail models from it.
 * CreateConnectionWithPath() must have succeeded before a query runs, because the statements get
 * their connection from getAdsConnection(), which throws without one. The models hold copied rows
 * and are emptied when the connection is switched or dropped, so they do not go on showing another
 * area's data.
 */
#include "map/TDM_VectorGraf.h"

#include "core/Error.h"
#include "database/AreaPaths.h"
#include "database/AreaSession.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RowsModel.h"
#include "platform/db/Statement.h"

#include <QFileInfo>

TDM_VectorGraf* DMVectorGraf = nullptr;

TDM_VectorGraf::TDM_VectorGraf(QObject* parent) : QObject(parent) {}

TDM_VectorGraf::~TDM_VectorGraf() = default;

bool TDM_VectorGraf::CreateConnectionWithPath(const QString& dbName)
{
    if (!area::isValidDbName(dbName))
        return false;
    const QString path = area::databaseFile(dbName);
    if (!QFileInfo(path).isFile())
        return false;
    // Asking again for the connected area keeps both the connection and the filled models.
    if (mConn && mDbName == dbName)
        return true;
    // Opened before the old one is closed: a failure leaves the previous database connected.
    auto conn = std::make_unique<db::Connection>(path, db::Connection::OpenMode::ExistingOnly);
    mConn = std::move(conn);
    mDbName = dbName;
    // The models are emptied, not destroyed, so references handed out by query() stay valid.
    for (auto& [q, model] : mQueries)
        model->clear();
    return true;
}

void TDM_VectorGraf::Disconnect()
{
    for (auto& [q, model] : mQueries)
        model->clear();
    mConn.reset();
    mDbName.clear();
}

db::Connection& TDM_VectorGraf::getAdsConnection()
{
    if (!mConn)
        throw core::Error(QStringLiteral("Mapa nemá pripojenú databázu katastra."));
    return *mConn;
}

void TDM_VectorGraf::releaseArea(const QString& dbName)
{
    if (mConn && mDbName == dbName)
        Disconnect();
}

void TDM_VectorGraf::attachSession(AreaSession& session)
{
    // With both objects on one thread the slot runs inside the emit, so the database is closed
    // before the emitting code goes on.
    connect(&session, &AreaSession::areaAboutToBeDeleted, this, &TDM_VectorGraf::releaseArea);
}

db::RowsModel& TDM_VectorGraf::query(Query q)
{
    // The first access inserts a null entry, which is filled at once; later calls return the same
    // model.
    auto& model = mQueries[q];
    if (!model)
        model = std::make_unique<db::RowsModel>();
    return *model;
}

void TDM_VectorGraf::openQuery(Query q, const SqlCommand& command)
{
    // When the statement throws, setRows() is not reached and the model keeps its earlier rows.
    query(q).setRows(getDataSource(command));
}

db::Rows TDM_VectorGraf::getDataSource(const SqlCommand& command)
{
    db::Statement st = command.prepare(getAdsConnection());
    return db::Rows::fromStatement(st);
}

qint64 TDM_VectorGraf::getCount(const SqlCommand& command, const QString& column)
{
    const db::Rows rows = getDataSource(command);
    return rows.isEmpty() ? 0 : rows.value(0, column).toLongLong();
}

const QStringList& TDM_VectorGraf::reindexTables()
{
    static const QStringList names = {
        "KN_PA", "KN_EP", "KN_CS", "KN_BP", "KN_VL", "KN_PV", "KN_PKK", "KN_BNP",
        "KN_CIB", "KN_DON", "KN_DRP", "KN_DRV", "KN_NJ", "KN_KatUdaje", "KN_UMP",
    };
    return names;
}

void TDM_VectorGraf::setTReindex()
{
    // Without a connection this throws core::Error, while a missing table raises db::Error.
    db::Connection& conn = getAdsConnection();
    for (const QString& t : reindexTables())
        if (!conn.tableExists(t))
            throw db::Error(QStringLiteral("no such table: ") + t);
}
