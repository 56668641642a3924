/*
 * Supplies the tables from which PanelGrid draws its panels. Each function keeps no state and
 * returns a new list; once a grid is built from that list, its painter takes the coordinates as
 * pixels from the panel's top left corner, with y shared by a caption and its value. The column
 * string is also the key that PanelGrid::fieldText searches for, so changing "PVZC/PVZR" or the
 * order in it breaks lookups by the old text. The name, caption and column pointers refer to
 * string literals, which live as long as the program.
 */
#include "windows/DetailPanels.h"

namespace detail::panels {

QList<PanelField> owner()
{
    // VLA wraps over two lines of 18 pixels: starting at 26 it ends at 62, just above the next row
    // at 66.
    return {
        {"Label1", "Poradové číslo:", 8, 4, "PCS", 115, 60},
        {"Label3", "pol.vz", 200, 4, "PVZC/PVZR", 250, 110},
        {"Label7", "Podiel:", 400, 4, "CIT", 455, 110},
        {"Label2", "Priezvisko, meno a adresa vlastníka", 8, 26, "VLA", 260, 600, 2},
        {"Label5", "R.Č.(ICO):", 8, 66, "ICO", 85, 150},
        {"Label6", "R.Č.:", 260, 66, "RCI", 300, 150},
    };
}

QList<PanelField> ownerHeader()
{
    // VLA has one line here, so its width of 610 does not cut the text: the painter reads fw only
    // for fields of several lines.
    return {
        {"Label1", "Číslo LV:", 8, 4, "CLV", 80, 80},
        {"Label4", "Poradové číslo:", 200, 4, "PCS", 305, 60},
        {"Label3", "pol.vz", 400, 4, "PVZC/PVZR", 450, 110},
        {"Label7", "Podiel:", 600, 4, "CIT", 655, 110},
        {"Label2", "Priezvisko, meno a adresa vlastníka", 8, 24, "VLA", 260, 610},
        {"Label5", "R.Č.(ICO):", 8, 44, "ICO", 85, 150},
        {"Label6", "R.Č.:", 260, 44, "RCI", 300, 150},
    };
}

QList<PanelField> user()
{
    // With empty captions only the values are drawn; x stays 0 because it places nothing but a
    // caption.
    return {
        {"", "", 0, 2, "CEL_PK", 8, 80},
        {"", "", 0, 2, "ICO", 100, 150},
        {"", "", 0, 2, "NAJ", 260, 620},
    };
}

QList<PanelField> parcel(bool registerC)
{
    // The register changes two entries: the caption C or E, which has no column and is drawn as a
    // label, and the column beside EL. The lower row ends at 26 + 18 = 44, within
    // ParcelPanelHeight.
    return {
        {"Label_CisloParcely", "Číslo parcely", 8, 4, "CPA_Kmen/CPA_Podl/CPA_Diel", 100, 140},
        {"Label_Vymera", "Výmera[m2]", 250, 4, "VYM", 330, 80},
        {"Label_Register", registerC ? "C" : "E", 425, 4, "", 0, 0},
        {"Label_DP", "DP", 455, 4, "DRP", 480, 40},
        {"Label_EL", "EL", 530, 4, registerC ? "CEL_FK" : "CEL", 555, 60},
        {"Label_LV", "LV", 630, 4, "CLV", 655, 60},
        {"Label_MAPL", "MAPL", 730, 4, "CLM", 775, 60},
        {"Label_PolVz", "Pol. vz", 8, 26, "PVZC/PVZR", 100, 110},
        {"Label_Poznamka", "Poznamka:", 250, 26, "KNDRP", 330, 540},
    };
}

QList<PanelField> sheetHeader()
{
    return {{"Label1", "Číslo LV.:", 8, 4, "CLV", 85, 80}};
}

QList<PanelField> legalDatum()
{
    // Three lines from 4 end at 4 + 54 = 58, within LegalPanelHeight, and the text wraps at 100 +
    // 620 = 720, left of the caption at 740.
    return {
        {"Label1", "Právný údaj", 8, 4, "POZ", 100, 620, 3},
        {"Label2", "pol.vz", 740, 4, "PVZC/PVZR", 790, 90},
    };
}

QList<PanelField> detailHeader()
{
    return {
        {"Label1", "Parcelé číslo:", 8, 4, "CPA_Kmen/CPA_Podl/CPA_Diel", 110, 160},
        {"Label2", "Výmera[m2]", 300, 4, "VYM", 380, 100},
    };
}

QList<PanelField> detail()
{
    // An entry without a caption puts a second value on the row of the entry before it, as DRP at
    // 150 is followed by DRP_DRP at 195.
    return {
        {"Label1", "Číslo parcely:", 8, 4, "CPA_Kmen/CPA_Podl/CPA_Diel", 150, 160},
        {"Label2", "Parcela registra:", 330, 4, "PR", 450, 30},
        {"Label3", "Číslo ML:", 500, 4, "CLM", 570, 60},
        {"Label4", "Položka VZ:", 650, 4, "PVZC/PVZR", 735, 110},
        {"Label5", "Druh pozemku:", 8, 26, "DRP", 150, 40},
        {"", "", 0, 26, "DRP_DRP", 195, 650},
        {"Label6", "Umiestnenie:", 8, 48, "PAUMP", 150, 40},
        {"", "", 0, 48, "UMP", 195, 650},
        {"Label7", "Výmera[m2]", 8, 70, "VYM", 150, 120},
        {"Label8", "Spôsob ochrany:", 8, 92, "PADON", 150, 40},
        {"", "", 0, 92, "DON", 195, 650},
        {"Label9", "Vlastnícky vzťah:", 8, 114, "PADRV", 150, 40},
        {"", "", 0, 114, "DRV", 195, 650},
        {"Label10", "VLA:", 8, 136, "VLA", 150, 460},
        {"Label11", "List vlastníctva:", 630, 136, "CLV", 750, 90},
        {"Label12", "Podiel:", 8, 158, "CIT", 150, 110},
        {"Label13", "Evidenčný list:", 280, 158, "CEL_PK", 390, 80},
        {"Label14", "IČO/RČ užívateľa:", 500, 158, "ICO", 630, 160},
        {"Label15", "Meno (adresa) užívateľa:", 8, 178, "NAJ", 190, 650},
    };
}

QList<PanelField> parcelHeader()
{
    return {
        {"Label12", "Parcelné číslo:", 8, 4, "CPA_Kmen/CPA_Podl/CPA_Diel", 118, 140},
        {"Label14", "Výmera[m2]", 290, 4, "VYM", 370, 90},
        {"Label15", "Podiel:", 500, 4, "CIT", 555, 110},
        {"Label16", "List vlastníctva:", 8, 24, "CLV", 118, 90},
        {"Label17", "Meno:", 290, 24, "VLA", 340, 540},
        {"Label19", "Evidenčný list:", 8, 44, "CEL_PK", 118, 90},
        {"Label20", "IČO/RČ užívateľa:", 290, 44, "ICO", 420, 160},
        {"Label21", "Meno (adresa) užívateľa:", 8, 64, "NAJ", 180, 690},
    };
}

QList<PanelField> building()
{
    return {
        {"Label1", "Číslo parcely", 8, 4, "CPA_Kmen/CPA_Podl/CPA_Diel", 100, 130},
        {"Label2", "Výmera[m2]", 250, 4, "VYM", 330, 80},
        {"Label3", "Súpisné číslo", 430, 4, "PEC", 525, 70},
        {"Label4", "LV", 620, 4, "CLV", 645, 70},
        {"Label5", "DRS", 730, 4, "DRS", 765, 40},
        {"Label6", "Charakteristika", 8, 26, "PKK", 120, 520},
        {"Label7", "pol. vz", 660, 26, "PVZC/PVZR", 710, 110},
    };
}

} // namespace detail::panels
