#pragma once

#include "database/ViewTables.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TFormCreateThread;

// The loading window of the view tables: modal, borderless, shown while its worker builds the
// seven view tables. Each view's check box turns bold when its build starts and is ticked when
// it is done. "Prerušiť" stops the worker and waits for it; the caller then ends the program
// (wasAborted()). The window cannot be closed while the worker runs; the worker's end closes it.
// GUI thread; created, shown with exec() and freed by its caller.
//
// 1. FormCreate: the worker is created, not started; both timers run.
// 2. The first Timer2 tick starts the worker, as soon as the window is up: the main window waits
//    for nothing but the work itself.
// 3. Timer1 moves ProgressBar1 as an activity indicator (one round per ten seconds).
// 4. A failure is shown with code "???" (DoHandleException); the window then closes.
class TFNacitajuUdaje : public QDialog
{
    Q_OBJECT
public:
    TFNacitajuUdaje(const QString& areaDatabasePath, const QString& viewsFilePath, QWidget* parent = nullptr);
    ~TFNacitajuUdaje() override;

    // True when the user stopped the load with "Prerušiť".
    bool wasAborted() const { return mAborted; }
    // True when the build failed (the error has been shown).
    bool hasFailed() const { return mFailed; }

    void setcheckBoxFontStyle(viewtables::View number);
    void setcheckBoxcheked(viewtables::View number);

    // The check box of the view table.
    QCheckBox* checkBox(viewtables::View number) const;
    QPushButton* BitBtn_Prerusit = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

public slots:
    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void Timer1Timer();
    void Timer2Timer();
    void startThread();
    void BitBtn_PrerusitClick();
    void DoHandleException(const QString& message, const QString& className);
    void workerFinished();
    bool workerRunning() const;

    QLabel* Label_Title = nullptr;
    QCheckBox* mCheckBoxes[7] = {};
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    TFormCreateThread* mThread = nullptr;
    bool mAborted = false;
    bool mFailed = false;
    bool mClosingByWorker = false;
    bool mInHandler = false;
    bool mFinishPending = false;
};
