/*
 * Turns on/off settings into the two ORDER BY texts, one per parcel register. fromIni goes through
 * each key table from the top and passes the growing text through appendOrderBy, so a key higher
 * in the table takes precedence in the sort. read() opens the settings file anew at each call.
 */
#include "prints/SheetSort.h"

#include "core/FileNames.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

namespace prints {

namespace {

struct Key
{
    const char* name;
    bool defaultOn;
    const char* column;
};

// The parcel number in numeric order of stem, subdivision and part.
#define PARCEL_NUMBER(t) "CAST(" t ".CPA_Kmen AS INTEGER),CAST(" t ".CPA_Podl AS INTEGER),CAST(" t ".CPA_Diel AS INTEGER)"

// The land kind's text in the Slovak order the views sort by ("záhrada" before "zastavaná").
#define LAND_KIND "KN_DRP.DRP COLLATE SK"

// Row order is sort precedence. The casts compare the parcel number's parts as numbers, so 9 comes
// before 10.
const Key kC[] = {
    {"CParCis", true, PARCEL_NUMBER("KN_PA")},
    {"CVzmera", false, "VYM"},
    {"CDruhPoz", false, LAND_KIND},
    {"CSposViuzParc", false, "PKK"},
    {"CUmiestPoz", false, "KN_PA.UMP"},
    {"CPravVzt", false, "DRV"},
    {"CEL", false, "CEL_FK"},
    {"CCisZmen", false, "PVZR,PVZC"},
};

const Key kE[] = {
    {"EParCis", true, PARCEL_NUMBER("KN_EP")},
    {"EVzmera", false, "VYM"},
    {"EDruhPoz", false, LAND_KIND},
    {"ENesDP", false, "NDP"},
    {"EPovCU", false, "PRP"},
    {"EPocCUO", false, "PCP"},
    {"EUmiestPoz", false, "KN_EP.UMP"},
    {"ECisZmen", false, "PVZR,PVZC"},
};

#undef PARCEL_NUMBER
#undef LAND_KIND

} // namespace

// With CParCis off and CVzmera and CDruhPoz on, the text goes from "" to "Order by VYM" to "Order
// by VYM,KN_DRP.DRP COLLATE SK".
QString appendOrderBy(const QString& orderBy, bool on, const QString& column)
{
    if (!on)
        return orderBy;
    return orderBy.isEmpty() ? QStringLiteral("Order by ") + column : orderBy + u',' + column;
}

SheetSort SheetSort::fromIni(const ini::IniFile& settings)
{
    const QString section = QString::fromLatin1(kSheetSortSection);
    SheetSort s;
    for (const Key& k : kC)
        s.c = appendOrderBy(s.c, settings.readBool(section, QString::fromLatin1(k.name), k.defaultOn),
                            QString::fromLatin1(k.column));
    for (const Key& k : kE)
        s.e = appendOrderBy(s.e, settings.readBool(section, QString::fromLatin1(k.name), k.defaultOn),
                            QString::fromLatin1(k.column));
    return s;
}

SheetSort SheetSort::read()
{
    return fromIni(ini::IniFile(os::ProgramFolder::file(files::SettingsIni)));
}

} // namespace prints
