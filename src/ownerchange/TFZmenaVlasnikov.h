#pragma once

#include "ownerchange/ZmenaNastavenieData.h"
#include "platform/db/Rows.h"

#include <QDialog>
#include <QList>
#include <QPersistentModelIndex>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class ZmenaPanelDelegate;
namespace db {
class Connection;
class RowsModel;
}
namespace zmena {
class ZmenaProxyModel;
}
namespace ZmenaVlastnikov {
class TMyThread;
enum class Period;
}

// The owner change "Zmena vlastnikov": the owner shares of the newer of two data periods of the
// open area that changed since the older one, each beside the owners the older period recorded
// for its parcel. "Výbrať rok" asks for the two dates (TFZmenaNastavenie) and compares them on a
// worker (ZmenaVlastnikov::TMyThread) while "Pracujem ..." shows; the rows arrive by a queued
// signal and stay in the window's own model. "Prispôsobiť" holds the five sort orders
// ("Triediť"), the search ("Hľadať ") and the filter; "Tlač" prints the rows. While a comparison
// runs, everything but "Koniec" is disabled; closing stops the worker and joins it. Modal, opened
// by the main window with the catalogue connection. GUI thread.
class TFZmenaVlasnikov : public QDialog
{
    Q_OBJECT
public:
    explicit TFZmenaVlasnikov(db::Connection& catalogue, QWidget* parent = nullptr);
    ~TFZmenaVlasnikov() override;

    // "Výbrať rok": the year choice, then the comparison of its pair.
    void Zobrazi1Click();
    // Compares a chosen pair (a running comparison is stopped first). A data date that cannot be
    // read is refused with the error dialog; false then.
    bool startComparison(const TDBGridudaje& choice);
    bool isComparing() const;
    // Sort order 0..4 ("Číslo parcely", "Parcela", "Výmera", "Podiel", "Číslo listu vl.").
    void setSortOrder(int order);
    // Locates the search text (every change of Edit_Hladanie).
    void searchRow();
    // Filters by the filter text (every change of Edit_Filter).
    void filterRows();
    void Hlada1Click();
    void Filter1Click();
    // "Tlač": prints the rows, then makes the row that was current current again.
    void printComparison();
    // The current row of the grid (in the sorted, filtered order); -1 without one.
    int currentRow() const;
    void setCurrentRow(int row);
    // The waiting caption's next step (every 500 ms while comparing).
    void TimerPracujemTimer();
    // The current order's caption (the sort column's).
    QString triedeniePodla() const { return mTriedeniePodla; }

    // The rows as compared (result order) and as shown (sort and filter applied).
    db::RowsModel* model() const { return mModel; }
    zmena::ZmenaProxyModel* proxy() const { return mProxy; }
    const TDBGridudaje& choice() const { return mChoice; }

    QMenuBar* MainMenu1 = nullptr;
    QAction* Zobrazi1 = nullptr;
    QMenu* Prispsobi1 = nullptr;
    QMenu* riedi1 = nullptr;
    QList<QAction*> sortItems;  // the five sort items, then VlastnikNew and VlastnikOld (hidden)
    QAction* Hlada1 = nullptr;
    QAction* Filter1 = nullptr;
    QAction* la1 = nullptr;
    QAction* Koniec1 = nullptr;
    QFrame* Panel_Hladanie = nullptr;
    QLabel* Label_Hladanie = nullptr;
    QLineEdit* Edit_Hladanie = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QFrame* Panel_Filter = nullptr;
    QLabel* Label_Filter = nullptr;
    QLineEdit* Edit_Filter = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QListView* DBCtrlGrid1 = nullptr;
    QLabel* Panel_Pracujem = nullptr;
    QTimer* TimerPracujem = nullptr;
    QString Label7;  // "Meno vlastníka roku: " + the newer date
    QString Label8;  // "Meno vlastníka roku: " + the older date

signals:
    // A comparison ended and its rows are shown (tests and the print wait for it).
    void comparisonShown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void showComparison(db::Rows rows);
    // The worker's failure: error text 8 naming the period whose database could not be read
    // (period, or the one found missing a file or a table), else the message alone.
    void DoHandleException(const QString& message, ZmenaVlastnikov::Period period);
    // How the messages name a period: its catalogue row's month and year, else its data date.
    QString periodName(const QString& date, const QString& dbName);
    void stopWorker();
    void setRunning(bool running);
    void enableForRows();
    void arrangeControls();
    bool FormKeyDown(QObject* target);
    void updateCurrentEditor();

    db::Connection& mCatalogue;
    db::RowsModel* mModel = nullptr;
    zmena::ZmenaProxyModel* mProxy = nullptr;
    ZmenaPanelDelegate* mDelegate = nullptr;
    ZmenaVlastnikov::TMyThread* mThread = nullptr;
    quint64 mGeneration = 0;
    TDBGridudaje mChoice;
    QString mTriedeniePodla;
    QPersistentModelIndex mEditorIndex;
};
