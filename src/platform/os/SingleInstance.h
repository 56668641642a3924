#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace os {

// Keeps one running copy of a program per user. In place of a named mutex it holds a lock file
// in the user's runtime folder (QStandardPaths::RuntimeLocation, $XDG_RUNTIME_DIR, a folder only
// the user can enter), so no other user can block or hijack it. A lock left behind by a copy that
// died (crash, SIGKILL) is reclaimed, as an abandoned mutex counted as acquired; a lock of a live
// copy never goes stale with age. Lives as long as the program runs; GUI thread only.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& name = QStringLiteral("Ordvin2011"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock without waiting; false when another live copy holds it or the runtime
    // folder is not usable. True again when this object already holds it.
    [[nodiscard]] bool tryAcquire();
    bool isHeld() const;
    void release();
    QString lockFilePath() const { return mPath; }

private:
    QString mPath;
    std::unique_ptr<QLockFile> mLock;
};

} // namespace os
