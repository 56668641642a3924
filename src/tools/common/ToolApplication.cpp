#include "tools/common/ToolApplication.h"

#include "core/Error.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/QtTranslation.h"

namespace tools {

namespace {
int& withDisplayPlatform(int& argc)
{
    chooseDisplayPlatform();
    return argc;
}
} // namespace

ToolApplication::ToolApplication(int& argc, char** argv, const QString& name)
    : core::Application(withDisplayPlatform(argc), argv)
{
    os::ignoreFileSizeSignal();  // a write beyond the file-size limit fails and is told, not fatal
    setApplicationName(name);
    setQuitOnLastWindowClosed(false);
    os::installQtTranslation();  // Qt's own buttons and message boxes in Slovak
    os::ProgramFolder::makeCurrent();
    dialogs::setUi(&mUi);
}

ToolApplication::~ToolApplication()
{
    dialogs::setUi(nullptr);
}

std::optional<InstallFolder> ToolApplication::installFolder()
{
    try {
        return InstallFolder::fromToolFolder(os::ProgramFolder::path());
    } catch (const std::exception& e) {
        mUi.error(core::errorMessage(e), QStringLiteral("???"));
        return std::nullopt;
    }
}

} // namespace tools
