#include "platform/os/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace os {

SingleInstance::SingleInstance(const QString& name)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty())
        mPath = QDir(dir).filePath(name + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (isHeld())
        return true;
    if (mPath.isEmpty())
        return false;
    mLock = std::make_unique<QLockFile>(mPath);
    // Qt counts a lock older than the stale time as stale even when its holder still runs; the
    // program may run for days, so only a dead holder makes the lock stale.
    mLock->setStaleLockTime(0);
    if (mLock->tryLock(0))
        return true;
    mLock.reset();
    return false;
}

bool SingleInstance::isHeld() const
{
    return mLock && mLock->isLocked();
}

void SingleInstance::release()
{
    mLock.reset();
}

} // namespace os
