/*
 * Builds the SELECT statements about sheets, owners, parcels, flats and buildings, and runs none
 * of them: each builder returns an SqlCommand with its keys bound by name. The queries keyed by a
 * sheet go through sheetCommand; the parcel queries bind their own keys. Common pieces of SQL,
 * such as the composed parcel number or the parcel C with its code texts, are spliced in as text,
 * so a change to one reaches each statement that uses it. A named parameter inside a piece must be
 * bound by the builder that embeds it. No state is kept between calls.
 */
#include "database/UCreateTable.h"

#include <stdexcept>

namespace UCreateTable {

namespace {

// The SQL must name its sheet parameter :clv. It may do so several times, as both halves of a
// union do: the one value bound here serves every occurrence.
SqlCommand sheetCommand(const QString& sql, qint64 sheet)
{
    // The parameter list starts empty; the SQL text itself never contains the sheet number.
    SqlCommand c{sql, {}};
    c.bind(QStringLiteral(":clv"), sheet);
    return c;
}

// A share as text: CIT "/" MEN, whole numbers without a decimal part.
QString share(const QString& table)
{
    // CIT 1 and MEN 2 give "1/2". A NULL on either side makes the whole text NULL, so an owner
    // missing from a left join yields NULL and not a lone "/".
    return QStringLiteral("CAST(%1.CIT AS TEXT) || '/' || CAST(%1.MEN AS TEXT)").arg(table);
}

// The owner KN_VL of the row has no title of his own (by sheet and order number): two people
// of one name are two owners, each with or without a title.
const char* kOwnerWithoutTitle =
    "NOT EXISTS (SELECT 1 FROM KN_PV"
    " WHERE KN_PV.CLV = KN_VL.CLV AND KN_PV.PCS = KN_VL.PCS AND KN_PV.CDE = 3)";

// The parcel C of the key with its four code texts. A code missing from its code table gives
// no row (inner joins), as the detail windows always showed it.
QString parcelCWithCodes(const QString& landKindName)
{
    // The parameter :idep stays open for the embedding builder to bind. The raw codes of UMP, DON
    // and DRV are renamed PAUMP, PADON and PADRV because the plain names carry the texts; DRP
    // keeps the raw code, so its text needs the name passed in.
    return QStringLiteral(
               "SELECT KN_PA.CPA_PK AS IDEP, KN_PA.PVZC, KN_PA.PVZR, KN_PA.CPA_Kmen, KN_PA.CPA_Podl, KN_PA.CPA_Diel,"
               " KN_PA.VYM, KN_PA.CLV, KN_PA.CLM, KN_PA.DRP, KN_PA.CEL_FK, KN_PA.UMP AS PAUMP, KN_PA.DON AS PADON,"
               " KN_PA.DRV AS PADRV, 'C' AS PR, KN_DRP.DRP AS %1, KN_DON.DON, KN_UMP.UMP, KN_DRV.DRV"
               " FROM KN_PA, KN_DRP, KN_DON, KN_UMP, KN_DRV"
               " WHERE KN_PA.CPA_PK = :idep AND KN_PA.DRP = KN_DRP.DRP_ID AND KN_PA.DON = KN_DON.DON_ID"
               " AND KN_PA.UMP = KN_UMP.UMP_ID AND KN_PA.DRV = KN_DRV.DRV_ID")
        .arg(landKindName);
}

} // namespace

// Parts that are NULL or 0 are left out: stem 120 gives "120", with CPA_Podl 4 "120/4", with
// CPA_Diel 3 alone "120/3", with both "120/4/3". The middle part is not marked when missing, so
// the text cannot be split back reliably. The argument is a table name or alias of the surrounding
// query and goes into the SQL as it is.
QString composedParcelNumber(const QString& t)
{
    return QStringLiteral(
               "CASE WHEN IFNULL(%1.CPA_Podl, 0) = 0 AND IFNULL(%1.CPA_Diel, 0) = 0 THEN CAST(%1.CPA_Kmen AS TEXT)"
               " WHEN IFNULL(%1.CPA_Podl, 0) = 0 THEN CAST(%1.CPA_Kmen AS TEXT) || '/' || CAST(%1.CPA_Diel AS TEXT)"
               " WHEN IFNULL(%1.CPA_Diel, 0) = 0 THEN CAST(%1.CPA_Kmen AS TEXT) || '/' || CAST(%1.CPA_Podl AS TEXT)"
               " ELSE CAST(%1.CPA_Kmen AS TEXT) || '/' || CAST(%1.CPA_Podl AS TEXT) || '/' || CAST(%1.CPA_Diel AS TEXT) END")
        .arg(t);
}

// Titles (CDE 3) whose order number PCS belongs to an owner of the sheet; getTitulkyNadob returns
// the rest. DISTINCT folds the repeats that arise when several owner rows share one PCS.
SqlCommand getTitulky(qint64 sheet)
{
    return sheetCommand(QStringLiteral(
                            "SELECT DISTINCT KN_PV.POZ, KN_PV.PVZC, KN_PV.PVZR FROM KN_VL, KN_PV"
                            " WHERE KN_PV.CLV = :clv AND KN_PV.CLV = KN_VL.CLV AND (KN_PV.CDE = 3) AND KN_PV.PCS = KN_VL.PCS"),
                        sheet);
}

// The entries of the sheet other than titles. The join ties owners by sheet only, so each entry
// would come once per owner without DISTINCT, and a sheet with no owner rows gives nothing. An
// entry whose CDE is NULL is left out too, as NOT of an unknown comparison is not true.
SqlCommand getPoznIneUdaje(qint64 sheet)
{
    return sheetCommand(QStringLiteral(
                            "SELECT DISTINCT KN_PV.POZ, KN_PV.PVZC, KN_PV.PVZR FROM KN_VL, KN_PV"
                            " WHERE KN_PV.CLV = :clv AND KN_PV.CLV = KN_VL.CLV AND NOT (KN_PV.CDE = 3)"),
                        sheet);
}

// Covers the titles with PCS 0. The count runs over the join with the owners of the sheet, one for
// each pair: two such titles and three owner rows give 6, and a sheet without owners gives 0.
SqlCommand getPocetTitulkovLV(qint64 sheet)
{
    return sheetCommand(QStringLiteral(
                            "SELECT count(*) AS NumberOfValues FROM KN_PV, KN_VL"
                            " WHERE KN_VL.CLV = KN_PV.CLV AND KN_PV.CDE = 3 AND KN_PV.PCS = 0 AND KN_VL.CLV = :clv"),
                        sheet);
}

// Titles of the sheet whose PCS matches none of its owners. With owners 1 and 2 and titles for 0,
// 1 and 2, the inner select lists 1 and 2, and only the title for 0 remains. The equality of the
// two PCS columns also keeps NULL out of that list; a NULL there would make the NOT IN reject the
// other rows.
SqlCommand getTitulkyNadob(qint64 sheet)
{
    return sheetCommand(QStringLiteral(
                            "SELECT DISTINCT KN_PV.POZ, KN_PV.PVZC, KN_PV.PVZR FROM KN_PV, KN_VL"
                            " WHERE KN_VL.CLV = KN_PV.CLV AND KN_PV.CDE = 3 AND KN_VL.CLV = :clv"
                            " AND NOT KN_PV.PCS IN"
                            " (SELECT DISTINCT KN_PV.PCS FROM KN_PV, KN_VL"
                            " WHERE KN_VL.CLV = KN_PV.CLV AND KN_PV.CDE = 3 AND KN_VL.CLV = :clv AND KN_PV.PCS = KN_VL.PCS)"),
                        sheet);
}

// An owner comes once for each of his titles, or once with blank title columns when he has none.
// Both halves test the same sheet, PCS and CDE, so no owner falls into both and UNION ALL needs no
// folding between them.
SqlCommand getVlastniciTitulky(qint64 sheet)
{
    // The outer SELECT is there for the sort: SQLite lets a union be ordered only by its result
    // columns, not by expressions such as these casts. The casts make "9" come before "10", which
    // the text columns alone would not.
    return sheetCommand(
        QStringLiteral(
            "SELECT * FROM (SELECT DISTINCT KN_VL.PCS, KN_VL.VLA, KN_VL.CIT, KN_VL.MEN, KN_PV.POZ,"
            " CAST(KN_PV.PVZC AS TEXT) AS PVZC, CAST(KN_PV.PVZR AS TEXT) AS PVZR, 'Titulky:' AS titl, '/' AS lomeno"
            " FROM KN_VL, KN_PV"
            " WHERE KN_PV.CLV = :clv AND KN_PV.CLV = KN_VL.CLV AND (KN_PV.CDE = 3) AND KN_PV.PCS = KN_VL.PCS"
            " UNION ALL"
            " SELECT DISTINCT KN_VL.PCS, KN_VL.VLA, KN_VL.CIT, KN_VL.MEN, '' AS POZ, '' AS PVZC, '' AS PVZR, '' AS titl, '' AS lomeno"
            " FROM KN_VL"
            " WHERE KN_VL.CLV = :clv AND %1)"
            " ORDER BY PCS, CAST(PVZR AS INTEGER), CAST(PVZC AS INTEGER), POZ")
            .arg(QLatin1String(kOwnerWithoutTitle)),
        sheet);
}

// The same statement as getVlastniciTitulky, and so is getVlastniciTitulky3: a change there
// reaches the callers of all three names.
SqlCommand getVlastniciTitulky2(qint64 sheet)
{
    return getVlastniciTitulky(sheet);
}

SqlCommand getVlastniciTitulky3(qint64 sheet)
{
    return getVlastniciTitulky(sheet);
}

namespace {

// The flats or spaces of a sheet's owners: each with every acquisition title of its owner, then
// once more without a title for the owners that have none of their own; the untitled rows carry
// untitledMarks as the heading columns titl and lomeno. By use code, then owner order number,
// entrance and the unit's number.
SqlCommand spacesWithTitles(qint64 sheet, const QString& columns, const QString& ownersWhere,
                            const QString& untitledMarks, const QString& unitNumber)
{
    // The two halves match by position, so untitledMarks must supply exactly two columns, titl and
    // then lomeno. The sort works on result names: the column list passed in has to contain CIB,
    // PCS, CIV and the name given as unitNumber.
    return sheetCommand(
        QStringLiteral(
            "SELECT DISTINCT %1, KN_PV.POZ, CAST(KN_PV.PVZC AS TEXT) AS PVPVZC, CAST(KN_PV.PVZR AS TEXT) AS PVPVZR,"
            " 'Titulky:' AS titl, '/' AS lomeno"
            " FROM KN_VL, KN_BP, KN_BNP, KN_CIB, KN_PV"
            " WHERE %2 AND KN_PV.CLV = KN_VL.CLV AND KN_PV.PCS = KN_VL.PCS AND KN_PV.CDE = 3"
            " UNION ALL"
            " SELECT DISTINCT %1, '' AS POZ, '' AS PVPVZC, '' AS PVPVZR, %4"
            " FROM KN_VL, KN_BP, KN_BNP, KN_CIB"
            " WHERE %2 AND %3"
            " ORDER BY CIB, PCS, CIV, %5")
            .arg(columns, ownersWhere, QLatin1String(kOwnerWithoutTitle), untitledMarks, unitNumber),
        sheet);
}

} // namespace

SqlCommand getBytyTitulky(qint64 sheet)
{
    // The aliases that repeat the column's own name are needed by the ORDER BY of the union. Here
    // CIT and MEN are the flat's values from KN_BP, while CIT_1 and MEN_1 are the owner's.
    const QString columns = QStringLiteral(
        "KN_BP.CIV AS CIV, KN_BP.CIP AS CIP, KN_BP.CLV, KN_BP.PCS AS PCS, KN_BP.PVZC, KN_BP.PVZR, KN_BP.CIT, KN_BP.MEN,"
        " KN_VL.VLA, KN_VL.CIT AS CIT_1, KN_VL.MEN AS MEN_1, KN_BNP.BNP, KN_BP.CIB AS CIB, KN_VL.ICO");
    // Nothing here ties KN_CIB, which the shared statement lists in FROM: each flat is met once
    // per row of that table, and DISTINCT folds the repeats.
    const QString flatsOfOwners = QStringLiteral(
        "KN_VL.CLV = :clv AND KN_BP.CLV = KN_VL.CLV AND KN_BP.PCS = KN_VL.PCS"
        " AND KN_BP.BNP = KN_BNP.BNP_ID AND KN_BNP.BNP_ID = 1");
    return spacesWithTitles(sheet, columns, flatsOfOwners, QStringLiteral("'' AS titl, '' AS lomeno"), QStringLiteral("CIP"));
}

SqlCommand getNebytPriestoryTitulky(qint64 sheet)
{
    // The names are the other way round than in getBytyTitulky: CIT and MEN are the owner's values
    // from KN_VL, and CIT_1 and MEN_1 those of the space. Code that reads both results must not
    // swap them.
    const QString columns = QStringLiteral(
        "KN_VL.VLA, KN_BP.CIB AS CIB, KN_BP.CNP AS CNP, KN_VL.ICO, KN_CIB.CIB AS CIB_1, KN_VL.CIT, KN_VL.MEN,"
        " KN_BP.MEN AS MEN_1, KN_BP.CIT AS CIT_1, KN_BP.PVZC, KN_BP.PVZR, KN_BP.CIV AS CIV, KN_BP.PCS AS PCS");
    // Unlike the flats, a space is tied to KN_CIB for its CIB_1, so a space whose use code is
    // missing there gives no row.
    const QString spacesOfOwners = QStringLiteral(
        "KN_VL.CLV = :clv AND KN_BP.CLV = KN_VL.CLV AND KN_BP.PCS = KN_VL.PCS"
        " AND KN_BP.BNP = KN_BNP.BNP_ID AND KN_BNP.BNP_ID = 2 AND KN_BP.CIB = KN_CIB.CIB_ID");
    // Untitled rows keep the heading and the slash here, where the flats leave them blank.
    return spacesWithTitles(sheet, columns, spacesOfOwners, QStringLiteral("'Titulky:' AS titl, '/' AS lomeno"),
                            QStringLiteral("CNP"));
}

// Handles parcels C only. Gives a row for each distinct owner on the parcel's sheet. The left
// joins keep the parcel when the sheet has no owner or CEL_FK finds no user; those columns are
// then NULL.
SqlCommand getVlastnikParcelyCEOneRow(qint64 parcelKey)
{
    SqlCommand c{QStringLiteral(
                     "SELECT DISTINCT c.IDEP, vl.ID_PK, c.PVZC, c.PVZR, c.CPA_Kmen, c.CPA_Podl, c.CPA_Diel, c.VYM, c.CLV,"
                     " c.CLM, c.DRP, c.PAUMP, c.PADON, c.PADRV, c.PR, vl.VLA, %1 AS CIT, nj.CEL_PK, nj.ICO, nj.NAJ,"
                     " c.DRP_DRP, c.DON, c.UMP, c.DRV"
                     " FROM (%2) AS c"
                     " LEFT JOIN KN_VL AS vl ON vl.CLV = c.CLV"
                     " LEFT JOIN KN_NJ AS nj ON nj.CEL_PK = c.CEL_FK")
                     .arg(share(QStringLiteral("vl")), parcelCWithCodes(QStringLiteral("DRP_DRP"))),
                 {}};
    c.bind(QStringLiteral(":idep"), parcelKey);
    return c;
}

// Surrounding blanks and case do not matter, so " e " is E. Anything else, an empty text included,
// counts as C.
Register registerOf(const QString& pr)
{
    return pr.trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) == 0 ? Register::E : Register::C;
}

SqlCommand getDetailParcely(qint64 parcelKey, std::optional<qint64> ownerKey, Register reg)
{
    // One key names a C parcel (CPA_PK) or an E parcel (ID_PK): only the register's table is
    // asked, so a C key never brings in the E parcel that happens to have the same number.
    const QString ownersC = ownerKey ? QStringLiteral("(SELECT * FROM KN_VL WHERE ID_PK = :idvl)") : QStringLiteral("KN_VL");
    // The owner filter acts differently in the two registers. For C it sits inside the left-joined
    // subquery, so a parcel whose sheet lacks that owner still comes, with empty owner columns.
    // For E it narrows an inner join, and the same case gives no row.
    const QString ownerE = ownerKey ? QStringLiteral(" AND KN_VL.ID_PK = :idvl") : QString();
    const QString partC =
        QStringLiteral(
            "SELECT DISTINCT c.PVZC, c.PVZR, c.CPA_Kmen, c.CPA_Podl, c.CPA_Diel, c.VYM, c.CLV, c.CLM, c.DRP, c.UMP, c.PR,"
            " vl.VLA, %1 AS CIT, nj.CEL_PK, nj.ICO, nj.NAJ, c.DRP_DRP, c.PADRV, c.PAUMP, c.PADON, c.DON, c.DRV"
            " FROM (%2) AS c"
            " LEFT JOIN %3 AS vl ON vl.CLV = c.CLV"
            " LEFT JOIN KN_NJ AS nj ON nj.CEL_PK = c.CEL_FK")
            .arg(share(QStringLiteral("vl")), parcelCWithCodes(QStringLiteral("DRP_DRP")), ownersC);
    // Has the same columns in the same order as partC, so a reader need not know the register.
    // What this select does not look up for an E parcel is filled with constants: 0 for CEL_PK and
    // PADON, empty text for ICO, NAJ and DON.
    const QString partE =
        QStringLiteral(
            "SELECT KN_EP.PVZC, KN_EP.PVZR, KN_EP.CPA_Kmen, KN_EP.CPA_Podl, KN_EP.CPA_Diel, KN_EP.VYM, KN_EP.CLV,"
            " KN_EP.CLM, KN_EP.DRP, KN_UMP.UMP, 'E' AS PR, KN_VL.VLA, %1 AS CIT, 0 AS CEL_PK, '' AS ICO, '' AS NAJ,"
            " KN_DRP.DRP AS DRP_DRP, KN_EP.DRV AS PADRV, KN_EP.UMP AS PAUMP, 0 AS PADON, '' AS DON, KN_DRV.DRV"
            " FROM KN_EP, KN_VL, KN_DRP, KN_DRV, KN_UMP"
            " WHERE KN_EP.ID_PK = :idep%2 AND KN_VL.CLV = KN_EP.CLV AND KN_EP.DRP = KN_DRP.DRP_ID"
            " AND KN_EP.DRV = KN_DRV.DRV_ID AND KN_EP.UMP = KN_UMP.UMP_ID")
            .arg(share(QStringLiteral("KN_VL")), ownerE);
    SqlCommand c{reg == Register::C ? partC : partE, {}};
    c.bind(QStringLiteral(":idep"), parcelKey);
    // The SQL contains :idvl only when an owner key was given, so the bind follows the same
    // condition as the two owner fragments above.
    if (ownerKey)
        c.bind(QStringLiteral(":idvl"), *ownerKey);
    return c;
}

// Finds the parcel C under a building through KN_CS.CPA_FK. The owner is picked by his key alone
// and nothing ties him to the parcel's sheet, so CLV is the parcel's sheet and need not be the
// owner's. DISTINCT folds several buildings on one parcel; the outer left join keeps a parcel
// without a user.
SqlCommand getDetailParcelyStavby(qint64 buildingParcelKey, qint64 ownerKey)
{
    SqlCommand c{
        QStringLiteral(
            "SELECT d.PVZC, d.PVZR, d.CPA_Kmen, d.CPA_Podl, d.CPA_Diel, d.VYM, d.CLV, d.CLM, nj.CEL_PK, nj.ICO, nj.NAJ,"
            " d.DRP, d.PAUMP, d.PADON, d.PADRV, d.PR, d.VLA, d.CIT, d.DRP_DRP, d.DON, d.UMP, d.DRV"
            " FROM (SELECT DISTINCT KN_PA.CEL_FK, KN_PA.PVZC, KN_PA.PVZR, KN_PA.CPA_Kmen, KN_PA.CPA_Podl, KN_PA.CPA_Diel,"
            " KN_PA.VYM, KN_PA.CLV, KN_PA.CLM, KN_PA.DRP, KN_PA.UMP AS PAUMP, KN_PA.DON AS PADON, KN_VL.VLA, %1 AS CIT,"
            " KN_PA.DRV AS PADRV, 'C' AS PR, KN_DRP.DRP AS DRP_DRP, KN_DON.DON, KN_UMP.UMP, KN_DRV.DRV"
            " FROM KN_PA, KN_VL, KN_DRP, KN_DON, KN_UMP, KN_DRV, KN_CS"
            " WHERE KN_CS.CPA_FK = :idpa AND KN_CS.CPA_FK = KN_PA.CPA_PK AND KN_VL.ID_PK = :idvl"
            " AND KN_PA.DRP = KN_DRP.DRP_ID AND KN_PA.DON = KN_DON.DON_ID AND KN_PA.UMP = KN_UMP.UMP_ID"
            " AND KN_PA.DRV = KN_DRV.DRV_ID) AS d"
            " LEFT JOIN KN_NJ AS nj ON d.CEL_FK = nj.CEL_PK")
            .arg(share(QStringLiteral("KN_VL"))),
        {}};
    c.bind(QStringLiteral(":idpa"), buildingParcelKey);
    c.bind(QStringLiteral(":idvl"), ownerKey);
    return c;
}

// The owner must be on the building's sheet here, or no row comes. The KN_CS inside EXISTS hides
// the outer one, so the test depends on :idpa alone and comes out the same for each row. For
// example, a parcel whose CEL_FK finds no KN_NJ row fails it, and VYM is taken from the building.
SqlCommand getDetailParcelyStavbyOneRow(qint64 buildingParcelKey, qint64 ownerKey)
{
    // One select holds the choice of the area: the parcel C's when that parcel exists with its
    // sheet, user and four codes, else the building's own.
    SqlCommand c{QStringLiteral(
                     "SELECT KN_CS.CPA_Kmen, KN_CS.CPA_Podl, KN_CS.CPA_Diel,"
                     " CASE WHEN EXISTS (SELECT 1 FROM KN_PA, KN_VL, KN_NJ, KN_DRP, KN_DON, KN_UMP, KN_DRV, KN_CS"
                     " WHERE KN_CS.CPA_FK = :idpa AND KN_CS.CPA_FK = KN_PA.CPA_PK AND KN_VL.CLV = KN_PA.CLV"
                     " AND KN_PA.CEL_FK = KN_NJ.CEL_PK AND KN_PA.DRP = KN_DRP.DRP_ID AND KN_PA.DON = KN_DON.DON_ID"
                     " AND KN_PA.UMP = KN_UMP.UMP_ID AND KN_PA.DRV = KN_DRV.DRV_ID)"
                     " THEN KN_PA.VYM ELSE KN_CS.VYM END AS VYM"
                     " FROM KN_CS, KN_PA, KN_VL"
                     " WHERE KN_CS.CPA_FK = :idpa AND KN_VL.ID_PK = :idvl AND KN_CS.CPA_FK = KN_PA.CPA_PK"
                     " AND KN_VL.CLV = KN_CS.CLV"),
                 {}};
    c.bind(QStringLiteral(":idpa"), buildingParcelKey);
    c.bind(QStringLiteral(":idvl"), ownerKey);
    return c;
}

// One statement covers both registers, and :pr switches its halves: "C" turns the second off, "E"
// the first. Without a register both run, so key 57 can return the parcel C with CPA_PK 57 and the
// parcel E with ID_PK 57. CPA_Kmen holds the composed number as text here, and CIT and MEN stay
// separate.
SqlCommand getTlacParcela(qint64 parcelKey, std::optional<qint64> ownerKey, std::optional<Register> reg)
{
    // The halves must keep their columns in step, as the second takes its names from the first.
    // The E half takes its DON text from the KN_DON row with DON_ID 0; if that row is missing, the
    // inner join leaves no E parcel at all.
    SqlCommand c{
        QStringLiteral(
            "SELECT c.PVZC, c.PVZR, %1 AS CPA_Kmen, c.VYM, c.CLV, c.CLM, c.DRP, c.PAUMP, c.PADON, c.PADRV, c.PR,"
            " vl.VLA, vl.CIT, vl.MEN, nj.CEL_PK, nj.ICO, nj.NAJ, c.DRP_DRP, c.DON, c.UMP, c.DRV"
            " FROM (%2) AS c"
            " LEFT JOIN (SELECT * FROM KN_VL WHERE ID_PK = :idvl) AS vl ON vl.CLV = c.CLV"
            " LEFT JOIN KN_NJ AS nj ON nj.CEL_PK = c.CEL_FK"
            " WHERE :pr <> 'E'"
            " UNION ALL"
            " SELECT e.PVZC, e.PVZR, %3, e.VYM, e.CLV, e.CLM, e.DRP, e.UMP, 0, e.DRV, 'E',"
            " vl.VLA, vl.CIT, vl.MEN, 0, '', '', KN_DRP.DRP, KN_DON.DON, KN_UMP.UMP, KN_DRV.DRV"
            " FROM KN_EP AS e"
            " JOIN KN_DRP ON e.DRP = KN_DRP.DRP_ID"
            " JOIN KN_UMP ON e.UMP = KN_UMP.UMP_ID"
            " JOIN KN_DRV ON e.DRV = KN_DRV.DRV_ID"
            " JOIN KN_DON ON KN_DON.DON_ID = 0"
            " LEFT JOIN (SELECT * FROM KN_VL WHERE ID_PK = :idvl) AS vl ON vl.CLV = e.CLV"
            " WHERE e.ID_PK = :idep AND :pr <> 'C'")
            .arg(composedParcelNumber(QStringLiteral("c")), parcelCWithCodes(QStringLiteral("DRP_DRP")),
                 composedParcelNumber(QStringLiteral("e"))),
        {}};
    c.bind(QStringLiteral(":idep"), parcelKey);
    // No owner: -1 matches none, so the owner columns stay empty.
    c.bind(QStringLiteral(":idvl"), ownerKey.value_or(-1));
    // "-" differs from both letters, so both conditions on :pr hold and neither half is switched
    // off.
    c.bind(QStringLiteral(":pr"), !reg ? QStringLiteral("-") : *reg == Register::E ? QStringLiteral("E") : QStringLiteral("C"));
    return c;
}

// A column name cannot be bound as a parameter, so the order goes into the SQL as text. Only the
// names listed here get through; any other, an empty one included, throws std::invalid_argument
// before a statement is built.
SqlCommand getZoznamStavieb(const QString& orderColumn)
{
    // CPA_Kmen sorts by the separate parts of the parcel number, then by PEC, while cpar sorts by
    // the composed text, where "10" comes before "9".
    QString order;
    if (orderColumn == QLatin1String("CPA_Kmen"))
        order = QStringLiteral("KN_CS.CPA_Kmen, KN_CS.CPA_Podl, KN_CS.CPA_Diel, KN_CS.PEC");
    else if (orderColumn == QLatin1String("PEC"))
        order = QStringLiteral("KN_CS.PEC");
    else if (orderColumn == QLatin1String("CLV"))
        order = QStringLiteral("KN_CS.CLV");
    else if (orderColumn == QLatin1String("cpar") || orderColumn == QLatin1String("VYM")
             || orderColumn == QLatin1String("PKK") || orderColumn == QLatin1String("PACLV"))
        order = orderColumn;
    else
        throw std::invalid_argument("unknown order column for the list of buildings: " + orderColumn.toStdString());
    // The join with KN_VL meets a building once per owner row of its sheet; DISTINCT brings that
    // back to one. CLV is the building's sheet and PACLV that of the parcel under it. A building
    // without a parcel C or without owners on its sheet is not listed.
    return SqlCommand{QStringLiteral(
                          "SELECT DISTINCT %1 AS cpar, KN_CS.PEC, KN_CS.VYM, KN_CS.PKK, KN_PA.CLV AS PACLV, KN_CS.CLV,"
                          " KN_CS.CPA_Kmen"
                          " FROM KN_CS, KN_PA, KN_VL"
                          " WHERE KN_CS.CPA_FK = KN_PA.CPA_PK AND KN_CS.CLV IN (SELECT CLV FROM KN_VL)"
                          " AND KN_VL.CLV = KN_CS.CLV"
                          " ORDER BY %2")
                          .arg(composedParcelNumber(QStringLiteral("KN_CS")), order),
                      {}};
}

} // namespace UCreateTable
