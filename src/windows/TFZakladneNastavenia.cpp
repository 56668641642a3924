/*
 * Edits the code page and sixteen print sorting options kept in the settings INI file. The
 * constructor builds the widgets and then loads them from the file. Two sets of values live side
 * by side: diakrt and mChecked hold what is stored, diakrtRaidobutton and the check boxes what the
 * user has chosen. settingsChanged compares them, which drives the save button and the question
 * asked on closing. Leaving by either button goes through mayClose, which can keep the dialog
 * open.
 */
#include "windows/TFZakladneNastavenia.h"

#include "core/CUsersConsolWindowText.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Section names, key and values as they stand in the INI file; changing one makes existing
// settings unreadable under the new name.
const QString kDiakritika = QStringLiteral("Diakritika");
const QString kValue = QStringLiteral("value");
const QString kPrint = QStringLiteral("tlacListVlastnictva");
const QString kLatin2 = QStringLiteral("Latin2");
const QString kWin1250 = QStringLiteral("Windows1250");

// Runs parallel to printKeys(): the same index gives a box its caption and its key. 0 to 7 belong
// to register C, 8 to 15 to register E.
const char* const kCaptions[16] = {"Parcelné číslo", "Výmera",        "Druh pozemku",    "Spôsob viuž.parc.",
                                   "Umiest. pozemku", "Právny vzťah", "EL",              "Číslo zmeny",
                                   "Parcelné číslo", "Výmera",        "Druh pozemku",    "Nesúlad DP",
                                   "Pôvodné č.ú.",   "Právny vzťah",  "Umiest. pozemku", "Číslo zmeny"};

QString settingsFile()
{
    return os::ProgramFolder::file(files::SettingsIni);
}

} // namespace

// Each key names both the INI entry and the check box object, and its position ties it to
// kCaptions, checkBoxes and mChecked, so the order must change in all of them together.
const std::array<const char*, 16>& TFZakladneNastavenia::printKeys()
{
    static const std::array<const char*, 16> keys{"CParCis",  "CVzmera", "CDruhPoz", "CSposViuzParc",
                                                  "CUmiestPoz", "CPravVzt", "CEL",    "CCisZmen",
                                                  "EParCis",  "EVzmera", "EDruhPoz", "ENesDP",
                                                  "EPovCU",   "EPocCUO", "EUmiestPoz", "ECisZmen"};
    return keys;
}

// When the file has no entry, only the parcel number option of each register is on: index 0 for C
// and 8 for E.
bool TFZakladneNastavenia::printDefault(int index)
{
    return index == 0 || index == 8;
}

TFZakladneNastavenia::TFZakladneNastavenia(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FZakladneNastavenia"));
    setWindowTitle(QStringLiteral("Základne parametre"));

    TV = new QTreeWidget(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->header()->hide();
    TV->setFixedWidth(190);
    for (const char* node : {"Základne parametre", "Tlač-List vlastníctva"})
        new QTreeWidgetItem(TV, {QString::fromUtf8(node)});
    connect(TV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { showSettingsPage(item); });

    // hideSettingsTabs: pages without tabs, the first one shown.
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto* basic = new QWidget;
    auto* diakritika = new QGroupBox(QStringLiteral("Diakritika"), basic);
    RadioButton_Latin2 = new QRadioButton(QStringLiteral("Latin 2"), diakritika);
    RadioButton_Latin2->setObjectName(QStringLiteral("RadioButton_Latin2"));
    RadioButton_Win1250 = new QRadioButton(QStringLiteral("Windows 1250"), diakritika);
    RadioButton_Win1250->setObjectName(QStringLiteral("RadioButton_Win1250"));
    auto* radios = new QVBoxLayout(diakritika);
    radios->addWidget(RadioButton_Latin2);
    radios->addWidget(RadioButton_Win1250);
    auto* basicLayout = new QVBoxLayout(basic);
    basicLayout->addWidget(diakritika);
    basicLayout->addStretch();
    PageControl1->addWidget(basic);

    auto* print = new QWidget;
    auto* castA = new QGroupBox(QStringLiteral("Časť A"), print);
    auto* castLayout = new QHBoxLayout(castA);
    for (int half = 0; half < 2; ++half) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(half == 0 ? QStringLiteral("Triediť parcely registra 'C' podľa:")
                                               : QStringLiteral("Triediť parcely registra 'E' podľa:"),
                                     castA));
        // The second pass covers 8 to 15, so each column holds one register's options.
        for (int i = half * 8; i < half * 8 + 8; ++i) {
            checkBoxes[i] = new QCheckBox(QString::fromUtf8(kCaptions[i]), castA);
            checkBoxes[i]->setObjectName(QStringLiteral("CheckBox_") + QLatin1String(printKeys()[i]));
            column->addWidget(checkBoxes[i]);
            connect(checkBoxes[i], &QCheckBox::toggled, this, &TFZakladneNastavenia::updateSaveButton);
        }
        column->addStretch();
        castLayout->addLayout(column);
    }
    auto* printLayout = new QVBoxLayout(print);
    printLayout->addWidget(castA);
    PageControl1->addWidget(print);
    PageControl1->setCurrentIndex(0);

    BitBtn_Ulozit = new QPushButton(QStringLiteral("Uložiť"), this);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Cancel = new QPushButton(QStringLiteral("Koniec"), this);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    // Without this, Enter could press one of the buttons and so save or leave by accident.
    BitBtn_Ulozit->setAutoDefault(false);
    BitBtn_Cancel->setAutoDefault(false);
    // A failed save leaves the dialog open with the choices intact.
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] {
        if (mayClose(true))
            accept();
    });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, &TFZakladneNastavenia::reject);

    // A click sets the value of the button checked last (only a check counts).
    connect(RadioButton_Latin2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            diakrtRaidobutton = kLatin2;
        updateSaveButton();
    });
    connect(RadioButton_Win1250, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            diakrtRaidobutton = kWin1250;
        updateSaveButton();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_Ulozit);
    buttons->addWidget(BitBtn_Cancel);
    auto* body = new QHBoxLayout;
    body->addWidget(TV);
    body->addWidget(PageControl1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(640, 380);

    // Loading comes last because it sets widgets created above. Checking them already emits
    // toggled, so updateSaveButton may run on half-loaded values; the final call settles the
    // button's state.
    readCodePage();
    readPrintOptions();
    updateSaveButton();
}

void TFZakladneNastavenia::readCodePage()
{
    const ini::IniFile ini(settingsFile());
    // A missing entry counts as Latin 2.
    diakrt = ini.value(kDiakritika, kValue, kLatin2);
    // Exactly "Latin2" is Latin 2 (as the imports compare it); any other value is Windows 1250.
    (diakrt == kLatin2 ? RadioButton_Latin2 : RadioButton_Win1250)->setChecked(true);
    // diakrt keeps the raw text while this takes one of the two known values. A stored "latin2"
    // therefore selects Windows 1250 and counts as a change from the start.
    diakrtRaidobutton = diakrt == kLatin2 ? kLatin2 : kWin1250;
}

void TFZakladneNastavenia::readPrintOptions()
{
    const ini::IniFile ini(settingsFile());
    for (int i = 0; i < 16; ++i) {
        // Only the exact text "True" checks a box; "true" or "1" leaves it unchecked. The stored
        // value is set before the box, so the toggled signal finds the two equal.
        mChecked[i] = ini.value(kPrint, QLatin1String(printKeys()[i]), printDefault(i) ? QStringLiteral("True")
                                                                                         : QStringLiteral("False"))
                      == QLatin1String("True");
        checkBoxes[i]->setChecked(mChecked[i]);
    }
}

// Compares current values rather than remembering clicks, so a box switched on and off again is no
// change.
bool TFZakladneNastavenia::settingsChanged() const
{
    if (diakrt != diakrtRaidobutton)
        return true;
    for (int i = 0; i < 16; ++i)
        if (checkBoxes[i]->isChecked() != mChecked[i])
            return true;
    return false;
}

void TFZakladneNastavenia::updateSaveButton()
{
    // The check boxes are connected before the constructor creates this button.
    if (BitBtn_Ulozit)
        BitBtn_Ulozit->setEnabled(settingsChanged());
}

void TFZakladneNastavenia::showSettingsPage(QTreeWidgetItem* item)
{
    // Tree items and pages are matched by position: item 1 opens the print page, any other the
    // first page. A null item changes nothing.
    if (item)
        PageControl1->setCurrentIndex(TV->indexOfTopLevelItem(item) == 1 ? 1 : 0);
}

// Writes the code page and all sixteen options, 17 entries in one call, whether changed or not.
// Returns false after showing the error when writing throws.
bool TFZakladneNastavenia::saveSettings()
{
    QList<ini::IniFile::Entry> entries;
    const QString codePage = RadioButton_Latin2->isChecked() ? kLatin2 : kWin1250;
    entries.append({kDiakritika, kValue, codePage});
    for (int i = 0; i < 16; ++i)
        entries.append({kPrint, QLatin1String(printKeys()[i]),
                        checkBoxes[i]->isChecked() ? QStringLiteral("True") : QStringLiteral("False")});
    try {
        ini::IniFile(settingsFile()).setValues(entries);
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
        return false;
    }
    // The stored values are updated only after a successful write; after a failure the choices
    // still count as unsaved.
    diakrt = codePage;
    diakrtRaidobutton = codePage;
    for (int i = 0; i < 16; ++i)
        mChecked[i] = checkBoxes[i]->isChecked();
    // No widget changes here, so no signal would disable the button.
    updateSaveButton();
    return true;
}

// Decides whether the dialog may go. With bySave it saves without asking; otherwise unsaved
// changes bring up a question. Yes closes only if saving succeeds, No drops the changes, Abort
// stays.
bool TFZakladneNastavenia::mayClose(bool bySave)
{
    if (bySave)
        return saveSettings();
    if (!settingsChanged())
        return true;
    switch (dialogs::ui().confirm(QString(), CUsersConsolWindowText::getText(10) + u'?')) {
    case dialogs::Ui::Answer::Yes:
        return saveSettings();
    case dialogs::Ui::Answer::No:
        return true;
    case dialogs::Ui::Answer::Abort:
        break;
    }
    return false;
}

// QDialog sends Escape and the window's close button here as well, so they ask the same question
// as "Koniec".
void TFZakladneNastavenia::reject()
{
    if (mayClose(false))
        QDialog::reject();
}
