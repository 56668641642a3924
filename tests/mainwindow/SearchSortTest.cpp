/*
 * Checks searching and sorting in the main window's views, from the bottom up. First come the
 * table that gives each view and sort choice its search label and field, and the index that orders
 * rows and finds the first one beginning with a text. The fixture tests then drive the real
 * window: rows are loaded into a view, a search panel or sort menu is opened, and the current row,
 * the model's order and the window's state are compared. The last test destroys the search object,
 * its input line and the window in different orders.
 */
#include "MainWindowWidgets.h"

#include "core/MessageTexts.h"
#include "database/ViewTable.h"
#include "database/ViewTables.h"
#include "mainwindow/TFZavo.h"
#include "mainwindow/ViewRowsIndex.h"
#include "mainwindow/ViewSearchSort.h"
#include "mainwindow/ViewSearchTables.h"
#include "platform/db/Connection.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewsearch;
using viewtables::DataView;

namespace {

// Rows with every field any view sorts or searches by.
db::Rows parcelRows()
{
    db::Rows r;
    r.columns = {"CPA_Kmen", "CPA_Podl", "CPA_Diel", "VLA", "CLV", "NAJ", "CEL_PK", "PEC"};
    auto row = [&](qint64 kmen, qint64 podl, qint64 diel, const char* vla, qint64 clv, const char* naj, qint64 cel,
                   qint64 pec) {
        r.rows.append(QVariantList{kmen, podl, diel, QString::fromUtf8(vla), clv, QString::fromUtf8(naj), cel, pec});
    };
    // Two stems appear twice: 12 with parts 0 and 1, and 2 with subdivisions 1 and 0. Sorting by
    // stem alone leaves 2/1 before 2/0, as loaded, while sorting by the full parcel number swaps
    // them. That is how the tests tell CPA_Kmen from CisloParc.
    row(12, 0, 0, "Štefan Ján", 7, "Hudák", 30, 5);
    row(2, 1, 0, "cierny Peter", 120, "Chmel", 4, 300);
    row(12, 0, 1, "Čierny Ondrej", 15, "hora", 200, 41);
    row(2, 0, 0, "NOVÁK Karol", 3, "Ábel", 12, 1000);
    return r;
}

// Loaded out of order, these must show as 1, 2, 12, 123. Several numbers begin with the same
// digits, so a search for "12" has to choose between 12 and 123.
db::Rows usersRows()
{
    db::Rows r;
    r.columns = {"CEL_PK", "ICO", "NAJ"};
    for (qint64 cel : {123, 2, 12, 1})
        r.rows.append(QVariantList{cel, QString(), QStringLiteral("Nájomca %1").arg(cel)});
    return r;
}

QVariant cell(const db::RowsModel& m, int row, const QString& key)
{
    return m.value(row, key);
}

// The owners of parcelRows() in the order of each sort key: numbers by value, names by the Slovak
// collation ("c" before "č", case ignored), parcel numbers by stem, subdivision and part, and rows
// of equal keys in their original order.
QStringList ownersInOrder(const QString& key)
{
    // Written out by hand, so that the index is not checked against itself. CEL_PK shows the order
    // by value: 4, 12, 30, 200, where texts would give 12, 200, 30, 4. In VLA, Peter precedes
    // Ondrej because c against č decides before the first names do.
    static const QMap<QString, QStringList> orders{
        {"CEL_PK", {"cierny Peter", "NOVÁK Karol", "Štefan Ján", "Čierny Ondrej"}},
        {"NAJ", {"NOVÁK Karol", "Čierny Ondrej", "Štefan Ján", "cierny Peter"}},
        {"CLV", {"NOVÁK Karol", "Štefan Ján", "Čierny Ondrej", "cierny Peter"}},
        {"VLA", {"cierny Peter", "Čierny Ondrej", "NOVÁK Karol", "Štefan Ján"}},
        {"PEC", {"Štefan Ján", "Čierny Ondrej", "cierny Peter", "NOVÁK Karol"}},
        {"CisloParc", {"NOVÁK Karol", "cierny Peter", "Štefan Ján", "Čierny Ondrej"}},
        {"CPA_Kmen", {"cierny Peter", "NOVÁK Karol", "Štefan Ján", "Čierny Ondrej"}},
    };
    // An unknown key gives a list naming that key, so the comparison fails and says which order is
    // lacking.
    return orders.value(key, {QStringLiteral("<no order for ") + key + u'>'});
}

} // namespace

TEST(SearchTable, LabelFieldAndNumberGatePerViewAndChoice)
{
    struct Case { const char* code; int k; const char* label; const char* field; bool number; };
    // Sort items are numbered from 1, so choice 0 is none of them, yet it has a search row too. A
    // row may have a label and an empty field, as DT2 has for choice 4; that is different from
    // having no row at all.
    const Case cases[] = {
        {"VL", 0, "Hladať podľa vlastnika:", "VLA", false},
        {"VL", 1, "Hladať podľa čísla katastra:", "CLV", true},
        {"VL", 2, "Hladať podľa vlastnika:", "VLA", false},
        {"NJ", 0, "Hladať podľa čísla evid. list.:", "CEL_PK", true},
        {"NJ", 2, "Hladať podľa najomníka:", "NAJ", false},
        {"DT1", 1, "Hladať podľa číslo parcely:", "CPA_Kmen", true},
        {"DT1", 4, "Hladať podľa mena užívateľa:", "NAJ", false},
        {"DT1", 6, "Hladať podľa súpisné čislo:", "PEC", true},
        {"DT2", 3, "Hladať podľa čísla vlastníctva:", "CLV", true},
        {"DT2", 4, "Hladať podľa mena užívateľa:", "", false},
        {"DT3", 5, "Hladať podľa číslo evidenčného listu:", "", false},
        {"DT4", 2, "Hladať podľa súpisné čislá:", "PEC", true},
        {"DT4", 3, "Hladať podľa číslo vlastníctva:", "CLV", true},
        {"BP", 0, "Hladať podľa číslo listu vlastníctva:", "CLV", true},
        {"BP", 3, "Hladať podľa súpisné čísla:", "PEC", true},
    };
    // Dereferences the result without a check, so it may be given known view codes only. The empty
    // code is therefore tested on viewOfCode directly.
    const auto view = [](const char* code) { return *viewtables::viewOfCode(QLatin1String(code)); };
    for (const Case& c : cases) {
        const auto row = searchRow(view(c.code), c.k);
        ASSERT_TRUE(row.has_value()) << c.code << c.k;
        EXPECT_EQ(row->label, QString::fromUtf8(c.label)) << c.code << c.k;
        EXPECT_EQ(row->field, QString::fromLatin1(c.field)) << c.code << c.k;
        EXPECT_EQ(row->numberOnly, c.number) << c.code << c.k;
    }
    for (auto [code, k] : {std::pair{"DT1", 7}, {"DT2", 6}, {"NJ", 3}, {"DT4", 4}, {"VL", 3}})
        EXPECT_FALSE(searchRow(view(code), k).has_value()) << code << k;
    EXPECT_FALSE(viewtables::viewOfCode("").has_value());  // no view, so no row

    // The limit is a signed 32-bit number: 2147483647 passes and one more does not. A sign is
    // accepted; a leading space, a decimal point or a trailing letter is not.
    struct Gate { const char* text; bool ok; } gates[] = {
        {"1", true}, {"12", true}, {"-5", true}, {"+7", true}, {"2147483647", true},
        {"a", false}, {"12a", false}, {"2147483648", false}, {"$1A", false}, {" 1", false}, {"1.5", false}};
    for (const Gate& g : gates)
        EXPECT_EQ(isSearchNumber(g.text), g.ok) << g.text;
}

TEST(ViewRowsIndex, SortsBySlovakCollationAndNumbersAndLocatesInTheCurrentOrder)
{
    ViewRowsIndex index;
    index.load(parcelRows(), indexTags(DataView::ParcelsC), searchFields(DataView::ParcelsC), defaultIndex(DataView::ParcelsC));
    // CisloParc: stem, subdivision, part, numerically
    EXPECT_EQ(index.orderedRows().rows[0][0], 2);
    EXPECT_EQ(index.orderedRows().rows[0][1], 0);
    EXPECT_EQ(index.orderedRows().rows[1][1], 1);
    EXPECT_EQ(index.orderedRows().rows[3][2], 1);
    // first match in the current order; none keeps -1
    EXPECT_EQ(index.locate("CPA_Kmen", "1"), 2);
    // The search for "1" above matched the beginning of 12, whose first row stands at position 2,
    // after the two parcels of stem 2. No stem begins with 9.
    EXPECT_EQ(index.locate("CPA_Kmen", "9"), -1);

    ASSERT_TRUE(index.setActiveIndex("NAJ"));
    QStringList naj;
    for (const QVariantList& r : index.orderedRows().rows)
        naj.append(r[5].toString());
    // Slovak order: Á with A, "ch" after "h", case ignored
    EXPECT_EQ(naj, (QStringList{"Ábel", "hora", "Hudák", "Chmel"}));

    ASSERT_TRUE(index.setActiveIndex("VLA"));
    // positionOf turns a row's number in the loaded data into its place in the current order.
    // Under VLA, loaded row 3, NOVÁK Karol, stands at position 2, so locate must return 2 and not
    // 3.
    EXPECT_EQ(index.locate("VLA", "novák"), index.positionOf(3));
    EXPECT_EQ(index.locate("VLA", "ČIER"), index.positionOf(2));
    EXPECT_EQ(index.locate("VLA", "cier"), index.positionOf(1));  // accents are not folded away
    EXPECT_EQ(index.locate("VLA", "štefan j"), index.positionOf(0));
    EXPECT_FALSE(index.setActiveIndex("XYZ"));
}

TEST(ViewRowsIndex, TextsOfDigitsSortAsTheSlovakCollationSortsThem)
{
    // A sheet number stored as text sorts as text ("10" before "9"); texts of digits alone take
    // a shorter road than the collation, with the same order. One letter sends the column back.
    // A null and an empty text come first.
    struct Case
    {
        QStringList values;
        QStringList sorted;
    };
    const Case cases[] = {
        {{"10", "9", "0012", "012", "1", "", "100", "09", "12", "1"},
         {"", "", "0012", "012", "09", "1", "1", "10", "100", "12", "9"}},
        {{"10", "9", "12a", "1", "2"}, {"", "1", "10", "12a", "2", "9"}},
    };
    for (const Case& c : cases) {
        db::Rows rows;
        rows.columns = {"CLV", "VLA"};
        for (const QString& v : c.values)
            rows.rows.append(QVariantList{v, QStringLiteral("x")});
        // Every case gets a null row in addition to its values, which is why each sorted list has
        // one more empty text than the values beside it.
        rows.rows.append(QVariantList{QVariant(), QStringLiteral("x")});
        ViewRowsIndex index;
        index.load(rows, indexTags(DataView::Owners), searchFields(DataView::Owners), QStringLiteral("CLV"));
        QStringList got;
        for (const QVariantList& r : index.orderedRows().rows)
            got.append(r[0].toString());
        EXPECT_EQ(got, c.sorted) << c.values.join(u',').toStdString();
    }
}

TEST(ViewRowsIndex, FirstRowsReadAheadAreTheFirstRowsOfTheWholeReadsOrder)
{
    // The first screen that the database orders for a view before the rest is read: the same
    // rows, in the same order, as the first ones of the view's first index over all its rows:
    // sheet numbers kept as texts (with empty texts and nulls, which sort together and in table
    // order), and parcel numbers of three fields with nulls, repeats and a part with decimals.
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("views.db"));
    db::Connection conn(path, db::Connection::OpenMode::Create);
    const QString main = QStringLiteral("main");
    conn.exec(viewtables::createTableSql(viewtables::Vlastnici, main));
    conn.exec(viewtables::createTableSql(viewtables::ParcelyC, main));
    // The remainder of i by 7 picks the kind of sheet number: row 7 is null, row 8 empty, and row
    // 4 gets '8' from 52 % 11. Rows 3, 5 and 10 all get '10', so equal keys occur whose table
    // order must be kept.
    conn.exec(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                  "INSERT INTO %1 (ID_PK, CLV, VLA) SELECT i, CASE i % 7 WHEN 0 THEN NULL WHEN 1 THEN '' "
                  "WHEN 2 THEN '007' WHEN 3 THEN '10' ELSE CAST((i * 13) % 11 AS TEXT) END, 'Meno ' || i FROM n")
                  .arg(viewtables::qualifiedName(viewtables::Vlastnici, main)));
    // Rows 1 and 21 both become parcel 2/3/1, so table order alone separates them. Row 6 has the
    // part 0.5, which would be lost if parts were compared as whole numbers, and every ninth row
    // has no stem.
    conn.exec(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                  "INSERT INTO %1 (IDEP, CPA_Kmen, CPA_Podl, CPA_Diel) SELECT i, CASE WHEN i % 9 = 0 THEN NULL "
                  "ELSE (i * 7) % 5 END, (i * 3) % 4, CASE WHEN i % 6 = 0 THEN 0.5 ELSE i % 2 END FROM n")
                  .arg(viewtables::qualifiedName(viewtables::ParcelyC, main)));
    for (const DataView view : {DataView::Owners, DataView::ParcelsC}) {
        const int k = int(view);
        const ViewTable table(viewtables::identityOf(view).table, path);
        const db::Rows whole = ViewSearchSort::makeIndex(view, table.readRows()).orderedRows();
        QStringList keys;
        for (const IndexTag& tag : indexTags(view))
            if (tag.name == defaultIndex(view))
                keys = tag.fields;
        // 40 is the whole table and 60 goes past its end, where the read must simply stop. A count
        // of 0 still gives a result with columns, not a refusal.
        for (const int count : {0, 1, 9, 40, 60}) {
            const std::optional<db::Rows> first = table.readFirstRows(keys, count);
            ASSERT_TRUE(first) << k;
            EXPECT_EQ(first->columns, whole.columns);
            ASSERT_EQ(first->rowCount(), std::min(count, whole.rowCount())) << k;
            EXPECT_TRUE(first->rows == whole.rows.mid(0, count)) << k << " " << count;
        }
    }
    // Where the index orders by the collation (a letter among the sheet numbers), or by a field
    // the view does not have, the database is not asked.
    const ViewTable owners(viewtables::Vlastnici, path);
    conn.exec(QStringLiteral("UPDATE %1 SET CLV = '1a' WHERE rowid = 5").arg(viewtables::qualifiedName(viewtables::Vlastnici, main)));
    // The first five rows would all be nulls or empty texts, eleven of which come before the rest,
    // so '1a' is not among them. The refusal must therefore come from the column as a whole, not
    // from the rows asked for.
    EXPECT_FALSE(owners.readFirstRows({QStringLiteral("CLV")}, 5));
    EXPECT_FALSE(owners.readFirstRows({QStringLiteral("NIE")}, 5));
}

TEST(ViewRowsIndex, LocatesEveryKindOfValueByItsFoldedText)
{
    db::Rows rows;
    rows.columns = {"F"};
    // None of these texts begins with another, so each search can match its own row alone. The
    // whole number lies outside 32 bits, and the null, having no text to search by, must not be
    // found.
    const QVariantList values{QString("ŽIAK Ľudo"), QString("Ďateľ"), QString("ΣΟΦΟΣ"), QString::fromUcs4(U"\U00010400x"),
                              qint64(-9000000000), 42.0, 1.5, QByteArray("Bx"), QVariant(), QString("hOra")};
    for (const QVariant& v : values)
        rows.rows.append(QVariantList{v});
    ViewRowsIndex index;
    // With no index tags the rows keep their loading order, so the position expected below is
    // simply r.
    index.load(rows, {}, {"F"});
    for (int r = 0; r < values.size(); ++r) {
        const QString text = ViewRowsIndex::searchText(values[r]);
        EXPECT_EQ(index.locate("f", text), text.isEmpty() ? -1 : r) << r;
        EXPECT_EQ(index.locate("F", values[r].toString().toUpper()), text.isEmpty() ? -1 : r) << r;
    }
    EXPECT_EQ(index.locate("F", QString::fromUcs4(U"\U00010428")), 3);  // folded outside the basic plane
    EXPECT_EQ(index.locate("F", "σοφ"), 2);
    EXPECT_EQ(index.locate("F", "42.0"), -1);  // whole numbers as whole decimals
}

class SearchSort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Puts the test's own models and grids in place of those the window bound, so what a view
        // shows is read from models[k]. Each grid goes onto its view's page before the window is
        // shown, because a child added to a visible widget stays hidden until shown itself.
        for (int k = 0; k < viewtables::kViewCount; ++k) {
            grids[k].setModel(&models[k]);
            grids[k].setParent(v.PageControl1->widget(k));
            v.searchSort->bindView(DataView(k), &models[k], &grids[k]);
        }
        // isVisible() is false for everything inside a window that is not shown, so the panel
        // checks need this.
        w.show();
    }
    ViewSearchSort& s() { return *v.searchSort; }
    // Each character starts a search of its own: "12" searches for "1" and then for "12". Emptying
    // the line first is a change too, and must neither warn nor leave part of the last search
    // behind.
    void typeSearch(const QString& text)
    {
        // one change per keystroke, as typing gives (keyClicks knows no letters beyond ASCII)
        v.Edit_hladat->clear();
        for (QChar c : text)
            v.Edit_hladat->insert(QString(c));
    }

    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    TempProgramFolder folder{false};
    TFZavo w;
    MainWindowWidgets v{w};
    std::array<db::RowsModel, viewtables::kViewCount> models;
    // Must stay declared after w. The window's pages are the parents of these grids, and a parent
    // deletes the children it still has; destroyed first, the grids take themselves out of their
    // pages, and the window does not try to delete array elements.
    std::array<QTableView, viewtables::kViewCount> grids;
};

TEST_F(SearchSort, TypingMovesToTheFirstNumberMatchAndRefusesOtherText)
{
    s().loadRows(DataView::Users, usersRows());
    EXPECT_EQ(cell(models[0], 0, "CEL_PK"), 1);  // the users' first index is CEL_PK
    w.state().currentViewCode = "VL";
    w.state().sortChoice = 0;
    s().openUsersSearch();
    EXPECT_TRUE(v.Panel_hladat->isVisible());
    EXPECT_EQ(w.state().currentViewCode, "NJ");
    EXPECT_EQ(v.Label_hladat->text(), QStringLiteral("Hladať podľa čísla evid. list.:"));

    // With the rows shown as 1, 2, 12, 123, each search takes the first match: "1" stops at 1
    // though 12 and 123 match as well. The last step goes back up to 2, so a search must not start
    // from the current row.
    const struct { const char* text; qint64 current; } steps[] = {{"1", 1}, {"12", 12}, {"123", 123}, {"2", 2}};
    for (const auto& step : steps) {
        typeSearch(step.text);
        EXPECT_EQ(cell(models[0], s().currentRow(DataView::Users), "CEL_PK"), step.current) << step.text;
    }
    typeSearch("9");  // no match: the current row stays
    EXPECT_EQ(cell(models[0], s().currentRow(DataView::Users), "CEL_PK"), 2);
    EXPECT_TRUE(ui.shown.isEmpty());

    // setText delivers the whole text in one change, so one warning is expected. Emptying the line
    // after the refusal is another change, which must not warn again, and the current row must
    // stay at 2.
    for (const char* bad : {"a", "2147483648"}) {
        ui.shown.clear();
        v.Edit_hladat->setText(QString::fromLatin1(bad));
        EXPECT_TRUE(v.Edit_hladat->text().isEmpty()) << bad;
        ASSERT_EQ(ui.shown.size(), 1) << bad;
        EXPECT_EQ(ui.shown[0].kind, "warning");
        EXPECT_EQ(ui.shown[0].message, getWarnText(6));
        EXPECT_EQ(cell(models[0], s().currentRow(DataView::Users), "CEL_PK"), 2);
    }
}

TEST_F(SearchSort, OwnersAreFoundByNameWithoutRegardToCase)
{
    // "cierny Ondrej" comes before "Čierny Peter" both by sheet, 3 against 9, and by name. A
    // search that dropped accents would stop there when "čie" is typed.
    db::Rows owners;
    owners.columns = {"CLV", "VLA"};
    owners.rows = {{qint64(5), QStringLiteral("Štefan Ján")}, {qint64(1), QStringLiteral("NOVÁK Karol")},
                   {qint64(9), QStringLiteral("Čierny Peter")}, {qint64(3), QStringLiteral("cierny Ondrej")}};
    s().loadRows(DataView::Owners, owners);
    w.state().sortChoice = 0;
    s().openOwnersSearch();
    EXPECT_EQ(v.Label_hladat->text(), QStringLiteral("Hladať podľa vlastnika:"));
    typeSearch(QStringLiteral("novák"));
    EXPECT_EQ(cell(models[1], s().currentRow(DataView::Owners), "VLA"), QStringLiteral("NOVÁK Karol"));
    typeSearch(QStringLiteral("čie"));
    EXPECT_EQ(cell(models[1], s().currentRow(DataView::Owners), "VLA"), QStringLiteral("Čierny Peter"));
}

TEST_F(SearchSort, EverySortItemOfTheMenuReordersItsView)
{
    for (int v = 0; v < viewtables::kViewCount; ++v) {
        const DataView view = DataView(v);
        const QList<SortItem> items = sortItems(view);
        ASSERT_EQ(items.size(), v == 0 || v == 1 ? 2 : v == 3 ? 6 : 3) << v;
        s().loadRows(view, parcelRows());
        w.state().currentViewCode = viewtables::codeOfView(view);
        for (int k = 1; k <= items.size(); ++k) {
            s().openSortMenu(view);
            // One menu serves all the views. It keeps its eight entries and hides those beyond the
            // view's own items, so entries are addressed by position: choice k is entry k - 1.
            const QList<QAction*> actions = s().PM_Triedit->actions();
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(actions[i]->isVisible(), i < items.size());
                if (i < items.size())
                    EXPECT_EQ(actions[i]->text(), items[i].caption);
            }
            actions[k - 1]->trigger();
            s().PM_Triedit->hide();
            EXPECT_EQ(w.state().sortChoice, k);
            EXPECT_EQ(w.state().sortLabel, items[k - 1].label);
            EXPECT_EQ(s().index(view).activeIndex(), items[k - 1].index);
            // the model shows the rows in the item's order
            QStringList owners;
            for (int r = 0; r < models[v].rowCount(); ++r)
                owners.append(cell(models[v], r, "VLA").toString());
            EXPECT_EQ(owners, ownersInOrder(items[k - 1].index)) << v << "/" << k;
            if (const auto row = searchRow(view, k))
                EXPECT_EQ(this->v.Label_hladat->text(), row->label);  // the loop's v is a view number
        }
    }
    // the parcel popup's sort item in the register-E view: three items, the E table sorted
    w.state().currentViewCode = "DT2";
    // The parcel views share this item, and the current view code decides which of them is sorted.
    // Under DT2 that is the E table, and its third entry sorts by CLV.
    s().PM_ParcelyCTrieditClick();
    EXPECT_EQ(w.state().tieditButtonClicked, "BitBtn_ParcelyETriedit");
    EXPECT_FALSE(s().PM_Triedit->actions()[3]->isVisible());
    s().PM_Triedit->actions()[2]->trigger();
    s().PM_Triedit->hide();
    EXPECT_EQ(s().index(DataView::ParcelsE).activeIndex(), "CLV");
    EXPECT_EQ(v.Label_hladat->text(), QStringLiteral("Hladať podľa čísla vlastníctva:"));
    // the parcels-C sort acts only in the register-C view
    const QString before = s().index(DataView::ParcelsC).activeIndex();
    s().sortParcelsCView(2);
    EXPECT_EQ(s().index(DataView::ParcelsC).activeIndex(), before);
    // The choice is recorded even though nothing was sorted: it goes from 3, set by the menu entry
    // above, to 2.
    EXPECT_EQ(w.state().sortChoice, 2);
}

TEST_F(SearchSort, EscEmptiesThenClosesAndFocusesTheGrid)
{
    s().loadRows(DataView::Owners, parcelRows());
    v.Label_WhatSelected->setText(QString::fromUtf8(dataviews::dataView(DataView::Owners).caption));
    v.PageControl1->setCurrentIndex(1);
    // A widget has the keyboard focus only in the active window, so without this the hasFocus
    // check at the end could not succeed.
    QApplication::setActiveWindow(&w);
    s().openOwnersSearch();
    v.Edit_hladat->setText("x");
    QTest::keyClick(v.Edit_hladat, Qt::Key_Escape);
    EXPECT_TRUE(v.Edit_hladat->text().isEmpty());
    EXPECT_TRUE(v.Panel_hladat->isVisible());
    QTest::keyClick(v.Edit_hladat, Qt::Key_Escape);
    EXPECT_FALSE(v.Panel_hladat->isVisible());
    EXPECT_TRUE(grids[1].hasFocus());
}

TEST_F(SearchSort, EmptyTablesStopTheUsersFlatsAndParcelPromptsOnly)
{
    v.PageControl1->setCurrentIndex(3);
    for (auto prompt : {&ViewSearchSort::openUsersSearch, &ViewSearchSort::openFlatsSearch,
                        &ViewSearchSort::openParcelsSearch}) {
        ui.shown.clear();
        (s().*prompt)();
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].message, getWarnText(10));
        EXPECT_FALSE(v.Panel_hladat->isVisible());
    }
    ui.shown.clear();
    s().openOwnersSearch();
    EXPECT_TRUE(v.Panel_hladat->isVisible());
    v.BitBtn1->click();
    s().openBuildingsSearch();
    EXPECT_TRUE(v.Panel_hladat->isVisible());
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(SearchSort, ViewButtonsAndPopupItemsReachSearchAndSort)
{
    auto find = [this](const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); };
    ASSERT_NE(find("BitBtn_VlastniciSearch"), nullptr);
    find("BitBtn_VlastniciSearch")->click();
    EXPECT_TRUE(v.Panel_hladat->isVisible());
    EXPECT_EQ(w.state().currentViewCode, "VL");
    v.BitBtn1->click();

    find("BitBtn_StavbyTriedit")->click();
    s().PM_Triedit->hide();
    EXPECT_EQ(w.state().tieditButtonClicked, "BitBtn_StavbyTriedit");
    // Read after the menu was hidden: the entries keep the texts of the last opening until the
    // next one.
    EXPECT_EQ(s().PM_Triedit->actions()[0]->text(), QStringLiteral("Číslo parcely"));
    EXPECT_TRUE(find("BitBtn_StavbyTlac")->isEnabled());  // the buildings' print menu answers also an empty view

    // the owners' popup "Hladat" and the parcels' popup "Triedit podla..."
    auto item = [this](const char* menu, const QString& text) -> QAction* {
        // Looks through every menu of that name, since more than one may carry it, and gives null
        // if none has the text.
        for (QMenu* m : w.findChildren<QMenu*>(QLatin1String(menu)))
            for (QAction* a : m->actions())
                if (a->text() == text)
                    return a;
        return nullptr;
    };
    QAction* hladat = item("PMVL", QStringLiteral("Hladat"));
    ASSERT_NE(hladat, nullptr);
    EXPECT_TRUE(hladat->isEnabled());
    hladat->trigger();
    EXPECT_TRUE(v.Panel_hladat->isVisible());
    // The same popup item notes a different button for each parcel view: the all-parcels one under
    // DT3, the E table's under DT2.
    w.state().currentViewCode = "DT3";
    QAction* triedit = item("PM_ParcelyC", QStringLiteral("Triedit podla..."));
    ASSERT_NE(triedit, nullptr);
    triedit->trigger();
    s().PM_Triedit->hide();
    EXPECT_EQ(w.state().tieditButtonClicked, "BitBtn_VsetkyParcelyTriedit");
}

TEST(SearchSortLifetime, TheSearchLinesFilterGoesWithItsOwnerWithItsLineAndWithTheWindow)
{
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    TempProgramFolder folder{false};
    // The line is emptied first because Esc in a line with text would clear it and leave the panel
    // open. isHidden asks about the panel itself, so the answer does not depend on the window.
    auto escapeHidesPanel = [](const MainWindowWidgets& v) {
        v.Panel_hladat->show();
        v.Edit_hladat->clear();
        QTest::keyClick(v.Edit_hladat, Qt::Key_Escape);
        return v.Panel_hladat->isHidden();
    };
    {
        // The owner goes first: the line keeps no filter of it.
        TFZavo w;
        MainWindowWidgets v(w);
        w.show();
        EXPECT_TRUE(escapeHidesPanel(v));
        // v.searchSort points to nothing valid from here on; the helper touches the panel and the
        // line alone, so it may still be called.
        delete v.searchSort;
        EXPECT_FALSE(escapeHidesPanel(v));
    }
    {
        // The line goes first: its owner does not reach for it when it goes.
        TFZavo w;
        MainWindowWidgets v(w);
        w.show();
        // There is nothing to compare: the check is that the block ends without a crash when the
        // window takes the search object down after its line.
        delete v.Edit_hladat;
    }
    {
        // Súbor -> Koniec -> Áno with the search open and its line focused: the window is
        // destroyed while its widgets still get events.
        auto* w = new TFZavo;
        MainWindowWidgets v(*w);
        w->show();
        v.Panel_hladat->show();
        v.Edit_hladat->setFocus();
        v.Edit_hladat->setText(QStringLiteral("12"));
        ui.questionAnswers = {true};
        EXPECT_TRUE(w->close());
        // close() must leave the object alive, or this would delete it twice. v is still in scope
        // but refers to destroyed widgets, so it is not used any more.
        delete w;
    }
}
