/*
 * Keeps a view's rows in load order beside a permutation for the active sort, and finds the first
 * row whose field starts with a typed text. load() folds each searched column into one block of
 * characters; setActiveIndex() sorts the permutation, rebuilds its inverse and has
 * packSearchKeys() lay the folded texts out in the new order. locate() then scans forward, so its
 * result is already a position in the current order. The loaded rows are not moved by a sort;
 * orderedRows() builds the reordered copy. A change of mOrder therefore has to be followed by new
 * values in mPosition and a repack.
 */
#include "mainwindow/ViewRowsIndex.h"

#include "platform/db/Functions.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Goes by the stored type, so a text "12" is no number here and its column is ordered as text.
bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double
           || t == QMetaType::ULongLong || t == QMetaType::UInt;
}

bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Appends searchText(value) to out, without a string of its own for the common values: texts
// without surrogate pairs are folded character by character (the same as folding the whole
// string there), whole numbers written straight.
void appendSearchText(const QVariant& value, std::vector<char16_t>& out)
{
    const int t = value.typeId();
    if (t == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(value.constData());
        const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
        const char16_t* end = p + s.size();
        // Folding a surrogate pair needs both halves together, so texts with one take the
        // whole-string path at the end.
        if (std::none_of(p, end, [](char16_t c) { return QChar::isSurrogate(c); })) {
            for (; p != end; ++p) {
                const char16_t c = *p;
                out.push_back(c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c)
                                       : char16_t(QChar::toCaseFolded(char32_t(c))));
            }
            return;
        }
    } else if (t == QMetaType::LongLong || t == QMetaType::Int) {
        // The longest 64-bit value, -9223372036854775808, takes 20 characters. to_chars writes no
        // terminator; r.ptr marks the end.
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, value.toLongLong());
        out.insert(out.end(), buf, r.ptr);
        return;
    }
    const QString s = ViewRowsIndex::searchText(value);
    out.insert(out.end(), reinterpret_cast<const char16_t*>(s.utf16()),
               reinterpret_cast<const char16_t*>(s.utf16()) + s.size());
}

// The texts of a column when every value in it is null or a text of ASCII digits alone (empty
// ones too); none otherwise. The views stay valid while rows holds them.
std::vector<QStringView> digitTexts(const db::Rows& rows, int column)
{
    std::vector<QStringView> out;
    out.reserve(rows.rowCount());
    for (const QVariantList& row : rows.rows) {
        const QVariant& v = row.at(column);
        if (v.isNull()) {
            // Keeps one entry per row, so that the result can be indexed by load position.
            out.emplace_back();
            continue;
        }
        if (v.typeId() != QMetaType::QString)
            return {};
        // A reference, not a copy: the view made from it below must point into the string that
        // rows owns.
        const QString& s = *static_cast<const QString*>(v.constData());
        if (!std::all_of(s.begin(), s.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
            return {};
        out.emplace_back(s);
    }
    return out;
}

} // namespace

QString ViewRowsIndex::searchText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Below 9.0e15, just under 2^53, whole doubles convert exactly. 12.0 gives "12", and 1e15
        // is written out in full where the format below would give "1e+15".
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return value.toString().toCaseFolded();
}

void ViewRowsIndex::clear()
{
    mRows = {};
    mTags.clear();
    mActive.clear();
    mOrder.clear();
    mPosition.clear();
    mSearchKeys.clear();
    mPacked.clear();
    // The cache is keyed by column number alone, so keys left from earlier rows would be taken for
    // those of the next load.
    mSortKeys.clear();
}

void ViewRowsIndex::packSearchKeys()
{
    // Copies the texts from load order into current order. With texts "b", "a" and mOrder {1, 0},
    // chars becomes "ab" and offsets {0, 1, 2}; the extra last offset gives the end of the last
    // text.
    for (const auto& [field, keys] : mSearchKeys) {
        Packed& p = mPacked[field];
        p.chars.clear();
        p.chars.reserve(keys.chars.size());
        p.offsets.resize(mOrder.size() + 1);
        p.offsets[0] = 0;
        for (size_t i = 0; i < mOrder.size(); ++i) {
            const int r = mOrder[i];
            p.chars.insert(p.chars.end(), keys.chars.data() + keys.offsets[r], keys.chars.data() + keys.offsets[r + 1]);
            p.offsets[i + 1] = qsizetype(p.chars.size());
        }
    }
}

void ViewRowsIndex::load(db::Rows rows, QList<viewsearch::IndexTag> tags, const QStringList& searchFields,
                         const QString& activeIndex, const core::Feedback* stop)
{
    clear();
    const auto checkStop = [this, stop] {
        if (stop && stop->isCancelled()) {
            clear();
            throw core::SilentAbort();
        }
    };
    mRows = std::move(rows);
    mTags = std::move(tags);
    const int n = mRows.rowCount();
    for (const QString& field : searchFields) {
        checkStop();
        const int column = mRows.columnIndex(field);
        if (column < 0)
            continue;
        // Room for every text at once: a folded text of a string keeps its length but for rare
        // characters, other values take at most a number's digits.
        size_t room = 0;
        for (int r = 0; r < n; ++r) {
            const QVariant& v = mRows.rows.at(r).at(column);
            room += v.typeId() == QMetaType::QString ? size_t(static_cast<const QString*>(v.constData())->size()) : 24;
        }
        Packed keys;
        keys.chars.reserve(room);
        keys.offsets.reserve(n + 1);
        // Each text ends where the next begins; a null text just repeats the offset and so has
        // length zero.
        keys.offsets.push_back(0);
        for (int r = 0; r < n; ++r) {
            if (r % 8192 == 0)
                checkStop();
            appendSearchText(mRows.rows.at(r).at(column), keys.chars);
            keys.offsets.push_back(qsizetype(keys.chars.size()));
        }
        mSearchKeys[field.toUpper()] = std::move(keys);
    }
    mOrder.resize(n);
    for (int i = 0; i < n; ++i)
        mOrder[i] = i;
    // The loaded order is its own inverse. Both arrays must have n entries before
    // setActiveIndex(), which writes into them without resizing.
    mPosition = mOrder;
    // The last look at stop: the sort below runs to its end.
    checkStop();
    // A successful setActiveIndex() has already packed the search keys; only the path without an
    // index has to do it itself.
    if (!activeIndex.isEmpty() && setActiveIndex(activeIndex))
        return;
    if (!mTags.isEmpty() && setActiveIndex(mTags.first().name))
        return;
    packSearchKeys();
}

const std::vector<QCollatorSortKey>& ViewRowsIndex::sortKeys(int column)
{
    // setActiveIndex() holds pointers to several of these vectors at once. That works because
    // inserting into a std::map leaves references to its other elements valid.
    auto it = mSortKeys.find(column);
    if (it != mSortKeys.end())
        return it->second;
    // The same collation as the database's "SK": Slovak, case-insensitive.
    const QCollator collator = db::slovakCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(mRows.rowCount());
    for (int r = 0; r < mRows.rowCount(); ++r)
        keys.push_back(collator.sortKey(mRows.value(r, column).toString()));
    return mSortKeys.emplace(column, std::move(keys)).first->second;
}

bool ViewRowsIndex::setActiveIndex(const QString& tag)
{
    const auto it = std::find_if(mTags.begin(), mTags.end(),
                                 [&](const viewsearch::IndexTag& t) { return t.name.compare(tag, Qt::CaseInsensitive) == 0; });
    // Returns before anything is changed, so an unknown tag leaves the order and the packed keys
    // as they were.
    if (it == mTags.end())
        return false;
    // One sort column per field: empty values first, then numbers by value or texts by their
    // collation keys.
    struct SortColumn
    {
        std::vector<char> empty;
        std::vector<double> numbers;                    // a column of numbers only
        std::vector<QStringView> digits;                // a column of texts of digits only
        const std::vector<QCollatorSortKey>* keys = nullptr;  // otherwise
    };
    const int n = mRows.rowCount();
    std::vector<SortColumn> columns;
    for (const QString& field : it->fields) {
        const int column = mRows.columnIndex(field);
        // A field missing from the rows is left out and the remaining ones decide; with none left,
        // the loaded order results.
        if (column < 0)
            continue;
        SortColumn c;
        c.empty.resize(n);
        bool allNumbers = true;
        for (int r = 0; r < n; ++r) {
            const QVariant& v = mRows.rows.at(r).at(column);
            c.empty[r] = isEmptyValue(v);
            // Nulls do not stop a column from counting as numeric, but an empty string does.
            if (!v.isNull() && !isNumber(v))
                allNumbers = false;
        }
        if (allNumbers) {
            c.numbers.resize(n);
            // A null becomes 0 here, which is never compared, since the empty flags are looked at
            // first.
            for (int r = 0; r < n; ++r)
                c.numbers[r] = mRows.rows.at(r).at(column).toDouble();
        } else if (std::vector<QStringView> digits = digitTexts(mRows, column); !digits.empty() || n == 0) {
            // The collation orders texts of ASCII digits alone as their characters' codes do.
            c.digits = std::move(digits);
        } else {
            c.keys = &sortKeys(column);
        }
        columns.push_back(std::move(c));
    }
    auto less = [&columns](int a, int b) {
        for (const SortColumn& c : columns) {
            // One empty value decides at once, the empty row going first; two empty values tie and
            // leave the decision to the next field.
            if (c.empty[a] || c.empty[b]) {
                if (c.empty[a] != c.empty[b])
                    return bool(c.empty[a]);
                continue;
            }
            const int cmp = c.keys             ? (*c.keys)[a].compare((*c.keys)[b])
                            : !c.digits.empty() ? c.digits[a].compare(c.digits[b])
                                               : (c.numbers[a] < c.numbers[b] ? -1 : (c.numbers[a] > c.numbers[b] ? 1 : 0));
            if (cmp != 0)
                return cmp < 0;
        }
        return false;
    };
    // Restarts from the load order instead of the previous sort, whose order would otherwise show
    // through among equal rows.
    for (int i = 0; i < n; ++i)
        mOrder[i] = i;  // ties keep the loaded order
    std::stable_sort(mOrder.begin(), mOrder.end(), less);
    // Builds the inverse: mOrder {2, 0, 1} gives mPosition {1, 2, 0}.
    for (int i = 0; i < n; ++i)
        mPosition[mOrder[i]] = i;
    mActive = it->name;
    packSearchKeys();
    return true;
}

db::Rows ViewRowsIndex::orderedRows() const
{
    db::Rows out;
    out.columns = mRows.columns;
    out.rows.reserve(mRows.rowCount());
    for (int i : mOrder)
        out.rows.append(mRows.rows.at(i));
    return out;
}

int ViewRowsIndex::positionOf(int loaded) const
{
    return loaded >= 0 && loaded < int(mPosition.size()) ? mPosition[loaded] : -1;
}

int ViewRowsIndex::locate(const QString& field, const QString& text) const
{
    const auto it = mPacked.find(field.toUpper());
    // Refusing an empty text also guarantees that t[0] below is a real character.
    if (it == mPacked.end() || text.isEmpty())
        return -1;
    const QString folded = text.toCaseFolded();
    const char16_t* t = reinterpret_cast<const char16_t*>(folded.utf16());
    const qsizetype m = folded.size();
    const char16_t* chars = it->second.chars.data();
    const std::vector<qsizetype>& offsets = it->second.offsets;
    const int n = int(offsets.size()) - 1;
    for (int i = 0; i < n; ++i) {
        const qsizetype begin = offsets[i];
        // The length test comes first, so neither the first character nor the comparison reads
        // past this row's text. Typing "NOVO" against "novak", "novotny" folds to "novo", fails on
        // "nova" and returns 1.
        if (offsets[i + 1] - begin >= m && chars[begin] == t[0]
            && std::char_traits<char16_t>::compare(chars + begin, t, size_t(m)) == 0)
            return i;
    }
    return -1;
}
