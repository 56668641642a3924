#pragma once

#include "import/ImportThread.h"
#include "import/ImportWindow.h"

#include <QTimer>

#include <memory>

class QFrame;
class QLabel;

// The DBF import's unit: its worker, its animation and its window.
namespace UFProcessReadDBF {

// The DBF import's worker: imports the seven tables on its own connection (importing::importDbf).
class TMyThread : public importing::ImportThread
{
    Q_OBJECT
public:
    explicit TMyThread(QObject* parent = nullptr);
    ~TMyThread() override;
    void setParams(const QString& folder, const QString& code, const QString& dataDate);

protected:
    importing::ImportResult job(db::Connection& conn, importing::ImportProgress& progress) override;

private:
    QString mFolder;
    QString mCode;
    QString mDataDate;
};

// The window's animation: one step a second on the GUI thread (a timer, never a thread the GUI
// waits for). The phase runs 1 -> 2 -> 3 -> 4 -> 1; its counter belongs to the program, starts at
// 0 and is not reset between imports.
class TRemainingTime : public QObject
{
    Q_OBJECT
public:
    struct Pictures {
        QLabel* Image1;
        QLabel* Image2;
        QLabel* Image3;
        QLabel* Image4;
        QLabel* Image5;
    };
    TRemainingTime(const Pictures& pictures, QObject* parent = nullptr);

    void start() { mTimer.start(); }
    void stop() { mTimer.stop(); }
    // Advances the program's phase counter and returns the new phase.
    static int nextPhase();
    // Arranges the pictures for the next phase.
    void step();

private:
    Pictures mPictures;
    QTimer mTimer;
};

} // namespace UFProcessReadDBF

// The borderless window of the DBF import. The main window creates it, calls setParams (folder,
// the six digits of the area code, the data date for the KN_KatUdaje row) and setDatabasePath,
// shows it modally and reads importResult() when it has closed.
// Steps:
// 1. creation reads the code-page setting;
// 2. the first tick of Timer2 starts the worker and the animation;
// 3. the worker's queued reports fill the labels;
// 4. when the worker has ended, the animation stops, a failure is shown in the exception box
//    and the window closes.
// Closing it by the keyboard cancels the import; the window goes once the worker has ended.
class TFProcessReadDBF : public importing::ImportWindow
{
    Q_OBJECT
public:
    explicit TFProcessReadDBF(QWidget* parent = nullptr);

    void setParams(const QString& folder, const QString& code, const QString& dataDate);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void Timer2Timer();
    void setLabelCKU(const QString& code) override;
    void setLabelPocetViet(qint64 total) override;
    void setLabelSparcovaneVeti(qint64 processed, qint64 remainingSeconds) override;
    void setLabelPA(const QString& caption) override;
    void stopActivity() override { mRemainingTime->stop(); }

    QLabel* Label1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr;
    QLabel* Label_CKU = nullptr;
    QLabel* Label_PocetViet = nullptr;
    QLabel* Label_SparcovaneVeti = nullptr;
    QLabel* Label_ReleaseTime = nullptr;

    bool latin2 = true;
    UFProcessReadDBF::TMyThread* mThread = nullptr;  // owned by the window
    std::unique_ptr<UFProcessReadDBF::TRemainingTime> mRemainingTime;
};
