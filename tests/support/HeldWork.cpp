/*
 * Holds work at a known point and lets it go on request, and presses buttons through real window
 * events. Hold and its gates share one state, a flag under a mutex with a condition variable,
 * which the gates keep alive. HeldInsert builds on it: a hook put on each newly opened SQLite
 * connection waits at the gate on the first matching row. HeldFile blocks its reader with a named
 * pipe instead, and a writer thread feeds it. CancelOnProgress polls by timer until it finds the
 * button to click.
 */
#include "HeldWork.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void Hold::release()
{
    {
        const std::lock_guard lock(mState->mutex);
        mState->released = true;
    }
    mState->changed.notify_all();
}

void Hold::Gate::wait() const
{
    std::unique_lock lock(mState->mutex);
    if (mState->changed.wait_for(lock, std::chrono::minutes(2), [this] { return mState->released; }))
        return;
    // The first wait to time out releases the rest as well, so they return by the flag and the
    // failure is reported once.
    mState->released = true;
    lock.unlock();
    mState->changed.notify_all();
    ADD_FAILURE() << "held work was never let go: the test lost its release";
}

bool Hold::Gate::released() const
{
    const std::lock_guard lock(mState->mutex);
    return mState->released;
}

HeldFile::HeldFile(const QString& path) : mPath(path)
{
    // The bytes are taken into memory first: the pipe needs the same name, and mkfifo fails while
    // the file is there.
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        mBytes = f.readAll();
    f.close();
    QFile::remove(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("HeldFile: mkfifo %s failed", qPrintable(path));
}

HeldFile::~HeldFile()
{
    if (mRestored)
        return;
    // A reader still blocked in its opening gets the bytes before the pipe goes: the writer tries
    // to open once before it looks at mGiveUp.
    release();
    restore();
}

void HeldFile::release()
{
    if (mWriter.joinable())
        return;
    mWriter = std::thread([this] {
        const QByteArray name = QFile::encodeName(mPath);
        for (;;) {
            // Opens only once a reader has the pipe open (or waits in its opening).
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                mRead = true;
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                // Writing blocks from here on, so a file larger than the pipe's buffer waits for
                // the reader. A write may take only a part: if 65536 of 100000 bytes go, done is
                // 65536 and the next write starts there.
                qsizetype done = 0;
                while (done < mBytes.size()) {
                    const ssize_t n = ::write(fd, mBytes.constData() + done, size_t(mBytes.size() - done));
                    if (n <= 0)
                        break;
                    done += n;
                }
                ::close(fd);
                return;
            }
            // ENXIO means that no reader has the pipe open yet; other errors end the thread, as
            // does giving up.
            if (errno != ENXIO || mGiveUp)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

void HeldFile::restore()
{
    if (mRestored)
        return;
    mRestored = true;
    // Set before the join, which would never return if no reader came.
    mGiveUp = true;
    if (mWriter.joinable())
        mWriter.join();
    // The pipe must go first, or the open below would open it instead of making a plain file.
    QFile::remove(mPath);
    QFile f(mPath);
    if (f.open(QIODevice::WriteOnly))
        f.write(mBytes);
}

namespace {

struct InsertWatch
{
    InsertWatch(QByteArray name, Hold::Gate held) : table(std::move(name)), gate(std::move(held)) {}
    QByteArray table;
    Hold::Gate gate;
    std::atomic_bool reached{false};
};

std::mutex gInsertWatchMutex;
std::shared_ptr<InsertWatch> gInsertWatch;

// Runs on the thread of the inserting connection, inside its statement: only the gate is touched.
void heldInsertHook(void*, int operation, const char*, const char* table, sqlite3_int64)
{
    if (operation != SQLITE_INSERT)
        return;
    // A copy of the pointer keeps the watch alive if the HeldInsert ends meanwhile, and lets the
    // lock go before the wait, so that reached() can answer while the row is held.
    std::shared_ptr<InsertWatch> watch;
    {
        const std::lock_guard lock(gInsertWatchMutex);
        watch = gInsertWatch;
    }
    // The exchange comes last, so only a row of the right table claims the hold; later rows find
    // it true and pass.
    if (!watch || qstricmp(table, watch->table.constData()) != 0 || watch->reached.exchange(true))
        return;
    watch->gate.wait();
}

int installHeldInsertHook(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_update_hook(db, &heldInsertHook, nullptr);
    return SQLITE_OK;
}

} // namespace

HeldInsert::HeldInsert(const QString& table)
{
    auto watch = std::make_shared<InsertWatch>(table.toUtf8(), mHold.gate());
    {
        const std::lock_guard lock(gInsertWatchMutex);
        if (gInsertWatch)
            qFatal("HeldInsert: one at a time");
        gInsertWatch = std::move(watch);
    }
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&installHeldInsertHook));
}

HeldInsert::~HeldInsert()
{
    // Connections opened later get no hook; those already open keep theirs, which finds no watch
    // and returns. Work still held goes on with the release at the end.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&installHeldInsertHook));
    {
        const std::lock_guard lock(gInsertWatchMutex);
        gInsertWatch.reset();
    }
    mHold.release();
}

bool HeldInsert::reached() const
{
    const std::lock_guard lock(gInsertWatchMutex);
    return gInsertWatch && gInsertWatch->reached;
}

CancelOnProgress::CancelOnProgress(std::function<void()> then) : mThen(std::move(then))
{
    // The timer fires from the event loop of this object's thread, so one must run there while the
    // work goes on.
    connect(&mPoll, &QTimer::timeout, this, &CancelOnProgress::poll);
    mPoll.start(10);
}

bool CancelOnProgress::noProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(w))
            return false;
    return true;
}

void CancelOnProgress::poll()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(w);
        // The dialog may exist before it is shown; without a window handle clickOnScreen() would
        // end the program, so the next poll tries again.
        if (!progress || !progress->isVisible() || !progress->windowHandle())
            continue;
        auto* cancel = progress->findChild<QPushButton*>();
        if (!cancel || !cancel->isVisible() || cancel->text() != QStringLiteral("Zrušiť"))
            continue;
        // Stopped before the click, whose handlers may run an event loop in which another poll
        // would press a second time.
        mPoll.stop();
        clickOnScreen(cancel);
        mPressed = true;
        if (mThen)
            mThen();
        return;
    }
}

void clickOnScreen(QWidget* widget)
{
    QWindow* window = widget->window()->windowHandle();
    if (!window)
        qFatal("clickOnScreen: %s has no window", qPrintable(widget->objectName()));
    // The widget may lie deep inside its window, so its middle goes through global coordinates to
    // those of the window.
    const QPoint at = window->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

void clickOnScreen(QMenu* menu, QAction* item)
{
    if (!menu->windowHandle() || !menu->isVisible())
        qFatal("clickOnScreen: the menu %s is not shown", qPrintable(menu->objectName()));
    // A menu is a window of its own, so the item's rectangle needs no mapping.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
}
