#pragma once

#include <QString>

// The state of the main window and its unit: which area is open, which view is current, and the
// flags that gate the views, the hotkeys and the mouse-wheel translation. Owned by TFZavo (one per
// process); GUI thread only. Plain data, so tests can build and inspect it without widgets.
struct MainWindowState
{
    // Unit state
    QString currentDbName;     // dbName of the open area
    QString currentAreaName;   // its Nazov, shown in the caption
    QString currentViewCode;   // the code of the view searched and sorted (viewtables::codeOfView)
    int sortChoice = 0;
    QString sortLabel;         // label of the current incremental search
    bool bookToggleLock = false;

    // Window fields
    bool prezernieUdajov = false;  // an area is loaded and the data views may be shown
    bool onAktivated = false;      // the start-up sequence has completed
    bool modalJobRunning = false;  // an import or view build runs: hotkeys do nothing
    QString tPopupMenusSender;
    QString tieditButtonClicked;
    QString helpFile;              // the help page opened from the menu
};

// Marks a modal job (an import, the loading of the views) for its scope: modalJobRunning is set
// while it lives and gets its earlier value back on every way out, an exception's too.
class ModalJobGuard
{
public:
    explicit ModalJobGuard(MainWindowState& state) : mState(state), mWas(state.modalJobRunning)
    {
        mState.modalJobRunning = true;
    }
    ~ModalJobGuard() { mState.modalJobRunning = mWas; }
    ModalJobGuard(const ModalJobGuard&) = delete;
    ModalJobGuard& operator=(const ModalJobGuard&) = delete;

private:
    MainWindowState& mState;
    bool mWas;
};
