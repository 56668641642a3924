#pragma once

#include "import/ImportThread.h"
#include "import/ImportWindow.h"

#include <QTimer>

class QLabel;
class QProgressBar;
class QVariantAnimation;

// The FPU import's unit: its worker and its progress window.
namespace UProgress {

// The FPU import's worker: imports the file on its own connection (importing::importFpu).
class TMyThread : public importing::ImportThread
{
    Q_OBJECT
public:
    explicit TMyThread(QObject* parent = nullptr);
    ~TMyThread() override;
    void setFilePath(const QString& path) { filePath = path; }

protected:
    importing::ImportResult job(db::Connection& conn, importing::ImportProgress& progress) override;

private:
    QString filePath;
};

} // namespace UProgress

// The borderless progress window of the FPU import. The main window creates it, calls
// setFilePath and setDatabasePath, shows it modally and reads importResult() when it has closed.
// Steps:
// 1. creation reads the code-page setting and places the window;
// 2. the first tick of Timer2 starts the worker;
// 3. the worker's queued reports fill the labels and ProgressBar1; Timer1 sweeps ProgressBar2;
// 4. when the worker has ended, a failure is shown in the exception box and the window closes.
// Closing it by the keyboard cancels the import: the worker is stopped and the window closes once
// it has ended; the area keeps its previous rows. GUI thread only.
class TProgress : public importing::ImportWindow
{
    Q_OBJECT
public:
    explicit TProgress(QWidget* parent = nullptr);

    void setFilePath(const QString& path);

private:
    void FormCreate();
    void Timer2Timer();
    void Timer1Timer();
    void startThread(const QString& path);
    void setLabelCKU(const QString& code) override;
    void setLabelPocetViet(qint64 total) override;
    void setLabelSparcovaneVeti(qint64 processed, qint64 remainingSeconds) override;
    void setLabelPA(const QString& caption) override;
    void setBarFull(bool full);
    void endTimer();
    void stopActivity() override { endTimer(); }

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QLabel* Label_CKU = nullptr;
    QLabel* Label_PocetViet = nullptr;
    QLabel* Label_SparcovaneVeti = nullptr;
    QLabel* Label_ReleaseTime = nullptr;
    QTimer Timer1;
    QVariantAnimation* mSweep = nullptr;

    bool latin2 = true;
    QString mFilePath;
    UProgress::TMyThread* mThread = nullptr;  // owned by the window
    qint64 FCountTo = 0;
};
