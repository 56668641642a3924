/*
 * Finds the owner shares of a newer period that have no equal share on the same parcel in the
 * older one. compareOwners first feeds all older rows to addOlder, which turns each into one
 * comparable text and chains it to the others of its parcel. compareNewer then walks that chain
 * for one newer row and either drops the row or appends it with the older owners collected on the
 * way. Both sides build their texts through the same helpers, so a change to one of these affects
 * keys and comparison alike.
 */
#include "ownerchange/OwnerComparison.h"

#include "platform/db/Error.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace zmena {

// The names must stand in the order of the enum Column, because compareNewer fills its rows by
// those positions.
const QStringList& columnNames()
{
    static const QStringList names{
        QStringLiteral("CisloParcely"), QStringLiteral("Parcela"), QStringLiteral("VYM"),
        QStringLiteral("CIT"),          QStringLiteral("MEN"),     QStringLiteral("CLV"),
        QStringLiteral("VLA"),          QStringLiteral("VLA_1"),   QStringLiteral("RCI"),
        QStringLiteral("CPA_Kmen"),     QStringLiteral("CPA_Podl"), QStringLiteral("CPA_Diel")};
    return names;
}

std::optional<QDate> parseDataDate(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks only the form, so 31.2.2020 matches and is refused by isValid() below.
    // "1.2.2020 10:30" gives 1 February 2020, the time being dropped.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

YearRange yearRange(const QDate& newer, const QDate& older)
{
    // Dates in 2021 and 2019 give 21 and 19; a date in 2000 gives 0.
    return {newer.year() % 100, older.year() % 100};
}

QString valueText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        // Below 1e15 a whole double is exact and fits qint64, so 15.0 becomes "15". Infinity and
        // NaN fail the first test and never reach the cast.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

namespace {

// Letters a to z upper-cased, every other character as it is.
QString asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

} // namespace

// Column positions of the builders' result, resolved once by name.
struct OwnerComparer::Columns
{
    int CisloParcely, CPA_Kmen, CPA_Podl, CPA_Diel, parcela, CIT, MEN, RCI, VYM, VLA, CLV, PRI, MNO, ICO;

    explicit Columns(const QStringList& names)
    {
        db::Rows lookup;
        // An empty Rows is filled with the names only to use its columnIndex lookup.
        lookup.columns = names;
        auto at = [&](const char* name) {
            const int i = lookup.columnIndex(QLatin1String(name));
            // Thrown while the comparer is being constructed, so no row is ever read through a
            // position of -1.
            if (i < 0)
                throw db::Error(QStringLiteral("Chýba stĺpec %1 vo výsledku porovnania.").arg(QLatin1String(name)));
            return i;
        };
        CisloParcely = at("CisloParcely");
        CPA_Kmen = at("CPA_Kmen");
        CPA_Podl = at("CPA_Podl");
        CPA_Diel = at("CPA_Diel");
        parcela = at("parcela");
        CIT = at("CIT");
        MEN = at("MEN");
        RCI = at("RCI");
        VYM = at("VYM");
        VLA = at("VLA");
        CLV = at("CLV");
        PRI = at("PRI");
        MNO = at("MNO");
        ICO = at("ICO");
    }
};

namespace {

QString text(const QVariantList& row, int column)
{
    return valueText(row.at(column));
}

// A template because OwnerComparer::Columns is private and cannot be named here; the type is
// deduced from the argument.
template <class Columns>
QString parcelKey(const QVariantList& row, const Columns& s)
{
    // The parts go through valueText, so 12 stored as an integer and 12.0 stored as a double give
    // the same key. A null part is left empty, as in "12//1".
    return text(row, s.CPA_Kmen) + u'/' + text(row, s.CPA_Podl) + u'/' + text(row, s.CPA_Diel);
}

// The texts two shares are compared by: register, area, numerator, denominator, birth number
// (trimmed), owner name (trimmed, a to z upper-cased) and sheet, each behind its length, so that
// two shares give one text exactly when every one of their texts is equal.
template <class Columns>
QString comparedTexts(const QVariantList& row, const Columns& s)
{
    // Without the lengths, "ab" + "c" and "a" + "bc" would look equal; with them they are
    // "2:ab1:c" and "1:a2:bc".
    QString out;
    for (const QString& t : {text(row, s.parcela), text(row, s.VYM), text(row, s.CIT), text(row, s.MEN),
                             text(row, s.RCI).trimmed(), asciiUpper(text(row, s.VLA).trimmed()), text(row, s.CLV)})
        out += QString::number(t.size()) + u':' + t;
    return out;
}

template <class Columns>
QString ownerLine(const QVariantList& o, const Columns& s)
{
    const QString pri = text(o, s.PRI);
    const QString mno = text(o, s.MNO);
    // One of PRI and MNO is enough to choose this form. The blanks stay even when the other is
    // empty.
    if (!(pri + mno).isEmpty())
        return kLineSeparator + u'-' + pri + u' ' + mno + u' ' + text(o, s.ICO);
    return kLineSeparator + u'-' + text(o, s.VLA) + u' ' + text(o, s.ICO);
}

} // namespace

OwnerComparer::OwnerComparer(const QStringList& newerColumns, const QStringList& olderColumns)
    : mNewer(std::make_unique<Columns>(newerColumns)), mOlder(std::make_unique<Columns>(olderColumns))
{
}

// Defined here because unique_ptr needs the complete Columns to delete it.
OwnerComparer::~OwnerComparer() = default;

void OwnerComparer::addOlder(const QVariantList& row)
{
    const QString compared = comparedTexts(row, *mOlder);
    // Shares are linked by index, not by pointer, since the vector may move its elements as it
    // grows.
    const int at = int(mShares.size());
    mShares.push_back(OlderShare{compared + ownerLine(row, *mOlder), int(compared.size()), -1});
    mShares.back().texts.squeeze();
    const QString key = parcelKey(row, *mOlder);
    const auto it = mByParcel.find(key);
    if (it == mByParcel.end()) {
        mByParcel.insert(key, {at, at});
    } else {
        // The former last share is linked before the parcel's last index moves on. If rows 0, 1
        // and 2 belong to parcels A, B and A, then share 0 points to 2 and A holds {0, 2}.
        mShares[size_t(it->second)].next = at;
        it->second = at;
    }
}

void OwnerComparer::compareNewer(const QVariantList& n, db::Rows& result) const
{
    const Columns& ns = *mNewer;
    const auto it = mByParcel.constFind(parcelKey(n, ns));
    QString collected;
    if (it != mByParcel.cend()) {
        const QString compared = comparedTexts(n, ns);
        for (int o = it->first; o >= 0; o = mShares[size_t(o)].next) {
            const OlderShare& old = mShares[size_t(o)];
            const QStringView texts(old.texts);
            // One equal share is enough; whatever was collected so far is discarded with the
            // return.
            if (texts.left(old.comparedSize) == compared)
                return;  // unchanged
            collected += texts.mid(old.comparedSize);
        }
    }
    // Values are passed on as they came, except CisloParcely, which becomes trimmed text. For a
    // parcel unknown to the older period VLA_1 stays empty.
    QVariantList row(ColumnCount);
    row[CisloParcely] = text(n, ns.CisloParcely).trimmed();
    row[Parcela] = n.at(ns.parcela);
    row[VYM] = n.at(ns.VYM);
    row[CIT] = n.at(ns.CIT);
    row[MEN] = n.at(ns.MEN);
    row[CLV] = n.at(ns.CLV);
    row[VLA] = n.at(ns.VLA);
    row[VLA_1] = collected;
    row[RCI] = n.at(ns.RCI);
    row[CPA_Kmen] = n.at(ns.CPA_Kmen);
    row[CPA_Podl] = n.at(ns.CPA_Podl);
    row[CPA_Diel] = n.at(ns.CPA_Diel);
    result.rows.append(std::move(row));
}

db::Rows compareOwners(const db::Rows& newer, const db::Rows& older, const std::function<bool()>& cancelled)
{
    db::Rows result;
    result.columns = columnNames();
    // Returns before the columns are resolved, so with no newer rows a missing column raises no
    // error.
    if (newer.isEmpty())
        return result;
    OwnerComparer comparer(newer.columns, older.columns);
    for (const QVariantList& o : older.rows)
        comparer.addOlder(o);
    for (int r = 0; r < newer.rowCount(); ++r) {
        // Asked at rows 0, 256, 512 and so on, which keeps the callback cheap; the older rows are
        // already loaded by then.
        if (cancelled && (r & 255) == 0 && cancelled())
            break;
        comparer.compareNewer(newer.rows.at(r), result);
    }
    return result;
}

} // namespace zmena
