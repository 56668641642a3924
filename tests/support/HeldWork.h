#pragma once

// Work that cannot end before the test lets it, and the "Zrušiť" of its progress window pressed
// as a user presses it: for tests of a stop that must hold on any machine, however fast or busy.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

class QAction;
class QMenu;
class QWidget;

// A file whose reading cannot get past its opening until the test lets it go: the file is replaced
// by a named pipe, and release() writes the file's bytes into it from a thread of its own (the
// caller never waits for the reader). Work that reads the file (a report template) cannot end
// before release(). Released at once, the file reads as before and tells whether it was read.
// restore() (or the destructor) puts the plain file back once the work has ended.
class HeldFile
{
public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    void release();
    // Whether a reader has opened the file since release().
    bool wasRead() const { return mRead; }
    // Call once the reading work has ended: a writer that no reader took is given up.
    void restore();

private:
    QString mPath;
    QByteArray mBytes;
    std::thread mWriter;
    std::atomic_bool mGiveUp{false};
    std::atomic_bool mRead{false};
    bool mRestored = false;
};

// Waits (polling) for a progress window to show, presses its "Zrušiť" with the mouse through the
// window system, as a user does, then runs then().
class CancelOnProgress : public QObject
{
public:
    explicit CancelOnProgress(std::function<void()> then = {});
    bool pressed() const { return mPressed; }
    // No progress window is left, shown or hidden: the work that showed one has returned.
    static bool noProgressWindow();

private:
    void poll();

    std::function<void()> mThen;
    QTimer mPoll;
    bool mPressed = false;
};

// A left click at the middle of a widget through its window, as the window system delivers one: a
// window that a modal one blocks does not get it.
void clickOnScreen(QWidget* widget);
// The same on a shown menu's item.
void clickOnScreen(QMenu* menu, QAction* item);
