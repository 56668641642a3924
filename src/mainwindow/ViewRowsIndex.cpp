#include "mainwindow/ViewRowsIndex.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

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

} // namespace

QString ViewRowsIndex::searchText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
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
    mSortKeys.clear();
}

void ViewRowsIndex::packSearchKeys()
{
    for (const auto& [field, keys] : mSearchKeys) {
        Packed& p = mPacked[field];
        p.chars.clear();
        p.offsets.assign(1, 0);
        p.offsets.reserve(mOrder.size() + 1);
        for (int i : mOrder) {
            const QString& k = keys[i];
            p.chars.insert(p.chars.end(), reinterpret_cast<const char16_t*>(k.utf16()),
                           reinterpret_cast<const char16_t*>(k.utf16()) + k.size());
            p.offsets.push_back(qsizetype(p.chars.size()));
        }
    }
}

void ViewRowsIndex::load(db::Rows rows, QList<viewsearch::IndexTag> tags, const QStringList& searchFields,
                         const QString& activeIndex)
{
    clear();
    mRows = std::move(rows);
    mTags = std::move(tags);
    const int n = mRows.rowCount();
    for (const QString& field : searchFields) {
        const int column = mRows.columnIndex(field);
        if (column < 0)
            continue;
        std::vector<QString> keys;
        keys.reserve(n);
        for (int r = 0; r < n; ++r)
            keys.push_back(searchText(mRows.value(r, column)));
        mSearchKeys[field.toUpper()] = std::move(keys);
    }
    mOrder.resize(n);
    for (int i = 0; i < n; ++i)
        mOrder[i] = i;
    mPosition = mOrder;
    if (!activeIndex.isEmpty() && setActiveIndex(activeIndex))
        return;
    if (!mTags.isEmpty() && setActiveIndex(mTags.first().name))
        return;
    packSearchKeys();
}

const std::vector<QCollatorSortKey>& ViewRowsIndex::sortKeys(int column)
{
    auto it = mSortKeys.find(column);
    if (it != mSortKeys.end())
        return it->second;
    // The same collation as the database's "SK": Slovak, case-insensitive.
    QCollator collator(QLocale(QLocale::Slovak, QLocale::Slovakia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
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
    if (it == mTags.end())
        return false;
    // One sort column per field: empty values first, then numbers by value or texts by their
    // collation keys.
    struct SortColumn
    {
        std::vector<char> empty;
        std::vector<double> numbers;                    // a column of numbers only
        const std::vector<QCollatorSortKey>* keys = nullptr;  // otherwise
    };
    const int n = mRows.rowCount();
    std::vector<SortColumn> columns;
    for (const QString& field : it->fields) {
        const int column = mRows.columnIndex(field);
        if (column < 0)
            continue;
        SortColumn c;
        c.empty.resize(n);
        bool allNumbers = true;
        for (int r = 0; r < n; ++r) {
            const QVariant& v = mRows.rows.at(r).at(column);
            c.empty[r] = isEmptyValue(v);
            if (!v.isNull() && !isNumber(v))
                allNumbers = false;
        }
        if (allNumbers) {
            c.numbers.resize(n);
            for (int r = 0; r < n; ++r)
                c.numbers[r] = mRows.rows.at(r).at(column).toDouble();
        } else {
            c.keys = &sortKeys(column);
        }
        columns.push_back(std::move(c));
    }
    auto less = [&columns](int a, int b) {
        for (const SortColumn& c : columns) {
            if (c.empty[a] || c.empty[b]) {
                if (c.empty[a] != c.empty[b])
                    return bool(c.empty[a]);
                continue;
            }
            const int cmp = c.keys ? (*c.keys)[a].compare((*c.keys)[b])
                                   : (c.numbers[a] < c.numbers[b] ? -1 : (c.numbers[a] > c.numbers[b] ? 1 : 0));
            if (cmp != 0)
                return cmp < 0;
        }
        return false;
    };
    for (int i = 0; i < n; ++i)
        mOrder[i] = i;  // ties keep the loaded order
    std::stable_sort(mOrder.begin(), mOrder.end(), less);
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
        if (offsets[i + 1] - begin >= m && chars[begin] == t[0]
            && std::char_traits<char16_t>::compare(chars + begin, t, size_t(m)) == 0)
            return i;
    }
    return -1;
}
