#pragma once

#include "tools/common/InstallFolder.h"
#include "tools/common/ToolUi.h"

#include "core/Application.h"

#include <optional>

namespace tools {

// The application object of an installation tool: without a display it runs on the offscreen
// platform; it installs Qt's Slovak translation, makes the tool's folder the current folder, installs ToolUi for its lifetime and
// ends only through exit() (the tools end with an exit code, not when their window closes). A
// failure that leaves an event handler is shown in the exception box, as in the program.
// Created once by the tool's main() on the GUI thread.
class ToolApplication : public core::Application
{
public:
    ToolApplication(int& argc, char** argv, const QString& name);
    ~ToolApplication() override;

    ToolUi& ui() { return mUi; }
    // The install folder of InstallPath.ini beside the tool; a refused one is reported (with the
    // code "???", so it is logged) and gives nothing: the tool then ends with ExitRefused.
    std::optional<InstallFolder> installFolder();

private:
    ToolUi mUi;
};

} // namespace tools
