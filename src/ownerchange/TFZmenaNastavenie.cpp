/*
 * Offers the data dates of the open area in two boxes and hands the chosen pair to the
 * owner-change window. The constructor empties the shared result, loads the dates newest first and
 * restores the remembered pair. The second box holds just the entries behind the first box's
 * choice, so its index is an offset into the same list. The pair is published after the checks and
 * the writing of the settings have passed, and the caller reads it through the static getter once
 * the window has closed.
 */
#include "ownerchange/TFZmenaNastavenie.h"

#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "ownerchange/OwnerComparison.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Lives outside the class so that the pair outlasts the dialog object. Two places write it: the
// constructor, which empties it, and BitBtn_ZobrazitClick, which fills it.
TDBGridudaje gChoice;

const QString kSection = QStringLiteral("PorovRok");

// The sunken caption over a year box: as wide as the box (145), ending at 4 + 18 = 22, two pixels
// above the box at 24.
QLabel* yearCaption(QWidget* parent, int x)
{
    auto* label = new QLabel(QStringLiteral("Rok"), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setGeometry(x, 4, 145, 18);
    return label;
}

} // namespace

TFZmenaNastavenie::TFZmenaNastavenie(db::Connection& catalogue, QWidget* parent)
    : QDialog(parent, Qt::Tool), mCatalogue(catalogue)
{
    setWindowTitle(QStringLiteral("Nastavenie"));
    setFixedSize(598, 75);
    auto* porovnavat = new QLabel(QStringLiteral("Porovnávať rok"), this);
    porovnavat->setGeometry(60, 26, 125, 20);
    porovnavat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    yearCaption(this, 192);
    yearCaption(this, 424);
    auto* sRokom = new QLabel(QStringLiteral("s rokom"), this);
    sRokom->setGeometry(337, 26, 87, 20);
    sRokom->setAlignment(Qt::AlignCenter);

    ComboBox_Rok1 = new QComboBox(this);
    ComboBox_Rok1->setObjectName(QStringLiteral("ComboBox_Rok1"));
    ComboBox_Rok1->setGeometry(192, 24, 145, 22);
    ComboBox_Rok2 = new QComboBox(this);
    ComboBox_Rok2->setObjectName(QStringLiteral("ComboBox_Rok2"));
    ComboBox_Rok2->setGeometry(424, 24, 145, 22);
    // This box and the button start disabled, and stay so if setCombobox throws before it reaches
    // enableControls.
    ComboBox_Rok2->setEnabled(false);
    BitBtn_Zobrazit = new QPushButton(QStringLiteral("Zobraziť"), this);
    BitBtn_Zobrazit->setObjectName(QStringLiteral("BitBtn_Zobrazit"));
    BitBtn_Zobrazit->setGeometry(5, 48, 590, 25);
    BitBtn_Zobrazit->setEnabled(false);

    // FormCreate
    gChoice = {};
    // Reading the catalogue may throw, and an exception must not leave the constructor; the window
    // then opens with what was filled so far.
    try {
        setCombobox();
    } catch (const std::exception& e) {
        dialogs::ui().error(core::errorMessage(e), QStringLiteral("???"));
    }
    // QComboBox::activated reports the user's choices but not setCurrentIndex, so setCombobox has
    // to fill the second box and set the enabled states by itself.
    connect(ComboBox_Rok1, &QComboBox::activated, this, &TFZmenaNastavenie::ComboBox_Rok1Change);
    connect(ComboBox_Rok2, &QComboBox::activated, this, &TFZmenaNastavenie::ComboBox_Rok2Change);
    connect(BitBtn_Zobrazit, &QPushButton::clicked, this, &TFZmenaNastavenie::BitBtn_ZobrazitClick);
}

TDBGridudaje TFZmenaNastavenie::getDBGridudaje()
{
    return gChoice;
}

// Fills the boxes and restores the remembered pair. An empty mKey means that the choice is neither
// read here nor written later.
void TFZmenaNastavenie::setCombobox()
{
    const CGlobalVar& g = CGlobalVar::instance();
    mKey = zmenanastavenie::rememberedKey(mCatalogue, g.getdbNameFromDBDefault());
    const zmenanastavenie::AreaPeriods periods =
        zmenanastavenie::dataDates(mCatalogue, g.getkufileName().left(8), g.getTxtIco());
    // Index i of ComboBox_Rok1 is index i of mDates; the other methods rely on this, so neither
    // may be sorted or filtered alone.
    mDates = periods.dates;
    // A period whose database cannot be read is named; the others stay choosable. The text ends
    // with a blank, as the window's own texts do before the code is joined on.
    if (!periods.damaged.isEmpty())
        dialogs::ui().error(periods.damaged.join(u'\n') + u' ', QStringLiteral("???"));
    for (const TDBudaje& d : mDates)
        ComboBox_Rok1->addItem(d.headerMeno);
    // A list box selects its first item when filled; nothing is chosen until the remembered
    // choice chooses it.
    ComboBox_Rok1->setCurrentIndex(-1);

    const ini::IniFile settings(os::ProgramFolder::file(files::SettingsIni));
    const QString large = mKey.isEmpty() ? QString() : settings.value(kSection, mKey + QStringLiteral("Large"));
    const QString small = mKey.isEmpty() ? QString() : settings.value(kSection, mKey + QStringLiteral("Small"));
    if (!large.isEmpty() && !small.isEmpty()) {
        // Stays -1 when the remembered date is gone, which leaves the first box unchosen. Of two
        // periods with the same date the later entry wins, as the loop runs on.
        int first = -1;
        for (int i = 0; i < mDates.size(); ++i)
            if (mDates.at(i).headerMeno == large)
                first = i;
        ComboBox_Rok1->setCurrentIndex(first);
        fillSecondBox();
        const int second = ComboBox_Rok2->findText(small, Qt::MatchExactly);
        // If the remembered second date is gone, the box's first entry, the next one after the
        // first choice, is taken instead.
        ComboBox_Rok2->setCurrentIndex(second >= 0 ? second : (ComboBox_Rok2->count() > 0 ? 0 : -1));
    }
    enableControls();
}

// Lists the entries behind the first choice: with four dates and index 1 chosen, entries 2 and 3.
// With the last date chosen the box stays empty, so no pair can be confirmed.
void TFZmenaNastavenie::fillSecondBox()
{
    ComboBox_Rok2->clear();
    for (int i = ComboBox_Rok1->currentIndex() + 1; i < mDates.size(); ++i)
        ComboBox_Rok2->addItem(mDates.at(i).headerMeno);
    // Adding to an empty box selects its first item; this undoes it so that the user has to
    // choose.
    ComboBox_Rok2->setCurrentIndex(-1);
}

void TFZmenaNastavenie::enableControls()
{
    ComboBox_Rok2->setEnabled(!ComboBox_Rok1->currentText().isEmpty());
    BitBtn_Zobrazit->setEnabled(!ComboBox_Rok1->currentText().isEmpty() && !ComboBox_Rok2->currentText().isEmpty());
}

// A new first year drops the second choice, since the same box index would now mean another
// period. The button is disabled until a second year is picked.
void TFZmenaNastavenie::ComboBox_Rok1Change()
{
    fillSecondBox();
    enableControls();
}

void TFZmenaNastavenie::ComboBox_Rok2Change()
{
    enableControls();
}

void TFZmenaNastavenie::BitBtn_ZobrazitClick()
{
    const int first = ComboBox_Rok1->currentIndex();
    const int second = ComboBox_Rok2->currentIndex();
    // Turns the box index into a list index: first 0 and second 2 mean entry 3, so at least four
    // dates are needed.
    if (first < 0 || second < 0 || first + 1 + second >= mDates.size()) {
        dialogs::ui().error(QStringLiteral("Vyberte oba roky, ktoré sa majú porovnať."), QStringLiteral("???"));
        return;
    }
    const TDBudaje& newer = mDates.at(first);
    const TDBudaje& older = mDates.at(first + 1 + second);
    // A period whose data date is no date is listed (sorted as now) but cannot be compared.
    for (const TDBudaje* period : {&newer, &older}) {
        if (!zmena::parseDataDate(period->headerMeno)) {
            dialogs::ui().error(zmenanastavenie::periodText(QStringLiteral("'%1'").arg(period->headerMeno), period->dbName)
                                    + QStringLiteral(" nemá dátum údajov v tvare dd.mm.rrrr, nedá sa porovnať."),
                                QStringLiteral("???"));
            return;
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The comparison is strict, so two periods with the same date are refused too. Both sides use
    // the one "now" taken above.
    if (!(zmenanastavenie::sortDate(older.headerMeno, now) < zmenanastavenie::sortDate(newer.headerMeno, now))) {
        dialogs::ui().error(QStringLiteral("Druhý rok (%1) musí byť starší ako prvý (%2).").arg(older.headerMeno, newer.headerMeno),
                            QStringLiteral("???"));
        return;
    }
    try {
        // Without a key the pair is still taken, it is just not remembered.
        if (!mKey.isEmpty()) {
            ini::IniFile settings(os::ProgramFolder::file(files::SettingsIni));
            settings.setValue(kSection, mKey + QStringLiteral("Large"), ComboBox_Rok1->currentText());
            settings.setValue(kSection, mKey + QStringLiteral("Small"), ComboBox_Rok2->currentText());
        }
    } catch (const std::exception& e) {
        dialogs::ui().error(core::errorMessage(e) + QStringLiteral(" - ") + core::errorClassName(e)
                                + QStringLiteral(" >>TFZmenaNastavenie.Button1Click"),
                            QStringLiteral("???"));
        return;
    }
    // The newer period goes first; the comparison takes the first pair as the newer one. A failed
    // write has returned above, so the caller then still finds empty texts.
    gChoice = {newer.headerMeno, newer.dbName, older.headerMeno, older.dbName};
    accept();
}
