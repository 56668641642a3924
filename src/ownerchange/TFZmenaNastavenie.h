#pragma once

#include "ownerchange/ZmenaNastavenieData.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
namespace db {
class Connection;
}

// The year choice "Nastavenie": the data dates of the open area's periods, newest first, in two
// lists without typing; the second lists the dates older than the first's choice. The last choice
// of an area is remembered in INI/Settings.ini [PorovRok] under the area row's CKU and year
// ("Large", "Small") and chosen again when both dates still exist. A period whose database
// cannot be read is not listed: the error dialog names it when the window opens. "Zobraziť" takes
// the pair when both are chosen, both dates are dates and the second is older, writes both keys
// and closes; otherwise the error dialog says why, nothing is written and the window stays. The area comes from CGlobalVar (the open dbName, its area
// code and ICO). GUI thread; created, shown modally and freed by the owner-change window.
class TFZmenaNastavenie : public QDialog
{
    Q_OBJECT
public:
    explicit TFZmenaNastavenie(db::Connection& catalogue, QWidget* parent = nullptr);

    // The confirmed pair; empty texts until "Zobraziť" succeeds (the last choice of the process,
    // valid after the window is gone, until the next one is created).
    static TDBGridudaje getDBGridudaje();
    // The dates offered, newest first.
    const QList<TDBudaje>& headerFileCreateDatum() const { return mDates; }

    void ComboBox_Rok1Change();
    void ComboBox_Rok2Change();
    void BitBtn_ZobrazitClick();

    QComboBox* ComboBox_Rok1 = nullptr;
    QComboBox* ComboBox_Rok2 = nullptr;
    QPushButton* BitBtn_Zobrazit = nullptr;

private:
    void setCombobox();
    void fillSecondBox();
    void enableControls();

    db::Connection& mCatalogue;
    QList<TDBudaje> mDates;
    QString mKey;  // CKU + Rok of the open area's catalogue row
};
