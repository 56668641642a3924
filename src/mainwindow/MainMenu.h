#pragma once

#include "mainwindow/NavigationTree.h"

class QAction;
class QMenuBar;

// The main menu's actions, named as the window's menu items always were. Each action carries its
// Command in data(); the window connects them and enables those whose command it can run.
struct MainMenu
{
    QAction* VGISbor1 = nullptr;       // "Súbor" / "Spustiť okno VGI", Ctrl+O
    QAction* Openwebpage1 = nullptr;   // "Súbor" / "Kontrola aktualizácií"
    QAction* Koniec1 = nullptr;        // "Súbor" / "Koniec"
    QAction* Organizcie1 = nullptr;    // "Akcie" / "Výber organizácie"
    QAction* Diakritika1 = nullptr;    // "Akcie" / "Základné nastavenia"
    QAction* Kataster1 = nullptr;      // "Informácia" / "Kataster", Ctrl+K
    QAction* Oprograme1 = nullptr;     // "Informácia" / "Parametre", Ctrl+P
    QAction* SpeedButtons1 = nullptr;  // "Zobraziť" / "Tlačidlá", Ctrl+T, checkable
    QAction* Helo1 = nullptr;          // "Pomocník" (the item itself)

    // Builds the menus into the bar. GUI thread.
    void build(QMenuBar* bar);
    // Every action with its command.
    QList<QAction*> actions() const;
    static Command commandOf(const QAction* action);
};
