/*
 * Turns a sort order and a text into a test on one row, and finds, filters and sorts the rows of a
 * db::RowsModel with such tests. searchTest() compares the beginnings of texts, while filterTest()
 * compares numbers, except for the register letter. The model's mOrder decides how a text is read
 * and which columns lessThan() compares, so the order has to be set before the filter text.
 * setRowsModel() has to come before any row is read, because the rows are taken straight from
 * mRows and not through data().
 */
#include "ownerchange/ZmenaProxyModel.h"

#include "core/CKiszolgalo.h"
#include "ownerchange/OwnerComparison.h"
#include "platform/db/RowsModel.h"

#include <QRegularExpression>

#include <optional>

namespace zmena {

namespace {

// Indexed by SortOrder, so a new order needs its caption at the same place here.
const char* const kCaptions[] = {"Číslo parcely", "Parcela", "Výmera", "Podiel", "Číslo listu vl."};

// A whole number written with an optional sign and digits (blanks around allowed).
std::optional<qint64> wholeNumber(const QString& text)
{
    // At most 18 digits are accepted, so the conversion below cannot overflow a qint64.
    static const QRegularExpression form(QStringLiteral("^\\s*[+-]?\\d{1,18}\\s*$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toLongLong();
}

qint64 wholeOrZero(const QString& text)
{
    return wholeNumber(text).value_or(0);
}

QStringList parts(const QString& text)
{
    QStringList list;
    CKiszolgalo::SplitDelimeter1(u'/', text, list);
    return list;
}

// A value that does not convert to a number, a null one included, counts as 0 in filters and
// sorting.
double number(const QVariantList& row, int column)
{
    return row.at(column).toDouble();
}

bool beginsWith(const QVariantList& row, int column, const QString& value)
{
    return valueText(row.at(column)).startsWith(value, Qt::CaseInsensitive);
}

// Locate on several fields at once: every field begins with its value.
RowTest locate(QList<QPair<int, QString>> fields)
{
    // The closure owns the fields, so the test stays usable after searchTest() has returned.
    return [fields = std::move(fields)](const QVariantList& row) {
        for (const auto& [column, value] : fields)
            if (!beginsWith(row, column, value))
                return false;
        return true;
    };
}

// A callable test that refuses each row, unlike the empty RowTest, which as a filter lets the rows
// through.
const RowTest kNothing = [](const QVariantList&) { return false; };

int compareNumbers(double a, double b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

QString sortCaption(int order)
{
    return order >= 0 && order < SortOrderCount ? QString::fromUtf8(kCaptions[order]) : QString();
}

RowTest searchTest(int order, const QString& text)
{
    if (text.isEmpty())
        return kNothing;
    // Writes the number anew so that it can match the stored text: " 007" becomes "7" and "+5"
    // becomes "5".
    auto numberPart = [](const QString& s) -> std::optional<QString> {
        const auto n = wholeNumber(s);
        return n ? std::optional<QString>(QString::number(*n)) : std::nullopt;
    };
    switch (order) {
    case ByCisloParcely: {
        const QStringList p = parts(text);
        const auto second = p.size() >= 2 ? wholeNumber(p.at(1)) : std::nullopt;
        // "12/3" looks for a stem beginning with 12 and a subdivision beginning with 3, so 120/34
        // is found too. A subdivision of 0 does not pass here; "12/0" then goes on to the
        // whole-number case below, is no whole number and finds nothing.
        if ((p.size() == 3 || p.size() == 2) && second && *second > 0) {
            const auto stem = numberPart(p.at(0));
            if (!stem)
                return kNothing;
            QList<QPair<int, QString>> fields{{CPA_Kmen, *stem}, {CPA_Podl, QString::number(*second)}};
            if (p.size() == 3) {
                const auto part = numberPart(p.at(2));
                if (!part)
                    return kNothing;
                fields.append({CPA_Diel, *part});
            }
            return locate(fields);
        }
        // A plain number is compared with the beginning of the whole parcel number's text, not
        // with the stem column.
        const auto whole = numberPart(text);
        return whole ? locate({{CisloParcely, *whole}}) : kNothing;
    }
    case ByParcela:
        return locate({{Parcela, text}});
    case ByVYM: {
        const auto n = numberPart(text);
        return n ? locate({{VYM, *n}}) : kNothing;
    }
    case ByCITMEN: {
        const QStringList p = parts(text);
        const auto second = p.size() == 2 ? wholeNumber(p.at(1)) : std::nullopt;
        if (second && *second > 0) {
            const auto cit = numberPart(p.at(0));
            return cit ? locate({{CIT, *cit}, {MEN, QString::number(*second)}}) : kNothing;
        }
        const auto n = numberPart(text);
        return n ? locate({{CIT, *n}}) : kNothing;
    }
    case ByCLV: {
        const auto n = numberPart(text);
        return n ? locate({{CLV, *n}}) : kNothing;
    }
    default:
        return kNothing;
    }
}

// The tests capture their numbers by value, so mFilter can keep them after the text is gone.
RowTest filterTest(int order, const QString& text)
{
    if (text.isEmpty())
        return {};
    switch (order) {
    case ByCisloParcely: {
        const QStringList p = parts(text);
        const qint64 second = p.size() >= 2 ? wholeOrZero(p.at(1)) : 0;
        if (p.size() == 3 && second > 0) {
            const double k = wholeOrZero(p.at(0)), d = wholeOrZero(p.at(2));
            return [k, p2 = double(second), d](const QVariantList& r) {
                return number(r, CPA_Kmen) == k && number(r, CPA_Podl) == p2 && number(r, CPA_Diel) == d;
            };
        }
        if (p.size() == 2 && second > 0) {
            const double k = wholeOrZero(p.at(0));
            return [k, p2 = double(second)](const QVariantList& r) {
                return number(r, CPA_Kmen) == k && number(r, CPA_Podl) == p2;
            };
        }
        // Also reached by "12/0": as a whole it is no number, so n is 0 and the rows with a stem
        // of 0 or more stay.
        const double n = wholeOrZero(text);
        return [n](const QVariantList& r) { return number(r, CPA_Kmen) >= n; };
    }
    case ByParcela: {
        // The register's letter followed by anything: a prefix, without regard to case.
        const QString prefix = text.toUpper();
        return [prefix](const QVariantList& r) { return valueText(r.at(Parcela)).toUpper().startsWith(prefix); };
    }
    case ByVYM: {
        // Takes unsigned decimals with a point, such as "12", "12." or ".5"; "12,5" does not match
        // and counts as 0.
        static const QRegularExpression decimal(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
        const double n = decimal.match(text).hasMatch() ? text.toDouble() : 0.0;
        return [n](const QVariantList& r) { return number(r, VYM) >= n; };
    }
    case ByCITMEN: {
        const QStringList p = parts(text);
        const qint64 second = p.size() == 2 ? wholeOrZero(p.at(1)) : 0;
        if (second > 0) {
            const double c = wholeOrZero(p.at(0));
            // Numerator and denominator are compared apart, not as a fraction: "1/4" keeps 3/8 but
            // drops 1/2, whose denominator is below 4.
            return [c, m = double(second)](const QVariantList& r) { return number(r, CIT) >= c && number(r, MEN) >= m; };
        }
        const double n = wholeOrZero(text);
        return [n](const QVariantList& r) { return number(r, CIT) >= n; };
    }
    case ByCLV: {
        const double n = wholeOrZero(text);
        return [n](const QVariantList& r) { return number(r, CLV) >= n; };
    }
    default:
        return {};
    }
}

// The first column that differs decides: 12/3 comes before 12/10, because 3 and 10 are compared as
// numbers. An unknown order sorts by parcel number, as setSortOrder() does.
bool sortLess(int order, const QVariantList& a, const QVariantList& b)
{
    auto byNumbers = [&](std::initializer_list<int> columns) {
        for (int c : columns)
            if (const int d = compareNumbers(number(a, c), number(b, c)))
                return d < 0;
        return false;
    };
    switch (order) {
    case ByParcela:
        return valueText(a.at(Parcela)) < valueText(b.at(Parcela));
    case ByVYM:
        return byNumbers({VYM});
    case ByCITMEN:
        return byNumbers({CIT, MEN});
    case ByCLV:
        return byNumbers({CLV});
    case ByCisloParcely:
    default:
        return byNumbers({CPA_Kmen, CPA_Podl, CPA_Diel});
    }
}

ZmenaProxyModel::ZmenaProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Sorting happens on the explicit sort() calls below, not on changes of the source model.
    setDynamicSortFilter(false);
}

void ZmenaProxyModel::setRowsModel(db::RowsModel* model)
{
    // Set before the source model, because lessThan() and filterAcceptsRow() read mRows as soon as
    // the proxy builds its mapping.
    mRows = model;
    setSourceModel(model);
    sort(0, Qt::AscendingOrder);
}

void ZmenaProxyModel::setSortOrder(int order)
{
    mOrder = order >= 0 && order < SortOrderCount ? order : ByCisloParcely;
    // The column and direction passed to sort() stay the same while the key used by lessThan()
    // changes, so the old mapping is dropped first. mFilter is left as it was built under the
    // former order until setFilterRows() is called again.
    invalidate();
    sort(0, Qt::AscendingOrder);
}

void ZmenaProxyModel::setFilterRows(const QString& text)
{
    mFilter = filterTest(mOrder, text);
    invalidateFilter();
}

int ZmenaProxyModel::findRow(const RowTest& test) const
{
    // Calling an empty std::function would throw, and filterTest() returns one for an empty text.
    if (!test)
        return -1;
    // Goes over the proxy's rows, so a row hidden by the filter is not found.
    for (int r = 0; r < rowCount(); ++r)
        if (test(rowValues(r)))
            return r;
    return -1;
}

int ZmenaProxyModel::searchRow(const QString& text) const
{
    return findRow(searchTest(mOrder, text));
}

// Needs a row from 0 to rowCount() - 1 and a model set. The reference leads into the source
// model's rows, so it must not be kept across a change of them.
const QVariantList& ZmenaProxyModel::rowValues(int proxyRow) const
{
    return mRows->rows().rows.at(mapToSource(index(proxyRow, 0)).row());
}

// Column 0 given to sort() is only a handle: the indexes supply their source rows, and the key
// columns come from mOrder.
bool ZmenaProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto& rows = mRows->rows().rows;
    const QVariantList& a = rows.at(left.row());
    const QVariantList& b = rows.at(right.row());
    if (sortLess(mOrder, a, b))
        return true;
    if (sortLess(mOrder, b, a))
        return false;
    // Equal keys fall back to the source row, which gives two different rows a definite order.
    return left.row() < right.row();
}

bool ZmenaProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // sourceRow already counts in the source model, so it is not mapped as in rowValues().
    return !mFilter || mFilter(mRows->rows().rows.at(sourceRow));
}

} // namespace zmena
