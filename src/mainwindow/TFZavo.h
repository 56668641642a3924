#pragma once

#include "mainwindow/MainWindowState.h"

#include <QMainWindow>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShortcut;
class QStackedWidget;
class QTreeWidget;
class MouseWheelFilter;

// The main window: the navigation side column (tree and three information panels), the button
// panel, the page control of the data views and code lists, the search panel and the status bar.
// One instance, the application's main window; GUI thread only.
//
// Its life:
// 1. created (onAktivated false), then shown;
// 2. startUp() runs once after the first show: map settings, help page, window size and centre,
//    colours, hidden tabs, version items, path label, the selected area, the wheel filter and the
//    seven Ctrl+Alt hotkeys; any failure is shown with the code "???" and startUp() returns false,
//    after which the program ends;
// 3. working; closing asks "Ukončiť program?" and closes only on Yes.
class TFZavo : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFZavo(QWidget* parent = nullptr);
    ~TFZavo() override;

    MainWindowState& state() { return mState; }

    // The start-up sequence inside its one guard; false when it failed (the error was shown).
    bool startUp();

    // Start-up steps
    void readMapSettings();
    void setDatabasesIndexFile();
    void setViewing(bool value);
    void setFormComponents();
    void checkReportTemplates();
    void setColors();
    void hideAllTabs();
    void fillApplicationPanel();
    void setBookToggleLock(bool value);

    // The hotkey with the given index 0..6 (users, owners, flats, parcels C, parcels E, all
    // parcels, buildings) was pressed. Acts only while an area is loaded and no modal job runs.
    void WMHotKey(int index);
    // Closes the search panel.
    void BitBtn1Click();
    // Opens the help page in the desktop's browser.
    void Helo1Click();
    // The page of PageControl1 that is shown; -1 for none.
    int activePageIndex() const;

    // Missing report templates "Rep<n>.pts" for the given numbers as error text 5 lists them.
    static QString reportTemplatesMessage(const QList<int>& missing);

    // Components
    QFrame* Panel_ListTreeview = nullptr;
    QTreeWidget* TV = nullptr;
    QFrame* Panel_ListBoxInform = nullptr;
    QListWidget* ListBox_Inform = nullptr;
    QFrame* Panel_ListBoxOrganizacia = nullptr;
    QListWidget* ListBox_Organizacia = nullptr;
    QFrame* Panel_ApplicationInform = nullptr;
    QListWidget* ListBox_ApplicationInform = nullptr;
    QFrame* Panel_Buttons = nullptr;
    std::array<QPushButton*, 7> viewButtons{};  // BitBtn2 .. BitBtn8
    QFrame* Panel_DBGrid = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QFrame* Panel_hladat = nullptr;
    QLabel* Label_hladat = nullptr;
    QLineEdit* Edit_hladat = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QFrame* Panel_Statusbar = nullptr;
    QLabel* Label_Panel_Time = nullptr;
    QLabel* Label_Panel_Path = nullptr;
    QAction* Koniec1 = nullptr;
    QAction* Kataster1 = nullptr;
    QAction* Helo1 = nullptr;
    std::array<QShortcut*, 7> hotkeys{};  // id1 .. id7

    static constexpr int PageCount = 14;

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void resizeEvent(QResizeEvent* event) override; // FormResize

private:
    void buildComponents();
    void registerHotKeys();
    void installWheelFilter();
    void runStartUpSteps();
    // Where later parts of the program attach; each does nothing until its part is built.
    void openSelectedArea();
    void showViewForHotKey(int index);
    void stopReopenWorker();

    MainWindowState mState;
    MouseWheelFilter* mWheelFilter = nullptr;
    QWidget* mBlankPage = nullptr;
};
