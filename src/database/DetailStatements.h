#pragma once

#include "database/SqlCommand.h"
#include "database/UCreateTable.h"

// The statements of the detail windows opened from the data views (the parcels of a user or of
// an ownership sheet, the owners of a sheet, of a parcel or of a building, the buildings on a
// parcel), beside the shared detail statements of UCreateTable. Pure builders; keys and sheet
// numbers are bound as integers. Every count gives one row with the column numOfValue.
namespace detailsql {

// The user: CEL_PK, ICO, NAJ.
SqlCommand getUser(qint64 user);
// Distinct parcel stems of the user's parcels C (with a known land kind).
SqlCommand countUserParcels(qint64 user);
// The user's parcels C: CPA_Kmen, CPA_Podl, CPA_Diel, VYM, DRP, CEL_FK, CLV, CLM, PVZC, PVZR,
// KNDRP (the land-kind text); in key order.
SqlCommand getUserParcels(qint64 user);

// The owner row: CLV, VLA, PVZC, PVZR, PCS, ICO, RCI, CIT (share "1/2"), MEN.
SqlCommand getOwner(qint64 owner);
// Distinct stems of the sheet's parcels C and E.
SqlCommand countSheetParcelsC(qint64 sheet);
SqlCommand countSheetParcelsE(qint64 sheet);
// The sheet's parcels C (as getUserParcels) and E (CEL "00000" in place of CEL_FK).
SqlCommand getSheetParcelsC(qint64 sheet);
SqlCommand getSheetParcelsE(qint64 sheet);
// The owners of a sheet: count, and CLV, VLA, PVZC, PVZR, PCS, ICO, RCI, CIT by PCS.
SqlCommand countSheetOwners(qint64 sheet);
SqlCommand getSheetOwners(qint64 sheet);

// The parcel E with one owner, as the parcel header of the owners window shows it: CPA_Kmen,
// CPA_Podl, CPA_Diel, VYM, CLV, CLM, DRP, UMP, PR, VLA, CIT, CEL_PK, ICO, NAJ, DRP_DRP.
SqlCommand getParcelEOwnerHeader(qint64 parcelKey, qint64 owner);
// The parcel C under a building with its codes and user, as the building's owners window shows
// it: PVZC, PVZR, CPA_Kmen, CPA_Podl, CPA_Diel, VYM, CLV, CLM, CEL_PK, ICO, NAJ, DRP, PAUMP,
// PADON, PADRV, PR, VLA, CIT, DRP_DRP, DON, UMP, DRV.
SqlCommand getBuildingParcelHeader(qint64 buildingParcelKey);

// The distinct buildings standing on a parcel: on a parcel C the buildings whose parcel key is
// the parcel's CPA_PK; on a parcel E the buildings whose parcel key is that parcel's own
// identity CPA (the E row's key is KN_EP.ID_PK, which KN_CS never refers to). Count, and
// CPA_Kmen, CPA_Podl, CPA_Diel, VYM, PEC, CLV, DRS, PKK, PVZC, PVZR.
SqlCommand countParcelBuildings(qint64 parcelKey, UCreateTable::Register reg);
SqlCommand getParcelBuildings(qint64 parcelKey, UCreateTable::Register reg);

} // namespace detailsql
