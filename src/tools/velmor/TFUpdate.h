#pragma once

#include "tools/common/InstallFolder.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class CThreadWorkingUpdate;

// The update tool's only window "Obnova": the catalogue connection in Panel_DBPripojen (red while
// disconnected, green while connected), the worker's progress in Label_Information, and Timer1,
// which closes the window within a second of the worker's successful end. A failure is shown
// with the code "???" and ends the program with ExitFailed. GUI thread only.
// Steps:
// 1. creation builds the window and starts the worker on the checked install folder;
// 2. the worker's queued reports change the panel and the label;
// 3. Timer1 closes the window once the worker has ended; the tool then ends with exitCode().
class TFUpdate : public QWidget
{
    Q_OBJECT
public:
    // pauses: see CThreadWorkingUpdate::setPauses.
    TFUpdate(const tools::InstallFolder& folder, int stepPauseMs, int endPauseMs, QWidget* parent = nullptr);
    ~TFUpdate() override;

    int exitCode() const { return mExitCode; }

    QLabel* Panel_DBPripojen = nullptr;
    QWidget* Panel_Information = nullptr;
    QLabel* Label_Information = nullptr;
    QTimer Timer1;

signals:
    // The run is over: the window has closed with this exit code.
    void finished(int exitCode);

private:
    void FormCreate(int stepPauseMs, int endPauseMs);
    void AdsConnDefDBOnConnect();
    void AdsConnDefDBOnDisconnect();
    void setPanelInformation(const QString& text);
    void Timer1Timer();
    void DoHandleException(const QString& message, const QString& className);
    void end(int exitCode);

    QString exehezVezetoUt;
    tools::InstallFolder mFolder;
    CThreadWorkingUpdate* mThread = nullptr;  // owned by the window
    int mExitCode = tools::ExitOk;
    bool mEnded = false;
};
