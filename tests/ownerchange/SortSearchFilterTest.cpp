/*
 * Checks how the proxy model sorts, searches and filters six fixed comparison rows. Each test
 * builds its own fixture, which loads the rows into a source model and attaches the proxy to it. A
 * sort order is then chosen, because it also decides which field a search or filter text is
 * matched against. Results are read back through the proxy as parcel number plus register letter,
 * so one short string identifies a row.
 */
#include "ownerchange/OwnerComparison.h"
#include "ownerchange/ZmenaProxyModel.h"
#include "platform/db/RowsModel.h"
#include "support/ModelTesterWatch.h"

#include <gtest/gtest.h>

namespace {

using namespace zmena;

// The area is a QVariant so that whole numbers and a fraction such as 12.5 can share the column.
QVariantList row(qint64 kmen, qint64 podl, qint64 diel, const QString& parcela, QVariant vym, qint64 cit, qint64 men,
                 qint64 clv)
{
    // The values must follow the order of columnNames(). Stem, subdivision and part are repeated
    // as numbers at the end, since as text "120/3/1" would come before "15/2/0".
    QString number = QString::number(kmen);
    number += "/" + QString::number(podl) + "/" + QString::number(diel);
    return {number, parcela, vym, cit, men, clv, "V", "", "0", kmen, podl, qint64(diel)};
}

// The comparison's rows in result order.
struct Rows
{
    db::RowsModel model;
    // Declared after the model it points to, so it is destroyed first.
    ZmenaProxyModel proxy;
    Rows()
    {
        db::Rows r;
        r.columns = columnNames();
        // The rows hold deliberate ties: register C in the first, third and last, sheet 5 in the
        // first and fifth, share 1/2 in the first and last. They are unsorted, so a lost tie order
        // shows.
        r.rows = {row(12, 3, 0, "C", qint64(500), 1, 2, 5),   row(12, 0, 0, "E", qint64(1200), 1, 1, 3),
                  row(3, 1, 0, "C", 12.5, 2, 3, 12),          row(120, 3, 1, "c", qint64(80), 1, 4, 7),
                  row(15, 2, 0, "E", qint64(12), 3, 4, 5),    row(12, 3, 2, "C", qint64(0), 1, 2, 40)};
        model.setRows(r);
        proxy.setRowsModel(&model);
    }
    QStringList shown()
    {
        QStringList out;
        for (int i = 0; i < proxy.rowCount(); ++i)
            out << proxy.rowValues(i).at(CisloParcely).toString() + proxy.rowValues(i).at(Parcela).toString();
        return out;
    }
};

TEST(ZmenaProxyModel, FiveSortOrdersKeepTheResultOrderOfEqualKeys)
{
    Rows t;
    ModelTesterWatch tester(&t.proxy);
    // Indexed by the sort order's number, so the lists must stay in that sequence. Lower-case "c"
    // sorts after "E", and shares compare by numerator first: 1/4 precedes 2/3, and 1/1 precedes
    // 1/2.
    const QStringList expected[] = {
        {"3/1/0C", "12/0/0E", "12/3/0C", "12/3/2C", "15/2/0E", "120/3/1c"},  // stem, subdivision, part
        {"12/3/0C", "3/1/0C", "12/3/2C", "12/0/0E", "15/2/0E", "120/3/1c"},  // register
        {"12/3/2C", "15/2/0E", "3/1/0C", "120/3/1c", "12/3/0C", "12/0/0E"},  // area
        {"12/0/0E", "12/3/0C", "12/3/2C", "120/3/1c", "3/1/0C", "15/2/0E"},  // numerator, denominator
        {"12/0/0E", "12/3/0C", "15/2/0E", "120/3/1c", "3/1/0C", "12/3/2C"},  // sheet
    };
    for (int k = 0; k < SortOrderCount; ++k) {
        SCOPED_TRACE(sortCaption(k).toStdString());
        t.proxy.setSortOrder(k);
        EXPECT_EQ(t.shown(), expected[k]);
    }
    EXPECT_EQ(sortCaption(4), "Číslo listu vl.");
    EXPECT_TRUE(tester.failures().isEmpty()) << tester.failures().join('\n').toStdString();
}

TEST(ZmenaProxyModel, SearchLocatesTheFirstRowWhoseFieldsBeginWithTheText)
{
    // A sheet matches by its leading digits, so "4" finds sheet 40. Register letters match in
    // either case, so "e" finds E.
    struct Case {
        int order;
        const char* text;
        const char* found;  // "" for none
    } cases[] = {
        {ByCisloParcely, "12/3", "12/3/0C"},
        {ByCisloParcely, "12/3/2", "12/3/2C"},
        {ByCisloParcely, "12", "12/0/0E"},
        {ByCisloParcely, "120", "120/3/1c"},
        {ByCisloParcely, "12/0", ""},  // not a whole number, and no parcel number begins with 0
        {ByCisloParcely, "x/3", ""},   // the stem is not a number: nothing, no error
        {ByCisloParcely, "12/3/x", ""},
        {ByCisloParcely, "", ""},
        {ByParcela, "e", "12/0/0E"},
        {ByParcela, "C", "12/3/0C"},
        {ByVYM, "12", "15/2/0E"},      // 12 before 12.5 and 1200 in area order
        {ByVYM, "abc", ""},
        {ByCITMEN, "1/4", "120/3/1c"},
        {ByCITMEN, "3", "15/2/0E"},
        {ByCITMEN, "a/2", ""},
        {ByCLV, "4", "12/3/2C"},
        {ByCLV, "1", "3/1/0C"},
    };
    Rows t;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + sortCaption(c.order).toStdString());
        t.proxy.setSortOrder(c.order);
        const int r = t.proxy.searchRow(QString::fromUtf8(c.text));
        // The returned row is a proxy row, so it indexes shown() directly; a negative one means
        // nothing was found and compares equal to "".
        const QString found = r < 0 ? QString() : t.shown().at(r);
        EXPECT_EQ(found, QString::fromUtf8(c.found));
    }
}

TEST(ZmenaProxyModel, FilterKeepsTheRowsOfItsTextAndCountsNonNumbersAsZero)
{
    // A number alone is a lower limit: "15" keeps stems 15 and 120, and area "500" keeps 500 and
    // 1200. With a subdivision the parcel must match, so "12/3" leaves out 120/3/1. Share "1/3"
    // keeps 1/4 but not 1/2, so it is not compared by the fraction's value.
    struct Case {
        int order;
        const char* text;
        QStringList kept;  // in stem order
    } cases[] = {
        {ByCisloParcely, "12/3", {"12/3/0C", "12/3/2C"}},
        {ByCisloParcely, "12/3/2", {"12/3/2C"}},
        {ByCisloParcely, "15", {"15/2/0E", "120/3/1c"}},
        {ByCisloParcely, "x", {"3/1/0C", "12/0/0E", "12/3/0C", "12/3/2C", "15/2/0E", "120/3/1c"}},
        {ByParcela, "c", {"3/1/0C", "12/3/0C", "12/3/2C", "120/3/1c"}},
        {ByParcela, "E", {"12/0/0E", "15/2/0E"}},
        {ByVYM, "500", {"12/0/0E", "12/3/0C"}},
        {ByVYM, "12.5", {"3/1/0C", "12/0/0E", "12/3/0C", "120/3/1c"}},
        {ByVYM, "abc", {"3/1/0C", "12/0/0E", "12/3/0C", "12/3/2C", "15/2/0E", "120/3/1c"}},
        {ByCITMEN, "1/3", {"3/1/0C", "120/3/1c", "15/2/0E"}},
        {ByCITMEN, "2", {"3/1/0C", "15/2/0E"}},
        {ByCLV, "5", {"3/1/0C", "12/3/0C", "12/3/2C", "15/2/0E", "120/3/1c"}},
        {ByCLV, "", {"3/1/0C", "12/0/0E", "12/3/0C", "12/3/2C", "15/2/0E", "120/3/1c"}},
    };
    Rows t;
    ModelTesterWatch tester(&t.proxy);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + sortCaption(c.order).toStdString());
        t.proxy.setSortOrder(c.order);
        t.proxy.setFilterRows(QString::fromUtf8(c.text));
        // The filter must stay tied to the order it was set under. Sheet "5" still drops 12/0/0,
        // on sheet 3, although its stem 12 is above 5.
        t.proxy.setSortOrder(ByCisloParcely);
        QStringList kept = t.shown();
        // Both lists are sorted as text, so only which rows remain is compared, not their order.
        kept.sort();
        QStringList expected = c.kept;
        expected.sort();
        EXPECT_EQ(kept, expected);
        // Without this the next case would start with the previous filter still on.
        t.proxy.clearFilterRows();
    }
    EXPECT_TRUE(tester.failures().isEmpty()) << tester.failures().join('\n').toStdString();
}

} // namespace
