#pragma once

#include "tools/common/InstallFolder.h"

#include <QThread>

#include <atomic>

// The update tool's worker: runs velmor::updateInstallation on its own thread and its own
// connections and reports by queued signals; it never touches a widget. A failure is appended to
// Error.txt beside the tool ("0" + message + " - " + class name) and reported by failed(). Owned
// by TFUpdate, which waits for it before it goes away.
class CThreadWorkingUpdate : public QThread
{
    Q_OBJECT
public:
    explicit CThreadWorkingUpdate(QObject* parent = nullptr);
    ~CThreadWorkingUpdate() override;

    // Set before start.
    void setInstallFolder(const tools::InstallFolder& folder) { exehezVezetoUt = folder; }
    // The pauses after each progress text and after the closing "Koniec", in milliseconds (the
    // tool shows each text for a second; tests pass 0).
    void setPauses(int stepMs, int endMs);

    // True once the run has ended successfully; the window's timer polls it.
    bool threadTerminated() const { return mThreadTerminated.load(); }

signals:
    void panelCaptionChanged(const QString& text);
    void connectionChanged(bool connected);
    void failed(const QString& message, const QString& className);

protected:
    void run() override;

private:
    class Sink;
    tools::InstallFolder exehezVezetoUt;
    int mStepPause = 1000;
    int mEndPause = 200;
    std::atomic<bool> mThreadTerminated{false};
};
