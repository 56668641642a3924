#pragma once

// A small area database for the view-table and main-window tests: the shipped schema, the code
// tables and a few rows that show the views' joins and sort orders.

#include "database/CodeTables.h"
#include "database/TDM.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace viewfixture {

inline QString areaPath(const QString& dbName)
{
    return os::ProgramFolder::file(QStringLiteral("Database/%1/%1.add").arg(dbName));
}

// Parcels C: P1 (10/1, sheet 10 with the owners Hudák and Čierny, user 5), P2 (9, sheet 99
// without owners), P3 (100, sheet 20 of Cibula, user 77 who does not exist), P4 (10/2, sheet 40
// of Dobrý). Parcel E: E1 (50, sheet 30 of Chudý). Buildings: on P1 (sheet 10), on parcel key
// 9999 that is not a parcel C (sheet 10), on P2 (sheet 99 without owners). Flats on sheet 10:
// a flat ("Byt") of owner 1 and a non-residential space of owner 2.
inline const char* kRows = R"SQL(
INSERT INTO KN_NJ (CEL_PK, ICO, NAJ) VALUES (5, '12345678', 'Užívateľ Päť'), (3, '87654321', 'Užívateľ Tri');
INSERT INTO KN_VL (ID_PK, CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZC, PVZR) VALUES
  (1, 10, 1, 1, 2, 'Hudák Ján', '0', '500101/1234', 7, 2015),
  (2, 10, 2, 1, 2, 'Čierny Peter', '0', '0', 7, 2015),
  (3, 20, 1, 1, 1, 'Cibula Anna', '0', '0', 0, 0),
  (4, 30, 1, 1, 1, 'Chudý Karol', '0', '0', 0, 0),
  (5, 40, 1, 3, 4, 'Dobrý Michal', '0', '0', 0, 0);
INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CEL_FK, CLV, CLM, VYM, PVZC, PVZR, PEC) VALUES
  (1001, 10, 1, 0, 5, 10, 1, 250, 3, 2014, 12),
  (1002, 9, 0, 0, 0, 99, 1, 100, 0, 0, 0),
  (1003, 100, 0, 0, 77, 20, 2, 1200, 0, 0, 0),
  (1004, 10, 2, 0, 3, 40, 1, 75, 0, 0, 0);
INSERT INTO KN_EP (ID_PK, CLM, CLV, CPA, CPA_Kmen, CPA_Podl, CPA_Diel, VYM) VALUES (1, 1, 30, 5000, 50, 0, 0, 3000);
INSERT INTO KN_CS (CLV, CPA_FK, CPA_Kmen, CPA_Podl, CPA_Diel, PEC, PKK, VYM) VALUES
  (10, 1001, 10, 1, 2, 12, 'Rodinný dom', 120),
  (10, 9999, 77, NULL, NULL, 1, 'Garáž', 20),
  (99, 1002, 9, NULL, NULL, 2, 'Chata', 40);
INSERT INTO KN_BP (BNP, CIB, CIP, CIT, MEN, CIV, CNP, CLV, PCS, PEC, PVZC, PVZR, VYM) VALUES
  (1, 0, 2, 1, 2, 'A', '', 10, 1, 12, 1, 2016, 68),
  (2, 2, 0, 1, 2, 'B', 'G1', 10, 2, 12, 1, 2016, 18);
INSERT INTO KN_KatUdaje (KatNazov, DatabCreateDatum, FileCreateDatum, CKU) VALUES ('Testovo', '2024-03-01 10:20:30', '15.01.2024', 'KU123456');
)SQL";

// Creates Database/<dbName>/<dbName>.add with the fifteen tables, the code tables and, when
// withRows, the rows above. Returns the database's path.
inline QString createArea(const QString& dbName, bool withRows = true)
{
    const QString path = areaPath(dbName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    db::Connection conn(path, db::Connection::OpenMode::Create);
    TDM::runCreateTablesScript(conn, TDM::readCreateTablesScript());
    UCreateTable::fillCodeTables(conn);
    if (withRows)
        conn.exec(QString::fromUtf8(kRows));
    return path;
}

// Adds count owners to the area on conn, owner i (1..count) with ID_PK 100 + i, the sheet number
// and the name given as SQL expressions of i.
inline void addOwners(db::Connection& conn, int count, const char* sheet, const char* name)
{
    conn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO KN_VL (ID_PK, CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZC, PVZR) "
                             "SELECT 100 + i, %2, 1, 1, 1, %3, '0', '0', 0, 0 FROM n")
                  .arg(count)
                  .arg(QLatin1String(sheet), QString::fromUtf8(name)));
}

// The rows of a query as text lines: the columns joined by '|', null as "∅".
inline QStringList rows(db::Connection& conn, const QString& sql)
{
    QStringList out;
    db::Statement st(conn, sql);
    while (st.step()) {
        QStringList cols;
        for (int i = 0; i < st.columnCount(); ++i)
            cols << (st.isNull(i) ? QStringLiteral("∅") : st.text(i));
        out << cols.join(u'|');
    }
    return out;
}

} // namespace viewfixture
