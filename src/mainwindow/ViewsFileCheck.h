#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QThread;

// The thorough check of a reused view file, run while the window already shows its rows: every
// table's row count against the file's record and SQLite's quick check of every page
// (viewtables::viewsAreSound), on a thread and a read-only connection of its own. damaged() comes
// through the event loop when the file fails; nothing comes when it passes or was stopped.
// stop() ends the check at once (between statements or inside one) and waits for its thread; the
// destructor stops it too. GUI thread.
class ViewsFileCheck : public QObject
{
    Q_OBJECT
public:
    explicit ViewsFileCheck(QObject* parent = nullptr);
    ~ViewsFileCheck() override;

    // Starts checking the file at path, after stopping a check under way.
    void start(const QString& path);
    void stop();
    // Waits for the check under way, if any: true when it found the file damaged (its damaged()
    // is then on its way).
    bool waitForDamage();

signals:
    void damaged(const QString& path);

private:
    struct Run;
    std::shared_ptr<Run> mRun;
    std::unique_ptr<QThread> mThread;
};
