#include "../database/ViewAreaFixture.h"
#include "DataModules.h"
#include "MainWindowWidgets.h"

#include "core/CGlobalVar.h"
#include "core/CKiszolgalo.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/AreaSession.h"
#include "database/CreateViewTables.h"
#include "database/ViewTables.h"
#include "database/windows/TFNacitajuUdaje.h"
#include "database/AreaInformation.h"
#include "mainwindow/ControlGrid.h"
#include "mainwindow/DataViews.h"
#include "mainwindow/PanelDelegate.h"
#include "mainwindow/StartUpGeometry.h"
#include "mainwindow/ViewSearchSort.h"
#include "mainwindow/ViewSearchTables.h"
#include "mainwindow/ViewsFileCheck.h"
#include "windows/TFInformacie.h"
#include "mainwindow/TFZavo.h"
#include "windows/TVyberKU.h"
#include "windows/CatalogueGrid.h"
#include "windows/CodeListGrid.h"
#include "windows/TKatastralneUzemia.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "support/EndlessTable.h"
#include "support/StopCheck.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using viewtables::DataView;

namespace {

const QString kIco = QStringLiteral("12345678");
const QString kAreaA = kIco + QStringLiteral("01020304052024");
const QString kAreaB = kIco + QStringLiteral("09080706052023");
const QString kOtherOrg = QStringLiteral("87654321") + QStringLiteral("01020304052024");

// A program folder with the built catalogue and the rows given: {dbName, CKU, Nazov, selected}.
class Installation
{
public:
    struct Row {
        QString dbName;
        const char* cku;
        const char* nazov;
        int selected;
    };
    explicit Installation(const QList<Row>& rows)
    {
        db::Connection cat(folder.file("Database/Default/Default.add"));
        for (const Row& r : rows) {
            db::Statement ins(cat, QStringLiteral("INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, "
                                                  "dbName, dbObec, dbOkres) VALUES (?, '2024', '01', ?, ?, ?, ?, 'Obec', 'Okres')"));
            ins.bindAll({QString::fromLatin1(r.cku).left(8), QString::fromLatin1(r.cku), QString::fromUtf8(r.nazov),
                         r.selected, r.dbName});
            ins.exec();
        }
    }
    QString views(const QString& dbName) const
    {
        return viewtables::viewsFilePath(dbName, CKiszolgalo::getPcUserName());
    }
    int selectedOf(const QString& dbName)
    {
        db::Connection cat(folder.file("Database/Default/Default.add"));
        db::Statement st(cat, QStringLiteral("SELECT selected FROM databases WHERE dbName = ?"));
        st.bind(1, dbName);
        return st.step() ? int(st.int64(0)) : -1;
    }

    TempProgramFolder folder;  // the shipped files and the built catalogue
    DataModules modules;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
};

QStringList column(db::RowsModel* m, const char* key)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << dataviews::displayText(m->value(r, QLatin1String(key)));
    return out;
}

QStringList listRows(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// The area Testovo, the only one and selected, and the main window that has not started yet.
class TestovoWindow : public ::testing::Test
{
protected:
    Installation inst{{{kAreaA, "KU123456-012015", "Testovo", 1}}};
    const QString area = viewfixture::createArea(kAreaA);
    TFZavo w;
    MainWindowWidgets v{w};
};
using AreaOpeningTestovo = TestovoWindow;
using DataViewPanelsTestovo = TestovoWindow;

} // namespace

// Every place that names a view by its code, button, page, view table or restore key reads it
// from the views' one table; the values that Settings.ini, the view tables and the window's
// widgets keep are given here as data, in the order of the view buttons.
TEST(DataViews, EveryPlaceTakesTheViewsFromTheirOneTable)
{
    struct Case
    {
        DataView view;
        const char* code;
        viewtables::View table;
        int page;
        const char* iniKey;
        const char* button;
        Qt::Key hotKey;
        const char* buttonPanel;
    } cases[] = {
        {DataView::Users, "NJ", viewtables::Uzivatelia, 0, "uzivatelia", "Užívatelia", Qt::Key_U, "Panel_UzivatelButtons"},
        {DataView::Owners, "VL", viewtables::Vlastnici, 1, "vlastnici", "Vlastníci", Qt::Key_V, "Panel_VlastniciButtons"},
        {DataView::Flats, "BP", viewtables::Byty, 2, "bytyNebyt", "Byty a Nebytové pries", Qt::Key_B,
         "Panel_BytANebytPriestButtons"},
        {DataView::ParcelsC, "DT1", viewtables::ParcelyC, 3, "parcelyC", "Parcely C", Qt::Key_C, "Panel_ParcelyCButtons"},
        {DataView::ParcelsE, "DT2", viewtables::ParcelyE, 12, "parcelyE", "Parcely E", Qt::Key_E, "Panel_ParcelyEButtons"},
        {DataView::AllParcels, "DT3", viewtables::VsetkyParcely, 13, "vsetkyParcely", "Všetky parcely", Qt::Key_P,
         "Panel_VsetkyParcelyButtons"},
        {DataView::Buildings, "DT4", viewtables::StavbyNaPozemku, 4, "stavbyNaPozemku", "Stavby na pozem.", Qt::Key_S,
         "Panel_StavbyButtons"},
    };
    for (int k = 0; k < 7; ++k) {
        const Case& c = cases[k];
        const dataviews::DataViewDef& v = dataviews::dataViews()[size_t(k)];
        SCOPED_TRACE(c.code);
        EXPECT_EQ(v.view, c.view);
        EXPECT_EQ(&dataviews::dataView(c.view), &v);
        EXPECT_EQ(v.viewCode(), c.code);
        EXPECT_EQ(v.viewTable(), c.table);
        EXPECT_EQ(viewtables::dataViewOf(c.table), c.view);
        EXPECT_EQ(v.page, c.page);
        EXPECT_EQ(dataviews::viewOfPage(c.page), c.view);
        EXPECT_EQ(QLatin1String(v.iniKey), QLatin1String(c.iniKey));
        EXPECT_EQ(QString::fromUtf8(v.buttonCaption), QString::fromUtf8(c.button));
        EXPECT_EQ(v.hotKey, c.hotKey);
        EXPECT_EQ(QLatin1String(v.buttonPanel), QLatin1String(c.buttonPanel));
        EXPECT_EQ(viewtables::codeOfView(c.view), c.code);
        EXPECT_EQ(viewtables::viewOfCode(c.code), c.view);
        EXPECT_EQ(viewsearch::viewOfCaption(QString::fromUtf8(v.caption).toUpper()), c.view);
        // A remembered view is restored in the order of the view tables.
        EXPECT_EQ(dataviews::selectedDBGridKeys().at(int(c.table) - 1), c.iniKey);
        EXPECT_EQ(dataviews::selectionOf(QLatin1String(c.iniKey)).view, c.view);
        EXPECT_EQ(dataviews::selectionOf(QLatin1String(c.iniKey)).codeList, -1);
    }
    EXPECT_EQ(dataviews::selectedDBGridKeys().mid(7),
              (QStringList{"druhPozemkov", "viuzivaniaPozemkov", "druhHranenejNehnutel", "pravnyVztah",
                           "umiestneniePoz", "druhPozemku", "druhNebytPries"}));
    EXPECT_EQ(dataviews::selectedDBGridKeys().size(), 14);
    EXPECT_EQ(dataviews::selectionOf("druhPozemkov").codeList, 0);
    EXPECT_FALSE(dataviews::selectionOf("druhNebytPries").view.has_value());
    EXPECT_EQ(dataviews::selectionOf("druhNebytPries").codeList, 6);
    EXPECT_FALSE(viewtables::viewOfCode("DT5").has_value());
    EXPECT_FALSE(dataviews::selectionOf("nic").view.has_value());
    EXPECT_EQ(dataviews::selectionOf("nic").codeList, -1);
    EXPECT_FALSE(dataviews::viewOfPage(5).has_value());  // a code list's page
    EXPECT_FALSE(viewsearch::viewOfCaption("Parcely").has_value());
    EXPECT_FALSE(viewtables::viewOfCode("").has_value());
}

TEST(AreaOpening, StartUpOpensTheSelectedAreaAndFillsCaptionAndPanels)
{
    // Another organisation's selected area is never the one shown.
    Installation inst({{kOtherOrg, "KU999999-012024", "Iné", 1}, {kAreaA, "KU123456-012015", "Testovo", 1}});
    inst.folder.write("INI/Settings.ini", "[Organizacia]\r\nICO=12345678\r\nNazov=Mestský úrad\r\n");
    viewfixture::createArea(kAreaA);
    TFZavo w;
    MainWindowWidgets v(w);
    ASSERT_TRUE(w.startUp());
    EXPECT_TRUE(inst.ui.shown.isEmpty());
    EXPECT_TRUE(w.state().prezernieUdajov);
    EXPECT_EQ(w.windowTitle(), "Zavo-Ordavin_Verzia:" + CKiszolgalo::GetAppVersion() + "_Kataster:Testovo");
    w.waitForViews();  // the parcels' figures come from a worker
    EXPECT_EQ(listRows(v.ListBox_Inform),
              (QStringList{"Aktuálne katastrálne územie", "  123456-012015 Testovo", "Parcely Registra C", "   4",
                           "Celková výmera", "   1625  [m2]", "Parcely Registra E", "   1", "Celková výmera",
                           "   3000  [m2]", "Načítane do Zavo dňa", "  01.03.2024 10:20:30", "Stav ku dňu",
                           "  15.01.2024"}));
    EXPECT_EQ(listRows(v.ListBox_Organizacia), (QStringList{"Organizácia", "  Mestský úrad", "IČO", "  12345678"}));
    EXPECT_EQ(CGlobalVar::instance().getParcelyCIndexFileName(), inst.views(kAreaA));
    EXPECT_TRUE(QFileInfo::exists(inst.views(kAreaA)));
    EXPECT_TRUE(w.state().bookToggleLock);
    EXPECT_EQ(w.activePageIndex(), -1);  // nothing stored to restore
}

TEST_F(AreaOpeningTestovo, EachViewShowsTheRowsInItsOrder)
{
    ASSERT_TRUE(w.startUp());
    ASSERT_TRUE(inst.ui.shown.isEmpty()) << inst.ui.shown[0].message.toStdString();
    ASSERT_TRUE(w.state().prezernieUdajov) << w.state().currentDbName.toStdString();
    struct Case {
        int glyph;
        const char* key;
        QStringList values;
        int page;
        const char* code;
    } cases[] = {
        {0, "CEL_PK", {"3", "5"}, 0, "NJ"},
        {1, "VLA", {"Čierny Peter", "Hudák Ján", "Cibula Anna", "Chudý Karol", "Dobrý Michal"}, 1, "VL"},
        {2, "PCS", {"1", "2"}, 2, "BP"},
        {3, "CPA_Kmen", {"9", "10", "10", "10", "100"}, 3, "DT1"},
        {4, "CPA_Kmen", {"50"}, 12, "DT2"},
        {5, "CPA_Kmen", {"9", "10", "10", "10", "50", "100"}, 13, "DT3"},
        {6, "CPA_Kmen", {"10", "10"}, 4, "DT4"},
    };
    for (const Case& c : cases) {
        w.showView(DataView(c.glyph));
        EXPECT_EQ(column(v.gridModels[c.glyph], c.key), c.values) << c.code;
        EXPECT_EQ(w.activePageIndex(), c.page) << c.code;
        EXPECT_EQ(w.state().currentViewCode, QLatin1String(c.code));
        EXPECT_TRUE(v.grids[c.glyph]->isVisibleTo(v.PageControl1)) << c.code;
        EXPECT_EQ(w.state().sortChoice, 0);
        EXPECT_FALSE(w.state().bookToggleLock);
        EXPECT_EQ(ini::IniFile(inst.folder.file("INI/Settings.ini")).value("SelectedDBGrid", "Value"),
                  QLatin1String(dataviews::dataViews()[c.glyph].iniKey));
    }
    // Subdivisions follow the stem: 10/1 twice, then 10/2.
    EXPECT_EQ(column(v.gridModels[3], "CPA_Podl"), (QStringList{"0", "1", "1", "2", "0"}));
    // The E and all-parcels views leave the register-C grid as it was.
    w.showView(DataView::ParcelsC);
    w.showView(DataView::ParcelsE);
    EXPECT_FALSE(v.grids[3]->isHidden());
    w.showView(DataView::Users);
    EXPECT_TRUE(v.grids[3]->isHidden());
}

TEST_F(AreaOpeningTestovo, TheViewsNotShownFillThemselvesInTheBackground)
{
    // Only the view shown waits for its rows; the others are read on workers and arrive
    // through the event loop without anything asking for them.
    ASSERT_TRUE(w.startUp());
    ASSERT_TRUE(inst.ui.shown.isEmpty());
    const int expected[] = {2, 5, 2, 5, 1, 6, 2};
    for (int k = 0; k < 7; ++k)
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.gridModels[k]->rowCount() == expected[k]; }, 60000)) << k;
}

TEST(AreaOpening, TheViewShownComesFirstWithItsFirstScreenAndSearchAndSortWaitForTheRest)
{
    // The remembered view shows its first screen before the rest of its rows are read: the
    // first rows of the whole read, in its order, and the caption with the area comes with them.
    // A search and a sort made before the rest arrived find and order what they do after it.
    Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}});
    const QString area = viewfixture::createArea(kAreaA);
    {
        // More owners than a screen holds, their sheets out of order and repeated.
        db::Connection conn(area);
        viewfixture::addOwners(conn, 300, "(i * 37) % 97 + 1", "'Vlastník ' || ((i * 53) % 300)");
    }
    ini::IniFile(inst.folder.file("INI/Settings.ini")).setValue("SelectedDBGrid", "Value", "vlastnici");
    auto text = [](const db::RowsModel* m, int row) {
        QStringList cells;
        for (const QVariant& value : m->rows().rows.at(row))
            cells << value.toString();
        return cells.join(u'|');
    };
    auto all = [&](const db::RowsModel* m) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << text(m, r);
        return out;
    };
    auto search = [&](MainWindowWidgets& v) {
        v.Edit_hladat->setText(QStringLiteral("vlastník 29"));
        return text(v.gridModels[1], v.grids[1]->currentIndex().row());
    };
    auto sortByName = [&](MainWindowWidgets& v) {
        v.searchSort->sortOwnersView(2);
        return all(v.gridModels[1]);
    };
    QStringList whole;
    QString found;
    QStringList sorted;
    {
        TFZavo w;  // builds the view tables; then everything is read
        MainWindowWidgets v(w);
        ASSERT_TRUE(w.startUp());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !v.searchSort->showsFirstRows(DataView::Owners); }, 60000));
        whole = all(v.gridModels[1]);
        ASSERT_EQ(whole.size(), 305);
        found = search(v);
        sorted = sortByName(v);
    }
    EXPECT_TRUE(found.section(u'|', 2, 2).startsWith(QStringLiteral("Vlastník 29"))) << found.toStdString();
    for (int step = 0; step < 2; ++step) {
        TFZavo w;
        MainWindowWidgets v(w);
        ASSERT_TRUE(w.startUp());
        ASSERT_TRUE(inst.ui.shown.isEmpty());
        // Nothing has let the workers' rows in yet.
        ASSERT_TRUE(v.searchSort->showsFirstRows(DataView::Owners));
        const QStringList first = all(v.gridModels[1]);
        EXPECT_GT(first.size(), 0);
        EXPECT_LT(first.size(), whole.size());
        EXPECT_EQ(first, whole.mid(0, first.size()));
        EXPECT_EQ(v.grids[1]->currentIndex().row(), 0);
        EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("_Kataster:Testovo")));
        if (step == 0)
            EXPECT_EQ(search(v), found);
        else
            EXPECT_EQ(sortByName(v), sorted);
        EXPECT_FALSE(v.searchSort->showsFirstRows(DataView::Owners));
    }
}

TEST(AreaOpening, SwitchingThroughTheAreaChoiceRebindsEverything)
{
    Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}, {kAreaB, "KU654321-052023", "Druhovo", 0}});
    viewfixture::createArea(kAreaA);
    viewfixture::createArea(kAreaB, false);
    TFZavo w;
    MainWindowWidgets v(w);
    ASSERT_TRUE(w.startUp());
    w.showView(DataView::ParcelsC);
    ASSERT_EQ(v.gridModels[3]->rowCount(), 5);
    const QString oldViews = inst.views(kAreaA);
    ASSERT_TRUE(QFileInfo::exists(oldViews));

    // Cancelled: nothing changes.
    QTimer::singleShot(0, [] {
        auto* choice = qobject_cast<TVyberKU*>(QApplication::activeModalWidget());
        ASSERT_NE(choice, nullptr);
        choice->BitBtn_Zavriet->click();
    });
    w.runCommand(Command::ChangeArea);
    EXPECT_EQ(w.state().currentDbName, kAreaA);

    QTimer::singleShot(0, [] {
        auto* choice = qobject_cast<TVyberKU*>(QApplication::activeModalWidget());
        ASSERT_NE(choice, nullptr);
        choice->sortByColumn(1);  // by name: Druhovo, Testovo
        choice->BitBtn_Vybrat->click();
    });
    w.runCommand(Command::ChangeArea);
    EXPECT_EQ(w.state().currentDbName, kAreaB);
    EXPECT_EQ(CGlobalVar::instance().getkufileName(), "KU654321-052023");
    EXPECT_TRUE(w.windowTitle().endsWith("_Kataster:Druhovo"));
    EXPECT_EQ(v.ListBox_Inform->item(1)->text(), "  654321-052023 Druhovo");
    EXPECT_EQ(inst.selectedOf(kAreaB), 1);
    EXPECT_EQ(inst.selectedOf(kAreaA), 0);
    EXPECT_TRUE(QFileInfo::exists(oldViews));  // kept for the switch back
    EXPECT_TRUE(QFileInfo::exists(inst.views(kAreaB)));
    EXPECT_EQ(v.gridModels[3]->rowCount(), 0);
    EXPECT_TRUE(w.state().prezernieUdajov);
    EXPECT_TRUE(inst.ui.shown.isEmpty());
}

TEST(AreaOpening, BrokenAreaShows003AndAnEmptyWindow)
{
    struct Case {
        QStringList drop;
        QString message;
    } cases[] = {
        {{"KN_PV"}, "Nepodarilo sa otvorit tabulku(y) : KN_PV.adt,!! "},
        {{"KN_KatUdaje"}, getErrorText(3)},
        {{"KN_PV", "KN_PKK"}, getErrorText(3)},
    };
    for (const Case& c : cases) {
        Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}});
        {
            db::Connection conn(viewfixture::createArea(kAreaA));
            for (const QString& t : c.drop)
                conn.exec("DROP TABLE " + t);
        }
        TFZavo w;
        ASSERT_TRUE(w.startUp());
        ASSERT_EQ(inst.ui.shown.size(), 1);
        EXPECT_EQ(inst.ui.shown[0].code, "003");
        EXPECT_EQ(inst.ui.shown[0].message, c.message);
        EXPECT_FALSE(w.state().prezernieUdajov);
        EXPECT_EQ(w.windowTitle(), "Zavo-Ordavin_Verzia:" + CKiszolgalo::GetAppVersion());
        EXPECT_EQ(w.activePageIndex(), -1);
        emit MainWindowWidgets(w).hotkey(6)->activated();
        EXPECT_EQ(w.activePageIndex(), -1);
    }
}

// Choosing an area that cannot be opened ("002": no database, or a file that is none) or that
// lacks a table ("003") closes the area that was open: once the message is answered the window
// shows nothing of it, neither in the area panel (not even figures read late) nor its view. The
// area chosen again afterwards shows as before.
TEST(AreaOpening, ChoosingAnAreaThatCannotBeOpenedLeavesTheWindowWithoutData)
{
    struct Case {
        const char* name;
        std::function<void()> breakArea;
        const char* code;
    } cases[] = {
        {"no database", [] {}, "002"},
        {"no database file", [] { writeFileWithFolders(area::databaseFile(kAreaB), "no database"); }, "002"},
        {"a table missing", [] { db::Connection(viewfixture::createArea(kAreaB)).exec("DROP TABLE KN_PV"); }, "003"},
    };
    const auto choose = [](const char* name) {
        QTimer::singleShot(0, [name] {
            auto* choice = qobject_cast<TVyberKU*>(QApplication::activeModalWidget());
            ASSERT_NE(choice, nullptr);
            choice->sortByColumn(1);  // by name: Druhovo, Testovo
            choice->DBGrid1->setCurrentIndex(
                choice->DBGrid1->model()->index(QLatin1String(name) == QLatin1String("Druhovo") ? 0 : 1, 0));
            choice->BitBtn_Vybrat->click();
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}, {kAreaB, "KU654321-052023", "Druhovo", 0}});
        viewfixture::createArea(kAreaA);
        c.breakArea();
        TFZavo w;
        MainWindowWidgets v(w);
        ASSERT_TRUE(w.startUp());
        v.viewButtons[3]->click();
        ASSERT_EQ(v.Label_WhatSelected->text(), "Parcely 'C'");
        ASSERT_EQ(v.ListBox_Inform->item(1)->text(), "  123456-012015 Testovo");

        choose("Druhovo");
        w.runCommand(Command::ChangeArea);
        ASSERT_EQ(inst.ui.shown.size(), 1);
        EXPECT_EQ(inst.ui.shown[0].code, c.code);
        EXPECT_EQ(w.state().currentDbName, kAreaB);
        expectWindowWithoutArea(w);
        inst.ui.shown.clear();

        choose("Testovo");
        w.runCommand(Command::ChangeArea);
        EXPECT_TRUE(inst.ui.shown.isEmpty());
        EXPECT_TRUE(w.state().prezernieUdajov);
        w.waitForViews();
        EXPECT_EQ(v.ListBox_Inform->item(1)->text(), "  123456-012015 Testovo");
        EXPECT_EQ(v.ListBox_Inform->item(3)->text(), "   4");
        EXPECT_EQ(v.Label_WhatSelected->text(), "Parcely 'C'");
        EXPECT_FALSE(v.grids[3]->isHidden());
    }
}

TEST(AreaOpening, TheLastViewIsRestoredAfterARestart)
{
    Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}});
    viewfixture::createArea(kAreaA);
    {
        TFZavo w;
        ASSERT_TRUE(w.startUp());
        w.showView(DataView::ParcelsE);
    }
    EXPECT_TRUE(QFileInfo::exists(inst.views(kAreaA)));  // the view tables stay for the next start
    for (const char* stored : {"parcelyE", "PARCELYE", "parcelyEx"}) {
        ini::IniFile(inst.folder.file("INI/Settings.ini")).setValue("SelectedDBGrid", "Value", stored);
        TFZavo w;
        MainWindowWidgets v(w);
        ASSERT_TRUE(w.startUp());
        EXPECT_EQ(w.currentView(), DataView::ParcelsE) << stored;
        EXPECT_EQ(w.activePageIndex(), 12) << stored;
        EXPECT_EQ(w.state().currentViewCode, "DT2");
        EXPECT_EQ(v.Label_WhatSelected->text(), "Parcely 'E'");
    }
    for (const char* stored : {"parcely", ""}) {
        ini::IniFile(inst.folder.file("INI/Settings.ini")).setValue("SelectedDBGrid", "Value", stored);
        TFZavo w;
        ASSERT_TRUE(w.startUp());
        EXPECT_EQ(w.activePageIndex(), -1) << stored;
    }
    // "druhPozemku" is the key of the list of spaces (KN_BNP), not of the land kinds.
    EXPECT_EQ(dataviews::matchSelectedDBGrid("druhPozemku"), 12);
    ini::IniFile(inst.folder.file("INI/Settings.ini")).setValue("SelectedDBGrid", "Value", "druhPozemku");
    TFZavo w;
    MainWindowWidgets v(w);
    ASSERT_TRUE(w.startUp());
    EXPECT_EQ(w.activePageIndex(), 10);
    EXPECT_EQ(v.Label_WhatSelected->text(), "Druh priestoru");
    EXPECT_EQ(v.codeListGrids[5]->rowsModel()->value(1, "Druh_priestoru").toString(), "Byt");
}

TEST_F(AreaOpeningTestovo, EachCodeListIsTitledAsWrittenOnItsOwnPage)
{
    ASSERT_TRUE(w.startUp());
    const char* const titles[] = {"Druh pozemku",        "Spôsob využívania pozemku", "Druh hránenej nehnuteľnosti",
                                  "Právny vzťah",        "Umiestnenie pozemku",       "Druh priestoru",
                                  "Druh nebytového priestoru"};
    for (int i = 0; i < 7; ++i) {
        w.runCommand(navigation::codeListCommand(i));
        EXPECT_EQ(v.Label_WhatSelected->text(), QString::fromUtf8(titles[i]));
        EXPECT_EQ(w.activePageIndex(), 5 + i) << titles[i];
    }
}

TEST_F(AreaOpeningTestovo, CommittedChangesAreInTheNextLoadAndTheBookHidesTheView)
{
    ASSERT_TRUE(w.startUp());
    v.Image_BookImage->click();  // locked right after the start: nothing
    EXPECT_EQ(w.activePageIndex(), -1);
    db::Connection other(area);
    other.exec(QStringLiteral("UPDATE KN_VL SET VLA = 'Adamec Ján' WHERE ID_PK = 1"));
    // Without an import's stamp the area counts as unchanged: the view tables are reused.
    w.updateHooks().loadViews();
    w.showView(DataView::Owners);
    EXPECT_EQ(v.gridModels[1]->value(0, "VLA").toString(), QStringLiteral("Čierny Peter"));
    // An import stamps the area in its transaction: the next load builds them anew.
    viewtables::writeImportStamp(other);
    w.updateHooks().loadViews();
    w.showView(DataView::Owners);
    EXPECT_EQ(v.gridModels[1]->value(0, "VLA").toString(), "Adamec Ján");

    w.showView(DataView::ParcelsE);
    v.Image_BookImage->click();
    EXPECT_EQ(w.activePageIndex(), -1);
    EXPECT_FALSE(v.grids[4]->isVisibleTo(v.PageControl1));
    EXPECT_FALSE(v.Label_WhatSelected->isVisibleTo(&w));
    v.Image_BookImage->click();
    EXPECT_EQ(w.activePageIndex(), 12);
    EXPECT_TRUE(v.grids[4]->isVisibleTo(v.PageControl1));
    EXPECT_EQ(w.state().currentViewCode, "DT2");
}

TEST(AreaOpening, FailedLoadLeavesTheUnbuiltViewsEmptyAndDisabled)
{
    Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}});
    {
        db::Connection conn(viewfixture::createArea(kAreaA));
        conn.exec("ALTER TABLE KN_BP RENAME COLUMN CIV TO CIV2");
    }
    TFZavo w;
    MainWindowWidgets v(w);
    ASSERT_TRUE(w.startUp());
    ASSERT_EQ(inst.ui.shown.size(), 1);
    EXPECT_EQ(inst.ui.shown[0].code, "???");
    w.waitForViews();
    EXPECT_TRUE(v.grids[0]->isEnabled());
    EXPECT_EQ(v.gridModels[0]->rowCount(), 2);
    for (int glyph : {1, 2, 3, 4, 5, 6}) {  // flats failed; the views after it were never built
        EXPECT_FALSE(v.grids[glyph]->isEnabled()) << glyph;
        EXPECT_EQ(v.gridModels[glyph]->rowCount(), 0) << glyph;
    }
}

TEST_F(AreaOpeningTestovo, FailedReloadShowsNoViewOfTheEarlierLoad)
{
    // After an update the views load again over the same scratch file: a view that this load
    // did not build must not show the rows of the load before it.
    ASSERT_TRUE(w.startUp());
    ASSERT_TRUE(inst.ui.shown.isEmpty());
    w.waitForViews();
    ASSERT_GT(v.gridModels[1]->rowCount(), 0);
    {
        db::Connection conn(area);
        conn.exec("ALTER TABLE KN_BP RENAME COLUMN CIV TO CIV2");
        viewtables::writeImportStamp(conn);  // as the update's import does
    }
    w.updateHooks().loadViews();
    ASSERT_EQ(inst.ui.shown.size(), 1);
    EXPECT_EQ(inst.ui.shown[0].code, "???");
    EXPECT_TRUE(v.grids[0]->isEnabled());
    for (int glyph : {1, 2, 3, 4, 5, 6}) {
        EXPECT_FALSE(v.grids[glyph]->isEnabled()) << glyph;
        EXPECT_EQ(v.gridModels[glyph]->rowCount(), 0) << glyph;
    }
}

TEST(AreaOpening, AScratchFileUnreadableAfterItsLoadIsBuiltAnewOnce)
{
    // After an import the scratch file is overwritten each time a load has ended, before the
    // window reads it: after the first load only, or after every load. The first is built anew
    // without a word; the second shows its error once and leaves every view empty, never with
    // the rows of the import before.
    for (int spoiled : {1, 2}) {
        Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}});
        const QString area = viewfixture::createArea(kAreaA);
        TFZavo w;
        MainWindowWidgets v(w);
        ASSERT_TRUE(w.startUp());
        w.waitForViews();
        ASSERT_FALSE(column(v.gridModels[1], "VLA").contains("Nový Vlastník"));
        {
            db::Connection conn(area);
            conn.exec("UPDATE KN_VL SET VLA = 'Nový Vlastník' WHERE ID_PK = 2");
            viewtables::writeImportStamp(conn);
        }
        int loads = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* loading = qobject_cast<TFNacitajuUdaje*>(top);
                if (!loading || loading->property("watched").toBool())
                    continue;
                loading->setProperty("watched", true);
                QObject::connect(loading, &QDialog::finished, [&] {
                    if (++loads > spoiled)
                        return;
                    QFile f(inst.views(kAreaA));
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(QByteArray(8192, 'x'));
                });
            }
        });
        watch.start(1);
        w.updateHooks().loadViews();
        watch.stop();
        w.waitForViews();
        EXPECT_EQ(loads, 2) << spoiled;
        if (spoiled == 1) {
            EXPECT_TRUE(inst.ui.shown.isEmpty());
            EXPECT_TRUE(column(v.gridModels[1], "VLA").contains("Nový Vlastník"));
            for (int glyph = 0; glyph < 7; ++glyph)
                EXPECT_GT(v.gridModels[glyph]->rowCount(), 0) << glyph;
        } else {
            ASSERT_EQ(inst.ui.shown.size(), 1);
            EXPECT_EQ(inst.ui.shown[0].code, "???");
            for (int glyph = 0; glyph < 7; ++glyph) {
                EXPECT_FALSE(v.grids[glyph]->isEnabled()) << glyph;
                EXPECT_EQ(v.gridModels[glyph]->rowCount(), 0) << glyph;
            }
        }
    }
}

TEST(AreaOpening, SwitchingTheAreaOrClosingTheWindowStopsTheBackgroundWorkAtOnce)
{
    // After an area shows, its views are read, its view file checked and its parcels added up in
    // the background. Here none of that can end by itself: the area's parcels and one of its view
    // tables are tables without end. A switch to another area, or closing the window, stops all
    // of it: both return with none of the work left (no statement still reading, no connection of
    // a worker still open), no message shows, and the area's files are as they were.
    installEndlessTables();
    Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}, {kAreaB, "KU654321-052023", "Druhovo", 0}});
    const QString area = viewfixture::createArea(kAreaA);
    {
        db::Connection conn(area);
        viewfixture::addOwners(conn, 2000, "i % 97 + 1", "'Vlastník ' || i");
    }
    viewfixture::createArea(kAreaB, false);
    // The area choice sorted by the column that puts the area wanted first: by code Testovo, by
    // name Druhovo.
    auto choose = [](const QString& dbName) {
        QTimer::singleShot(0, [dbName] {
            auto* choice = qobject_cast<TVyberKU*>(QApplication::activeModalWidget());
            ASSERT_NE(choice, nullptr);
            choice->sortByColumn(dbName == kAreaA ? 0 : 1);
            choice->BitBtn_Vybrat->click();
        });
    };
    {
        // Both view files built.
        TFZavo w;
        ASSERT_TRUE(w.startUp());
        w.waitForViews();
        choose(kAreaB);
        w.runCommand(Command::ChangeArea);
        ASSERT_EQ(w.state().currentDbName, kAreaB);
        w.waitForViews();
        choose(kAreaA);
        w.runCommand(Command::ChangeArea);
        ASSERT_EQ(w.state().currentDbName, kAreaA);
        w.waitForViews();
    }
    ASSERT_TRUE(inst.ui.shown.isEmpty());
    {
        // The view file stays the one of this import: its record and its seven tables are there.
        db::Connection conn(area);
        makeEndless(conn, QStringLiteral("KN_PA"));
        db::Connection views(inst.views(kAreaA));
        makeEndless(views, QLatin1String(viewtables::viewTables().at(viewtables::StavbyNaPozemku - 1).tableName));
        views.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));  // as the program keeps the file
    }
    // What the stops must leave as they were: the area's database and its view file (SQLite's
    // write-ahead log and its index aside).
    auto files = [&] {
        QString out;
        for (const QString& file : {area, inst.views(kAreaA)}) {
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            out += file + u' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex() + u'\n';
        }
        return out.toStdString();
    };
    const std::string filesBefore = files();
    // The background work is inside the tables without end once it has read a few hundred rows
    // and each of its three readers is in one: the parcels' figures, the view file's check and
    // the reading of the view.
    auto workRunning = [] {
        const qint64 from = endlessRowsRead();
        return QTest::qWaitFor([from] { return endlessRowsRead() > from + 500 && endlessReadersLive() >= 3; }, 60000);
    };
    // A stop that returned has stopped its work: no statement of it reads on, and every worker's
    // connection (held for all of its work) is closed.
    auto workEnded = [](const char* what) {
        EXPECT_EQ(endlessReadersLive(), 0) << what;
        EXPECT_EQ(endlessConnectionsLive(), 0) << what;
    };

    auto w = std::make_unique<TFZavo>();
    ASSERT_TRUE(w->startUp());
    ASSERT_EQ(w->state().currentDbName, kAreaA);
    ASSERT_TRUE(workRunning());
    choose(kAreaB);
    {
        const StopWatchdog watchdog("the switch to another area");
        QElapsedTimer switching;
        switching.start();
        w->runCommand(Command::ChangeArea);
        reportStopLatency("the area switched while its background work runs", switching.elapsed(), 200);
    }
    workEnded("the switch");
    EXPECT_EQ(w->state().currentDbName, kAreaB);
    choose(kAreaA);
    w->runCommand(Command::ChangeArea);
    ASSERT_EQ(w->state().currentDbName, kAreaA);
    ASSERT_TRUE(workRunning());
    {
        const StopWatchdog watchdog("closing the window");
        QElapsedTimer closing;
        closing.start();
        w.reset();
        reportStopLatency("the window closed while the area's background work runs", closing.elapsed(), 200);
    }
    workEnded("the close");
    EXPECT_TRUE(inst.ui.shown.isEmpty());
    EXPECT_EQ(files(), filesBefore);
}

TEST(AreaOpening, AReusedViewFileFoundDamagedAfterTheStartIsBuiltAnewSilently)
{
    // A view file of the current import is taken on its record and shows its rows at once; its
    // rows and pages are checked while the window is open, and a file that fails is built anew
    // without a word: every view then holds the area's rows.
    auto writeAt = [](const QString& file, qint64 at, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    struct Case {
        const char* name;
        std::function<void(const QString& views)> damage;
    };
    const Case cases[] = {
        {"a table lost a row",
         [](const QString& views) {
             db::Connection conn(views);
             conn.exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = 1")
                           .arg(QLatin1String(viewtables::viewTables().at(viewtables::Vlastnici - 1).tableName)));
         }},
        {"bytes overwritten in the middle",
         [&](const QString& views) {
             writeAt(views, QFileInfo(views).size() / 2 / 4096 * 4096 + 4096 - 512, QByteArray(512, '\x5a'));
         }},
    };
    auto allRows = [](MainWindowWidgets& v) {
        QStringList out;
        for (db::RowsModel* m : v.gridModels)
            for (int r = 0; r < m->rowCount(); ++r)
                for (const QVariant& value : m->rows().rows.at(r))
                    out << value.toString();
        return out;
    };
    for (const Case& c : cases) {
        Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}});
        const QString area = viewfixture::createArea(kAreaA);
        {
            db::Connection conn(area);
            viewfixture::addOwners(conn, 2000, "i % 97 + 1", "'Vlastník ' || i");
        }
        QStringList expected;
        {
            TFZavo w;  // builds the file
            MainWindowWidgets v(w);
            ASSERT_TRUE(w.startUp());
            w.waitForViews();
            expected = allRows(v);
        }
        c.damage(inst.views(kAreaA));
        TFZavo w;
        MainWindowWidgets v(w);
        ASSERT_TRUE(w.startUp()) << c.name;
        w.waitForViews();
        EXPECT_TRUE(inst.ui.shown.isEmpty()) << c.name;
        EXPECT_EQ(allRows(v), expected) << c.name;
        db::Connection views(inst.views(kAreaA), db::Connection::OpenMode::ReadOnly);
        EXPECT_TRUE(viewtables::viewsAreSound(views, QStringLiteral("main"))) << c.name;
    }
}

TEST(AreaOpening, AViewFileThatCannotBeBuiltAnewShowsItsErrorOnceAndLeavesTheViewsEmpty)
{
    // A reused view file found damaged after the start is built anew once. When the damaged file
    // cannot be removed (its folder is read-only), or the build cannot write its new file (a
    // folder holds the new file's name), the error shows once naming the file and every view
    // stays empty: the window loads and checks the file no more.
    struct Case {
        const char* name;
        bool readOnlyFolder;  // else a folder in the new file's place
        int loadingWindows;
    };
    const Case cases[] = {
        {"the area folder is read-only", true, 0},
        {"a folder holds the new file's name", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}});
        const QString area = viewfixture::createArea(kAreaA);
        const QString views = inst.views(kAreaA);
        {
            TFZavo w;  // builds the file
            ASSERT_TRUE(w.startUp());
            w.waitForViews();
        }
        {
            // A row lost, the file kept in the journal mode of a view file (no journal on the disk).
            db::Connection conn(views);
            conn.exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = 1; PRAGMA journal_mode=DELETE")
                          .arg(QLatin1String(viewtables::viewTables().at(viewtables::Vlastnici - 1).tableName)));
        }
        const QString blocked = c.readOnlyFolder ? views : viewtables::buildingFilePath(views);
        if (!c.readOnlyFolder) {
            ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
        }
        // The area database keeps its journal files while a connection holds it, so the window can
        // open it in a folder where no file can be made.
        db::Connection holder(area);
        ASSERT_TRUE(holder.tableExists(QStringLiteral("KN_VL")));
        std::optional<ReadOnlyFolder> readOnly;
        if (c.readOnlyFolder) {
            readOnly.emplace(QFileInfo(area).absolutePath());
            ASSERT_TRUE(readOnly->holds());
        }

        int loadingWindows = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* loading = qobject_cast<TFNacitajuUdaje*>(top);
                if (loading && !loading->property("counted").toBool()) {
                    loading->setProperty("counted", true);
                    ++loadingWindows;
                }
            }
        });
        watch.start(1);
        TFZavo w;
        MainWindowWidgets v(w);
        int damaged = 0;
        auto* check = w.findChild<ViewsFileCheck*>();
        ASSERT_NE(check, nullptr);
        QObject::connect(check, &ViewsFileCheck::damaged, [&] { ++damaged; });
        ASSERT_TRUE(w.startUp());
        // Each wait would deliver the next finding of a check started again.
        for (int wait = 0; wait < 3; ++wait)
            w.waitForViews();
        watch.stop();

        EXPECT_EQ(damaged, 1);
        EXPECT_EQ(loadingWindows, c.loadingWindows);
        ASSERT_EQ(inst.ui.shown.size(), 1);
        EXPECT_EQ(inst.ui.shown[0].code, "???");
        EXPECT_TRUE(inst.ui.shown[0].message.startsWith(
            QStringLiteral("Súbor %1 sa nedá odstrániť: ").arg(blocked)))
            << inst.ui.shown[0].message.toStdString();
        for (int glyph = 0; glyph < 7; ++glyph) {
            EXPECT_FALSE(v.grids[glyph]->isEnabled()) << glyph;
            EXPECT_EQ(v.gridModels[glyph]->rowCount(), 0) << glyph;
        }
        EXPECT_EQ(w.state().currentDbName, kAreaA);
    }
}

TEST(AreaOpening, AReusedViewFileLosesTheNewFileLeftBesideIt)
{
    Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}});
    viewfixture::createArea(kAreaA);
    const QString building = viewtables::buildingFilePath(inst.views(kAreaA));
    {
        TFZavo w;  // builds the file
        ASSERT_TRUE(w.startUp());
        w.waitForViews();
    }
    QFile stale(building);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(8192, 'x'));
    stale.close();
    int loadingWindows = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TFNacitajuUdaje*>(top))
                ++loadingWindows;
    });
    watch.start(1);
    TFZavo w;
    MainWindowWidgets v(w);
    ASSERT_TRUE(w.startUp());
    w.waitForViews();
    watch.stop();
    EXPECT_EQ(loadingWindows, 0);  // reused, not built
    EXPECT_FALSE(QFileInfo::exists(building));
    EXPECT_TRUE(inst.ui.shown.isEmpty());
    EXPECT_GT(v.gridModels[1]->rowCount(), 0);
}

TEST(AreaInformation, FiguresOfAnEmptyAreaAndTheCutAreaCode)
{
    TempProgramFolder folder{true};
    db::Connection conn(viewfixture::createArea(kAreaA, false));
    areainfo::CatalogueRow row;
    row.CKU = "KU123456-012015";
    row.Nazov = "Testovo";
    TFInformacie dialog(areainfo::areaInformation(conn, row));
    EXPECT_EQ(dialog.Label_KU->text(), "123456-012015 Testovo");
    EXPECT_EQ(dialog.Label_PocetC->text(), "0");
    EXPECT_EQ(dialog.Label_VymeraC->text(), "  [m2]");
    EXPECT_EQ(dialog.Label_Nacitane->text(), "");
    EXPECT_EQ(areainfo::cutAreaCode("KU-"), "");
    EXPECT_EQ(areainfo::cutAreaCode("1KU"), "1KU");
}

TEST(DataViewPanels, FlatsTextsFollowTheKindOfSpace)
{
    struct Case {
        const char* bnp;
        const char* number;
        const char* cnp;
        const char* separator;
        const char* cib;
    } cases[] = {
        {"Byt", "Číslo Bytu:", "", "", ""},
        {"Nebytový priestor", "Priestor č.:", "G1", "-", "Garáž"},
        {"", "Priestor č.:", "G1", "-", "Garáž"},
    };
    for (const Case& c : cases) {
        const dataviews::FlatsTexts t = dataviews::flatsTexts(QString::fromUtf8(c.bnp), "G1", QString::fromUtf8("Garáž"));
        EXPECT_EQ(t.numberLabel, QString::fromUtf8(c.number)) << c.bnp;
        EXPECT_EQ(t.cnp, QString::fromUtf8(c.cnp)) << c.bnp;
        EXPECT_EQ(t.separator, QString::fromUtf8(c.separator)) << c.bnp;
        EXPECT_EQ(t.cib, QString::fromUtf8(c.cib)) << c.bnp;
    }
}

TEST_F(DataViewPanelsTestovo, OnlyTheTopVisiblePanelFramesTheSearchLabel)
{
    w.resize(1200, 800);
    w.show();
    ASSERT_TRUE(w.startUp());
    w.showView(DataView::ParcelsC);  // parcels C: five records, "Parcelné číslo:" framed
    ControlGrid* grid = v.grids[3];
    grid->resize(900, 88 * 3);
    grid->scrollTo(grid->model()->index(2, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    ASSERT_EQ(grid->topRecord(), 2);
    const QImage image = grid->viewport()->grab().toImage();
    const QColor cyan(0xDE, 0xFF, 0xFF);
    const QRect top = grid->visualRect(grid->model()->index(2, 0));
    const QRect next = grid->visualRect(grid->model()->index(3, 0));
    // A point inside the label's frame, left of its text.
    EXPECT_EQ(image.pixelColor(top.left() + 7, top.top() + 6), cyan);
    EXPECT_NE(image.pixelColor(next.left() + 7, next.top() + 6), cyan);
}

TEST(AreaSession, DeletingTheOpenAreaThroughTheSessionMakesEveryHolderReleaseIt)
{
    Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}, {kAreaB, "KU654321-052023", "Druhovo", 0}});
    viewfixture::createArea(kAreaA);
    viewfixture::createArea(kAreaB, false);
    TFZavo w;
    MainWindowWidgets v(w);
    AreaSession& session = w.session();
    QStringList events;
    QObject::connect(&session, &AreaSession::areaOpened, [&](const QString& n) { events << "opened " + n; });
    QObject::connect(&session, &AreaSession::areaClosed, [&](const QString& n) { events << "closed " + n; });
    // A holder of the area database as a feature keeps one (the map's data module).
    std::unique_ptr<db::Connection> holder;
    QObject::connect(&session, &AreaSession::areaAboutToBeDeleted, [&](const QString& n) {
        events << "deleting " + n;
        if (n == session.dbName())
            holder.reset();
    });
    ASSERT_TRUE(w.startUp());
    ASSERT_TRUE(session.isOpen());
    EXPECT_EQ(session.dbName(), kAreaA);
    EXPECT_EQ(session.databasePath(), area::databaseFile(kAreaA));
    EXPECT_TRUE(QFileInfo::exists(inst.views(kAreaA)));
    w.waitForViews();
    EXPECT_EQ(v.gridModels[0]->value(v.grids[0]->currentIndex().row(), "CEL_PK"), QVariant(qint64(3)));
    holder = std::make_unique<db::Connection>(session.databasePath());

    // Another area's deletion leaves the open one alone.
    session.releaseArea(kAreaB);
    EXPECT_TRUE(DM->isConnected());
    EXPECT_NE(holder, nullptr);
    EXPECT_TRUE(w.state().prezernieUdajov);

    session.releaseArea(kAreaA);
    EXPECT_EQ(events, (QStringList{"opened " + kAreaA, "deleting " + kAreaB, "deleting " + kAreaA, "closed " + kAreaA}));
    EXPECT_EQ(holder, nullptr);
    EXPECT_FALSE(DM->isConnected());
    EXPECT_FALSE(QFileInfo::exists(inst.views(kAreaA)));
    EXPECT_FALSE(session.isOpen());
    EXPECT_FALSE(v.grids[0]->currentIndex().isValid());
    EXPECT_FALSE(w.state().prezernieUdajov);
    EXPECT_EQ(v.gridModels[0]->rowCount(), 0);
    EXPECT_EQ(w.activePageIndex(), -1);
    EXPECT_FALSE(v.Kataster1->isEnabled());
    // Nothing of the program keeps the area's files: its folder goes as a whole.
    EXPECT_TRUE(QDir(area::folder(kAreaA)).removeRecursively());
    EXPECT_TRUE(inst.ui.shown.isEmpty());
}

TEST_F(DataViewPanelsTestovo, TheFramedLabelIsTheSortFieldsLabelAfterEverySort)
{
    w.show();
    ASSERT_TRUE(w.startUp());
    // View (glyph order), sort item (0: the view just shown), the framed label and its text.
    struct Case {
        int view;
        int k;
        const char* name;
        const char* text;
    };
    const Case parcels[] = {
        {3, 0, "Label12", "Parcelné číslo:"},  {3, 1, "Label12", "Parcelné číslo:"},
        {3, 2, "Label14", "Meno:"},            {3, 3, "Label13", "List vlastníctva:"},
        {3, 4, "Label17", "Meno (adresa) užívateľa:"}, {3, 5, "Label15", "Evidenčný list:"},
        {3, 6, "Label19", "Súpisné číslo:"},
    };
    QList<Case> cases = {
        {0, 0, "Label_CEL", "Číslo ev. listu"},
        {0, 1, "Label_CEL", "Číslo ev. listu"},
        {0, 2, "Label9", "Priezvisko, meno a adresa nájomníka"},
        {1, 0, "Label2", "Priezvisko, meno a adresa vlastníka"},
        {1, 1, "Label1", "Číslo list. vlat.:"},
        {1, 2, "Label2", "Priezvisko, meno a adresa vlastníka"},
        {2, 0, "Label18", "ČLV:"},
        {2, 1, "Label18", "ČLV:"},
        {2, 2, "Label_Byty_VLA", "VLA:"},
        {2, 3, "Label28", "Súpisné číslo:"},
        {6, 0, "Label33", "Číslo parcely"},
        {6, 1, "Label33", "Číslo parcely"},
        {6, 2, "Label34", "Súpisné č."},
        {6, 3, "Label37", "Čislo listu vlast.s"},
    };
    for (const Case& c : parcels) {
        cases.append(c);
        if (c.k <= 3) {  // the E and all-parcels views sort by the first three, framing the same labels
            cases.append({4, c.k, c.name, c.text});
            cases.append({5, c.k, c.name, c.text});
        }
    }
    for (const Case& c : cases) {
        w.showView(DataView(c.view));
        if (c.k > 0) {
            if (c.view >= 3 && c.view <= 5)
                v.searchSort->PM_ParcelyCTrieditClick();  // the parcels' popup item
            else
                v.searchSort->openSortMenu(DataView(c.view));
            v.searchSort->PM_Triedit->actions().at(c.k - 1)->trigger();
            v.searchSort->PM_Triedit->hide();
        }
        const auto* delegate = qobject_cast<PanelDelegate*>(v.grids[c.view]->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        const dataviews::PanelItem* framed = delegate->framedItem();
        ASSERT_NE(framed, nullptr) << c.view << "/" << c.k;
        EXPECT_STREQ(framed->name, c.name) << c.view << "/" << c.k;
        EXPECT_EQ(QString::fromUtf8(framed->caption), QString::fromUtf8(c.text)) << c.view << "/" << c.k;
        EXPECT_FALSE(delegate->labelRect(QLatin1String(c.name), v.grids[c.view]->font()).isEmpty());
    }
}

TEST_F(DataViewPanelsTestovo, EachGridShowsTheLayoutsRecordsPerScreenWithNothingClipped)
{
    w.show();
    ASSERT_TRUE(w.startUp());
    const QFontMetrics plain(v.grids[0]->font());
    QFont boldFont = v.grids[0]->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    ASSERT_LE(std::max(plain.height(), bold.height()), dataviews::PanelLineHeight);

    for (const QSize size : {QSize(1200, 750), QSize(1500, 1000), QSize(1000, 560)}) {
        w.resize(size);
        QApplication::processEvents();
        const int G = v.Panel_DBGrid->height();
        for (int k = 0; k < 7; ++k) {
            w.showView(DataView(k));
            QApplication::processEvents();
            ControlGrid* grid = v.grids[k];
            const int rows = std::max(1, G / dataviews::dataViews()[size_t(k)].panelHeight);
            EXPECT_EQ(grid->rowCount(), rows) << k << " at " << size.height();
            // Exactly `rows` panels fit the grid.
            const int panel = grid->visualRect(grid->model()->index(0, 0)).height();
            const int viewport = grid->viewport()->height();
            EXPECT_LE(panel * rows, viewport) << k << " at " << size.height();
            EXPECT_GT(panel * (rows + 1), viewport) << k << " at " << size.height();
            // Every label and value lies inside its panel and beside, not over, its neighbour.
            for (const dataviews::PanelItem& item : dataviews::dataViews()[k].items) {
                const int lines = item.wrap ? 2 : 1;
                EXPECT_LE(item.y + lines * dataviews::PanelLineHeight, panel)
                    << k << " " << item.name << " at " << size.height();
                if (*item.caption && *item.fields) {
                    EXPECT_LE(item.x + plain.horizontalAdvance(QString::fromUtf8(item.caption)), item.fx)
                        << k << " " << item.name;
                }
            }
        }
    }
}

TEST_F(DataViewPanelsTestovo, ASettingsFileThatCannotBeWrittenIsReportedAndKeepsTheViewInUse)
{
    w.show();
    ASSERT_TRUE(w.startUp());
    w.showView(DataView::Users);
    ASSERT_EQ(w.state().currentViewCode, "NJ");
    inst.ui.shown.clear();

    // A folder in the file's place: every write fails, whoever runs the program.
    const QString settings = inst.folder.file("INI/Settings.ini");
    ASSERT_TRUE(QFile::remove(settings));
    ASSERT_TRUE(QDir().mkpath(settings));
    w.showView(DataView::Owners);
    ASSERT_EQ(inst.ui.shown.size(), 1);
    EXPECT_EQ(inst.ui.shown[0].kind, "exception");
    EXPECT_TRUE(inst.ui.shown[0].message.contains(
        QStringLiteral("Súbor %1 sa nedá zapísať: je to priečinok, nie súbor.").arg(settings)))
        << inst.ui.shown[0].message.toStdString();
    EXPECT_EQ(w.state().currentViewCode, "NJ");
    EXPECT_EQ(w.activePageIndex(), 0);
    EXPECT_TRUE(v.grids[1]->isHidden());
    EXPECT_EQ(v.Label_WhatSelected->text(), QStringLiteral("Užívatelia"));

    // A code list is neither remembered nor shown.
    inst.ui.shown.clear();
    w.runCommand(navigation::codeListCommand(0));
    ASSERT_EQ(inst.ui.shown.size(), 1);
    EXPECT_EQ(inst.ui.shown[0].kind, "exception");
    EXPECT_EQ(w.activePageIndex(), 0);
    EXPECT_EQ(v.Label_WhatSelected->text(), QStringLiteral("Užívatelia"));
    EXPECT_EQ(v.codeListGrids[0]->rowsModel()->rowCount(), 0);

    // "Tlačidlá" switches the panel and reports that its choice was not kept.
    inst.ui.shown.clear();
    v.SpeedButtons1->trigger();
    EXPECT_TRUE(v.Panel_Buttons->isVisible());
    ASSERT_EQ(inst.ui.shown.size(), 1);
    EXPECT_EQ(inst.ui.shown[0].kind, "exception");

    ASSERT_TRUE(QDir(settings).removeRecursively());
    inst.ui.shown.clear();
    w.showView(DataView::Owners);
    EXPECT_TRUE(inst.ui.shown.isEmpty());
    EXPECT_EQ(w.state().currentViewCode, "VL");
}

TEST(AreaOpening, DeletingTheOpenAreaInTheCatalogueLeavesNothingBoundToIt)
{
    Installation inst({{kAreaA, "KU123456-012015", "Testovo", 1}, {kAreaB, "KU654321-052023", "Druhovo", 0}});
    inst.folder.write("INI/Settings.ini", "[Organizacia]\r\nICO=12345678\r\n");
    viewfixture::createArea(kAreaA);
    TFZavo w;
    MainWindowWidgets v(w);
    ASSERT_TRUE(w.startUp());
    w.showView(DataView::ParcelsC);
    w.runCommand(navigation::codeListCommand(0));
    ASSERT_GT(v.gridModels[3]->rowCount(), 0);
    ASSERT_GT(v.codeListGrids[0]->rowsModel()->rowCount(), 0);
    QString released;
    QObject::connect(&w.session(), &AreaSession::areaAboutToBeDeleted, [&](const QString& n) { released = n; });
    inst.ui.questionAnswers = {true};
    QTimer::singleShot(0, [] {
        auto* catalogue = qobject_cast<TKatastralneUzemia*>(QApplication::activeModalWidget());
        ASSERT_NE(catalogue, nullptr);
        catalogue->deleteRow();  // the first row, the open area
        catalogue->close();
    });
    w.runCommand(Command::OpenCatalogue);
    EXPECT_EQ(released, kAreaA);
    EXPECT_FALSE(QFileInfo::exists(area::folder(kAreaA)));
    EXPECT_EQ(inst.selectedOf(kAreaA), -1);  // the row is gone
    EXPECT_FALSE(DM->isConnected());
    EXPECT_FALSE(w.session().isOpen());
    EXPECT_FALSE(w.state().prezernieUdajov);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(v.gridModels[k]->rowCount(), 0) << k;
    EXPECT_EQ(v.codeListGrids[0]->rowsModel()->rowCount(), 0);
    EXPECT_FALSE(w.windowTitle().contains("Kataster"));
}

TEST_F(DataViewPanelsTestovo, TheUsersSortButtonCarriesTheSortMenuAsItsContextMenu)
{
    w.show();
    ASSERT_TRUE(w.startUp());
    w.showView(DataView::Users);
    QApplication::processEvents();
    QMenu* menu = v.searchSort->PM_Triedit;
    for (const char* name : {"BitBtn_UzivatelTriedit", "BitBtn_VlastniciTriedit"}) {
        auto* button = w.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        if (QLatin1String(name) == QLatin1String("BitBtn_VlastniciTriedit"))
            w.showView(DataView::Owners);
        QApplication::processEvents();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), button->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(button, &event);
        // Only the users' sort button opens it.
        EXPECT_EQ(menu->isVisible(), QLatin1String(name) == QLatin1String("BitBtn_UzivatelTriedit")) << name;
        menu->hide();
    }
}
