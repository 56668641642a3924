#include "mainwindow/ViewRowsIndex.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>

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
    mSortKeys.clear();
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
    if (!activeIndex.isEmpty())
        setActiveIndex(activeIndex);
    else if (!mTags.isEmpty())
        setActiveIndex(mTags.first().name);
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

int ViewRowsIndex::compareRows(int a, int b, const QList<int>& columns, const std::vector<bool>& numeric)
{
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant& va = mRows.rows.at(a).at(columns[i]);
        const QVariant& vb = mRows.rows.at(b).at(columns[i]);
        const bool ea = isEmptyValue(va), eb = isEmptyValue(vb);
        if (ea || eb) {
            if (ea != eb)
                return ea ? -1 : 1;
            continue;
        }
        int c = 0;
        if (numeric[i]) {
            const double da = va.toDouble(), db = vb.toDouble();
            c = da < db ? -1 : (da > db ? 1 : 0);
        } else {
            const std::vector<QCollatorSortKey>& keys = sortKeys(columns[i]);
            c = keys[a].compare(keys[b]);
        }
        if (c != 0)
            return c;
    }
    return 0;
}

bool ViewRowsIndex::setActiveIndex(const QString& tag)
{
    const auto it = std::find_if(mTags.begin(), mTags.end(),
                                 [&](const viewsearch::IndexTag& t) { return t.name.compare(tag, Qt::CaseInsensitive) == 0; });
    if (it == mTags.end())
        return false;
    QList<int> columns;
    std::vector<bool> numeric;
    for (const QString& field : it->fields) {
        const int column = mRows.columnIndex(field);
        if (column < 0)
            continue;
        bool allNumbers = true;
        for (const QVariantList& row : mRows.rows)
            if (!row.at(column).isNull() && !isNumber(row.at(column))) {
                allNumbers = false;
                break;
            }
        columns.append(column);
        numeric.push_back(allNumbers);
    }
    for (int i = 0; i < int(columns.size()); ++i)
        if (!numeric[i])
            sortKeys(columns[i]);
    std::stable_sort(mOrder.begin(), mOrder.end(), [](int a, int b) { return a < b; });
    std::stable_sort(mOrder.begin(), mOrder.end(),
                     [&](int a, int b) { return compareRows(a, b, columns, numeric) < 0; });
    for (int i = 0; i < int(mOrder.size()); ++i)
        mPosition[mOrder[i]] = i;
    mActive = it->name;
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
    const auto it = mSearchKeys.find(field.toUpper());
    if (it == mSearchKeys.end() || text.isEmpty())
        return -1;
    const QString folded = text.toCaseFolded();
    const std::vector<QString>& keys = it->second;
    for (int i = 0; i < int(mOrder.size()); ++i)
        if (keys[mOrder[i]].startsWith(folded))
            return i;
    return -1;
}
