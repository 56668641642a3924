#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Základne parametre": the code page of imported text ([Diakritika] value) and the sort keys of
// the printed ownership sheet ([tlacListVlastnictva], sixteen keys) in INI/Settings.ini. "Uložiť"
// is enabled exactly while something differs from the file; closing with changes asks whether
// to save them (Yes saves, No discards, Abort stays). Saving writes both groups in one replace of
// the file, keeping every other section; a file that cannot be written is reported and the
// dialog stays open. GUI thread; created by the main window, shown modally and freed.
class TFZakladneNastavenia : public QDialog
{
    Q_OBJECT
public:
    explicit TFZakladneNastavenia(QWidget* parent = nullptr);

    // The sixteen keys of [tlacListVlastnictva] in the order of their check boxes, C then E.
    static const std::array<const char*, 16>& printKeys();
    // The default of a key when the file lacks it: "True" for CParCis and EParCis only.
    static bool printDefault(int index);

    bool settingsChanged() const;
    // Writes both groups; false, with the error shown, when the file cannot be written.
    bool saveSettings();
    // Shows the page of a tree node ("Základne parametre" the first, "Tlač-List vlastníctva" the
    // second).
    void showSettingsPage(QTreeWidgetItem* item);

    QTreeWidget* TV = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QRadioButton* RadioButton_Latin2 = nullptr;
    QRadioButton* RadioButton_Win1250 = nullptr;
    std::array<QCheckBox*, 16> checkBoxes{};  // CheckBox_CParCis .. CheckBox_ECisZmen
    QPushButton* BitBtn_Ulozit = nullptr;
    QPushButton* BitBtn_Cancel = nullptr;

    // The code page read from the file and the one of the radio button checked last.
    QString diakrt;
    QString diakrtRaidobutton;

public slots:
    // Esc, "Koniec" and the close box: asks about unsaved changes first.
    void reject() override;

private:
    void readCodePage();
    void readPrintOptions();
    // May the window close now? bySave: closed by "Uložiť".
    bool mayClose(bool bySave);
    void updateSaveButton();

    std::array<bool, 16> mChecked{};  // CheckBoxCParCisChecked .. CheckBoxECisZmenChecked
};
