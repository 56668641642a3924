#pragma once

#include "tools/common/InstallFolder.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace CopyDirs {

class TMyThread;

// The copy tool's only window: borderless, the source and target of the current step in Label_od
// and Label_Do, the step in ProgressBar_reszletes (0 to 1) and the whole run in
// ProgressBar_teljes (0 to 10, one unit per item of the copy list). Creation starts the worker;
// a failure is shown with the code "???"; the window closes itself when the worker has ended and
// emits finished() with the tool's exit code. GUI thread only.
class TProgress : public QWidget
{
    Q_OBJECT
public:
    TProgress(const tools::InstallFolder& folder, int endPauseMs, QWidget* parent = nullptr);
    ~TProgress() override;

    int exitCode() const { return mExitCode; }

    QLabel* Label1 = nullptr;
    QLabel* Label_od = nullptr;
    QLabel* Label_Do = nullptr;
    QProgressBar* ProgressBar_reszletes = nullptr;
    QProgressBar* ProgressBar_teljes = nullptr;

signals:
    void finished(int exitCode);

private:
    void FormCreate(const tools::InstallFolder& folder, int endPauseMs);
    void setLabels(const QString& labelOdCaption, const QString& labelDoCaption);
    void setBars(int FCounter_reszletes, int FCounter_teljes);
    void DoHandleException(const QString& message);
    void end(bool ok, const QString& message);

    TMyThread* mThread = nullptr;  // owned by the window
    int mExitCode = tools::ExitOk;
};

} // namespace CopyDirs
