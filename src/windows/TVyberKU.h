#pragma once

#include <QDialog>

class CatalogueGrid;
class QPushButton;
namespace db {
class Connection;
}

// The area choice "Výber KU": the catalogue rows of the organisation (all rows when the ICO is
// empty), sorted by a clicked column; choosing a row puts its CKU and year into CGlobalVar and
// makes its dbName the result. Reads through the catalogue connection it is given. GUI thread;
// created, shown modally and freed by its caller, which then reads getSelectedCellValue().
class TVyberKU : public QDialog
{
    Q_OBJECT
public:
    TVyberKU(db::Connection& catalogue, const QString& ico, QWidget* parent = nullptr);

    // The chosen row's dbName; empty when nothing was chosen.
    QString getSelectedCellValue() const { return mResult; }
    // Sorts by a grid column's field (CKU, Nazov, dbObec, dbOkres); the first row becomes current.
    void sortByColumn(int column);
    // Chooses the current row ("Vybrať" or a double click).
    void choose();

    CatalogueGrid* DBGrid1 = nullptr;
    QPushButton* BitBtn_Vybrat = nullptr;
    QPushButton* BitBtn_Zavriet = nullptr;
    QPushButton* BitBtn_Pomocnik = nullptr;

private:
    void reload();

    db::Connection& mCatalogue;
    QString mIco;
    QString mSortField = QStringLiteral("CKU");
    QString mResult;
};
