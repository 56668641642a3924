#pragma once

#include <QDialog>
#include <QLineEdit>

#include <array>

class QPushButton;

namespace catalogueedit {

// The result of a field check: the text to put back, whether the field passes, and the error
// shown (empty for none) with its code.
struct Check
{
    QString text;
    bool ok = true;
    QString message;
    QString code;
};
// "ČKU:": eight characters, "KU" (other letters become "KU", lower case is raised without a
// word) and six digits (anything else becomes "000000"), each replacement reported as error 17.
Check checkCkuMenoSuboru(const QString& text);
// "Rok:": four digits.
Check checkRok(const QString& text);
// "Mesiac:": padded with "0" to two characters; 01 to 12.
Check checkMesiac(const QString& text);
// "Názov:", "Obec:", "Okres:": not empty.
Check checkFilled(const QString& label, const QString& text);
// The composed area code "KU123456-MMYYYY" when the three parts have 8, 4 and 2 characters; the
// current text otherwise.
QString composedCku(const QString& cku, const QString& rok, const QString& mesiac, const QString& current);

} // namespace catalogueedit

// An edit of the catalogue editor: selects its text and turns yellow when it gets the focus; its
// window checks it when it loses the focus and colours it red or white.
class TCatalogueEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void left();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// "Editácia - Katastrálne územia": one catalogue row, new or existing. Each field is checked when
// the user leaves it (not when the focus goes to "Koniec", nor once after Esc) and every check
// runs again at saving; a row whose area code another row of the organisation already has is
// refused with error 9. A new row gets a fresh dbName and its ID from the insert. "Uložiť" is
// enabled exactly while the row counts as changed; closing with changes asks whether to save.
// The results are read after exec(). GUI thread; reads and writes through DMDefault.
class TFAddEditKatastUzem : public QDialog
{
    Q_OBJECT
public:
    explicit TFAddEditKatastUzem(const QString& ico, QWidget* parent = nullptr);

    // A new row: all edits empty.
    void add();
    // An existing row with its values.
    void edit(qint64 parID, const QString& parEditCKUMenoSuboruText, const QString& parEditRokText,
              const QString& parEditMesiacText, const QString& parEditNazovText, const QString& parEditCKUText,
              const QString& parEditObecText, const QString& parEditOkresText, const QString& parDBName,
              const QString& parSelected);

    bool getUlozilBool() const { return mSaved; }
    QString getUlozeneCKU() const { return mSavedCku; }
    QString getUlozeneID() const { return mSavedId; }

    bool rowChanged() const;
    // Every field check in tab order, stopping at the first failure (its error shown, the focus
    // back in the field).
    bool controllBeforePost();
    // Saves the checked row; false with the error shown when the area code is taken or the
    // catalogue refuses it.
    bool ulozitUdaje();

    TCatalogueEdit* Edit_CKUMenoSuboru = nullptr;
    TCatalogueEdit* Edit_Rok = nullptr;
    TCatalogueEdit* Edit_Mesiac = nullptr;
    TCatalogueEdit* Edit_Nazov = nullptr;
    TCatalogueEdit* Edit_Obec = nullptr;
    TCatalogueEdit* Edit_Okres = nullptr;
    QLineEdit* Edit_CKU = nullptr;
    QPushButton* BitBtn_Ulozit = nullptr;
    QPushButton* BitBtn_Cancel = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Checks one edit and marks it; false when it fails (error shown, focus back).
    bool checkField(QLineEdit* edit, bool showErrors = true);
    void fieldLeft(TCatalogueEdit* edit);
    void rebuildCku();
    void updateSaveButton();
    bool saveIfValid();

    QString mIco;
    qint64 globID = -1;
    QString globDBName;
    QString globSelected;
    std::array<QString, 7> mInitial;  // CKUMenoSuboru, CKU, Rok, Mesiac, Nazov, Obec, Okres
    bool mSkipNextCheck = false;
    bool mChecking = false;
    bool mSaved = false;
    QString mSavedCku;
    QString mSavedId;
};
