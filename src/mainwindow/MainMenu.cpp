/*
 * Fills the menu bar and keeps a pointer to each action in its own member, with the Command stored
 * in the action's data as an int. commandOf reads that int back, so one handler can serve every
 * action. build has to run before actions(), which would otherwise return null pointers.
 */
#include "mainwindow/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The menu creates and owns the action; the returned pointer is only a reference to it. An empty
// key sequence leaves the action without a shortcut.
QAction* item(QMenu* menu, const char* name, const QString& caption, Command command,
              QKeySequence shortcut = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setData(int(command));
    a->setShortcut(shortcut);
    return a;
}

} // namespace

void MainMenu::build(QMenuBar* bar)
{
    QMenu* subor = bar->addMenu(QStringLiteral("Súbor"));
    subor->setObjectName(QStringLiteral("Subor1"));
    VGISbor1 = item(subor, "VGISbor1", QStringLiteral("Spustiť okno VGI"), Command::MapWindow,
                    QKeySequence(Qt::CTRL | Qt::Key_O));
    Openwebpage1 = item(subor, "Openwebpage1", QStringLiteral("Kontrola aktualizácií"), Command::UpdateCheck);
    Koniec1 = item(subor, "Koniec1", QStringLiteral("Koniec"), Command::Close);

    QMenu* akcie = bar->addMenu(QStringLiteral("Akcie"));
    akcie->setObjectName(QStringLiteral("Akcie1"));
    Organizcie1 = item(akcie, "Organizcie1", QStringLiteral("Výber organizácie"), Command::SelectOrganisation);
    Diakritika1 = item(akcie, "Diakritika1", QStringLiteral("Základné nastavenia"), Command::BasicSettings);

    QMenu* informacia = bar->addMenu(QStringLiteral("Informácia"));
    informacia->setObjectName(QStringLiteral("Informacia1"));
    Kataster1 = item(informacia, "Kataster1", QStringLiteral("Kataster"), Command::AreaInformation,
                     QKeySequence(Qt::CTRL | Qt::Key_K));
    Oprograme1 = item(informacia, "Oprograme1", QStringLiteral("Parametre"), Command::About,
                      QKeySequence(Qt::CTRL | Qt::Key_P));

    QMenu* zobrazit = bar->addMenu(QStringLiteral("Zobraziť"));
    zobrazit->setObjectName(QStringLiteral("Zobrazit1"));
    SpeedButtons1 = item(zobrazit, "SpeedButtons1", QStringLiteral("Tlačidlá"), Command::ToggleButtons,
                         QKeySequence(Qt::CTRL | Qt::Key_T));
    SpeedButtons1->setCheckable(true);

    // Helo1 sits on the bar itself and has no menu, so item() cannot make it and its name and
    // command are set by hand.
    Helo1 = bar->addAction(QStringLiteral("Pomocník"));
    Helo1->setObjectName(QStringLiteral("Helo1"));
    Helo1->setData(int(Command::Help));
}

QList<QAction*> MainMenu::actions() const
{
    // An action added to build must be added here too, or callers walking this list miss it.
    return {VGISbor1, Openwebpage1, Koniec1, Organizcie1, Diakritika1, Kataster1, Oprograme1,
            SpeedButtons1, Helo1};
}

Command MainMenu::commandOf(const QAction* action)
{
    // Data that was never set converts to 0, which is Command::None. The action must not be null.
    return Command(action->data().toInt());
}
