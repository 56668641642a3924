#include "HeldWork.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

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
    mGiveUp = true;
    if (mWriter.joinable())
        mWriter.join();
    QFile::remove(mPath);
    QFile f(mPath);
    if (f.open(QIODevice::WriteOnly))
        f.write(mBytes);
}

CancelOnProgress::CancelOnProgress(std::function<void()> then) : mThen(std::move(then))
{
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
        if (!progress || !progress->isVisible() || !progress->windowHandle())
            continue;
        auto* cancel = progress->findChild<QPushButton*>();
        if (!cancel || !cancel->isVisible() || cancel->text() != QStringLiteral("Zrušiť"))
            continue;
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
    const QPoint at = window->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

void clickOnScreen(QMenu* menu, QAction* item)
{
    if (!menu->windowHandle() || !menu->isVisible())
        qFatal("clickOnScreen: the menu %s is not shown", qPrintable(menu->objectName()));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
}
