#pragma once

#include <QObject>

#include <functional>

// Turns the mouse wheel into arrow keys for the focused control, so a wheel notch moves one row
// in the grids as the Up and Down keys do. Installed on the application object; GUI thread only.
// - a vertical notch (120 units, high-resolution deltas summed up to it) becomes one press and
//   release of Up (wheel away from the user) or Down (towards the user);
// - horizontal wheels pass unchanged;
// - nothing is translated while the given test says a modal child window (the map) is open.
class MouseWheelFilter : public QObject
{
    Q_OBJECT
public:
    explicit MouseWheelFilter(std::function<bool()> childForm, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> mChildForm;
    int mAccumulated = 0;
};
