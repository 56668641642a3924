/*
 * Supplies the map tests with their input and with a way to compare results. One part gives the
 * bytes of a small map and turns a parsed map into lines of text, so that whole maps can be
 * compared as string lists. The other part builds databases in the temporary program folder: a
 * catalogue that lists areas, and an area database filled with parcels. The two are tied by the
 * dbName, which must be the same in both calls for a catalogue row to lead to its database.
 */
#include "VgiFixtures.h"

#include "support/TempProgramFolder.h"
#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace vgitest {

QByteArray sampleVgi()
{
    // The first object is a closed square of 50 by 50: its last point repeats the first, 1100
    // 2100. The space after \x82 matters, since a hex escape swallows every hex digit that follows
    // it.
    return QByteArray(
        "&V KN123456\n"
        "&R 1000.00 2000.00 1500.00 2600.00 1000\n"
        "&B ROZSAH=TEST\n"
        "&B AKTUAL=01.02.2011 10:00\n"
        "&O KLADPAR 1\n"
        "&L P 1100.00 2100.00 K=1\n"
        "; L 1150.00 2100.00\n"
        "; L 1150.00 2150.00\n"
        "; L 1100.00 2150.00\n"
        "; L 1100.00 2100.00\n"
        "&T 1125.00 2125.00 '12/3' D=2 H=2.5 U=0\n"
        "&O ZNAK 2\n"
        "&L P 1200.00 2200.00 S=14 U=50\n"
        "&O HRANICA 3\n"
        "&L P 1300.00 2300.00 K=204\n"
        "; L 1350.00 2360.00\n"
        ";NL 1360.00 2370.00 K=1\n"
        "; L 1400.00 2400.00\n"
        "&T 1320.00 2330.00 'Nov\x82 pole' D=3 F=1 H=1.5 K=1 U=100\n"
        "&K\n");
}

QStringList dump(const TObjektMapa& map)
{
    // Y is written before X. Symbol 0, angle 0 and scale factor 1 are left out, so a plain point
    // is just (y,x,k), and one with symbol 14 and angle 50 ends in ",S14,U50". A polygon without
    // points still appears, as " P[]". Texts come after the polygons, so their order relative to
    // polygons in the map is not visible.
    QStringList out;
    for (const TObjektVrstva& o : map.getObjektVrstvaList()) {
        QString line = o.getMenoVrstvy() + QLatin1Char('#') + QString::number(o.getCisloObjektu());
        for (const TObjektPolygon& p : o.getObjektPolygonList()) {
            line += QLatin1String(" P[");
            QStringList pts;
            for (const TObjektPoint& pt : p.getObjektPointList()) {
                QString s = QStringLiteral("(%1,%2,%3").arg(pt.getPointY()).arg(pt.getPointX()).arg(pt.getKreslKluc());
                if (pt.getCisloZnaku())
                    s += QStringLiteral(",S%1").arg(pt.getCisloZnaku());
                if (pt.getAngle() != 0)
                    s += QStringLiteral(",U%1").arg(pt.getAngle());
                if (pt.getMierkovyFakto() != 1)
                    s += QStringLiteral(",M%1").arg(pt.getMierkovyFakto());
                pts << s + QLatin1Char(')');
            }
            line += pts.join(QLatin1Char(' ')) + QLatin1Char(']');
        }
        for (const TObjektText& t : o.getTextList())
            line += QStringLiteral(" T['%1' D%2 F%3 H%4 K%5 U%6 @%7,%8 v%9]")
                        .arg(t.getText())
                        .arg(t.getVztaznyBodText())
                        .arg(t.getFontTextu())
                        .arg(t.getVyskaTextu())
                        .arg(t.getFarbaTextu())
                        .arg(t.getUholTextu())
                        .arg(t.getPoint().getPointY())
                        .arg(t.getPoint().getPointX())
                        .arg(t.getVymera());
        out << line;
    }
    return out;
}

void makeCatalogue(const TempProgramFolder& folder, const QList<QPair<QString, QString>>& rows)
{
    QDir().mkpath(folder.file("Database/Default"));
    // An earlier catalogue goes first, so the table is created in a new file and a second call
    // replaces the rows instead of adding to them.
    QFile::remove(folder.file("Database/Default/Default.add"));
    db::Connection conn(folder.file("Database/Default/Default.add"), db::Connection::OpenMode::Create);
    conn.exec("CREATE TABLE databases (ID INTEGER PRIMARY KEY, CkuMenoSuboru TEXT, Rok INTEGER, Mesiac INTEGER,"
              " CKU TEXT, Nazov TEXT, selected INTEGER, dbName TEXT, dbObec TEXT, dbOkres TEXT)");
    db::Statement ins(conn, "INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName)"
                            " VALUES (?1, 2011, 1, ?2, 'Obec', 0, ?3)");
    for (const auto& r : rows) {
        // The first column takes the first eight characters of the CKU: "12345678_1" is stored as
        // "12345678", while the CKU column keeps it whole.
        ins.bind(1, r.first.left(8)).bind(2, r.first).bind(3, r.second);
        ins.exec();
        // The statement is prepared once; the reset readies it for the next row's values.
        ins.reset();
    }
}

void makeAreaDatabase(const TempProgramFolder& folder, const QString& dbName, const QString& cku,
                      const QList<Parcel>& pa, const QList<Parcel>& ep)
{
    const QString dir = folder.file("Database/" + dbName);
    QDir().mkpath(dir);
    db::Connection conn(dir + "/" + dbName + ".add", db::Connection::OpenMode::Create);
    // ORDAVIN_SHIPPED_DIR must name the shipped folder, because the tables come from its script
    // and the inserts below rely on them.
    QFile script(qEnvironmentVariable("ORDAVIN_SHIPPED_DIR") + "/Database/Default/CreateTables.sql");
    script.open(QIODevice::ReadOnly);
    db::runScript(conn, QString::fromUtf8(script.readAll()));
    db::Statement k(conn, "INSERT INTO KN_KatUdaje (KatNazov, CKU) VALUES ('Obec', ?1)");
    k.bind(1, cku).exec();
    for (const char* table : {"KN_PA", "KN_EP"}) {
        // A table name cannot be a bound parameter, so it is put into the text; arg replaces %1
        // and leaves ?1 to ?4 for the binding.
        db::Statement ins(conn, QString("INSERT INTO %1 (CPA_Kmen, CPA_Podl, CPA_Diel, VYM) VALUES (?1, ?2, ?3, ?4)").arg(table));
        // Both lists are const references of one type, so the choice copies nothing.
        for (const Parcel& p : (QString(table) == "KN_PA" ? pa : ep)) {
            ins.bind(1, p.kmen).bind(2, p.podl).bind(3, p.diel).bind(4, p.vym);
            ins.exec();
            ins.reset();
        }
    }
}

} // namespace vgitest
