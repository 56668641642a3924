#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace db {
class RowsModel;
}

namespace zmena {

// The five sort orders of the comparison, by their number (the "Triediť" items in order).
enum SortOrder { ByCisloParcely = 0, ByParcela, ByVYM, ByCITMEN, ByCLV, SortOrderCount };
// The caption of a sort order's column ("Číslo parcely", "Parcela", "Výmera", "Podiel",
// "Číslo listu vl.").
QString sortCaption(int order);

// A test on one result row (the values in zmena::Column order).
using RowTest = std::function<bool(const QVariantList&)>;

// The row test of a search text under a sort order: a row matches when each searched field's text
// begins with the value (letters without regard to case), as a locate with a partial key did.
// The parcel order splits "stem/subdivision[/part]" at "/", the share order "numerator/denominator".
// A number part that is not a whole number finds nothing; an empty text finds nothing.
RowTest searchTest(int order, const QString& text);
// The row test of a filter text under a sort order; an empty test for an empty text (no filter).
// Number parts that are not numbers count as 0. The parcel order keeps an exact stem and
// subdivision (and part) for "k/p[/d]" and stems from n on otherwise; the register keeps the
// rows whose letter begins with the text; area, share and sheet keep values from the number on.
RowTest filterTest(int order, const QString& text);
// The order of two result rows under a sort order (false for equal keys).
bool sortLess(int order, const QVariantList& a, const QVariantList& b);

// The comparison's sort, filter and search over its result model (a db::RowsModel with the
// columns of zmena::columnNames()). Rows of equal key keep the result's order. GUI thread.
class ZmenaProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ZmenaProxyModel(QObject* parent = nullptr);

    void setRowsModel(db::RowsModel* model);
    db::RowsModel* rowsModel() const { return mRows; }

    int sortOrder() const { return mOrder; }
    void setSortOrder(int order);
    // Filters the rows by the text under the current sort order; "" shows every row.
    void setFilterRows(const QString& text);
    void clearFilterRows() { setFilterRows(QString()); }
    // The first row, in the current order, that the search text finds; -1 for none.
    int searchRow(const QString& text) const;
    // The first row, in the current order, that the test accepts; -1 for none.
    int findRow(const RowTest& test) const;
    // The values of a row of this model (zmena::Column order).
    const QVariantList& rowValues(int proxyRow) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    db::RowsModel* mRows = nullptr;
    int mOrder = ByCisloParcely;
    RowTest mFilter;
};

} // namespace zmena
