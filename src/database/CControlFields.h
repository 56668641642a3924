#pragma once

#include <QString>

namespace db {
class Connection;
}

// Stateless routines that create the view tables from their field definitions and copy a
// view's query rows into them; also the map settings' temporary table. Never instantiated.
// Each routine works on the connection it is given, on that connection's thread.
//
// A create routine creates the table `tableName` (schema-qualified, from the fixed list of
// view tables) with the view's fields. A copy routine copies every row of `selectSql` into the
// table, each field from the query's column of the same name; nulls stay null.
class CControlFields
{
public:
    CControlFields() = delete;

    static void CreateAdsTableUzivatelia(db::Connection& conn, const QString& tableName);
    static void CreateAdsTableByty(db::Connection& conn, const QString& tableName);
    static void CreateAdsTableVlastnici(db::Connection& conn, const QString& tableName);
    static void CreateAdsTableParcelyC(db::Connection& conn, const QString& tableName);
    // Parcels E and all parcels share these fields.
    static void CreateAdsTableParcelyE(db::Connection& conn, const QString& tableName);
    // The all-parcels table: the fields of the parcels E and the register PR of each row.
    static void CreateAdsTableVsetkyParcely(db::Connection& conn, const QString& tableName);
    static void CreateAdsTableStavbyNaPozemku(db::Connection& conn, const QString& tableName);
    // The map settings (ID, Hladat, ukazatMiesto, VyznacitParcelu) as a TEMP table of conn.
    static void CreateAdsTableBasedConfig(db::Connection& conn, const QString& tableName);

    static void setAdsTableUzivatelia(db::Connection& conn, const QString& selectSql, const QString& tableName);
    static void setAdsTableByty(db::Connection& conn, const QString& selectSql, const QString& tableName);
    static void setAdsTableVlastnici(db::Connection& conn, const QString& selectSql, const QString& tableName);
    static void setAdsTableParcelyC(db::Connection& conn, const QString& selectSql, const QString& tableName);
    // A failure appends "IDEP=<key>" of the row where the copy stopped to setAdsTableParcelyE.txt.
    static void setAdsTableParcelyE(db::Connection& conn, const QString& selectSql, const QString& tableName);
    static void setAdsTableStavbyNaPozemku(db::Connection& conn, const QString& selectSql,
                                           const QString& tableName);
};
