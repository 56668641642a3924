/*
 * Sets up two periods of one area for owner comparisons and turns comparison rows into plain text.
 * The constructor calls addArea for the older period, then for the newer one, and last makes the
 * newer one the open area in CGlobalVar. The folder member is constructed before that body runs,
 * so the temporary program folder is there when the first database is written. describe works
 * apart from the fixture, on rows that are already fetched.
 */
#include "ZmenaFixture.h"

#include "core/CGlobalVar.h"
#include "database/AreaPaths.h"
#include "database/TDM.h"
#include "ownerchange/OwnerComparison.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"

#include <QDir>

// Gives 26 + 140 + 7 = 173 characters, past the 154 that matter here; the distinct ending shows
// whether the name was cut. It holds no single quote, which lets the constructor splice it into
// SQL text.
QString ZmenaFixture::longName()
{
    return QStringLiteral("Poľnohospodárske družstvo ") + QString(140, u'x') + QStringLiteral(" koniec");
}

QString ZmenaFixture::addArea(const QString& dbName, const QString& date, const QString& cku, const QString& inserts,
                              bool selected)
{
    QDir().mkpath(area::folder(dbName));
    {
        // The inner block closes the area database before the catalogue is opened. The tables must
        // be created first, as both the KN_KatUdaje row and the caller's inserts need them.
        db::Connection conn(area::databaseFile(dbName), db::Connection::OpenMode::Create);
        TDM::runCreateTablesScript(conn, TDM::readCreateTablesScript());
        db::Statement kat(conn, QStringLiteral("INSERT INTO KN_KatUdaje (KatNazov, FileCreateDatum, CKU) VALUES ('Testovo', ?, ?)"));
        kat.bind(1, date).bind(2, cku.left(8));
        kat.exec();
        db::runScript(conn, inserts);
    }
    // Opened without Create, so the catalogue file has to exist already.
    db::Connection catalogue(area::cataloguePath());
    db::Statement row(catalogue, QStringLiteral("INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName)"
                                                " VALUES (?, ?, ?, ?, 'Testovo', ?, ?)"));
    // For "KU123456-012015", left(8) is "KU123456", right(4) the year "2015" and mid(9, 2) the
    // month "01"; a cku of another shape would give wrong columns.
    row.bind(1, cku.left(8)).bind(2, cku.right(4)).bind(3, cku.mid(9, 2)).bind(4, cku).bind(5, selected ? 1 : 0).bind(6, dbName);
    row.exec();
    return dbName;
}

ZmenaFixture::ZmenaFixture()
{
    const QString name = longName();
    // Parcel 13 with its CLV 4 exists in this period only. The raw literal is split inside the
    // quotes of one VLA value so that the long name can be inserted there.
    older = addArea(QStringLiteral("1234567801011512012015"), QStringLiteral("15.01.2015"), QStringLiteral("KU123456-012015"),
                    QStringLiteral(R"SQL(
INSERT INTO KN_PA (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, PVZR) VALUES
  (10, 0, 0, 1, 1000, 9), (11, 2, 0, 2, 500, 9), (13, 0, 0, 4, 80, 9), (14, 0, 0, 5, 90, 9);
INSERT INTO KN_EP (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, PVZR) VALUES (20, 0, 0, 3, 2000, 9), (21, 0, 0, 6, 300, 9);
INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZR, PRI, MNO) VALUES
  (1, 1, 1, 2, 'Novák Ján', '0', '5501011234', 10, '', ''),
  (1, 2, 1, 2, 'Kováč Peter', '0', '6001011234', 10, '', ''),
  (2, 1, 1, 2, 'Horváth Eva', '0', '7001011234', 12, 'Horváth', 'Eva'),
  (2, 2, 1, 2, 'Kráľ Milan', '0', '7101011234', 12, '', ''),
  (3, 1, 1, 1, 'Šimko Ján', '0', '4501011234', 11, '', ''),
  (4, 1, 1, 1, 'Žiak Jozef', '0', '4601011234', 11, '', ''),
  (5, 1, 1, 1, 'Hôrka Dáša', '0', '4701011234', 11, '', ''),
  (6, 1, 1, 3, 'Obec Testovo', '00312345', '0', 8, '', ''),
  (6, 2, 1, 3, ')SQL") + name + QStringLiteral(R"SQL(', '35123456', '0', 8, '', ''),
  (6, 3, 1, 3, 'Vŕba Ondrej', '0', '5201011234', 8, 'Vŕba', 'Ondrej');
)SQL"));
    // CLV 6 keeps the ICO 00312345 under another name, while its other two owners are gone.
    newer = addArea(QStringLiteral("1234567802022012062017"), QStringLiteral("20.06.2017"), QStringLiteral("KU123456-062017"),
                    QStringLiteral(R"SQL(
INSERT INTO KN_PA (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, PVZR) VALUES
  (10, 0, 0, 1, 1000, 9), (11, 2, 0, 2, 500, 9), (12, 0, 0, 7, 60, 17), (14, 0, 0, 5, 90, 9);
INSERT INTO KN_EP (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, PVZR) VALUES (20, 0, 0, 3, 2000, 9), (21, 0, 0, 6, 300, 9);
INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZR, PRI, MNO) VALUES
  (1, 1, 1, 2, '  novák ján ', '0', '5501011234 ', 17, '', ''),
  (1, 2, 1, 3, 'Kováč Peter', '0', '6001011234', 16, '', ''),
  (2, 1, 1, 1, 'Baláž Ivan', '0', '8001011234', 17, '', ''),
  (7, 1, 1, 1, 'Ďurčo Milan', '0', '8101011234', 17, '', ''),
  (5, 1, 1, 1, 'Hôrka Dáša ml.', '0', '4701011234', 15, '', ''),
  (3, 1, 1, 1, 'ŠIMKO JÁN', '0', '4501011234', 16, '', ''),
  (6, 1, 1, 1, 'Mesto Testovo', '00312345', '0', 17, '', '');
)SQL"),
                    true);
    CGlobalVar& g = CGlobalVar::instance();
    g.setDbNameFromDBDefault(newer);
    g.setKufileName(QStringLiteral("KU123456-062017"));
    g.setTxtIco(QStringLiteral("12345678"));
}

QStringList describe(const db::Rows& rows)
{
    QStringList out;
    using namespace zmena;
    // One line per row, in the order of the rows; no rows give an empty list. The column positions
    // come from the zmena names, so rows of another query don't fit.
    for (const QVariantList& r : rows.rows) {
        QString older = valueText(r.at(VLA_1));
        older.replace(kLineSeparator, QStringLiteral(" / "));
        out << QStringList{valueText(r.at(CisloParcely)), valueText(r.at(Parcela)), valueText(r.at(VYM)),
                           valueText(r.at(CIT)) + u'/' + valueText(r.at(MEN)), valueText(r.at(CLV)), valueText(r.at(VLA)), older}
                   .join(u'|');
    }
    return out;
}
