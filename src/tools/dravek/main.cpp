#include "tools/common/ToolApplication.h"
#include "tools/dravek/TProgress.h"

// dravek: replaces the program's files in the installation named in InstallPath.ini beside it
// with the ones the installer staged in its tempDir. It takes no arguments; the installer reads
// its exit code and the result file.
int main(int argc, char** argv)
{
    tools::ToolApplication app(argc, argv, QStringLiteral("dravek"));
    const std::optional<tools::InstallFolder> folder = app.installFolder();
    if (!folder)
        return tools::ExitRefused;
    CopyDirs::TProgress Progress(*folder, 1000);
    QObject::connect(&Progress, &CopyDirs::TProgress::finished, &app, &QApplication::exit);
    Progress.show();
    return app.exec();
}
