#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QTableView;
class TDM_VectorGraf;
namespace db {
class RowsModel;
}
namespace report {
class Composite;
}

// "Detail parcely": one parcel of the area database the map window bound, in five blocks from top
// to bottom (the parcel, its data, its owners, its users, the buildings on it), each filled from
// its count and, when the count is above 0, its rows. "Tlač" (enabled when the parcel has owners)
// prints the parcel's ownership sheet through the sheet builder. Modal; GUI thread.
class TFDetailParcelyVGI : public QDialog
{
    Q_OBJECT
public:
    TFDetailParcelyVGI(TDM_VectorGraf& dm, QWidget* parent = nullptr);
    ~TFDetailParcelyVGI() override;

    // Stem, subdivision and part ("0" when absent), register "C" or "E", municipality and
    // district: fills the blocks. Query failures are raised to the caller.
    void setUdaje(const QString& kmenDef, const QString& podieDef, const QString& dielDef, const QString& prdef,
                  const QString& obecNameDef, const QString& okresNameDef);
    // "List vlastnictva": builds the sheet of the parcel and previews it (nothing when the parcel
    // has no owner).
    void Listvlastnictva1Click();
    // The composite that Listvlastnictva1Click previews; empty (no parts) when there is no owner.
    report::Composite buildSheet();

    // The building rows' parcel text: stem, the subdivision padded to three digits, the part.
    static QString buildingParcelText(qint64 kmen, qint64 podl, qint64 diel);

    qint64 count(int block) const { return mCounts[block]; }  // 0 parcel .. 4 buildings

    QGroupBox* blocks[5] = {};
    QTableView* DBCtrlGrid_Detail_C = nullptr;
    QTableView* DBCtrlGrid_Detail2 = nullptr;
    QTableView* DBCtrlGrid_Vlast = nullptr;
    QTableView* DBCtrlGrid_NJ = nullptr;
    QTableView* DBCtrlGrid_Stavby = nullptr;
    QPushButton* Button_Tlac = nullptr;
    QMenu* PM_Tlac = nullptr;
    QAction* Listvlastnictva1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDM_VectorGraf& mDm;
    db::RowsModel* mParcel;
    db::RowsModel* mData;
    db::RowsModel* mOwners;
    db::RowsModel* mUsers;
    db::RowsModel* mBuildings;
    qint64 mCounts[5] = {};
    qint64 mKmen = 0, mPodl = 0, mDiel = 0;
    QString mPr, mObec, mOkres;
};
