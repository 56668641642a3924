/*
 * Builds the data the map tests run on: one area database filled with parcels, owners, users and
 * buildings, and catalogue rows that lead to it. The constructor sets the global organisation
 * number, creates the database, then its tables, then the rows. Tests reach the database through
 * the fixture's one open connection, and the destructor drops that connection and clears the
 * global.
 */
#include "AreaFixture.h"

#include "core/CGlobalVar.h"
#include "database/AreaPaths.h"
#include "database/CodeTables.h"
#include "database/TDM.h"
#include "platform/db/Connection.h"
#include "platform/db/Script.h"

#include <QDir>
#include <QFileInfo>

namespace maptest {

AreaFixture::AreaFixture()
{
    CGlobalVar::instance().setTxtIco(QString::fromLatin1(kIco));
    const QString path = area::databaseFile(QString::fromLatin1(kDbName));
    QDir().mkpath(QFileInfo(path).absolutePath());
    conn = std::make_unique<db::Connection>(path, db::Connection::OpenMode::Create);
    // The tables must exist before the code tables and the rows below can be inserted.
    TDM::runCreateTablesScript(*conn, TDM::readCreateTablesScript());
    UCreateTable::fillCodeTables(*conn);
    // Parcel 123/4 has parts 0 and 2, both on CLV 10, and building 501 is entered twice on
    // purpose: the detail test counts both rows. Parcel 300 has CLV 0, which no KN_VL row carries,
    // so it has no owner.
    db::runScript(*conn, QString::fromUtf8(R"SQL(
INSERT INTO KN_PA (CPA_PK, CPA_Kmen, CPA_Podl, CPA_Diel, CEL_FK, CLV, CLM, VYM, DRP, DON, DRV, UMP, PKK, PVZC, PVZR) VALUES
  (1, 123, 4, 0, 0, 10, 5, 500, 2, 0, 0, 1, 0, 12, 25),
  (2, 123, 0, 0, 0, 10, 5, 80, 7, 0, 0, 1, 0, 12, 25),
  (3, 200, 7, 2, 77, 11, 6, 900, 2, 0, 0, 2, 0, 3, 24),
  (4, 300, 0, 0, 0, 0, 6, 40, 2, 0, 0, 1, 0, 0, 0),
  (5, 123, 4, 2, 0, 10, 5, 20, 2, 0, 0, 1, 0, 12, 25);
INSERT INTO KN_EP (CPA, CPA_Kmen, CPA_Podl, CPA_Diel, CLV, CLM, VYM, DRP, DRV, UMP, NDP, PCP, CPU, PVZC, PVZR) VALUES
  (900, 123, 4, 0, 20, 9, 1500, 2, 0, 1, 0, 0, 0, 5, 20),
  (901, 55, 0, 0, 21, 9, 300, 2, 0, 1, 0, 0, 0, 6, 21);
INSERT INTO KN_VL (CLV, PCS, VLA, ICO, RCI, CIT, MEN, PVZC, PVZR) VALUES
  (10, 1, 'NOVÁK JÁN, Hlavná 1', '0', '5001011234', 1, 2, 12, 25),
  (10, 2, 'NOVÁKOVÁ MÁRIA', '0', '5551011234', 1, 2, 12, 25),
  (20, 1, 'O''BRIEN PATRIK', '0', '6001011234', 1, 1, 5, 20),
  (21, 1, 'NOVÁK JÁN, Hlavná 1', '0', '5001011234', 1, 1, 6, 21),
  (11, 1, 'KOVÁČ PETER', '0', '7001011234', 1, 1, 3, 24);
INSERT INTO KN_NJ (CEL_PK, ICO, NAJ) VALUES (77, '31234567', 'ŠTEFAN UŽÍVATEĽ');
INSERT INTO KN_CS (CPA_FK, CPA_Kmen, CPA_Podl, CPA_Diel, PEC, CLV, DRS, PKK, VYM, PVZC, PVZR) VALUES
  (1, 123, 4, 0, 501, 10, 10, 'rodinný dom', 120, 12, 25),
  (1, 123, 4, 0, 501, 10, 10, 'rodinný dom', 120, 12, 25),
  (900, 123, 4, 0, 502, 20, 18, 'garáž', 20, 5, 20),
  (3, 200, 7, 2, 503, 11, 10, 'chata', 60, 3, 24);
INSERT INTO KN_KatUdaje (KatNazov, CKU) VALUES ('Horná Lehota', 'KU123456');
)SQL"));
    db::Connection cat(area::cataloguePath());
    // Only the second row's dbName equals kDbName, so the tests expect "Lehota" and "Žilina"; the
    // other rows are decoys.
    db::runScript(cat, QString::fromUtf8(R"SQL(
INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName, dbObec, dbOkres) VALUES
  ('KU123456', '2025', '11', 'KU123456-112025', 'Horná Lehota', 0, '1234567801111711112025', 'Stará obec', 'Starý okres'),
  ('KU123456', '2026', '03', 'KU123456-032026', 'Horná Lehota', 1, '1234567801031703032026', 'Lehota', 'Žilina'),
  ('KU123456', '2026', '05', 'KU123456-052026', 'Horná Lehota', 1, '8765432101051705052026', 'Cudzia obec', 'Cudzí okres'),
  ('KU654321', '2026', '03', 'KU654321-032026', 'Dolná Lehota', 0, '1234567801031703032027', 'Dolná', 'Žilina');
)SQL"));
}

AreaFixture::~AreaFixture()
{
    conn.reset();
    // The singleton outlives the fixture, so the number would otherwise leak into later tests.
    CGlobalVar::instance().setTxtIco(QString());
}

// Sharing a name with the namespace is harmless: lookup before :: ignores functions.
db::Connection& AreaFixture::area()
{
    return *conn;
}

} // namespace maptest
