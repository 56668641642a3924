/*
 * Tests the main window along the path from a user's action to the command it runs, through tree
 * double-clicks, menu items, view buttons and the book image. The Shell fixture builds a window in
 * a temporary program folder. Its recordCommands swaps the window's handlers for ones that append
 * to ran, so a test fires a signal or an action and then compares ran with the commands it
 * expects. Commands that work on an area run only after setViewing(true), so the order of these
 * calls matters. The NavigationTree and StartUpGeometry tests call the underlying functions
 * directly, without a window.
 */
#include "MainWindowWidgets.h"

#include "mainwindow/MainMenu.h"
#include "mainwindow/NavigationTree.h"
#include "mainwindow/StartUpGeometry.h"
#include "mainwindow/TFZavo.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using viewtables::DataView;

namespace {

// Returns the items in pre-order, a parent before its children, as the tree shows them from top to
// bottom. Tests rely on this order when they index the list or compare a sequence of recorded
// commands. The tree still owns the items.
QList<QTreeWidgetItem*> allItems(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> items;
    // A std::function with a name is needed because the lambda calls itself.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        items.append(item);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return items;
}

// An item without data under CommandRole yields an invalid QVariant, which toInt turns into 0.
Command commandOf(const QTreeWidgetItem* item)
{
    return Command(item->data(0, navigation::CommandRole).toInt());
}

// Upper bound of the loop in recordCommands. A command numbered after Help would keep the window's
// own handler and never be recorded.
constexpr int LastCommand = int(Command::Help);

} // namespace

TEST(NavigationTree, PairsSelectTheirCommandsAndGroupsNone)
{
    // Image 0 stands for the group itself and gives None in each state listed. The pair 112,8 lies
    // one past 112,7, the highest pair here that has a command, and must give None too instead of
    // a neighbouring command.
    struct Case { int state, image; Command command; } cases[] = {
        {1, 1, Command::ChangeArea},       {1, 2, Command::UpdateFromFpu},    {1, 3, Command::UpdateFromDbf},
        {11, 1, Command::ShowUsers},       {11, 2, Command::ShowOwners},      {111, 1, Command::ShowParcelsC},
        {111, 2, Command::ShowParcelsE},   {111, 3, Command::ShowAllParcels}, {11, 3, Command::ShowBuildings},
        {11, 4, Command::ShowFlats},       {112, 1, Command::CodeListDRP},    {112, 7, Command::CodeListCIB},
        {1, 4, Command::OwnerChange},      {2, 1, Command::ExportVlastnikov}, {2, 2, Command::ExportVymeraVlastnikov},
        {3, 1, Command::OpenCatalogue},    {1, 0, Command::None},             {11, 0, Command::None},
        {111, 0, Command::None},           {112, 0, Command::None},           {3, 0, Command::None},
        {112, 8, Command::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(navigation::commandFor(c.state, c.image), c.command) << c.state << "," << c.image;

    // The tree: 27 nodes, every leaf carries a command, every group none; images 2/3/0.
    QTreeWidget tree;
    navigation::build(&tree);
    const QList<QTreeWidgetItem*> items = allItems(&tree);
    // Stops the test when tree and node table differ in size, because the fixed index below would
    // then point at another node.
    ASSERT_EQ(items.size(), navigation::nodes().size());
    EXPECT_EQ(items[5]->text(0), QStringLiteral("Podľa užívateľov          CTRL+ALT+U"));
    for (QTreeWidgetItem* item : items) {
        // Compares two booleans, so it fails both for a leaf without a command and for a group
        // that has one.
        EXPECT_EQ(item->childCount() == 0, commandOf(item) != Command::None) << item->text(0).toStdString();
        // A group gives 3 only while it is expanded, so this also checks that build leaves the
        // groups open.
        EXPECT_EQ(navigation::imageIndex(item), item->childCount() == 0 ? 2 : 3);
    }
    // Collapsing is the only change made here, and it alone moves the group's image from 3 to 0.
    items[0]->setExpanded(false);
    EXPECT_EQ(navigation::imageIndex(items[0]), 0);
}

// Member order matters: the recording Ui and the program folder exist before the window is
// constructed and are destroyed after it. The recorders set by the tests capture the fixture and
// write to ran.
class Shell : public ::testing::Test
{
protected:
    // Replaces every handler the window set with a recorder, keeping which commands have one.
    void recordCommands()
    {
        // Only existing handlers are replaced, so hasCommand still answers as the window set it up
        // and can be compared with the disabled items. The lambda copies c, because the loop
        // variable is gone when the handler runs.
        for (int c = 1; c <= LastCommand; ++c)
            if (w.hasCommand(Command(c)))
                w.setCommandHandler(Command(c), [this, c] { ran.append(Command(c)); });
    }

    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    TempProgramFolder folder{false};
    TFZavo w;
    MainWindowWidgets v{w};
    QList<Command> ran;
};

TEST_F(Shell, EveryNodeAndMenuItemReachesItsCommandOrIsDisabled)
{
    recordCommands();
    // Without an area the commands that need one would not run, and their items would look broken
    // here.
    w.setViewing(true);
    for (QTreeWidgetItem* item : allItems(v.TV)) {
        const Command c = commandOf(item);
        ran.clear();
        // Emitting the signal directly skips the view, which sends no double-click for a disabled
        // item. The window's own slot must therefore refuse the command as well.
        emit v.TV->itemDoubleClicked(item, 0);
        if (c == Command::None) {
            EXPECT_FALSE(item->isDisabled());
            EXPECT_TRUE(ran.isEmpty()) << "group " << item->text(0).toStdString();
        } else if (w.hasCommand(c)) {
            EXPECT_FALSE(item->isDisabled());
            // Since ran was cleared for this item, equality means that the command ran exactly
            // once and nothing else did.
            EXPECT_EQ(ran, QList<Command>{c}) << item->text(0).toStdString();
        } else {
            EXPECT_TRUE(item->isDisabled()) << item->text(0).toStdString();
            EXPECT_TRUE(ran.isEmpty());
        }
    }
    // The search is recursive and also finds the title actions of the menus and nameless actions,
    // neither of which is expected to carry a command.
    for (QAction* a : w.menuBar()->findChildren<QAction*>()) {
        if (a->menu() || a->objectName().isEmpty())
            continue;  // the menus themselves
        const Command c = MainMenu::commandOf(a);
        ASSERT_NE(c, Command::None) << a->objectName().toStdString();
        ran.clear();
        EXPECT_EQ(a->isEnabled(), w.hasCommand(c)) << a->objectName().toStdString();
        if (a->isEnabled()) {
            a->trigger();
            EXPECT_EQ(ran, QList<Command>{c}) << a->objectName().toStdString();
        }
    }
    // The button at position i belongs to the command at position i of the array, for example 3 to
    // ShowParcelsC.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(v.viewButtons[i]->isEnabled(),
                  w.hasCommand(std::array{Command::ShowUsers, Command::ShowOwners, Command::ShowFlats,
                                          Command::ShowParcelsC, Command::ShowParcelsE,
                                          Command::ShowAllParcels, Command::ShowBuildings}[i]));
}

// Looks the items up by their visible texts, so a renamed menu or item fails here. No area is set,
// so both commands must run without one.
TEST_F(Shell, TheSettingsAndTheAboutBoxAreReachedByTheirMenuTexts)
{
    recordCommands();
    const struct {
        const char* menu;
        const char* item;
        Command command;
    } items[] = {{"Akcie", "Základné nastavenia", Command::BasicSettings}, {"Informácia", "Parametre", Command::About}};
    for (const auto& i : items) {
        QAction* found = nullptr;
        for (QAction* menu : w.menuBar()->actions())
            if (menu->menu() && menu->text() == QString::fromUtf8(i.menu))
                for (QAction* a : menu->menu()->actions())
                    if (a->text() == QString::fromUtf8(i.item))
                        found = a;
        // Has to stop the test, because found is dereferenced below.
        ASSERT_NE(found, nullptr) << i.menu << " > " << i.item;
        ran.clear();
        found->trigger();
        EXPECT_EQ(ran, QList<Command>{i.command}) << i.item;
    }
}

TEST_F(Shell, CommandsOnTheAreaWaitForAnAreaOthersRunAlways)
{
    // Three of these seven need an area: ShowOwners, CodeListDRP and ExportVlastnikov. The other
    // four must run without one.
    for (Command c : {Command::ShowOwners, Command::CodeListDRP, Command::ExportVlastnikov, Command::ChangeArea,
                      Command::UpdateFromFpu, Command::UpdateFromDbf, Command::OpenCatalogue})
        w.setCommandHandler(c, [this, c] { ran.append(c); });
    w.setViewing(false);
    for (QTreeWidgetItem* item : allItems(v.TV))
        emit v.TV->itemDoubleClicked(item, 0);
    // The order is that of the tree, not that of the loop which set the handlers.
    EXPECT_EQ(ran, (QList<Command>{Command::ChangeArea, Command::UpdateFromFpu, Command::UpdateFromDbf,
                                   Command::OpenCatalogue}));
    ran.clear();
    w.setViewing(true);
    // Only two items are fired this time, since with an area loaded other items could run the
    // window's own handlers.
    for (QTreeWidgetItem* item : allItems(v.TV))
        if (commandOf(item) == Command::ShowOwners || commandOf(item) == Command::CodeListDRP)
            emit v.TV->itemDoubleClicked(item, 0);
    EXPECT_EQ(ran, (QList<Command>{Command::ShowOwners, Command::CodeListDRP}));

    // "Kataster" needs an area as well.
    w.setCommandHandler(Command::AreaInformation, [] {});
    EXPECT_TRUE(v.Kataster1->isEnabled());
    w.setViewing(false);
    EXPECT_FALSE(v.Kataster1->isEnabled());
}

TEST_F(Shell, ButtonPanelToggleWritesTheSettingAndSwapsTitleAndBook)
{
    // isVisible is true only when the parents are visible too, so the window itself must be shown.
    w.show();
    w.setViewing(true);
    w.showView(DataView::Owners);  // the owners' title shown
    EXPECT_TRUE(v.Label_WhatSelected->isVisible());

    v.SpeedButtons1->trigger();
    // Opened after the trigger, so that it reads what the toggle has just written. The second
    // toggle needs reload for the same reason.
    ini::IniFile ini(folder.file("INI/Settings.ini"));
    EXPECT_EQ(ini.value("Zobrazit", "Value"), "True");
    EXPECT_TRUE(v.Panel_Buttons->isVisible());
    EXPECT_TRUE(v.SpeedButtons1->isChecked());
    EXPECT_TRUE(v.CheckBox_RichTlac->isChecked());
    EXPECT_FALSE(v.Label_WhatSelected->isVisible());
    EXPECT_FALSE(v.Image_BookImage->isEnabled());
    // The title keeps its text while hidden, so it can come back unchanged when the panel closes.
    EXPECT_EQ(v.Label_WhatSelected->text(), QStringLiteral("Vlastníci"));

    v.SpeedButtons1->trigger();
    ini.reload();
    EXPECT_EQ(ini.value("Zobrazit", "Value"), "False");
    EXPECT_FALSE(v.Panel_Buttons->isVisible());
    EXPECT_FALSE(v.SpeedButtons1->isChecked());
    EXPECT_TRUE(v.Label_WhatSelected->isVisible());
    EXPECT_TRUE(v.Image_BookImage->isEnabled());

    // A title set hidden (the book hid the view) stays hidden.
    v.Image_BookImage->click();
    EXPECT_FALSE(v.Label_WhatSelected->isVisible());
}

TEST_F(Shell, BookImageFollowsTheShownGrids)
{
    EXPECT_FALSE(v.Image_BookImage->property("openBook").toBool());  // no grid shown yet
    w.setViewing(true);
    w.showView(DataView::ParcelsC);
    EXPECT_TRUE(v.Image_BookImage->property("openBook").toBool());
    v.Image_BookImage->click();  // hides the view's grid
    // The window is never shown in this test, so isVisible would be false in any case; isHidden
    // tells whether the grid itself was hidden.
    ASSERT_TRUE(v.grids[3]->isHidden());
    EXPECT_FALSE(v.Image_BookImage->property("openBook").toBool());
}

// Checks only the form of the text, since the time varies. The one-second interval matches the
// seconds in the label.
TEST_F(Shell, StatusClockShowsDateAndTime)
{
    // The window ticks once when it is made.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Čas: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(v.Label_Panel_Time->text())
                    .hasMatch())
        << v.Label_Panel_Time->text().toStdString();
    EXPECT_EQ(v.Timer_TimeUpdate->interval(), 1000);
    EXPECT_TRUE(v.Timer_TimeUpdate->isActive());
}

TEST(StartUpGeometry, SmallWindowsClampHeightsAndRows)
{
    // The grid gets 300 - 41 - 33 - 20 - 53 = 153 pixels. With a height of 120 the same sum is
    // -27, which must become 0.
    const startup::FormLayout l = startup::computeFormLayout(800, 300, 41, 33, 20);
    EXPECT_EQ(l.dbGrid.height(), 153);
    const startup::FormLayout tiny = startup::computeFormLayout(800, 120, 41, 33, 20);
    EXPECT_EQ(tiny.dbGrid.height(), 0);
    for (const QRect& r : {tiny.treePanel, tiny.informPanel, tiny.organizaciaPanel, tiny.applicationPanel})
        EXPECT_GE(r.height(), 0);
    // The status bar follows the sum of the panel heights, also after they were clamped.
    EXPECT_EQ(tiny.statusbar.top(), tiny.treePanel.height() + tiny.informPanel.height()
                                        + tiny.organizaciaPanel.height() + tiny.applicationPanel.height());
    // trunc(G / row pixels), never below one panel
    EXPECT_EQ(startup::gridRows(853, dataviews::dataView(DataView::Users).panelHeight), 25);
    EXPECT_EQ(startup::gridRows(853, dataviews::dataView(DataView::ParcelsC).panelHeight), 6);
    EXPECT_EQ(startup::gridRows(100, dataviews::dataView(DataView::Flats).panelHeight), 1);
    EXPECT_EQ(startup::gridRows(0, dataviews::dataView(DataView::Buildings).panelHeight), 1);
}

TEST_F(Shell, AreaPanelRowsAlternateSilverAndWhite)
{
    w.show();
    v.ListBox_Inform->clear();
    v.ListBox_Inform->addItems({"Aktuálne katastrálne územie", "  123456 Hronec"});
    v.ListBox_Inform->resize(200, 100);
    // Forces the layout now; otherwise the item rectangles might still be out of date.
    v.ListBox_Inform->doItemsLayout();
    const QImage img = v.ListBox_Inform->viewport()->grab().toImage();
    const QRect r0 = v.ListBox_Inform->visualItemRect(v.ListBox_Inform->item(0));
    const QRect r1 = v.ListBox_Inform->visualItemRect(v.ListBox_Inform->item(1));
    // Samples near the right edge, beyond the short text, so that the row's background is measured
    // and not a letter.
    EXPECT_EQ(img.pixelColor(r0.right() - 2, r0.center().y()), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(r1.right() - 2, r1.center().y()), QColor(Qt::white));
}

TEST_F(Shell, UpdateCheckOpensOnlyAConfiguredWebAddress)
{
    QStringList opened;
    // Records the address instead of opening a browser.
    w.urlOpener = [&](const QString& url) { opened << url; return false; };
    const struct { const char* ini; QStringList expected; } cases[] = {
        {"", {}},
        {"[Aktualizacie]\r\nAdresa=\r\n", {}},
        {"[Aktualizacie]\r\nAdresa=file:///etc/passwd\r\n", {}},
        {"[Aktualizacie]\r\nAdresa=calc.exe\r\n", {}},
        {"[Aktualizacie]\r\nAdresa=https://ordavin.example/aktualizacie\r\n", {"https://ordavin.example/aktualizacie"}},
    };
    for (const auto& c : cases) {
        opened.clear();
        // One window serves all the cases, so the address has to be read from the file at each
        // trigger and not once at construction.
        folder.write("INI/Settings.ini", c.ini);
        v.Openwebpage1->trigger();
        EXPECT_EQ(opened, c.expected) << c.ini;
    }
    EXPECT_TRUE(ui.shown.isEmpty());  // a refused request shows nothing
}
