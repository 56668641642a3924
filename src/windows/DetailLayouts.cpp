/*
 * Computes number labels and pixel positions for the detail windows. The functions keep no state
 * and touch no widget: sizes and row counts go in and plain values come out, so a changed window
 * size or count needs a new call.
 */
#include "windows/DetailLayouts.h"

namespace detail {

namespace {

// Empty, blank, "0" and "000" count as zero; text that is not a number, such as "A", does not and
// is therefore shown.
bool isZero(const QString& v)
{
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    return v.trimmed().isEmpty() || (ok && d == 0);
}

} // namespace

// The list has three entries in every case; a zero part is only flagged false. Stem "125",
// subdivision "3" and part "0" give "125" true, "/3" true, "/0" false.
QList<Segment> parcelNumberSegments(const QString& stem, const QString& subdivision, const QString& part)
{
    return {Segment{stem, true}, Segment{u'/' + subdivision, !isZero(subdivision)},
            Segment{u'/' + part, !isZero(part)}};
}

// Subdivision "7" gives "/" and "007", part "2" gives "/" and "2" unpadded. A zero value leaves
// its pair of labels empty, and a subdivision longer than three digits is not cut.
std::array<QString, 4> buildingNumberLabels(const QString& subdivision, const QString& part)
{
    std::array<QString, 4> labels;
    if (!isZero(subdivision)) {
        labels[0] = QStringLiteral("/");
        labels[1] = subdivision.trimmed().rightJustified(3, u'0');
    }
    if (!isZero(part)) {
        labels[2] = QStringLiteral("/");
        labels[3] = part.trimmed();
    }
    return labels;
}

ParcelyLayout parcelyLayout(ParcelyMode mode, int windowWidth, int windowHeight, int rowsC, int rowsE)
{
    ParcelyLayout l;
    if (mode == ParcelyMode::UserParcels) {
        l.userShown = true;
        l.userPanel = QRect(0, 0, windowWidth - 15, 18);
        l.userGrid = QRect(0, 18, 895, 22);
        l.labelTop = 40;
        l.listTop = 62;
        const int available = windowHeight - l.listTop - 40;
        l.gridCTop = 3;
        l.listHeight = rowsC * ParcelPanelHeight < available ? rowsC * ParcelPanelHeight + 30 : available;
        return l;
    }
    l.ownerShown = true;
    l.labelTop = 70;
    l.listTop = 87;
    const int available = windowHeight - l.listTop - 40;
    l.gridCTop = 3;
    const bool onlyE = mode == ParcelyMode::SheetParcelsE;
    // The E grid starts right below the last C panel, or takes the C grid's place at 3 when only E
    // parcels are shown; rowsC is then ignored in the height as well.
    l.gridETop = onlyE ? 3 : l.gridCTop + rowsC * ParcelPanelHeight;
    const int sum = (onlyE ? 0 : rowsC) + rowsE;
    l.listHeight = sum * ParcelPanelHeight + 25 < available ? sum * ParcelPanelHeight + 30 : available;
    return l;
}

std::array<LegalSection, 3> legalDataLayout(const std::array<int, 3>& records, int firstTop, int labelHeight,
                                            int panelHeight, int gap)
{
    std::array<LegalSection, 3> sections;
    int top = firstTop;
    for (int i = 0; i < 3; ++i) {
        LegalSection& s = sections[i];
        // An empty section takes no room, so the next one moves up. With firstTop 10, label 20,
        // panel 50, gap 5 and records {3, 0, 1}, the first has 2 rows, label at 10 and grid at 30;
        // the third has its label at 30 + 100 + 5 = 135.
        if (records[i] <= 0)
            continue;
        s.shown = true;
        s.rows = records[i] > 1 ? 2 : 1;
        s.labelTop = top;
        s.gridTop = top + labelHeight;
        top = s.gridTop + s.rows * panelHeight + gap;
    }
    return sections;
}

int buildingsRowCount(int windowHeight, int gridTop, int rows)
{
    const int available = windowHeight - gridTop - 30;
    // Integer division keeps whole panels only: room for two and a half gives 2. The result is at
    // least 1, even for no rows or a window too low for one panel.
    if (available < rows * BuildingPanelHeight)
        rows = available / BuildingPanelHeight;
    return std::max(1, rows);
}

} // namespace detail
