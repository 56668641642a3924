#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace core {

class Feedback;

// Runs work on a worker thread while this (GUI) thread goes on drawing its windows: the prints'
// layout and the owner exports. For its first moment the work runs under the wait cursor and the
// windows take no input; work that takes longer shows a modal progress window (title, text and a
// busy bar) whose "Zrušiť" cancels the Feedback the work takes. Until the work has ended, nothing
// else can be started: after "Zrušiť" the windows take no input until the work has seen the stop.
//
// Returns true when the work ran to its end, false when it was stopped: whatever the work threw
// after the stop (core::SilentAbort, an interrupted statement) is the stop, and is dropped.
// Otherwise throws what the work threw.
bool runWithProgress(QWidget* parent, const QString& title, const QString& text,
                     const std::function<void(Feedback& feedback)>& work);

} // namespace core
