#pragma once

#include "database/SqlCommand.h"

#include "platform/db/Rows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/db/RowsModel.h"

namespace db {
class Connection;
}

// The main data module: the connection to the open area database (one cadastral area and data
// period, Database/<dbName>/<dbName>.add), the fifteen KN_ tables and the named queries of the
// windows and prints. One instance (DM) lives on the GUI thread for the program's life; it is
// created unconnected. Its connection belongs to the GUI thread: a worker opens its own
// connection to getDbPath() and uses the static members, which work on a connection the caller
// gives.
//
// The named queries hold copied rows in grid models (db::RowsModel) that the windows bind to;
// no statement stays open behind them. Each setter runs its statement at once and sets the
// display formats of its query.
class TDM
{
public:
    // The queries of the detail windows and the prints.
    enum class Query {
        QDSVL, QDSParcelyPA, QDSParcelyEP, QDSVlastnik, QDSNJParcely,
        QDetailParcely_OneRow, QDetailParcely, QDSVlastnikParcelyCEOneRow, QDSVlastnikParcely,
        QStavbyDetailParc, QDSStavby, QTitulky, QTitulkyNadob, QPoznIneUdaje,
        QSinea1, QSinea2, QSinea3, QSinea4, QSinea5, QSinea6, QSinea7, QSinea8, QSinea9, QSinea10, QSinea11,
    };

    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Connects to the area database dbName. False, with the connection untouched, when dbName is
    // not a valid area name or its file does not exist; otherwise the old connection is closed
    // first and a failure to open raises db::Error (the module is then unconnected).
    bool CreateConnectionWithPath(const QString& dbName);
    void Disconnect();
    bool isConnected() const;
    // The open connection; throws core::Error when no area is open.
    db::Connection& getAdsConnection();
    // The open area's dbName and file ("" when unconnected).
    QString getDbName() const { return mDbName; }
    QString getDbPath() const;

    // "" when the area database dbName has all fifteen tables, else "Nepodarilo sa otvorit
    // tabulku(y) : " followed by each missing table's file name and a comma, in the fixed order
    // (a missing database file misses all fifteen).
    static QString tableExixts(const QString& dbName);
    // Makes the fifteen tables exist in the area database dbName (see the static overload).
    // GUI thread.
    bool CreateTables(const QString& dbName);
    // Empties the fifteen tables of the open area.
    void DelAllTables();
    // Fill the code tables of the open area.
    void InsertKNDRP();
    void InsertKNUMP();
    void InsertKNDON();
    void InsertKNDRV();
    void InsertKNCIB();
    void InsertKNBNP();
    void InsertKNPKK();
    // Rebuilds the indexes that use the program's Slovak collation (after that collation
    // changed); the others never depend on the client.
    void setTReindex();
    static void setTReindex(db::Connection& conn);

    // Runs a select on the open area and returns its rows, copied: they stay valid whatever runs
    // next.
    db::Rows getDataSource(const SqlCommand& command);
    db::Rows getDataSource(const QString& sql);

    // The named queries. Each runs its statement, copies the rows into the query's model and sets
    // the display formats of its fields; a statement without a field that its query formats
    // raises db::Error and the query keeps its previous rows.
    void setQSinea1(const SqlCommand& c) { openQuery(Query::QSinea1, c); }
    void setQSinea2(const SqlCommand& c) { openQuery(Query::QSinea2, c); }
    void setQSinea3(const SqlCommand& c) { openQuery(Query::QSinea3, c); }
    void setQSinea4(const SqlCommand& c) { openQuery(Query::QSinea4, c); }
    void setQSinea5(const SqlCommand& c) { openQuery(Query::QSinea5, c); }
    void setQSinea6(const SqlCommand& c) { openQuery(Query::QSinea6, c); }
    void setQSinea7(const SqlCommand& c) { openQuery(Query::QSinea7, c); }
    void setQSinea8(const SqlCommand& c) { openQuery(Query::QSinea8, c); }
    void setQSinea9(const SqlCommand& c) { openQuery(Query::QSinea9, c); }
    void setQSinea10(const SqlCommand& c) { openQuery(Query::QSinea10, c); }
    void setQSinea11(const SqlCommand& c) { openQuery(Query::QSinea11, c); }
    void setQTitulky(const SqlCommand& c) { openQuery(Query::QTitulky, c); }
    void setQTitulkyNadob(const SqlCommand& c) { openQuery(Query::QTitulkyNadob, c); }
    void setQPoznIneUdaje(const SqlCommand& c) { openQuery(Query::QPoznIneUdaje, c); }
    void setQVlastnikParcelyCEOneRow(const SqlCommand& c) { openQuery(Query::QDSVlastnikParcelyCEOneRow, c); }
    void setQVlastnikParcely(const SqlCommand& c) { openQuery(Query::QDSVlastnikParcely, c); }
    void setQDetailParcelyOneRow(const SqlCommand& c) { openQuery(Query::QDetailParcely_OneRow, c); }
    void setQDetailParcely(const SqlCommand& c) { openQuery(Query::QDetailParcely, c); }
    void setQDSNJParcely(const SqlCommand& c) { openQuery(Query::QDSNJParcely, c); }
    void setQDSStavby(const SqlCommand& c) { openQuery(Query::QDSStavby, c); }
    void setQStavbyDetailParc(const SqlCommand& c) { openQuery(Query::QStavbyDetailParc, c); }
    void getQDSVlastnik(const SqlCommand& c) { openQuery(Query::QDSVlastnik, c); }
    void getQParcelyDSVL(const SqlCommand& c) { openQuery(Query::QDSVL, c); }
    void getQParcelyDSParcelyPA(const SqlCommand& c) { openQuery(Query::QDSParcelyPA, c); }
    void getQParcelyDSParcelyEP(const SqlCommand& c) { openQuery(Query::QDSParcelyEP, c); }
    // The grid model of a named query (owned by the module; empty until its setter ran).
    db::RowsModel& query(Query q);
    // A new grid model with the statement's rows and the display formats of query q, owned by
    // the caller: a window that keeps its own model never sees a later statement's rows.
    std::unique_ptr<db::RowsModel> openModel(Query q, const SqlCommand& command);

    // Display format "#####00000" (minDigits 5), "###000" (3), "##00" (2): a whole number with at
    // least minDigits digits, leading zeros added; null as "".
    static std::function<QString(const QVariant&)> displayFormat(int minDigits);
    // The fields a query formats, with their minimum digit counts.
    static QList<QPair<QString, int>> displayFormats(Query q);

    // -- On a connection the caller gives (workers, imports) --

    // The fifteen tables in the order the program checks them.
    static const QStringList& tableNames();
    // The tables of the fifteen that conn's main database lacks, in that order.
    static QStringList missingTables(db::Connection& conn);
    // Makes the fifteen tables exist on conn:
    // 1. all fifteen present: true, nothing else is done;
    // 2. the script Database/Default/CreateTables.sql is missing: error text 6 with code "006"
    //    through the dialog interface, false; a partial set is left as it is (checked before
    //    anything is dropped, so the area never loses its tables for a missing script);
    // 3. otherwise the tables of a partial set are dropped and the script runs, all or nothing;
    //    true. A failing script raises db::Error and leaves the tables as before.
    // GUI thread (it may show the error dialog).
    static bool CreateTables(db::Connection& conn);
    // The script that makes the fifteen tables exist on conn, read and checked but not run: empty
    // when all fifteen are there; the text of Database/Default/CreateTables.sql when some are
    // missing; none, after error text 6 with code "006" through the dialog interface, when some
    // are missing and the script is missing too. GUI thread (it may show the error dialog).
    static std::optional<QString> tablesScript(db::Connection& conn);
    // Deletes every row of the fifteen tables, code tables included; all or nothing (inside the
    // caller's transaction when there is one).
    static void DelAllTables(db::Connection& conn);
    // Runs the schema script text on conn (drop of a partial set included), all or nothing: a
    // statement of the script that would begin, end or roll back a transaction or savepoint fails
    // it (db::ScriptTransactions::Refused), so the caller's transaction stays whole. A failing
    // statement raises db::Error naming the script's file, the statement's number and its text.
    static void runCreateTablesScript(db::Connection& conn, const QString& script);
    // Reads Database/Default/CreateTables.sql; a byte-order mark selects the encoding (UTF-8
    // without one). Empty when the file is missing or unreadable.
    static QString readCreateTablesScript();
    // Path of the shipped schema script under the program folder.
    static QString createTablesScriptPath();

private:
    void openQuery(Query q, const SqlCommand& command);
    // The rows and formatted columns of a statement for query q.
    std::pair<db::Rows, QList<db::GridColumn>> formattedRows(Query q, const SqlCommand& command);
    void insertCodeTable(const char* table);

    std::unique_ptr<db::Connection> mConn;
    QString mDbName;
    std::map<Query, std::unique_ptr<db::RowsModel>> mQueries;
};

// The program's one main data module, created by the program entry (null before and after).
extern TDM* DM;
