#include "platform/os/SingleInstance.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QString ordvinProgram()
{
    return qEnvironmentVariable("ORDAVIN_BUILD_DIR") + "/Ordavin/ordvin";
}

// A headless run's environment, with runtime (made private to the user) as the runtime folder,
// where the program keeps its lock.
QProcessEnvironment headless(const QTemporaryDir& runtime)
{
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace

// The built program, run headless: a second copy for the same user ends at once and silently,
// the first keeps running.
TEST(Ordvin, ASecondCopyEndsSilently)
{
    const QString program = ordvinProgram();
    // The program is built with the tests: a missing one is a fault of the build, not a reason to
    // pass.
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString() << " is not built";
    QTemporaryDir runtime;
    const QProcessEnvironment env = headless(runtime);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(60000));
    // The second copy starts once the first holds the lock, read from its lock file (never taken
    // here, which would turn the first copy away).
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString lockPath = os::SingleInstance().lockFilePath();
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_FALSE(lockPath.isEmpty());
    const bool locked = QTest::qWaitFor([&] {
        qint64 pid = 0;
        QString host, app;
        return first.state() != QProcess::Running
            || (QLockFile(lockPath).getLockInfo(&pid, &host, &app) && pid == first.processId());
    }, 60000);
    ASSERT_TRUE(locked && first.state() == QProcess::Running)
        << "the first copy ended or took no lock: " << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(5000);
}

// Under a file-size limit that lets no file grow, the program's first write (its lock) fails as a
// write does on a full disk: the program ends by itself, never by the signal (SIGXFSZ) that such a
// write raises.
TEST(Ordvin, AWriteBeyondTheFileSizeLimitFailsWithoutEndingIt)
{
    const QString program = ordvinProgram();
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString() << " is not built";
    QTemporaryDir runtime;
    QProcess p;
    p.setProcessEnvironment(headless(runtime));
    p.setChildProcessModifier([] {
        rlimit l{};
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &l);
        std::signal(SIGXFSZ, SIG_DFL);  // as a shell starts it: the signal would end the program
    });
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(60000));
    ASSERT_TRUE(p.waitForFinished(60000)) << "the lock was written under the limit";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by the signal " << p.exitCode();
}
