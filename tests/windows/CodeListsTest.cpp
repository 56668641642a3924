/*
 * Checks the code list grids at three levels: the rows and titles they load, the colours they
 * paint, and how long loaded rows last. Each test builds its own WindowsFixture database and loads
 * a CodeListGrid through its TDM, then reads the result back from the grid's RowsModel or from a
 * rendered image. The last two tests go on using the same connection after the load, once with
 * other queries and once with a load that fails, and expect the first rows to be still there.
 */
#include "WindowsFixture.h"

#include "core/Colors.h"
#include "core/TitleHeader.h"
#include "database/CodeTables.h"
#include "platform/db/Connection.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "windows/CodeListGrid.h"
#include "windows/DetailCommands.h"

#include <QHeaderView>
#include <QImage>
#include <gtest/gtest.h>

using codelists::codeLists;

namespace {

// Renders the widget without needing it on screen and reads one point in the widget's own
// coordinates. The point and the image pixel agree only at a device pixel ratio of 1.
QColor pixel(QWidget* w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

} // namespace

TEST(CodeLists, EachListShowsCodeAndTextOrderedByCode)
{
    WindowsFixture area;
    for (const auto& list : codeLists()) {
        SCOPED_TRACE(list.table);
        CodeListGrid grid(list);
        grid.load(area.dm);
        const db::RowsModel* m = grid.rowsModel();
        ASSERT_EQ(m->columnCount(), 2);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Kód");
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), UCreateTable::codeListTitle(list.table));
        const auto& fixed = UCreateTable::codeTable(list.table).rows;
        ASSERT_EQ(m->rowCount(), int(fixed.size()));
        // Each row is compared with the one before it, so the loop starts at 1; the strict
        // less-than rejects a repeated code as well as a wrong order.
        for (int r = 1; r < m->rowCount(); ++r)
            EXPECT_LT(m->value(r - 1, "Kód").toInt(), m->value(r, "Kód").toInt());
    }
    EXPECT_EQ(UCreateTable::codeListTitle("KN_PKK"), "Spôsob_využývania_pozemku");
    // "Druh priestoru" is the list of KN_BNP under the key the program always wrote for it.
    EXPECT_STREQ(codeLists()[5].table, "KN_BNP");
    EXPECT_STREQ(codeLists()[5].iniKey, "druhPozemku");
}

TEST(CodeLists, RowsAndTitlesKeepTheirColours)
{
    WindowsFixture area;
    CodeListGrid grid(codeLists()[0]);
    grid.resize(500, 300);
    grid.load(area.dm);
    // Rows count from 0, so this selects record 3, which is checked at y0 + 2 * h between the
    // unselected records 2 and 4.
    grid.selectRow(2);
    grid.show();
    const int h = grid.rowHeight(0);
    const int y0 = grid.horizontalHeader()->height() + h / 2;
    const int x = grid.columnViewportPosition(1) + grid.columnWidth(1) - 5;
    EXPECT_EQ(pixel(&grid, {x, y0}), colors::SkyBlue);                        // record 1
    EXPECT_EQ(pixel(&grid, {x, y0 + h}), colors::GradientInactiveCaption);    // record 2
    EXPECT_EQ(pixel(&grid, {x, y0 + 2 * h}), colors::GradientActiveCaption);  // selected
    EXPECT_EQ(pixel(&grid, {x, y0 + 3 * h}), colors::GradientInactiveCaption);
    // The titles are sky blue under this platform's style.
    QHeaderView* header = grid.horizontalHeader();
    for (int section : {0, 1})
        EXPECT_EQ(pixel(header, {header->sectionViewportPosition(section) + header->sectionSize(section) - 6, 4}),
                  colors::SkyBlue)
            << section;
}

TEST(CodeLists, ListKeepsItsRowsWhileDetailQueriesRun)
{
    WindowsFixture area;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    CodeListGrid grid(codeLists()[3]);
    grid.load(area.dm);
    // Held as an object of its own, not as a reference into the model, so the comparison below is
    // with the rows as they were before the other queries ran.
    const db::Rows before = grid.rowsModel()->rows();
    area.dm.getDataSource(QStringLiteral("SELECT * FROM KN_VL"));
    detail::DetailCommands commands(area.dm, nullptr, [](QDialog&) {});
    commands.showSheetOwners(viewtables::DataView::Owners, ViewRecord{{"ID_PK", "CLV"}, {1, 5}});
    EXPECT_EQ(grid.rowsModel()->rows().rows, before.rows);
    EXPECT_EQ(grid.rowsModel()->value(1, "Právny_vzťah").toString(), "Oprávnená držba k pozemku");
}

TEST(CodeLists, MissingCodeTableRaisesAndKeepsTheRows)
{
    WindowsFixture area;
    CodeListGrid grid(codeLists()[1]);
    grid.load(area.dm);
    const int rows = grid.rowsModel()->rowCount();
    // Makes the second load fail. The row count taken before it shows that a failing load must
    // leave the grid filled.
    area.dm.getAdsConnection().exec(QStringLiteral("DROP TABLE KN_PKK"));
    EXPECT_ANY_THROW(grid.load(area.dm));
    EXPECT_EQ(grid.rowsModel()->rowCount(), rows);
}
