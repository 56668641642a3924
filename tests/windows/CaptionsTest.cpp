/*
 * Builds the application's windows and code list grids and compares the texts they hold with
 * expected lists written out here. One helper flattens a window's widget tree into a list of
 * strings. The first test looks up each expected text in that list, ignoring order and tolerating
 * extras, while the second requires exact column titles for each code list grid. Both tests run on
 * one fixture, which sets the shared DMDefault pointer and opens its connection before the test
 * body and clears the pointer afterwards.
 */
#include "WindowsFixture.h"

#include "database/TDMDefault.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "windows/CodeListGrid.h"
#include "windows/PanelGrid.h"
#include "windows/TFAddEditKatastUzem.h"
#include "windows/TFDetailParcely.h"
#include "windows/TFInformacie.h"
#include "windows/TFPV.h"
#include "windows/TFParcely.h"
#include "windows/TFStavbyFromParcely.h"
#include "windows/TFVlastikParcelyCE.h"
#include "windows/TFVlastnik.h"
#include "windows/TFZakladneNastavenia.h"
#include "windows/TForm3.h"
#include "windows/TKatastralneUzemia.h"
#include "windows/TVyberKU.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every caption a user reads in a window: its title, labels, buttons, group and tab titles,
// menu items, tree nodes, the labels painted in its panels and its grids' column titles.
QStringList captionsOf(const QWidget& window)
{
    // The window is not among its own children, so its title is added first. The findChildren
    // calls below search recursively, so texts in nested panels and tab pages are found too,
    // whether or not the widget is visible.
    QStringList out{window.windowTitle()};
    for (const QLabel* l : window.findChildren<QLabel*>())
        out << l->text();
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        out << b->text();
    for (const QGroupBox* g : window.findChildren<QGroupBox*>())
        out << g->title();
    for (const QAction* a : window.findChildren<QAction*>())
        out << a->text();
    for (const QTabWidget* t : window.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    // The iterator walks nested nodes as well as top-level ones, and takes a non-const tree, hence
    // the cast. Just column 0 of each node is read.
    for (const QTreeWidget* t : window.findChildren<QTreeWidget*>())
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(t)); *it; ++it)
            out << (*it)->text(0);
    // These captions come from the grid's field list, since they are not child widgets that the
    // searches above could find.
    for (const detail::PanelGrid* g : window.findChildren<detail::PanelGrid*>())
        for (const detail::PanelField& f : g->items())
            out << QString::fromUtf8(f.caption);
    // A view without a model has no column titles and would give a null pointer here, so it is
    // skipped.
    for (const QTableView* v : window.findChildren<QTableView*>())
        if (v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                out << v->model()->headerData(c, Qt::Horizontal).toString();
    // Outer spaces used as padding do not count, so expected texts are written without them. Inner
    // spaces stay significant: "Verzia :" does not match "Verzia:".
    for (QString& s : out)
        s = s.trimmed();
    // Duplicates are kept on purpose, because the caller compares how often a text occurs.
    return out;
}

struct Captions : ::testing::Test
{
    // Members are built in this order and destroyed in reverse. scope takes ui by reference, so it
    // must stay declared after it.
    WindowsFixture area;
    TDMDefault catalogueModule;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};

    void SetUp() override
    {
        // The pointer is set before connecting. If the connection fails, the fatal assertion skips
        // the test body, but TearDown still runs and resets the pointer.
        DMDefault = &catalogueModule;
        ASSERT_TRUE(catalogueModule.setConnectToDefDB());
    }
    // Runs before the fixture's members are destroyed, so DMDefault never points to a dead
    // catalogueModule.
    void TearDown() override { DMDefault = nullptr; }
};

} // namespace

TEST_F(Captions, EveryWindowShowsItsTextsAsWritten)
{
    const QString ico = QStringLiteral("12345678");
    using Make = std::function<std::unique_ptr<QWidget>()>;
    // Pairs a factory with the texts its window must hold. Storing factories rather than windows
    // delays construction until the loop below calls them, one window at a time. The lambdas
    // capture locals and the fixture by reference, so they must not outlive this test body.
    const std::pair<Make, QStringList> windows[] = {
        {[&] { return std::make_unique<TKatastralneUzemia>(ico, nullptr); },
         {"Katastrálne územia", "Pridať", "Edit", "Vymazať", "Zavrieť okno", "Pomocník", "Opraviť", "ČKU", "Rok",
          "Mesiac", "Názov", "Obec", "Okres"}},
        {[&] { return std::make_unique<TFAddEditKatastUzem>(ico); },
         {"Editácia - Katastrálne územia", "ČKU:", "Rok:", "Mesiac:", "Názov:", "Obec:", "Okres:",
          "ČKU s mesiac a rok:", "Uložiť", "Koniec"}},
        {[&] { return std::make_unique<TVyberKU>(catalogueModule.getAdsConnection(), ico); },
         {"Výber KU", "Vybrať", "Zavrieť okno", "Pomocník", "ČKU s mesiac a rok", "Názov", "Obec", "Okres"}},
        {[] { return std::make_unique<TFParcely>(); },
         {"Parcely", "Číslo LV:", "Priezvisko, meno a adresa vlastníka", "Poradové číslo:", "R.Č.(ICO):", "R.Č.:",
          "pol.vz", "Podiel:", "CEL", "ICO", "Priezvisko, meno a adresa nájomníka", "Vlastnosti parcely:",
          "Číslo parcely", "Výmera[m2]", "DP", "EL", "LV", "MAPL", "Pol. vz", "Poznamka:"}},
        {[] { return std::make_unique<TFVlastnik>(); },
         {"Vlastníci", "Číslo LV.:", "Vlastníci:", "Poradové číslo:", "Priezvisko, meno a adresa vlastníka",
          "pol.vz", "R.Č.(ICO):", "R.Č.:", "Podiel:"}},
        {[] { return std::make_unique<TFPV>(); },
         {"Právnické údaje", "Právný údaj", "pol.vz", "Titulky:", "Titulky nadobudnutia:", "Poznámky, a iné údaje:"}},
        {[] { return std::make_unique<TFDetailParcely>(); },
         {"Detail parcely", "Parcelé číslo:", "Výmera[m2]", "Číslo parcely:", "Parcela registra:", "Číslo ML:",
          "Položka VZ:", "Druh pozemku:", "Umiestnenie:", "Spôsob ochrany:", "Vlastnícky vzťah:", "VLA:",
          "List vlastníctva:", "Podiel:", "Evidenčný list:", "IČO/RČ užívateľa:", "Meno (adresa) užívateľa:"}},
        {[] { return std::make_unique<TFVlastikParcelyCE>(); },
         {"Vlastníci", "Parcelné číslo:", "Výmera[m2]", "Podiel:", "List vlastníctva:", "Meno:", "Evidenčný list:",
          "IČO/RČ užívateľa:", "Meno (adresa) užívateľa:", "Poradové číslo:", "Priezvisko, meno a adresa vlastníka"}},
        {[] { return std::make_unique<TFStavbyFromParcely>(); },
         {"Stavby", "Parcela detail:", "Stavby:", "Parcelné číslo:", "Číslo parcely", "Výmera[m2]", "Súpisné číslo",
          "LV", "DRS", "Charakteristika", "pol. vz"}},
        {[] { return std::make_unique<TFZakladneNastavenia>(); },
         {"Základne parametre", "Tlač-List vlastníctva", "Diakritika", "Latin 2", "Windows 1250", "Časť A",
          "Triediť parcely registra 'C' podľa:", "Triediť parcely registra 'E' podľa:", "Parcelné číslo", "Výmera",
          "Druh pozemku", "Spôsob viuž.parc.", "Umiest. pozemku", "Právny vzťah", "EL", "Číslo zmeny",
          "Parcelné číslo", "Výmera", "Druh pozemku", "Nesúlad DP", "Pôvodné č.ú.", "Právny vzťah",
          "Umiest. pozemku", "Číslo zmeny", "Uložiť", "Koniec"}},
        {[] { return std::make_unique<TFInformacie>(areainfo::AreaInfo{}); },
         {"Informácie", "Aktuálne katastrálne územie:", "Parcely registra C:", "Parcely registra E:",
          "Celková výmera:", "Celková výmera:", "Načítané do Zavo dňa:", "Stav ku dňu:"}},
        {[] { return std::make_unique<TForm3>(); },
         {"O programe", "Program:", "Zavo", "- Ordavin", "Verzia :", "1.0.0.3"}},
    };
    // Matching is by whole string and case, so "Vlastníci" is not satisfied by "Vlastníci:".
    // "Celková výmera:" is listed twice for TFInformacie, so texts.count gives 2 and a window with
    // one such label fails. Captions missing from the list are accepted, and a failed expectation
    // does not stop the remaining checks.
    for (const auto& [make, texts] : windows) {
        // The window lives for one iteration and is destroyed before the next one is built.
        const std::unique_ptr<QWidget> window = make();
        const QStringList shown = captionsOf(*window);
        // A text written twice in a window is shown twice.
        for (const QString& text : texts)
            EXPECT_GE(shown.count(text), texts.count(text))
                << window->windowTitle().toStdString() << ": \"" << text.toStdString() << "\"";
    }
}

TEST_F(Captions, EveryCodeListShowsTheCodeAndItsTextUnderTheirTitles)
{
    // Rows are matched to codelists::codeLists() by position, so adding, removing or moving a code
    // list needs the same change here.
    const QStringList titles[] = {
        {"Kód", "Druh"},
        {"Kód", "Spôsob_využývania_pozemku"},
        {"Kód", "Druh_chránenej_nehnuteľnosti"},
        {"Kód", "Právny_vzťah"},
        {"Kód", "Umiestnenie_pozemku"},
        {"Kód", "Druh_priestoru"},
        {"Kód", "Druh_nebytového_priestoru"},
    };
    // Each code list gets a fresh grid, loaded from the fixture's data module before its titles
    // are read.
    for (std::size_t i = 0; i < codelists::codeLists().size(); ++i) {
        CodeListGrid grid(codelists::codeLists()[i]);
        grid.load(area.dm);
        QStringList shown;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            shown << grid.model()->headerData(c, Qt::Horizontal).toString();
        // Unlike the window test, this compares whole lists without trimming. For i = 0 the grid
        // must have exactly two columns, "Kód" then "Druh"; a third column or swapped order fails.
        // The table name in the message tells which code list differed.
        EXPECT_EQ(shown, titles[i]) << codelists::codeLists()[i].table;
    }
}
