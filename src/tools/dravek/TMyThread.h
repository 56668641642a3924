#pragma once

#include "tools/common/InstallFolder.h"

#include <QThread>

namespace CopyDirs {

// The copy tool's worker: runs dravek::copyProgramFiles on its own thread and reports by queued
// signals; it never touches a widget. A failure writes the result "false"; either way ended() is
// the last signal, with the failure's message. Owned by TProgress, which waits for
// it before it goes away.
class TMyThread : public QThread
{
    Q_OBJECT
public:
    explicit TMyThread(QObject* parent = nullptr);
    ~TMyThread() override;

    // Set before start.
    void setAppPath(const tools::InstallFolder& folder) { appPath = folder; }
    // The pause before the window closes after a successful run, in milliseconds (a second in the
    // tool, 0 in tests).
    void setEndPause(int ms) { mEndPause = ms; }

signals:
    void labelsChanged(const QString& labelOdCaption, const QString& labelDoCaption);
    void barsChanged(int FCounter_reszletes, int FCounter_teljes);
    void ended(bool ok, const QString& message);

protected:
    void run() override;

private:
    class Sink;
    tools::InstallFolder appPath;
    int mEndPause = 1000;
};

} // namespace CopyDirs
