#pragma once

#include "database/TDM.h"
#include "support/TempProgramFolder.h"

#include <QString>

// A program folder with one small area database opened in a TDM:
// - sheet 5: three parcels C (12, 15/0/3, 15/2) and two parcels E (30, 31/5/2), owners Novák
//   (1/2) and Nováková (1/2), a title, a title of acquisition and a note;
// - sheet 8: parcels E only (40), one owner; sheet 6 has no owner rows;
// - user 7 with two parcels C of sheet 5, user 9 with none;
// - buildings on parcel C 12 (subdivision 7 is the building's own number 12/7) and on the
//   parcel E 30 (its CPA 2001); parcel 15/2 has none; a building numbered 15/1234.
// - the E parcel with key 1001, the same number as the C parcel 12's key, so a key looked up in
//   the wrong register shows.
struct WindowsFixture
{
    WindowsFixture();
    TempProgramFolder folder;
    TDM dm;
    static inline const QString kDbName = QStringLiteral("12345678010203041220");
};
