/*
 * Builds the area database that the window tests share as their starting point: it creates the
 * file, makes the tables, fills the code tables and adds a few linked rows, then opens the result
 * through the TDM. Expected values in the tests are taken from these rows, so a changed key, sheet
 * number or text here changes results there.
 */
#include "WindowsFixture.h"

#include "database/AreaPaths.h"
#include "database/CodeTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Script.h"

#include <QDir>

WindowsFixture::WindowsFixture()
{
    // The folder has to exist before the database file can be created in it.
    QDir().mkpath(area::folder(kDbName));
    {
        // The block ends this connection before dm opens the same database below, so the two are
        // not open together.
        db::Connection conn(area::databaseFile(kDbName), db::Connection::OpenMode::Create);
        TDM::runCreateTablesScript(conn, TDM::readCreateTablesScript());
        UCreateTable::fillCodeTables(conn);
        // Runs last because the inserts need the tables. In KN_PV the rows with CDE 3 differ in
        // PCS: PCS 1 shows in the first legal data grid, PCS 0 in the second, and the row with CDE
        // 1 in the third.
        db::runScript(conn, QStringLiteral(R"SQL(
INSERT INTO KN_NJ (CEL_PK, ICO, NAJ) VALUES (7, '87654321', 'Družstvo Roľník'), (9, '11111111', 'Bez Parciel');
INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CEL_FK, CLV, CLM, VYM, DRP, DON, DRV, UMP, PKK, PVZC, PVZR) VALUES
  (1001, 12, 0, 0, 7, 5, 3, 1000, 2, 0, 0, 1, 1, 10, 98),
  (1002, 15, 0, 3, 7, 5, 3,  300, 7, 0, 0, 0, 0, 12,  3),
  (1003, 16, 2, 0, 0, 5, 3,  500, 13, 101, 2, 2, 15, 11, 5);
INSERT INTO KN_EP (ID_PK, CPA, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, CLM, VYM, DRP, DRV, UMP, PVZC, PVZR) VALUES
  (1001, 2001, 30, 0, 0, 5, 4, 2000, 10, 0, 2, 20, 99),
  (2,    2002, 31, 5, 2, 5, 4,  700, 11, 1, 0, 21,  4),
  (3,    2003, 40, 0, 0, 8, 4,  100, 10, 0, 0, 22,  5);
INSERT INTO KN_VL (ID_PK, CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZC, PVZR) VALUES
  (1, 5, 1, 1, 2, 'Novák Ján',      '0', '5501011234', 10, 98),
  (2, 5, 2, 1, 2, 'Nováková Mária', '0', '6002021234', 11,  5),
  (3, 8, 1, 1, 1, 'Obec Testovo',   '00312345', '0', 22,  5);
INSERT INTO KN_PV (CDE, CLV, PCS, POZ, PVZC, PVZR) VALUES
  (3, 5, 1, 'Kúpna zmluva', 10, 98),
  (3, 5, 0, 'Dedičstvo celého listu', 9, 97),
  (1, 5, 1, 'Poznámka k listu', 10, 98);
INSERT INTO KN_CS (ID_PK, CPA_FK, CLV, CPA_Kmen, CPA_Podl, CPA_Diel, PEC, VYM, PKK, DRS, PVZC, PVZR) VALUES
  (1, 1001, 5, 12, 7,    0, 101, 150, 'rodinný dom', 1, 10, 98),
  (2, 1001, 5, 12, 1234, 0, 102,  20, 'garáž',       2, 10, 98),
  (3, 2001, 5, 30, 0,    0,  55,  40, 'sklad',       3, 20, 99);
)SQL"));
    }
    dm.CreateConnectionWithPath(kDbName);
}
