#pragma once

#include "database/SqlCommand.h"

#include <optional>

// The fixed statements behind the detail windows and the prints of ownership sheets, flats,
// buildings and single parcels (unit UCreateTable; the code-table rows are in CodeTables.h).
// Pure builders: no connection, no window. Keys and sheet numbers are bound as integers; the
// callers run the statements on the area database's connection.
//
// Terms: sheet = ownership sheet number CLV; parcel key = IDEP of a parcel row (KN_PA.CPA_PK,
// or KN_EP.ID_PK of a parcel E); owner key = KN_VL.ID_PK; building parcel key = KN_CS.CPA_FK.
// A composed parcel number leaves zero parts out: "12", "12/3" (part), "12/2" (subdivision),
// "12/2/3".
namespace UCreateTable {

// The register of a parcel row: C rows are keyed by KN_PA.CPA_PK, E rows by KN_EP.ID_PK, so a
// key alone does not say which table it belongs to.
enum class Register { C, E };
// The register of a view row's PR value ("C" or "E"); anything else is C.
Register registerOf(const QString& pr);

// Titles (KN_PV rows with CDE = 3) tied to the sheet's owners: POZ, PVZC, PVZR.
SqlCommand getTitulky(qint64 sheet);
// Notes and other data of the sheet (CDE other than 3): POZ, PVZC, PVZR.
SqlCommand getPoznIneUdaje(qint64 sheet);
// Number of titles of the whole sheet (PCS = 0): one row, NumberOfValues.
SqlCommand getPocetTitulkovLV(qint64 sheet);
// Titles of the sheet that belong to no owner: POZ, PVZC, PVZR.
SqlCommand getTitulkyNadob(qint64 sheet);
// The sheet's owners in order number (PCS): an owner with a title once per title, an owner
// without one once with empty title columns (by the owner's own titles, not by name):
// PCS, VLA, CIT, MEN, POZ, PVZC, PVZR, titl, lomeno.
SqlCommand getVlastniciTitulky(qint64 sheet);
SqlCommand getVlastniciTitulky2(qint64 sheet);
SqlCommand getVlastniciTitulky3(qint64 sheet);
// Flats (BNP 1) of the sheet's owners with titles, ordered by CIB, PCS, CIV, CIP: CIV, CIP, CLV,
// PCS, PVZC, PVZR, CIT, MEN (the flat's share), VLA, CIT_1, MEN_1 (the owner's share), BNP, CIB,
// ICO, POZ, PVPVZC, PVPVZR, titl, lomeno.
SqlCommand getBytyTitulky(qint64 sheet);
// Non-residential spaces (BNP 2) with titles, ordered by CIB, PCS, CIV, CNP: VLA, CIB (code), CNP,
// ICO, CIB_1 (text), CIT, MEN (the owner's share), MEN_1, CIT_1 (the space's share), PVZC, PVZR,
// CIV, PCS, POZ, PVPVZC, PVPVZR, titl, lomeno.
SqlCommand getNebytPriestoryTitulky(qint64 sheet);
// One row per owner of a parcel C's sheet: IDEP, ID_PK, PVZC, PVZR, CPA_Kmen, CPA_Podl,
// CPA_Diel, VYM, CLV, CLM, DRP, PAUMP, PADON, PADRV, PR, VLA, CIT (share text), CEL_PK, ICO,
// NAJ, DRP_DRP, DON, UMP, DRV. A parcel whose code is missing from a code table gives no row.
SqlCommand getVlastnikParcelyCEOneRow(qint64 parcelKey);
// Parcel detail of the register's parcel with that key; without an owner key all owners of the
// sheet: PVZC, PVZR, CPA_Kmen, CPA_Podl, CPA_Diel, VYM, CLV, CLM, DRP, UMP, PR, VLA, CIT, CEL_PK,
// ICO, NAJ, DRP_DRP, PADRV, PAUMP, PADON, DON, DRV.
SqlCommand getDetailParcely(qint64 parcelKey, std::optional<qint64> ownerKey, Register reg);
// The parcel C under a building, for one owner: PVZC, PVZR, CPA_Kmen, CPA_Podl, CPA_Diel, VYM,
// CLV, CLM, CEL_PK, ICO, NAJ, DRP, PAUMP, PADON, PADRV, PR, VLA, CIT, DRP_DRP, DON, UMP, DRV.
SqlCommand getDetailParcelyStavby(qint64 buildingParcelKey, qint64 ownerKey);
// The building's number with the area of its parcel C when that parcel exists with its owner
// sheet, user and four codes, else with the building's own area: CPA_Kmen, CPA_Podl, CPA_Diel,
// VYM.
SqlCommand getDetailParcelyStavbyOneRow(qint64 buildingParcelKey, qint64 ownerKey);
// Print of one parcel, part C then part E; without an owner the owner columns are empty:
// PVZC, PVZR, CPA_Kmen (composed), VYM, CLV, CLM, DRP, PAUMP, PADON, PADRV, PR, VLA, CIT, MEN,
// CEL_PK, ICO, NAJ, DRP_DRP, DON, UMP, DRV. With a register only the parcel of that register: the
// key alone may name a parcel of each.
SqlCommand getTlacParcela(qint64 parcelKey, std::optional<qint64> ownerKey, std::optional<Register> reg = std::nullopt);
// List of buildings ordered by orderColumn: "CPA_Kmen" by the building's parcel number in
// numeric order of stem, subdivision and part (as the buildings view sorts it),
// "PEC" and "CLV" by the building's; the result columns cpar, VYM, PKK and PACLV are accepted
// as they are. Any other name throws std::invalid_argument. Columns: cpar, PEC, VYM, PKK,
// PACLV, CLV, CPA_Kmen.
SqlCommand getZoznamStavieb(const QString& orderColumn);

// The composed parcel number of a table or alias (zero parts left out), as SQL text.
QString composedParcelNumber(const QString& table);

} // namespace UCreateTable
