#pragma once

#include "windows/PanelGrid.h"

// The panels of the detail windows as data: each label with its caption and place and the
// result columns shown beside it. Constant; any thread.
namespace detail::panels {

// An owner of a sheet (TFVlastnik, TFVlastikParcelyCE): PCS, VLA, PVZC/PVZR, ICO, RCI, CIT.
QList<PanelField> owner();
// The owner header of the parcels window: CLV, VLA, PCS, ICO, RCI, PVZC/PVZR, CIT.
QList<PanelField> ownerHeader();
// The user of the parcels window: CEL_PK, ICO, NAJ under the captions of Panel_NJ.
QList<PanelField> user();
// A parcel of the parcels window; register "C" or "E" (EL shows CEL_FK or CEL).
QList<PanelField> parcel(bool registerC);
// The sheet header of the owners window: CLV.
QList<PanelField> sheetHeader();
// A legal datum: POZ and PVZC/PVZR.
QList<PanelField> legalDatum();
// The parcel header and the parcel detail of the parcel detail window.
QList<PanelField> detailHeader();
QList<PanelField> detail();
// The parcel of the owners and the buildings window: number, VYM, CIT, CLV, VLA, CEL_PK, ICO, NAJ.
QList<PanelField> parcelHeader();
// A building: number, VYM, PEC, CLV, DRS, PKK, PVZC/PVZR.
QList<PanelField> building();

} // namespace detail::panels
