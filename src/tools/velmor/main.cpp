#include "core/Error.h"
#include "tools/common/ToolApplication.h"
#include "tools/velmor/CErrorText.h"
#include "tools/velmor/TFUpdate.h"

#include <memory>

#include <sys/resource.h>

// velmor: brings the catalogue and the area databases of the installation named in
// InstallPath.ini beside it to the current schema, or places the default catalogue on a first
// installation. It takes no arguments; the installer reads its exit code and the result file.
int main(int argc, char** argv)
{
    // The run holds every area database open, locked, until it is migrated: a catalogue of a few
    // hundred areas needs more open files than the usual soft limit.
    if (rlimit limit{}; ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    tools::ToolApplication app(argc, argv, QStringLiteral("velmor"));

    std::unique_ptr<CErrorText> errorText;
    try {
        errorText = std::make_unique<CErrorText>();
    } catch (const std::exception& e) {
        app.ui().exceptionBox(core::errorMessage(e));  // already in ErrorLogFile.log
        return tools::ExitFailed;
    }

    const std::optional<tools::InstallFolder> folder = app.installFolder();
    if (!folder)
        return tools::ExitRefused;
    TFUpdate FUpdate(*folder, 1000, 200);
    QObject::connect(&FUpdate, &TFUpdate::finished, &app, &QApplication::exit);
    FUpdate.show();
    return app.exec();
}
