/*
 * Sums vertical wheel deltas across events in mAccumulated and sends one arrow key press and
 * release for each full 120 units, while the wheel event itself is consumed.
 */
#include "mainwindow/MouseWheelFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

MouseWheelFilter::MouseWheelFilter(std::function<bool()> childForm, QObject* parent)
    : QObject(parent), mChildForm(std::move(childForm))
{
}

bool MouseWheelFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    if (mChildForm && mChildForm())
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int dy = wheel->angleDelta().y();
    if (dy == 0)
        return false;  // horizontal only: left alone

    if ((dy > 0) != (mAccumulated > 0))
        mAccumulated = 0;  // a change of direction starts afresh
    mAccumulated += dy;
    QWidget* target = QApplication::focusWidget();
    // Without a focused widget the keys go to the object under the wheel, if it is a widget.
    if (!target)
        target = qobject_cast<QWidget*>(watched);
    // A sum of 270 sends Up twice and keeps 30 for the next event; without a target the notches
    // are still used up.
    while (mAccumulated >= 120 || mAccumulated <= -120) {
        const int key = mAccumulated > 0 ? Qt::Key_Up : Qt::Key_Down;
        mAccumulated += mAccumulated > 0 ? -120 : 120;
        if (!target)
            continue;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    return true;  // the wheel itself goes no further, so no parent scrolls it again
}
