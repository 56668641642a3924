#include "map/CSelectCommand.h"

#include "database/CSQLCommand.h"

#include <QRegularExpression>
#include <QStringList>

std::optional<ParcelKey> ParcelKey::parse(const QString& text, const QString& pr)
{
    ParcelKey key;
    key.pr = pr;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return key;
    const QStringList pieces = words.last().split(QLatin1Char('/'));
    if (pieces.size() > 3)
        return std::nullopt;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    qint64* fields[] = {&key.kmen, &key.podl, &key.diel};
    for (int i = 0; i < pieces.size(); ++i) {
        if (pieces[i].isEmpty())
            continue;  // "12//3": an empty piece is 0
        if (!digits.match(pieces[i]).hasMatch())
            return std::nullopt;
        *fields[i] = pieces[i].toLongLong();
    }
    return key;
}

QString parcelText(qint64 kmen, qint64 podl, qint64 diel)
{
    QString s = QString::number(kmen);
    if (podl != 0)
        s += QLatin1Char('/') + QString::number(podl);
    if (diel != 0)
        s += QLatin1Char('/') + QString::number(diel);
    return s;
}

namespace {

// The parcel condition on a table; the subdivision condition is left out when asked to.
QString cond(const QString& table, const ParcelKey& p, bool podl = true)
{
    QString s = table + QStringLiteral(".CPA_Kmen = :kmen");
    if (podl)
        s += QStringLiteral(" AND ") + table + QStringLiteral(".CPA_Podl = :podl");
    if (p.diel != 0)
        s += QStringLiteral(" AND ") + table + QStringLiteral(".CPA_Diel = :diel");
    return s;
}

SqlCommand bound(const QString& sql, const ParcelKey& p)
{
    SqlCommand c{sql, {}};
    c.bind(QStringLiteral(":kmen"), p.kmen);
    if (sql.contains(QLatin1String(":podl")))
        c.bind(QStringLiteral(":podl"), p.podl);
    if (p.diel != 0)
        c.bind(QStringLiteral(":diel"), p.diel);
    c.bind(QStringLiteral(":pr"), p.pr.trimmed().toUpper());
    return c;
}

// The sheets of the parcel with its register: C rows of KN_PA and E rows of KN_EP.
QString sheetsOf(const ParcelKey& p)
{
    return QStringLiteral("SELECT CLV FROM (SELECT KN_PA.CLV AS CLV, 'C' AS PR FROM KN_PA WHERE %1"
                          " UNION ALL SELECT KN_EP.CLV, 'E' FROM KN_EP WHERE %2) WHERE PR = :pr")
        .arg(cond(QStringLiteral("KN_PA"), p), cond(QStringLiteral("KN_EP"), p));
}

QString buildings(const ParcelKey& p)
{
    const QString cols = QStringLiteral(
        "KN_CS.CPA_Kmen AS CPA_Kmen, KN_CS.CPA_Podl AS CPA_Podl, KN_CS.CPA_Diel AS CPA_Diel, KN_CS.VYM AS VYM,"
        " KN_CS.PEC AS PEC, KN_CS.CLV AS CLV, KN_CS.DRS AS DRS, KN_CS.PKK AS PKK, KN_CS.PVZC AS PVZC,"
        " KN_CS.PVZR AS PVZR");
    return QStringLiteral("SELECT %1, 'C' AS PR FROM KN_CS JOIN KN_PA ON KN_PA.CPA_PK = KN_CS.CPA_FK WHERE %2"
                          " UNION ALL SELECT %1, 'E' FROM KN_CS JOIN KN_EP ON KN_EP.CPA = KN_CS.CPA_FK WHERE %3")
        .arg(cols, cond(QStringLiteral("KN_PA"), p), cond(QStringLiteral("KN_EP"), p));
}

QString detail2(const ParcelKey& p)
{
    return QStringLiteral(
               "SELECT d.CPA_Diel AS CPA_Diel, d.VYM AS VYM, d.PADRP AS PADRP, d.PAUMP AS PAUMP, d.PADON AS PADON,"
               " d.PADRV AS PADRV, d.CEL_FK AS CEL_FK, d.PR AS PR, KN_DRP.DRP AS DRP_DRP, KN_UMP.UMP AS UMP_UMP,"
               " KN_DON.DON AS DON_DON, KN_DRV.DRV AS DRV_DRV"
               " FROM (SELECT CPA_Diel, VYM, DRP AS PADRP, UMP AS PAUMP, DON AS PADON, DRV AS PADRV, CEL_FK,"
               " 'C' AS PR FROM KN_PA WHERE %1"
               " UNION ALL SELECT CPA_Diel, VYM, DRP, UMP, 0, DRV, 0, 'E' FROM KN_EP WHERE %2) d"
               " LEFT JOIN KN_DRP ON d.PADRP = KN_DRP.DRP_ID LEFT JOIN KN_UMP ON d.PAUMP = KN_UMP.UMP_ID"
               " LEFT JOIN KN_DON ON d.PADON = KN_DON.DON_ID LEFT JOIN KN_DRV ON d.PADRV = KN_DRV.DRV_ID"
               " WHERE d.PR = :pr")
        .arg(cond(QStringLiteral("KN_PA"), p), cond(QStringLiteral("KN_EP"), p));
}

// Users are held by C parcels only (KN_EP has no user column): an E parcel has none, also when a
// C parcel of the same number has users.
QString njJoin(const ParcelKey& p)
{
    return QStringLiteral("FROM KN_PA JOIN KN_NJ ON KN_PA.CEL_FK = KN_NJ.CEL_PK WHERE :pr = 'C' AND ")
         + cond(QStringLiteral("KN_PA"), p);
}

const QString kNumberOrder = QStringLiteral(
    " ORDER BY znak, CAST(CPA_Kmen AS INTEGER), CAST(CPA_Podl AS INTEGER), CAST(CPA_Diel AS INTEGER)");

QString hits(const QString& table, const QString& znak, const QString& rest)
{
    return QStringLiteral("SELECT %1.CPA_Kmen AS CPA_Kmen, %1.CPA_Podl AS CPA_Podl, %1.CPA_Diel AS CPA_Diel,"
                          " '%2' AS znak %3")
        .arg(table, znak, rest);
}

SqlCommand search(const QString& inner, const QString& param, const QVariant& value)
{
    SqlCommand c{QStringLiteral("SELECT DISTINCT CPA_Kmen, CPA_Podl, CPA_Diel, znak FROM (") + inner
                     + QLatin1Char(')') + kNumberOrder,
                 {}};
    c.bind(param, value);
    return c;
}

} // namespace

SqlCommand CSelectCommand::getCommandVlastnikCount(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT COUNT(DISTINCT KN_VL.ID_PK) AS numOfValue FROM KN_VL WHERE KN_VL.CLV IN (")
                     + sheetsOf(p) + QLatin1Char(')'),
                 p);
}

SqlCommand CSelectCommand::getCommandVlastnikParcely(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT DISTINCT KN_VL.CLV AS CLV, VLA, PVZC, PVZR, PCS, ICO, RCI, CIT, MEN FROM KN_VL"
                                " WHERE KN_VL.CLV IN (")
                     + sheetsOf(p) + QStringLiteral(") ORDER BY CAST(KN_VL.CLV AS INTEGER), CAST(PCS AS INTEGER), VLA"),
                 p);
}

SqlCommand CSelectCommand::getCommandStavbyCount(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT COUNT(*) AS numOfValue FROM (") + buildings(p) + QStringLiteral(") WHERE PR = :pr"), p);
}

SqlCommand CSelectCommand::getCommandStavby(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT DISTINCT * FROM (") + buildings(p)
                     + QStringLiteral(") WHERE PR = :pr ORDER BY CAST(PEC AS INTEGER), CAST(CPA_Kmen AS INTEGER),"
                                      " CAST(CPA_Podl AS INTEGER), CAST(CPA_Diel AS INTEGER)"),
                 p);
}

SqlCommand CSelectCommand::getCommandDetailPart1(const ParcelKey& p)
{
    const bool podl = p.podl != 0;
    return bound(QStringLiteral("SELECT DISTINCT * FROM (SELECT PVZC, PVZR, CPA_Kmen, CPA_Podl, CLV, CLM, 'C' AS PR"
                                " FROM KN_PA WHERE %1 UNION ALL SELECT PVZC, PVZR, CPA_Kmen, CPA_Podl, CLV, CLM, 'E'"
                                " FROM KN_EP WHERE %2) WHERE PR = :pr")
                     .arg(cond(QStringLiteral("KN_PA"), p, podl), cond(QStringLiteral("KN_EP"), p, podl)),
                 p);
}

SqlCommand CSelectCommand::getCommandDetailNajomnikyCount(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT COUNT(DISTINCT KN_NJ.CEL_PK) AS numOfValue ") + njJoin(p), p);
}

SqlCommand CSelectCommand::getCommandDetailNajomniky(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT DISTINCT KN_NJ.CEL_PK AS CEL_PK, KN_NJ.ICO AS ICO, KN_NJ.NAJ AS NAJ ") + njJoin(p)
                     + QStringLiteral(" ORDER BY CAST(KN_NJ.CEL_PK AS INTEGER)"),
                 p);
}

SqlCommand CSelectCommand::getCommandDetailDBCtrlDetail2Count(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT COUNT(*) AS numOfValue FROM (") + detail2(p) + QLatin1Char(')'), p);
}

SqlCommand CSelectCommand::getCommandDetailDBCtrlDetail2(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT DISTINCT * FROM (") + detail2(p) + QStringLiteral(") ORDER BY CPA_Diel"), p);
}

SqlCommand CSelectCommand::getCommandCLV(const ParcelKey& p)
{
    return bound(QStringLiteral("SELECT CLV, PR FROM (SELECT KN_EP.CLV AS CLV, 'E' AS PR FROM KN_EP WHERE %1"
                                " UNION ALL SELECT KN_PA.CLV, 'C' FROM KN_PA WHERE %2) WHERE PR = :pr")
                     .arg(cond(QStringLiteral("KN_EP"), p), cond(QStringLiteral("KN_PA"), p)),
                 p);
}

SqlCommand CSelectCommand::getAllColumnFromDatabasesByMapaNameKU(const QString& nameKU)
{
    return CSQLCommand::getAllColumnFromDatabasesByMapaNameKU(nameKU, QString());
}

SqlCommand CSelectCommand::getAllColumnFromDatabasesByMapaNameKUIco(const QString& nameKU, const QString& ico)
{
    return CSQLCommand::getAllColumnFromDatabasesByMapaNameKU(nameKU, ico);
}

SqlCommand CSelectCommand::hladatPodlaMenoVlastnika(const QString& text)
{
    const QString like = QStringLiteral("WHERE upper(KN_VL.VLA) LIKE '%' || upper(:t) || '%'");
    return search(hits(QStringLiteral("KN_PA"), QStringLiteral("KN"), QStringLiteral("FROM KN_PA JOIN KN_VL ON KN_VL.CLV = KN_PA.CLV ") + like)
                      + QStringLiteral(" UNION ALL ")
                      + hits(QStringLiteral("KN_EP"), QStringLiteral("UO"), QStringLiteral("FROM KN_EP JOIN KN_VL ON KN_VL.CLV = KN_EP.CLV ") + like),
                  QStringLiteral(":t"), text);
}

SqlCommand CSelectCommand::hladatPodlaMenoNajomnika(const QString& text)
{
    return search(hits(QStringLiteral("KN_PA"), QStringLiteral("KN"),
                       QStringLiteral("FROM KN_PA JOIN KN_NJ ON KN_PA.CEL_FK = KN_NJ.CEL_PK"
                                      " WHERE upper(KN_NJ.NAJ) LIKE '%' || upper(:t) || '%'")),
                  QStringLiteral(":t"), text);
}

SqlCommand CSelectCommand::hladatPodlaSupisneCislo(qint64 n)
{
    return search(hits(QStringLiteral("KN_CS"), QStringLiteral("KN"), QStringLiteral("FROM KN_CS WHERE KN_CS.PEC = :n")),
                  QStringLiteral(":n"), n);
}

SqlCommand CSelectCommand::hladatPodlaEvidencnyList(qint64 n)
{
    return search(hits(QStringLiteral("KN_PA"), QStringLiteral("KN"),
                       QStringLiteral("FROM KN_PA JOIN KN_NJ ON KN_PA.CEL_FK = KN_NJ.CEL_PK WHERE KN_NJ.CEL_PK = :n")),
                  QStringLiteral(":n"), n);
}

SqlCommand CSelectCommand::hladatPodlaListVlastnictva(qint64 n)
{
    return search(hits(QStringLiteral("KN_PA"), QStringLiteral("KN"), QStringLiteral("FROM KN_PA WHERE KN_PA.CLV = :n"))
                      + QStringLiteral(" UNION ALL ")
                      + hits(QStringLiteral("KN_EP"), QStringLiteral("UO"), QStringLiteral("FROM KN_EP WHERE KN_EP.CLV = :n")),
                  QStringLiteral(":n"), n);
}
