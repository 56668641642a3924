// The application's net: a failure that no handler caught is shown in the exception box and the
// program goes on with its next event. The test program itself runs in core::Application.

#include "core/Application.h"
#include "core/Error.h"
#include "core/Feedback.h"
#include "platform/dialogs/Ui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

// A button whose key press handler throws. (A key event, not a mouse click: Qt's delivery of a
// mouse event keeps copies of its points that an exception passing through it would leak.)
class ThrowingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent*) override { throw core::Error(QStringLiteral("Stlačenie zlyhalo.")); }
};

QStringList exceptions(const dialogs::RecordingUi& ui)
{
    QStringList out;
    for (const auto& s : ui.shown)
        if (s.kind == QLatin1String("exception"))
            out << s.message;
    return out;
}

// Runs post (which arranges for something to throw inside the event loop), then a later event,
// and waits until that later event ran.
void runAndGoOn(const std::function<void()>& post)
{
    bool later = false;
    post();
    QTimer::singleShot(0, [&later] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 60000)) << "the event loop did not go on";
}

} // namespace

TEST(ApplicationNet, IsTheTestsApplication)
{
    EXPECT_NE(dynamic_cast<core::Application*>(QCoreApplication::instance()), nullptr);
}

TEST(ApplicationNet, AFailureLeavingAnyHandlerIsShownOnceAndTheLoopGoesOn)
{
    ThrowingButton button(QStringLiteral("x"));
    button.show();
    bool slotRan = false;
    struct Case {
        const char* what;
        std::function<void()> post;
        QString shown;
    } cases[] = {
        {"timer lambda",
         [] { QTimer::singleShot(0, [] { throw core::Error(QStringLiteral("Časovač zlyhal.")); }); },
         QStringLiteral("Časovač zlyhal.")},
        {"timer event",
         [] { QTimer::singleShot(1, [] { throw core::Error(QStringLiteral("Udalosť časovača zlyhala.")); }); },
         QStringLiteral("Udalosť časovača zlyhala.")},
        {"queued invocation",
         [] {
             QMetaObject::invokeMethod(
                 qApp, [] { throw std::runtime_error("Volanie zlyhalo."); }, Qt::QueuedConnection);
         },
         QStringLiteral("Volanie zlyhalo.")},
        {"slot of a signal sent by an event",
         [&] {
             auto* timer = new QTimer(&button);
             timer->setSingleShot(true);
             QObject::connect(timer, &QTimer::timeout, &button, [&slotRan] {
                 slotRan = true;
                 throw core::Error(QStringLiteral("Slot zlyhal."));
             });
             timer->start(0);
         },
         QStringLiteral("Slot zlyhal.")},
        {"event handler",
         [&] { QTimer::singleShot(0, [&] { QTest::keyClick(&button, Qt::Key_A); }); },
         QStringLiteral("Stlačenie zlyhalo.")},
        {"not a standard exception", [] { QTimer::singleShot(0, [] { throw 42; }); }, QStringLiteral("Neznáma chyba.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs::RecordingUi ui;
        dialogs::RecordingUi::Scope scope(ui);
        runAndGoOn(c.post);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.shown.isEmpty(); }, 60000));
        QCoreApplication::processEvents();
        EXPECT_EQ(exceptions(ui), QStringList{c.shown});
        EXPECT_EQ(ui.shown.size(), 1);
    }
    EXPECT_TRUE(slotRan);
    EXPECT_TRUE(button.isVisible()) << "the window that failed stays";
}

TEST(ApplicationNet, AStopThatWasAskedForIsNotShown)
{
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    runAndGoOn([] { QTimer::singleShot(0, [] { throw core::SilentAbort(); }); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.shown.isEmpty());
}

namespace {

// A recorder that also keeps the thread on which the exception box was shown.
class ThreadRecordingUi : public dialogs::RecordingUi
{
public:
    void exceptionBox(const QString& message) override
    {
        RecordingUi::exceptionBox(message);
        boxThread.store(QThread::currentThread(), std::memory_order_release);
    }
    std::atomic<QThread*> boxThread{nullptr};
};

} // namespace

// A failure in another thread's event loop is shown on the GUI thread, in the real box, and both
// loops go on.
TEST(ApplicationNet, AFailureInAWorkersLoopIsShownOnTheGuiThread)
{
    ThreadRecordingUi ui;
    dialogs::RecordingUi::Scope scope(ui);
    QThread worker;
    auto* onWorker = new QObject;
    onWorker->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, onWorker, &QObject::deleteLater);
    worker.start();
    std::atomic<bool> workerGoesOn{false};
    QMetaObject::invokeMethod(onWorker, [] { throw core::Error(QStringLiteral("Práca zlyhala.")); },
                              Qt::QueuedConnection);
    QMetaObject::invokeMethod(onWorker, [&workerGoesOn] { workerGoesOn = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workerGoesOn.load() && ui.boxThread.load(std::memory_order_acquire); },
                                60000));
    EXPECT_EQ(ui.boxThread.load(), qApp->thread()) << "the box was shown on the worker's thread";
    EXPECT_EQ(exceptions(ui), QStringList{QStringLiteral("Práca zlyhala.")});
    worker.quit();
    worker.wait();
}
