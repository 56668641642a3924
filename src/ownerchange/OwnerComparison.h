#pragma once

#include "platform/db/Rows.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The owner change between two data periods of one cadastral area, without windows: the data
// dates and their years, and the comparison of the owner shares of the newer period with those
// of the older one. Pure functions; any thread.
namespace zmena {

// Columns of the comparison result, in this order.
enum Column {
    CisloParcely, Parcela, VYM, CIT, MEN, CLV, VLA, VLA_1, RCI, CPA_Kmen, CPA_Podl, CPA_Diel,
    ColumnCount
};
const QStringList& columnNames();

// The line separator between the older owners in VLA_1: a line feed, then a carriage return.
inline constexpr QLatin1String kLineSeparator{"\n\r"};

// The date of a data period as the import keeps it (FileCreateDatum, "dd.MM.yyyy"): blanks around
// it and a time part after it are allowed, one-digit day and month too. Empty for anything else.
std::optional<QDate> parseDataDate(const QString& text);

// The two-digit change years (PVZR) between which the newer period's shares count as changes:
// yearFrom of the newer date, yearTo of the older one.
struct YearRange
{
    int yearFrom = 0;
    int yearTo = 0;
};
YearRange yearRange(const QDate& newer, const QDate& older);

// A number as the comparison and the grid write it: whole numbers without decimals ("15", never
// "15.0"), others with their decimals; text as it is; null as "".
QString valueText(const QVariant& value);

// Compares the owner shares of the newer period (getZmenaFromVlastnikov's columns) with all
// shares of the older one (getZmenaToVlastnikov's columns). A newer share is unchanged when the
// older period has, for the same stem, subdivision and part, a share with the same register,
// area, numerator, denominator and sheet, the same birth number (trimmed) and the same owner name
// (trimmed, letters a to z compared without case). Every other newer share is a row of the result
// (columnNames()), its VLA_1 listing the older shares of that parcel, each as kLineSeparator, "-"
// and "PRI MNO ICO" (or "VLA ICO" when PRI and MNO are empty). Names are kept whole. The result
// follows the newer rows' order. The older rows are grouped by parcel once. cancelled is asked
// between rows; when it says true the comparison stops and returns what it has.
db::Rows compareOwners(const db::Rows& newer, const db::Rows& older,
                       const std::function<bool()>& cancelled = {});

// compareOwners fed one row at a time, so that neither period is held whole: first every older
// row (addOlder), then each newer row as it comes (compareNewer). Of the older rows only what the
// comparison reads is kept, grouped by parcel: the texts compared and the owner line of VLA_1.
// The columns are resolved by name once (db::Error when one is missing). One thread.
class OwnerComparer
{
public:
    OwnerComparer(const QStringList& newerColumns, const QStringList& olderColumns);
    ~OwnerComparer();
    OwnerComparer(const OwnerComparer&) = delete;
    OwnerComparer& operator=(const OwnerComparer&) = delete;

    void addOlder(const QVariantList& row);
    // Appends the newer row's result row to result (columnNames()) when its share is changed.
    void compareNewer(const QVariantList& row, db::Rows& result) const;

private:
    struct Columns;
    struct OlderShare
    {
        QString texts;      // the compared texts, each behind its length, then the line of VLA_1
        int comparedSize;   // where the line begins
        int next;           // the next share of the parcel; -1 after the last
    };
    std::unique_ptr<Columns> mNewer;
    std::unique_ptr<Columns> mOlder;
    std::vector<OlderShare> mShares;                  // in the order they came
    QHash<QString, std::pair<int, int>> mByParcel;    // parcel -> its first and last share
};

} // namespace zmena
