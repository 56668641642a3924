/*
 * Fills a database with a small set of linked rows and turns query results into strings, so that
 * tests can compare whole rows as text. The filling goes from tables to code tables to data, an
 * order the inserts depend on. Both readers prepare the given SqlCommand on the connection, but
 * only rowsOf steps through the result.
 */
#include "AreaFixture.h"

#include "database/CodeTables.h"
#include "database/TDM.h"

#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"

void fillAreaFixture(db::Connection& conn)
{
    // The script is read from the program folder on each call, so that folder must exist before
    // the fixture is filled.
    TDM::runCreateTablesScript(conn, TDM::readCreateTablesScript());
    UCreateTable::fillCodeTables(conn);
    // The rows meet in shared numbers: buildings point by CPA_FK to parcels 1001 and 1003 in KN_PA
    // and to 2001 in KN_EP, and CLV 5 occurs in most tables. Some values are there for edge cases.
    // Used as a LIKE pattern, "Obec 50%_test" would also match "Obec 5000xtest", "O'Brien"
    // contains a quote, and "Novák Ján" occurs twice on CLV 5 with different RCI. Changing a row
    // changes the results expected by tests that use the fixture.
    db::runScript(conn, QStringLiteral(R"SQL(
INSERT INTO KN_NJ (CEL_PK, ICO, NAJ) VALUES (7, '87654321', 'Družstvo Roľník');

INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CEL_FK, CLV, CLM, VYM, DRP, DON, DRV, UMP, PKK, PVZC, PVZR) VALUES
  (1001, 12, 0, 0, 7, 5, 3, 1000,  2,   0, 0, 1,  1, 10, 98),
  (1002, 15, 2, 0, 0, 5, 3,  500, 13, 101, 2, 2, 15, 11,  5),
  (1003, 15, 0, 3, 0, 6, 3,  300,  7,   0, 0, 0,  0, 12,  3),
  (1004, 20, 1, 4, 0, 6, 3,   50, 99,   0, 0, 0,  0, 13,  3);

INSERT INTO KN_EP (ID_PK, CPA, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, CLM, VYM, DRP, DRV, UMP, PVZC, PVZR) VALUES
  (1, 2001, 30, 0, 0, 5, 4, 2000, 10, 0, 2, 20, 99),
  (2, 2002, 31, 5, 2, 7, 4,  700, 11, 1, 0, 21,  4);

INSERT INTO KN_VL (ID_PK, CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZC, PVZR, PRI, MNO) VALUES
  (1, 5, 1, 1, 2, 'Novák Ján',      '0',        '5501011234', 10, 98, 'Novák', 'Ján'),
  (2, 5, 2, 1, 2, 'Nováková Mária', '0',        '6002021234', 11,  5, '', ''),
  (3, 5, 3, 1, 3, 'Novák Ján',      '0',        '7001011234', 12,  7, '', ''),
  (4, 6, 1, 1, 1, 'Obec 50%_test',  '0',        '0',          12,  3, '', ''),
  (5, 7, 1, 1, 1, 'Obec 5000xtest', '0',        '0',          21,  4, '', ''),
  (6, 7, 2, 1, 1, 'O''Brien',       '0',        '0',          21,  4, '', ''),
  (7, 6, 2, 1, 1, 'Mesto Senec',    '12345678', '0',          12,  3, '', '');

INSERT INTO KN_PV (CDE, CLV, PCS, POZ, PVZC, PVZR) VALUES
  (3, 5, 1, 'Kúpna zmluva', 10, 98),
  (3, 5, 0, 'Dedičstvo celého listu', 9, 97),
  (1, 5, 1, 'Poznámka k listu', 10, 98);

INSERT INTO KN_CS (ID_PK, CPA_FK, CLV, CPA_Kmen, CPA_Podl, CPA_Diel, PEC, VYM, PKK, DRS, PVZC, PVZR) VALUES
  (1, 1001, 5, 12, 0, 0, 101, 150, 'rodinný dom', 1, 10, 98),
  (2, 1003, 6, 15, 0, 3,   7,  90, 'garáž',       2, 12,  3),
  (3, 2001, 5, 30, 0, 0,  55,  40, 'sklad',       3, 20, 99);

INSERT INTO KN_BP (ID_PK, BNP, CIB, CIP, CIT, MEN, CIV, CNP, CLV, PCS, PEC, VYM, PVZC, PVZR) VALUES
  (1, 1, 0, 1, 1, 4, '1', '0',  5, 1, 101, 60, 10, 98),
  (2, 2, 2, 2, 1, 1, '0', 'G1', 5, 2, 101, 18, 11,  5),
  (3, 1, 0, 3, 1, 2, '3', '0',  5, 2, 101, 70, 11,  5);

INSERT INTO KN_KatUdaje (KatNazov, DatabCreateDatum, FileCreateDatum, CKU) VALUES
  ('Testovo', '2026-12-14 10:00:00', '14.12.2026', 'KU123456');
)SQL"));
}

QStringList rowsOf(db::Connection& conn, const SqlCommand& cmd)
{
    db::Statement st = cmd.prepare(conn);
    QStringList rows;
    while (st.step()) {
        QStringList values;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.value(i);
            // Null is tested first, because toString() would make it an empty text and hide the
            // difference between the two.
            if (v.isNull())
                values << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::Double)
                values << QString::number(v.toDouble(), 'g', 10);
            else
                values << v.toString();
        }
        // Values are not escaped, so a row can be split again at '|' only if no value contains
        // that character.
        rows << values.join(u'|');
    }
    return rows;
}

QStringList columnsOf(db::Connection& conn, const SqlCommand& cmd)
{
    // Names are known once the statement is prepared, so this works for a query that finds no
    // rows.
    return cmd.prepare(conn).columnNames();
}
