/*
 * Checks how actions registered with the main window reach its popup menus, page buttons and
 * double clicks, and how commands drive a menu item and the restoring of a code list. A fixture
 * builds a whole window on a temporary program folder and a wrapper that gives access to its inner
 * widgets. The tests change the window's registry, load rows through the search and sort object,
 * trigger the widgets and look at what the callbacks were given. The probe action needs rows
 * loaded first, as a current record is what enables it.
 */
#include "MainWindowWidgets.h"

#include "mainwindow/ControlGrid.h"
#include "mainwindow/TFZavo.h"
#include "mainwindow/ViewSearchSort.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "support/TempProgramFolder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using viewtables::DataView;

namespace {

// Sheet 7 is given before sheet 3, but loading orders by sheet: Čierny Peter becomes row 0 and
// Hudák Ján row 1. A record taken by its place in the loaded data would thus be the wrong one.
db::Rows ownerRows()
{
    db::Rows r;
    r.columns = {"CLV", "VLA", "ID_PK"};
    r.rows = {{qint64(7), QStringLiteral("Hudák Ján"), qint64(70)}, {qint64(3), QStringLiteral("Čierny Peter"), qint64(30)}};
    return r;
}

db::Rows buildingRows()
{
    db::Rows r;
    r.columns = {"CPA_Kmen", "CLV", "PEC"};
    r.rows = {{qint64(10), qint64(7), qint64(5)}};
    return r;
}

// Members are built from top to bottom and destroyed in reverse, so the recording dialogs and the
// folder are in place before the window is created and outlive it. v is built from w and has to
// follow it.
class RecordActions : public ::testing::Test
{
protected:
    QMenu* popup(int k) { return v.popupMenus[k]; }
    QStringList texts(int k)
    {
        QStringList out;
        for (QAction* a : popup(k)->actions())
            out << a->text();
        return out;
    }
    QAction* item(int k, const QString& text)
    {
        for (QAction* a : popup(k)->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Gives null when no button has the name, which is how a removed action is recognised.
    QPushButton* button(const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }

    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    TempProgramFolder folder{false};
    TFZavo w;
    MainWindowWidgets v{w};
    // For the tests that probe the owners' print place with actions of their own.
    void removeOwnerPrints()
    {
        for (const char* name : {"printOwnerSheet", "ownerPrintMenu"})
            w.registry().removeRecordAction(QLatin1String(name));
    }
};

} // namespace

TEST_F(RecordActions, PopupMenusHoldTheViewsItemsInTheirOrder)
{
    const QStringList parcels{"Detail", "Hladať", "Triedit podla...", "Vlastníci", "Tlač", "Stavby"};
    // Indexed by view number. Views 3 to 5, the parcels, must show the same items and share one
    // list. Spelling counts: "Hladat" in view 1 is not "Hladať".
    const QList<QStringList> expected{
        {"Parcely", "Hladať", "Triedit podla...", "Tlač"},
        {"Parcely", "Hladat", "Triedit podla...", "Vlastníci", "Tlač", "Právnické údaje"},
        {"Hladať", "Triediť podla...", "Tlač"},
        parcels,
        parcels,
        parcels,
        {"Detail", "Hladať", "Triediť podľa...", "Vlastníci", "Tlač"},
    };
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(texts(k), expected[k]) << k;
        // Search, sort, the detail windows and the prints run on any view, an empty one included
        // (which answers with its notice).
        for (QAction* a : popup(k)->actions())
            EXPECT_TRUE(a->isEnabled()) << k << a->text().toStdString();
    }
}

TEST_F(RecordActions, AnActionOfTwoViewsShowsInTheirPopupsAndButtonsOnlyWithACurrentRecord)
{
    QList<RecordContext> ran;
    RecordAction a;
    a.name = QStringLiteral("probe");
    a.order = recordorder::Owners + 1;
    a.places = {{DataView::Owners, QStringLiteral("Skúška"), QStringLiteral("BitBtn_VlastniciSkuska"),
                 QStringLiteral("Skúška")},
                {DataView::Buildings, QStringLiteral("Skúška"), QStringLiteral("BitBtn_StavbySkuska"),
                 QStringLiteral("Skúška")}};
    a.doubleClickViews = {DataView::Buildings};
    a.run = [&ran](const RecordContext& c) { ran.append(c); };
    // The probe takes the buildings' double click in place of the building detail.
    w.registry().removeRecordAction(QStringLiteral("buildingDetail"));
    w.registry().addRecordAction(a);

    // In the owners' and buildings' popups, right after "Vlastníci"; nowhere else.
    EXPECT_EQ(texts(1).indexOf("Skúška"), texts(1).indexOf("Vlastníci") + 1);
    // A missing probe cannot pass: indexOf gives -1 for it, while the right side is at least 0,
    // even with "Vlastníci" missing too.
    EXPECT_EQ(texts(6).indexOf("Skúška"), texts(6).indexOf("Vlastníci") + 1);
    for (int k : {0, 2, 3, 4, 5})
        EXPECT_FALSE(texts(k).contains("Skúška")) << k;
    ASSERT_NE(button("BitBtn_VlastniciSkuska"), nullptr);
    ASSERT_NE(button("BitBtn_StavbySkuska"), nullptr);
    EXPECT_EQ(button("BitBtn_VlastniciSkuska")->parentWidget(), v.pageButtonPanels[1]);

    // No current record: disabled, and nothing runs.
    EXPECT_FALSE(item(1, "Skúška")->isEnabled());
    EXPECT_FALSE(button("BitBtn_StavbySkuska")->isEnabled());
    // The signal is sent by hand with an invalid index, so no disabled widget stands in the way;
    // the handling of the double click must itself notice that there is no record.
    emit v.grids[6]->doubleClicked({});
    EXPECT_TRUE(ran.isEmpty());

    v.searchSort->loadRows(DataView::Owners, ownerRows());
    v.searchSort->loadRows(DataView::Buildings, buildingRows());
    EXPECT_TRUE(item(1, "Skúška")->isEnabled());
    EXPECT_TRUE(button("BitBtn_VlastniciSkuska")->isEnabled());
    EXPECT_TRUE(item(6, "Skúška")->isEnabled());

    // Each way in hands over its view, the record of the current row and where it came from.
    v.grids[1]->setCurrentIndex(v.gridModels[1]->index(1, 0));
    item(1, "Skúška")->trigger();
    button("BitBtn_StavbySkuska")->click();
    emit v.grids[6]->doubleClicked(v.gridModels[6]->index(0, 0));
    emit v.grids[1]->doubleClicked(v.gridModels[1]->index(0, 0));  // not the owners' double click
    ASSERT_EQ(ran.size(), 3);
    struct Case { DataView view; RecordSource source; const char* column; QVariant value; };
    // The owners' record is row 1 of the shown order, sheet 7, not row 0, which loading had made
    // current. Its column is asked for as "vla" while the rows name it "VLA", so the lookup must
    // ignore case.
    const Case cases[] = {
        {DataView::Owners, RecordSource::PopupItem, "vla", QStringLiteral("Hudák Ján")},  // the index orders by sheet
        {DataView::Buildings, RecordSource::PageButton, "PEC", qint64(5)},
        {DataView::Buildings, RecordSource::DoubleClick, "CLV", qint64(7)},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ran[i].view, cases[i].view) << i;
        EXPECT_EQ(ran[i].source, cases[i].source) << i;
        EXPECT_EQ(ran[i].record.value(QLatin1String(cases[i].column)), cases[i].value) << i;
        EXPECT_EQ(ran[i].window, &w);
    }

    // The rows gone, the record goes with them.
    for (const dataviews::DataViewDef& view : dataviews::dataViews())
        v.searchSort->clearRows(view.view);
    // No selection changes by hand here: clearing the rows must itself bring the enabled states up
    // to date.
    EXPECT_FALSE(item(1, "Skúška")->isEnabled());
    EXPECT_FALSE(button("BitBtn_VlastniciSkuska")->isEnabled());

    w.registry().removeRecordAction(QStringLiteral("probe"));
    EXPECT_FALSE(texts(1).contains("Skúška"));
    // No event loop runs between the removal and this check, so the button must leave the window's
    // children at once; one merely marked for later deletion would still be found.
    EXPECT_EQ(button("BitBtn_VlastniciSkuska"), nullptr);
}

TEST_F(RecordActions, AnActionShowsOnItsViewsOnlyAndOneOfTheSameNameReplacesIt)
{
    removeOwnerPrints();
    bool printed = false;
    RecordAction print;
    print.name = QStringLiteral("ownerSheet");
    print.order = recordorder::Print;
    print.places = {{DataView::Owners, QStringLiteral("Tlač"), QStringLiteral("BitBtn_VlastniciTlac"), QStringLiteral("Tlač"),
                     QStringLiteral("lac2")}};
    print.run = [&printed](const RecordContext&) { printed = true; };
    w.registry().addRecordAction(print);
    v.searchSort->loadRows(DataView::Owners, ownerRows());

    EXPECT_EQ(texts(1).count("Tlač"), 1);
    ASSERT_NE(item(1, "Tlač"), nullptr);
    EXPECT_EQ(item(1, "Tlač")->objectName(), "lac2");
    EXPECT_TRUE(item(1, "Tlač")->isEnabled());
    // Counted, not looked up: findChild returns one match and would not show a double.
    ASSERT_EQ(w.findChildren<QPushButton*>("BitBtn_VlastniciTlac").size(), 1);
    button("BitBtn_VlastniciTlac")->click();
    EXPECT_TRUE(printed);
    // The other views keep their own print.
    ASSERT_NE(item(0, "Tlač"), nullptr);
    EXPECT_EQ(item(0, "Tlač")->objectName(), "la1");
    EXPECT_EQ(w.findChildren<QPushButton*>("BitBtn_StavbyTlac").size(), 1);

    // Registered again under its name, the action takes its own place: one item, one button.
    bool printedAgain = false;
    // A second flag is needed, since printed is already true and could not tell the new callback
    // from the old.
    print.run = [&printedAgain](const RecordContext&) { printedAgain = true; };
    w.registry().addRecordAction(print);
    EXPECT_EQ(texts(1).count("Tlač"), 1);
    ASSERT_EQ(w.findChildren<QPushButton*>("BitBtn_VlastniciTlac").size(), 1);
    button("BitBtn_VlastniciTlac")->click();
    EXPECT_TRUE(printedAgain);
}

TEST_F(RecordActions, AMenuActionOpensItsItemsOfTheCurrentRowAtTheMouse)
{
    // The sheet's print stays registered and goes on supplying the "Tlač" popup item checked
    // below.
    w.registry().removeRecordAction(QStringLiteral("ownerPrintMenu"));
    QStringList chosen;
    RecordAction menu;
    menu.name = QStringLiteral("ownerPrints");
    menu.order = recordorder::Print;
    menu.places = {{DataView::Owners, QString(), QStringLiteral("BitBtn_VlastniciTlac"), QStringLiteral("Tlač")}};
    menu.menuName = QStringLiteral("PM_TlacVlastnici");
    // Has to run at each opening, as the items depend on the current record. clv is captured by
    // value because c is a reference and an item is triggered after this call has returned. For
    // sheet 3 the second item gets an empty text and must be hidden; for sheet 7 it shows.
    menu.menu = [&chosen](const RecordContext& c) {
        const QString clv = c.record.value("CLV").toString();
        return QList<RecordMenuItem>{
            {"a1", QStringLiteral("List vlastníctva"), [&chosen, clv] { chosen << "sheet " + clv; }},
            {"a2", clv == "7" ? QStringLiteral("Zoznam  LV") : QString(), [&chosen] { chosen << "list"; }},
        };
    };
    w.registry().addRecordAction(menu);
    v.searchSort->loadRows(DataView::Owners, ownerRows());  // the current row is sheet 3

    // The popup item stays the sheet's print; the button opens the menu.
    ASSERT_NE(item(1, "Tlač"), nullptr);
    EXPECT_EQ(item(1, "Tlač")->objectName(), "lac2");
    for (const char* clv : {"3", "7"}) {
        if (QString(clv) == "7")
            v.grids[1]->setCurrentIndex(v.gridModels[1]->index(1, 0));
        // The click must return with the menu still open, without waiting for a choice, or the
        // checks below would not be reached.
        button("BitBtn_VlastniciTlac")->click();
        auto* m = w.findChild<QMenu*>("PM_TlacVlastnici");
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->isVisible());
        ASSERT_EQ(m->actions().size(), 2);
        EXPECT_EQ(m->actions()[1]->isVisible(), QString(clv) == "7") << clv;
        m->actions()[0]->trigger();
        m->hide();
    }
    EXPECT_EQ(chosen, (QStringList{"sheet 3", "sheet 7"}));
    EXPECT_EQ(w.findChildren<QMenu*>("PM_TlacVlastnici").size(), 1);  // one menu, opened again
}

TEST_F(RecordActions, GlobalCommandsEnableTheirTreeNodesAndMenuItems)
{
    // The map window is registered; without a handler its menu item is disabled.
    QAction* map = v.VGISbor1;
    EXPECT_TRUE(map->isEnabled());
    w.registry().setCommand(Command::MapWindow, nullptr);
    EXPECT_FALSE(map->isEnabled());
    bool ran = false;
    w.registry().setCommand(Command::MapWindow, [&ran] { ran = true; });
    EXPECT_TRUE(map->isEnabled());
    map->trigger();
    EXPECT_TRUE(ran);
    w.registry().setCommand(Command::MapWindow, nullptr);
    EXPECT_FALSE(map->isEnabled());
}

TEST_F(RecordActions, TheLastCodeListIsRestoredThroughItsRegisteredCommand)
{
    QList<Command> ran;
    for (Command c : {Command::CodeListDRP, Command::CodeListDRV, Command::CodeListCIB})
        w.setCommandHandler(c, [&ran, c] { ran << c; });
    w.setViewing(true);
    // Capitals in PRAVNYVZTAH and the X ending druhNebytPriesX do not keep these values from their
    // commands, but druhPozemku, unlike druhPozemkov, must run none of the three.
    const struct { const char* value; QList<Command> expected; } cases[] = {
        {"druhPozemkov", {Command::CodeListDRP}},
        {"PRAVNYVZTAH", {Command::CodeListDRV}},
        {"druhNebytPriesX", {Command::CodeListCIB}},
        {"druhPozemku", {}},  // no handler: nothing is shown
    };
    for (const auto& c : cases) {
        ran.clear();
        // The window stays the same while the file changes, so setSelectedDBGrid must read the
        // setting anew on each call.
        folder.write("INI/Settings.ini", QByteArray("[SelectedDBGrid]\r\nValue=") + c.value + "\r\n");
        w.setSelectedDBGrid();
        EXPECT_EQ(ran, c.expected) << c.value;
    }
}
