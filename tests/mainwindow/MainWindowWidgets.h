#pragma once

#include "core/CKiszolgalo.h"
#include "mainwindow/ControlGrid.h"
#include "mainwindow/DataViews.h"
#include "mainwindow/TFZavo.h"
#include "mainwindow/ViewSearchSort.h"
#include "platform/db/RowsModel.h"
#include "windows/CodeListGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>

// The one object of type T named name under parent; the test fails when there is none or more.
template <class T>
T* namedChild(const QObject* parent, const QString& name)
{
    const QList<T*> found = parent ? parent->findChildren<T*>(name) : QList<T*>();
    EXPECT_EQ(found.size(), 1) << "objects named " << name.toStdString();
    return found.size() == 1 ? found.first() : nullptr;
}

// The main window's widgets as its user finds them: by their object names, the window's own
// member names. Tests reach the window through these and its public methods only. Found when
// made: the hotkeys, which startUp() makes, are found on asking.
struct MainWindowWidgets
{
    explicit MainWindowWidgets(const TFZavo& w) : window(&w)
    {
        for (int k = 0; k < 7; ++k) {
            const dataviews::DataViewDef& v = dataviews::dataViews()[size_t(k)];
            viewButtons[k] = find<QPushButton>(QStringLiteral("BitBtn%1").arg(k + 2));
            grids[k] = find<ControlGrid>(QLatin1String(v.gridName));
            // The parcel views share their popup's name: each is the one of its grid.
            gridModels[k] = namedChild<db::RowsModel>(grids[k], QLatin1String(v.dataSource));
            popupMenus[k] = namedChild<QMenu>(grids[k], QLatin1String(v.popupName));
            codeListGrids[k] = find<CodeListGrid>(QLatin1String(codelists::codeLists()[size_t(k)].gridName));
            pageButtonPanels[k] = find<QFrame>(QLatin1String(v.buttonPanel));
        }
    }

    // The hotkey of view k (0 users .. 6 buildings), "id1" .. "id7".
    QShortcut* hotkey(int k) const { return find<QShortcut>(QStringLiteral("id%1").arg(k + 1)); }

    template <class T>
    T* find(const QString& name) const
    {
        return namedChild<T>(window, name);
    }

    const TFZavo* window;
    QTreeWidget* TV = find<QTreeWidget>("TV");
    QListWidget* ListBox_Inform = find<QListWidget>("ListBox_Inform");
    QListWidget* ListBox_Organizacia = find<QListWidget>("ListBox_Organizacia");
    QFrame* Panel_Buttons = find<QFrame>("Panel_Buttons");
    QFrame* Panel_DBGrid = find<QFrame>("Panel_DBGrid");
    QStackedWidget* PageControl1 = find<QStackedWidget>("PageControl1");
    QFrame* Panel_hladat = find<QFrame>("Panel_hladat");
    QLabel* Label_hladat = find<QLabel>("Label_hladat");
    QLineEdit* Edit_hladat = find<QLineEdit>("Edit_hladat");
    QPushButton* BitBtn1 = find<QPushButton>("BitBtn1");
    QFrame* Panel_Statusbar = find<QFrame>("Panel_Statusbar");
    QLabel* Label_Panel_Time = find<QLabel>("Label_Panel_Time");
    QLabel* Label_Panel_Path = find<QLabel>("Label_Panel_Path");
    QLabel* Label_WhatSelected = find<QLabel>("Label_WhatSelected");
    QToolButton* Image_BookImage = find<QToolButton>("Image_BookImage");
    QCheckBox* CheckBox_RichTlac = find<QCheckBox>("CheckBox_RichTlac");
    QTimer* Timer_TimeUpdate = find<QTimer>("Timer_TimeUpdate");
    QAction* VGISbor1 = find<QAction>("VGISbor1");
    QAction* Openwebpage1 = find<QAction>("Openwebpage1");
    QAction* Kataster1 = find<QAction>("Kataster1");
    QAction* SpeedButtons1 = find<QAction>("SpeedButtons1");
    ViewSearchSort* searchSort = find<ViewSearchSort>("ViewSearchSort");
    std::array<QPushButton*, 7> viewButtons{};
    std::array<ControlGrid*, 7> grids{};
    std::array<db::RowsModel*, 7> gridModels{};
    std::array<QMenu*, 7> popupMenus{};
    std::array<CodeListGrid*, 7> codeListGrids{};
    std::array<QFrame*, 7> pageButtonPanels{};
};

// The area panel's fourteen rows as they stand.
inline QStringList areaPanelRows(const MainWindowWidgets& v)
{
    QStringList panel;
    for (int i = 0; i < v.ListBox_Inform->count(); ++i)
        panel << v.ListBox_Inform->item(i)->text();
    return panel;
}

// The area panel without an area's figures: no area, counts or dates, both areas "0".
inline QStringList areaPanelWithoutFigures()
{
    return {"Aktuálne katastrálne územie", "  ", "Parcely Registra C", "   ", "Celková výmera",
            "   0  [m2]", "Parcely Registra E", "   ", "Celková výmera", "   0  [m2]",
            "Načítane do Zavo dňa", "  ", "Stav ku dňu", "  "};
}

// The window without data: viewing off, the caption without an area, the area panel cleared
// (also once the background figures would have come), no page, no view title, every grid and
// view button panel hidden, the closed book, "Kataster" disabled.
inline void expectWindowWithoutArea(TFZavo& w)
{
    w.waitForViews();
    const MainWindowWidgets v(w);
    EXPECT_FALSE(w.state().prezernieUdajov);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zavo-Ordavin_Verzia:") + CKiszolgalo::GetAppVersion());
    EXPECT_EQ(areaPanelRows(v).join(u'|').toStdString(), areaPanelWithoutFigures().join(u'|').toStdString());
    EXPECT_TRUE(v.Label_WhatSelected->isHidden());
    EXPECT_TRUE(v.Label_WhatSelected->text().isEmpty()) << v.Label_WhatSelected->text().toStdString();
    EXPECT_EQ(w.activePageIndex(), -1);
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(v.grids[k]->isHidden()) << k;
        EXPECT_FALSE(v.pageButtonPanels[k]->isVisibleTo(&w)) << k;
    }
    EXPECT_FALSE(v.Image_BookImage->property("openBook").toBool());
    EXPECT_FALSE(v.Kataster1->isEnabled());
}
