#pragma once

#include "core/WidgetUi.h"

namespace tools {

// Chooses the offscreen platform when neither DISPLAY nor WAYLAND_DISPLAY is set, so a tool that
// an installer starts without a desktop still runs. Call before the application is created.
void chooseDisplayPlatform();
// True on a platform without a screen (offscreen, minimal): no modal window may wait there.
bool isHeadless();

// The tools' dialog interface: errors go to the tools' TFErrorMsg (logged for "???"); on a
// headless platform errors and exception texts are printed to standard error instead of waiting
// on a modal window, an error's message and its code each on a line of its own. Installed by each tool's main(); GUI thread only.
class ToolUi : public WidgetUi
{
public:
    void error(const QString& message, const QString& code) override;
    void exceptionBox(const QString& message) override;
};

} // namespace tools
