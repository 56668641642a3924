#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/types.h>

// What the kernel tells of a thread of this process, for tests that must know that a thread has
// come to the point where it blocks before they go on (never by waiting a fixed time).

// True while the thread with the system id tid sleeps: it waits for a lock, a condition, a join
// or a read that has not come.
inline bool threadSleeps(pid_t tid)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // "tid (name) S ...": the state follows the name, which may itself hold blanks and brackets.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "S";
}

// The system id of this process's thread of the given name (a QThread's object name when it was
// started), or 0 when there is none.
inline pid_t threadNamed(const QByteArray& name)
{
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return pid_t(task.toInt());
    }
    return 0;
}
