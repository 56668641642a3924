#pragma once

#include <QDialog>

class AreaSession;
class CatalogueGrid;
class QMenu;
class QPushButton;

// "Katastrálne územia": the organisation's catalogue rows (area code, year, month, name,
// municipality, district), sorted by a clicked column, with adding, changing and deleting rows.
// Deleting an area moves its folder to the trash first and deletes the row only when the folder
// is gone; deleting the open area first lets every holder of its database go (the session's
// release). getWhatSelected() tells the caller what the last deletion removed. GUI thread;
// created by the main window, shown modally and freed; reads and writes through DMDefault.
class TKatastralneUzemia : public QDialog
{
    Q_OBJECT
public:
    // session: the open area and its release (null: no area is open).
    TKatastralneUzemia(const QString& ico, AreaSession* session, QWidget* parent = nullptr);

    // 0 nothing deleted, 1 the open area's row and folder, 2 another area's row and folder, 3 a
    // row without an area database.
    enum Result { NothingDeleted = 0, OpenAreaDeleted = 1, AreaDeleted = 2, RowDeleted = 3 };
    int getWhatSelected() const { return mResult; }

    void sortBy(const QString& field);
    void addRow();
    void editRow();
    void deleteRow();
    // Builds the list afresh from the catalogue, keeping the row with currentId current.
    void reload(qint64 currentId = -1);
    // The ID of the current row; -1 without one.
    qint64 currentId() const;

    CatalogueGrid* DBGrid1 = nullptr;
    QPushButton* BitBtn_Pridat = nullptr;
    QPushButton* BitBtn_Edit = nullptr;
    QPushButton* BitBtn_Vymazat = nullptr;
    QPushButton* BitBtn_Pomocnik = nullptr;
    QPushButton* BitBtn_Zavriet = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    // The window sees the keys first: P adds, Delete deletes and E edits (the last two while
    // "Edit" is enabled).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void updateButtons();

    QString mIco;
    AreaSession* mSession;
    QString mSortField = QStringLiteral("CkuMenoSuboru");
    int mResult = NothingDeleted;
};
