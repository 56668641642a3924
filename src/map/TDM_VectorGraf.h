#pragma once

#include "database/SqlCommand.h"
#include "platform/db/Rows.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class AreaSession;
namespace db {
class Connection;
class RowsModel;
}

// The map's own data module: a second connection to an area database, pointed at the database of
// the map in use (which need not be the area the main window has open), and the queries behind
// the parcel detail. Each query holds copied rows in its own grid model, so a later query never
// changes what an earlier one shows. One instance (DMVectorGraf) is created by the program entry
// between TDM and TDMDefault and lives until the program ends; it lets its database go when the
// catalogue deletes that area. GUI thread only.
class TDM_VectorGraf : public QObject
{
    Q_OBJECT
public:
    enum class Query { QDetailParcelyVGI, QDetailParcely2, QDSVlastnikParcelyVGI, QDSNJVGI, QDSStavbyVGI };

    explicit TDM_VectorGraf(QObject* parent = nullptr);
    ~TDM_VectorGraf() override;

    // Points the connection at the area database dbName. False, with the previous connection
    // left as it was, when dbName is not an area's name or its file does not exist (nothing is
    // created); a file that cannot be opened raises db::Error, also with the previous connection
    // kept.
    bool CreateConnectionWithPath(const QString& dbName);
    void Disconnect();
    bool isConnected() const { return bool(mConn); }
    QString getDbName() const { return mDbName; }
    // The open connection; throws core::Error when none is open.
    db::Connection& getAdsConnection();

    // Lets the area database go when it is dbName (the catalogue is about to delete it).
    void releaseArea(const QString& dbName);
    // Releases on the session's areaAboutToBeDeleted.
    void attachSession(AreaSession& session);

    // The detail queries: each runs its statement and copies the rows into its model.
    void setQDetailParcelyVGI(const SqlCommand& c) { openQuery(Query::QDetailParcelyVGI, c); }
    void setQDetailParcely2(const SqlCommand& c) { openQuery(Query::QDetailParcely2, c); }
    void setQVlastnikParcelyVGI(const SqlCommand& c) { openQuery(Query::QDSVlastnikParcelyVGI, c); }
    void setQDSNJVGI(const SqlCommand& c) { openQuery(Query::QDSNJVGI, c); }
    void setQDSStavbyVGI(const SqlCommand& c) { openQuery(Query::QDSStavbyVGI, c); }
    db::RowsModel& query(Query q);

    // Runs a select and returns its rows, copied: each call's result is the caller's own.
    db::Rows getDataSource(const SqlCommand& command);
    // The first row's value of a count statement's column (0 without a row).
    qint64 getCount(const SqlCommand& command, const QString& column = QStringLiteral("numOfValue"));

    // Checks, in the fixed order, that the area database has its fifteen KN_ tables; a missing
    // one raises db::Error naming it (the tables before it have been checked). SQLite's indexes
    // need no refresh, so nothing is written.
    void setTReindex();
    static const QStringList& reindexTables();

private:
    void openQuery(Query q, const SqlCommand& command);

    std::unique_ptr<db::Connection> mConn;
    QString mDbName;
    std::map<Query, std::unique_ptr<db::RowsModel>> mQueries;
};

// The program's one map data module (null before and after the program entry creates it).
extern TDM_VectorGraf* DMVectorGraf;
