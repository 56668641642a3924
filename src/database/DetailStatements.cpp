/*
 * Builds the SELECT statements behind the detail views of users, owners, ownership sheets, parcels
 * and buildings; nothing is run here. Each function returns an SqlCommand whose keys travel as
 * bound parameters. Statements with a single key go through keyed, while parcelsOf and buildingsOn
 * hold the joins that several statements share, so a change in either reaches all of them. The
 * counts do not always use the same join or the same DISTINCT as the matching lists, so a count
 * and the number of listed rows can differ.
 */
#include "database/DetailStatements.h"

namespace detailsql {

namespace {

// The name includes its colon and must be spelled exactly as the placeholder in sql, since the
// value is matched to it by name.
SqlCommand keyed(const QString& sql, const char* name, qint64 key)
{
    SqlCommand c{sql, {}};
    c.bind(QLatin1String(name), key);
    return c;
}

// CIT is joined as text, so CIT 1 and MEN 2 give "1/2"; a null in either part makes the whole
// share null. The names are unqualified, so the list suits a FROM with KN_VL alone.
const char* kOwnerColumns =
    "CLV, VLA, PVZC, PVZR, PCS, ICO, RCI, CAST(CIT AS TEXT) || '/' || CAST(MEN AS TEXT) AS CIT";

// The join to KN_DRP drops a parcel whose DRP has no row there. DRP exists in both tables, so
// where and order must qualify it if they ever use it.
QString parcelsOf(const QString& table, const QString& celColumn, const QString& where, const QString& order)
{
    // The four texts go into one arg call, which fills every %1 at once and does not search the
    // inserted texts for further placeholders. With KN_EP, "%1.DRP" becomes KN_EP.DRP, the code,
    // beside KN_DRP.DRP, renamed KNDRP so that the two stay apart.
    return QStringLiteral("SELECT DISTINCT CPA_Kmen, CPA_Podl, CPA_Diel, VYM, %1.DRP AS DRP, %2, CLV, CLM, PVZC, PVZR,"
                          " KN_DRP.DRP AS KNDRP FROM %1, KN_DRP WHERE %3 AND KN_DRP.DRP_ID = %1.DRP ORDER BY %4")
        .arg(table, celColumn, where, order);
}

// The buildings of a parcel, by its register (see the header).
QString buildingsOn(UCreateTable::Register reg, const QString& columns)
{
    // DISTINCT keeps a building single even when several KN_PA rows carry the same CPA_PK.
    if (reg == UCreateTable::Register::C)
        return QStringLiteral("SELECT DISTINCT %1 FROM KN_CS, KN_PA WHERE KN_PA.CPA_PK = :idep AND KN_CS.CPA_FK = KN_PA.CPA_PK")
            .arg(columns);
    // Every register other than C comes here: the key finds the KN_EP row, and that row's CPA
    // finds the buildings. A null CPA matches none.
    return QStringLiteral("SELECT DISTINCT %1 FROM KN_CS, KN_EP WHERE KN_EP.ID_PK = :idep AND KN_CS.CPA_FK = KN_EP.CPA")
        .arg(columns);
}

} // namespace

SqlCommand getUser(qint64 user)
{
    return keyed(QStringLiteral("SELECT CEL_PK, ICO, NAJ FROM KN_NJ WHERE CEL_PK = :u"), ":u", user);
}

// Stems are counted, not parcels: 120/1 and 120/2 share the stem 120 and count once, while
// getUserParcels lists both.
SqlCommand countUserParcels(qint64 user)
{
    return keyed(QStringLiteral("SELECT COUNT(DISTINCT CPA_Kmen) AS numOfValue FROM KN_PA, KN_DRP"
                                " WHERE CEL_FK = :u AND DRP_ID = KN_PA.DRP"),
                 ":u", user);
}

SqlCommand getUserParcels(qint64 user)
{
    return keyed(parcelsOf(QStringLiteral("KN_PA"), QStringLiteral("CEL_FK"), QStringLiteral("CEL_FK = :u"),
                           QStringLiteral("CPA_PK")),
                 ":u", user);
}

// MEN is selected once more by itself because CIT already holds the joined share, from which the
// bare denominator could not be read as a number.
SqlCommand getOwner(qint64 owner)
{
    return keyed(QStringLiteral("SELECT DISTINCT %1, MEN FROM KN_VL WHERE ID_PK = :id").arg(QLatin1String(kOwnerColumns)),
                 ":id", owner);
}

// There is no KN_DRP join here, unlike in countUserParcels, so a parcel with an unknown DRP still
// counts.
SqlCommand countSheetParcelsC(qint64 sheet)
{
    return keyed(QStringLiteral("SELECT COUNT(DISTINCT CPA_Kmen) AS numOfValue FROM KN_PA WHERE CLV = :lv"), ":lv", sheet);
}

SqlCommand countSheetParcelsE(qint64 sheet)
{
    return keyed(QStringLiteral("SELECT COUNT(DISTINCT CPA_Kmen) AS numOfValue FROM KN_EP WHERE CLV = :lv"), ":lv", sheet);
}

SqlCommand getSheetParcelsC(qint64 sheet)
{
    return keyed(parcelsOf(QStringLiteral("KN_PA"), QStringLiteral("CEL_FK"), QStringLiteral("CLV = :lv"),
                           QStringLiteral("CPA_PK")),
                 ":lv", sheet);
}

// KN_EP rows get the constant '00000' under the name CEL, not CEL_FK. TDM::displayFormats
// therefore lists no CEL_FK for QDSParcelyEP; a format for it would make the query fail.
SqlCommand getSheetParcelsE(qint64 sheet)
{
    return keyed(parcelsOf(QStringLiteral("KN_EP"), QStringLiteral("'00000' AS CEL"), QStringLiteral("CLV = :lv"),
                           QStringLiteral("CPA")),
                 ":lv", sheet);
}

// Counts every KN_VL row of the sheet, whereas getSheetOwners merges rows that are equal in all
// the columns it selects.
SqlCommand countSheetOwners(qint64 sheet)
{
    return keyed(QStringLiteral("SELECT COUNT(*) AS numOfValue FROM KN_VL WHERE CLV = :lv"), ":lv", sheet);
}

SqlCommand getSheetOwners(qint64 sheet)
{
    return keyed(QStringLiteral("SELECT DISTINCT %1 FROM KN_VL WHERE CLV = :lv ORDER BY PCS").arg(QLatin1String(kOwnerColumns)),
                 ":lv", sheet);
}

// Both keys must meet on one sheet: an owner whose CLV differs from the parcel's gives no row. The
// empty texts stand in for the user columns, which getBuildingParcelHeader fills from KN_NJ.
SqlCommand getParcelEOwnerHeader(qint64 parcelKey, qint64 owner)
{
    SqlCommand c{QStringLiteral(
                     "SELECT KN_EP.CPA_Kmen, KN_EP.CPA_Podl, KN_EP.CPA_Diel, KN_EP.VYM, KN_EP.CLV, KN_EP.CLM, KN_EP.DRP,"
                     " KN_EP.UMP, 'E' AS PR, KN_VL.VLA, CAST(KN_VL.CIT AS TEXT) || '/' || CAST(KN_VL.MEN AS TEXT) AS CIT,"
                     " '' AS CEL_PK, '' AS ICO, '' AS NAJ, KN_DRP.DRP AS DRP_DRP"
                     " FROM KN_EP, KN_VL, KN_DRP"
                     " WHERE KN_EP.ID_PK = :idep AND KN_VL.ID_PK = :idvl AND KN_EP.CLV = KN_VL.CLV"
                     " AND KN_DRP.DRP_ID = KN_EP.DRP"),
                 {}};
    c.bind(QStringLiteral(":idep"), parcelKey);
    c.bind(QStringLiteral(":idvl"), owner);
    return c;
}

// The inner query takes the parcel with its code texts, and DISTINCT reduces it to one row when
// several buildings stand on it. Its joins are strict: without a building, or with a code absent
// from its table, there is no row. Only the user is optional, as the outer LEFT JOIN leaves the
// KN_NJ columns null. PAUMP, PADON and PADRV are the parcel's codes, renamed because UMP, DON and
// DRV carry the values from the code tables.
SqlCommand getBuildingParcelHeader(qint64 buildingParcelKey)
{
    return keyed(QStringLiteral(
                     "SELECT d.PVZC, d.PVZR, d.CPA_Kmen, d.CPA_Podl, d.CPA_Diel, d.VYM, d.CLV, d.CLM, KN_NJ.CEL_PK,"
                     " KN_NJ.ICO, KN_NJ.NAJ, d.DRP, d.PAUMP, d.PADON, d.PADRV, 'C' AS PR, '' AS VLA, '' AS CIT,"
                     " d.DRP_DRP, d.DON, d.UMP, d.DRV"
                     " FROM (SELECT DISTINCT KN_PA.CEL_FK, KN_PA.PVZC, KN_PA.PVZR, KN_PA.CPA_Kmen, KN_PA.CPA_Podl,"
                     " KN_PA.CPA_Diel, KN_PA.VYM, KN_PA.CLV, KN_PA.CLM, KN_PA.DRP, KN_PA.UMP AS PAUMP,"
                     " KN_PA.DON AS PADON, KN_PA.DRV AS PADRV, KN_DRP.DRP AS DRP_DRP, KN_DON.DON, KN_UMP.UMP, KN_DRV.DRV"
                     " FROM KN_PA, KN_DRP, KN_DON, KN_UMP, KN_DRV, KN_CS"
                     " WHERE KN_CS.CPA_FK = :idpa AND KN_CS.CPA_FK = KN_PA.CPA_PK AND KN_DRP.DRP_ID = KN_PA.DRP"
                     " AND KN_PA.DON = KN_DON.DON_ID AND KN_PA.UMP = KN_UMP.UMP_ID AND KN_PA.DRV = KN_DRV.DRV_ID) AS d"
                     " LEFT JOIN KN_NJ ON d.CEL_FK = KN_NJ.CEL_PK"),
                 ":idpa", buildingParcelKey);
}

// DISTINCT works over all KN_CS columns here, but over ten in getParcelBuildings, so two buildings
// that differ only in another column count as two and are listed as one row.
SqlCommand countParcelBuildings(qint64 parcelKey, UCreateTable::Register reg)
{
    return keyed(QStringLiteral("SELECT COUNT(*) AS numOfValue FROM (%1) AS Stavby")
                     .arg(buildingsOn(reg, QStringLiteral("KN_CS.*"))),
                 ":idep", parcelKey);
}

SqlCommand getParcelBuildings(qint64 parcelKey, UCreateTable::Register reg)
{
    return keyed(buildingsOn(reg, QStringLiteral("KN_CS.CPA_Kmen, KN_CS.CPA_Podl, KN_CS.CPA_Diel, KN_CS.VYM, KN_CS.PEC,"
                                                 " KN_CS.CLV, KN_CS.DRS, KN_CS.PKK, KN_CS.PVZC, KN_CS.PVZR")),
                 ":idep", parcelKey);
}

} // namespace detailsql
