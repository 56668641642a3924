/*
 * Fills an area database with the rows that the print tests count and compare. fillPrintFixture
 * must run first, because it creates the tables and the code lists; addNamesakesSheet only adds
 * one more sheet for the tests that need it. The rows refer to each other by sheet number, owner
 * number and parcel key, so changing one row can alter several parts of a printed sheet.
 */
#include "PrintFixture.h"

#include "database/CodeTables.h"
#include "database/TDM.h"
#include "platform/db/Connection.h"
#include "platform/db/Script.h"

// Sheet 100 feeds nearly every part, 200 has only an E parcel of unknown land kind 99, 300 has two
// flats and 400 one space. Sheet 999 must stay unused, as a test prints it as an empty sheet.
void fillPrintFixture(db::Connection& conn)
{
    TDM::runCreateTablesScript(conn, TDM::readCreateTablesScript());
    // Needs the tables from the step before. It supplies the texts for codes such as land kind 13,
    // which prints as zastavaná plocha a nádvorie.
    UCreateTable::fillCodeTables(conn);
    // The parcels of sheet 100 go in as 100, 10/2, 9, 10, 10/1, so neither insertion order nor
    // text order passes for number order. Their areas all differ, which makes the order by area
    // unambiguous. Buildings on parcels 55 and 56 lie on land of sheets 500 and 0.
    db::runScript(conn, QStringLiteral(R"SQL(
INSERT INTO KN_KatUdaje (KatNazov, FileCreateDatum, CKU) VALUES ('Horná Lehota', '14.12.2026', 'KU812345');

INSERT INTO KN_NJ (CEL_PK, ICO, NAJ, SEK) VALUES (15, '36123456', 'Poľnohospodárske družstvo Čierna Lúka', 3),
  (16, '0', 'Ján Žiak', 1);

INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CEL_FK, CLV, CLM, VYM, DRP, DON, DRV, UMP, PKK, PVZC, PVZR) VALUES
  (1, 100, 0, 0, 15, 100, 1, 1200,  2, 0, 1, 2, 1, 123, 2005),
  (2,  10, 2, 0,  0, 100, 1,  340,  5, 0, 0, 1, 0, 123, 2005),
  (3,   9, 0, 0, 15, 100, 1,  560,  7, 0, 0, 1, 1, 88,  2001),
  (4,  10, 0, 0,  0, 100, 1,  815, 13, 0, 0, 1, 0, 123, 2005),
  (5,  10, 1, 0,  0, 100, 1,   95,  5, 0, 2, 1, 0, 77,  1999),
  (6,  55, 0, 0,  0, 500, 2,  400, 13, 0, 0, 1, 0, 5,   2010),
  (7,  56, 0, 0,  0,   0, 2,  150, 13, 0, 0, 1, 0, 5,   2010),
  (8,  70, 0, 0, 16, 600, 2,  900, 99, 0, 0, 1, 0, 5,   2010);

INSERT INTO KN_EP (CPA, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, CLM, VYM, DRP, DRV, NDP, PCP, PRP, UMP, CPU, PVZC, PVZR) VALUES
  (11, 301, 0, 0, 100, 3, 2500, 10, 0, 1, 2, 0, 2, 1, 124, 2005),
  (12, 302, 5, 2, 100, 3,  780,  2, 0, 0, 1, 0, 2, 0, 124, 2005),
  (13, 401, 0, 0, 200, 3,  600, 99, 0, 0, 0, 0, 1, 0, 9,   2003);

INSERT INTO KN_CS (CPA_FK, CLV, CPA_Kmen, CPA_Podl, CPA_Diel, PEC, VYM, PKK, DRS, PVZC, PVZR) VALUES
  (4, 100, 10, 0, 0, 12, 815, 'rodinný dom', 10, 123, 2005),
  (6, 100, 55, 0, 0, 13, 400, 'garáž',       18, 123, 2005),
  (7, 100, 56, 0, 0, 14, 150, 'kôlňa',       20, 123, 2005),
  (4, 300, 10, 0, 0, 15, 815, 'bytový dom',   1, 200, 2008);

INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZC, PVZR) VALUES
  (100, 1, 1, 2, 'Šťastný Ľubomír, Hlavná 5, Žilina', '0', '6501011234', 123, 2005),
  (100, 2, 1, 2, 'Žilinská Anna r. Čierna, Nová 7, Žilina', '0', '0', 123, 2005),
  (200, 1, 1, 1, 'O''Neill Dušan', '0', '0', 9, 2003),
  (300, 1, 1, 1, 'Ďurica Peter', '0', '7001019999', 200, 2008),
  (300, 2, 1, 1, 'Ďuricová Eva', '0', '7501019999', 200, 2008),
  (400, 1, 1, 1, 'Mesto Žilina', '00321796', '0', 300, 2009),
  (500, 1, 1, 0, 'Nulový Podiel', '0', '0', 5, 2010);

INSERT INTO KN_PV (CDE, CLV, PCS, POZ, PVZC, PVZR) VALUES
  (3, 100, 1, 'Kúpna zmluva V 123/2005', 123, 2005),
  (3, 100, 0, 'Osvedčenie o dedičstve D 45/1998', 45, 1998),
  (1, 100, 2, 'Poznámka: Plomba P 12/2010', 12, 2010),
  (3, 300, 1, 'Zmluva o prevode vlastníctva bytu V 200/2008', 200, 2008),
  (3, 300, 2, 'Zmluva o prevode vlastníctva bytu V 200/2008', 200, 2008),
  (3, 400, 1, 'Zmluva o výstavbe V 300/2009', 300, 2009);

INSERT INTO KN_BP (BNP, CIB, CIP, CIT, MEN, CIV, CNP, CLV, PCS, PEC, VYM, PVZC, PVZR) VALUES
  (1, 0, 1, 5200, 100000, '1', '0',  300, 1, 15, 62, 200, 2008),
  (1, 0, 2, 4800, 100000, '1', '0',  300, 2, 15, 58, 200, 2008),
  (2, 2, 1, 1, 1, '0', 'G1', 400, 1, 15, 18, 300, 2009);
)SQL"));
}

// Kept apart from the main fixture so that only tests that call it see sheet 700. Its parcel keys
// 71 to 75 do not meet the keys used there.
void addNamesakesSheet(db::Connection& conn)
{
    // The shares 1/8, 1/8 and 3/4 add up to 1. Only owner 2 has a title, and owners 1 and 2 have a
    // flat and a space each, so a mix-up of the namesakes shows.
    db::runScript(conn, QStringLiteral(R"SQL(
INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CEL_FK, CLV, CLM, VYM, DRP, DON, DRV, UMP, PKK, PVZC, PVZR) VALUES
  (71, 80, 0, 0, 0, 700, 1, 800,  2, 0, 0, 1, 0, 70, 2011),
  (72, 81, 0, 0, 0, 700, 1, 320,  5, 0, 0, 1, 0, 70, 2011),
  (73, 82, 0, 0, 0, 700, 1, 160, 13, 0, 0, 2, 0, 70, 2011);

INSERT INTO KN_EP (CPA, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, CLM, VYM, DRP, DRV, NDP, PCP, PRP, UMP, CPU, PVZC, PVZR) VALUES
  (74, 90, 0, 0, 700, 3, 1600,  2, 0, 0, 0, 0, 0, 0, 70, 2011),
  (75, 91, 0, 0, 700, 3,  400, 10, 0, 0, 0, 0, 0, 0, 70, 2011);

INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZC, PVZR) VALUES
  (700, 1, 1, 8, 'KOVÁČOVÁ Žofia', '0', '5555555555', 70, 2011),
  (700, 2, 1, 8, 'KOVÁČOVÁ Žofia', '0', '6666666666', 70, 2011),
  (700, 3, 3, 4, 'BALÁŽ Igor', '0', '7777777777', 70, 2011);

INSERT INTO KN_PV (CDE, CLV, PCS, POZ, PVZC, PVZR) VALUES
  (3, 700, 2, 'Darovacia zmluva V 70/2011', 70, 2011);

INSERT INTO KN_BP (BNP, CIB, CIP, CIT, MEN, CIV, CNP, CLV, PCS, PEC, VYM, PVZC, PVZR) VALUES
  (1, 0, 1, 31, 1000, '1', '0', 700, 1, 40, 64, 70, 2011),
  (1, 0, 2, 29, 1000, '1', '0', 700, 2, 40, 60, 70, 2011),
  (2, 2, 0, 5, 1000, '1', '1', 700, 1, 40, 18, 70, 2011),
  (2, 2, 0, 6, 1000, '2', '1', 700, 2, 40, 19, 70, 2011);
)SQL"));
}
