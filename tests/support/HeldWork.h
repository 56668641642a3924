#pragma once

// Work that cannot end before the test lets it, and the "Zrušiť" of its progress window pressed
// as a user presses it: for tests of a stop that must hold on any machine, however fast or busy.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

// Work that waits until the test lets it go, never for a fixed time. The work holds a Gate
// (gate(), copied into it) and calls wait() where it must stop; release() lets every wait go on,
// and so does the end of the Hold's scope, whatever ended the test (a failed ASSERT too): declare
// the Hold after whatever waits for the held work, so that it is released first. A wait that no
// release ends for two minutes fails the test and goes on, so that a lost release fails instead of
// hanging. A Gate stays usable after its Hold is gone.
class Hold
{
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };

public:
    class Gate
    {
    public:
        void wait() const;
        bool released() const;

    private:
        friend class Hold;
        explicit Gate(std::shared_ptr<State> state) : mState(std::move(state)) {}
        std::shared_ptr<State> mState;
    };

    Hold() = default;
    ~Hold() { release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    Gate gate() const { return Gate(mState); }
    void release();
    bool released() const { return gate().released(); }

private:
    std::shared_ptr<State> mState = std::make_shared<State>();
};

// Work inside a database transaction that cannot get past its first row into one table until the
// test lets it: on every connection this process opens while a HeldInsert lives, the first row
// inserted into the table (a table with rowids, matched without regard to case) waits at a Hold's
// gate. A test that sees reached() looks at the state while the work is held, then calls release();
// the end of the scope releases too. One at a time.
class HeldInsert
{
public:
    explicit HeldInsert(const QString& table);
    ~HeldInsert();
    HeldInsert(const HeldInsert&) = delete;
    HeldInsert& operator=(const HeldInsert&) = delete;

    // The row has come and waits (or has waited).
    bool reached() const;
    void release() { mHold.release(); }

private:
    Hold mHold;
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
