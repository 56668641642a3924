#pragma once

#include "database/SqlCommand.h"

#include <QString>
#include <optional>

// A parcel as a map text names it: stem, subdivision and part (0 when missing) and the register,
// "C" for a map of C parcels (KN_PA) and "E" for one of E parcels (KN_EP).
struct ParcelKey
{
    qint64 kmen = 0;
    qint64 podl = 0;
    qint64 diel = 0;
    QString pr = QStringLiteral("C");

    // Parses a parcel text such as "KN 123/4" or "123/4/2": the last blank-separated word, split
    // at "/" into stem, subdivision and part; missing pieces are 0, an empty text gives 0, 0, 0.
    // No value when a piece holds anything but digits (or there are more than three pieces).
    static std::optional<ParcelKey> parse(const QString& text, const QString& pr = QStringLiteral("C"));
};

// The parcel number as the map writes it: stem, then "/" and the subdivision when it is not 0,
// then "/" and the part when it is not 0.
QString parcelText(qint64 kmen, qint64 podl, qint64 diel);

// The statements of the map's parcel detail and of the map search, on an area database, and the
// catalogue look-up of a map's area. Stateless pure builders: the parcel's numbers and register
// and the search text are bound, never written into the statement.
//
// The parcel condition on a table: CPA_Kmen is the stem, CPA_Podl the subdivision and, only when
// the part is not 0, CPA_Diel the part.
class CSelectCommand
{
public:
    // Owners of the parcel's sheets: numOfValue = distinct KN_VL.ID_PK; the rows CLV, VLA, PVZC,
    // PVZR, PCS, ICO, RCI, CIT, MEN (distinct, by PCS).
    static SqlCommand getCommandVlastnikCount(const ParcelKey& p);
    static SqlCommand getCommandVlastnikParcely(const ParcelKey& p);
    // Buildings on the parcel (KN_CS by CPA_FK: CPA_PK of a C parcel, CPA of an E parcel):
    // numOfValue counts the rows before duplicates are removed; the rows CPA_Kmen, CPA_Podl,
    // CPA_Diel, VYM, PEC, CLV, DRS, PKK, PVZC, PVZR, PR.
    static SqlCommand getCommandStavbyCount(const ParcelKey& p);
    static SqlCommand getCommandStavby(const ParcelKey& p);
    // The parcel rows: PVZC, PVZR, CPA_Kmen, CPA_Podl, CLV, CLM, PR; a subdivision 0 sets no
    // condition on CPA_Podl.
    static SqlCommand getCommandDetailPart1(const ParcelKey& p);
    // Users of the C parcel (KN_NJ by KN_PA.CEL_FK): numOfValue = distinct CEL_PK; rows CEL_PK,
    // ICO, NAJ. An E parcel has no users: 0 and no rows.
    static SqlCommand getCommandDetailNajomnikyCount(const ParcelKey& p);
    static SqlCommand getCommandDetailNajomniky(const ParcelKey& p);
    // The parcel's data with the code texts: CPA_Diel, VYM, PADRP, PAUMP, PADON, PADRV, CEL_FK,
    // PR, DRP_DRP, UMP_UMP, DON_DON, DRV_DRV. A code missing from its code table leaves its text
    // empty (an E parcel has no protection code, 0, and still has its row).
    static SqlCommand getCommandDetailDBCtrlDetail2Count(const ParcelKey& p);
    static SqlCommand getCommandDetailDBCtrlDetail2(const ParcelKey& p);
    // The parcel's ownership-sheet numbers: CLV, PR.
    static SqlCommand getCommandCLV(const ParcelKey& p);

    // The catalogue row of a map's area name ("KU" and six digits) for the organisation ICO.
    static SqlCommand getAllColumnFromDatabasesByMapaNameKU(const QString& nameKU);
    static SqlCommand getAllColumnFromDatabasesByMapaNameKUIco(const QString& nameKU, const QString& ico);

    // The map search on an area database: rows CPA_Kmen, CPA_Podl, CPA_Diel, znak ("KN" for a
    // C parcel, "UO" for an E parcel), distinct, in number order.
    // Owners' names (KN_VL.VLA) and users' names (KN_NJ.NAJ) containing the text, without regard
    // to case; '%' and '_' typed by the user keep their meaning.
    static SqlCommand hladatPodlaMenoVlastnika(const QString& text);
    static SqlCommand hladatPodlaMenoNajomnika(const QString& text);
    // Building number (KN_CS.PEC), user sheet (KN_NJ.CEL_PK), ownership sheet (CLV) equal to n.
    static SqlCommand hladatPodlaSupisneCislo(qint64 n);
    static SqlCommand hladatPodlaEvidencnyList(qint64 n);
    static SqlCommand hladatPodlaListVlastnictva(qint64 n);
};
