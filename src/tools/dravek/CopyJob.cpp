#include "tools/dravek/CopyJob.h"

#include "core/Error.h"
#include "tools/common/InstallFolder.h"
#include "tools/common/ToolFiles.h"

#include <QDir>
#include <QFileInfo>

namespace dravek {

namespace {

// Runs one step; false when an optional item is missing from the staging folder.
bool copyStep(const tools::InstallFolder& folder, const CopyStep& step, const QString& source, const QString& target)
{
    if (step.kind == CopyStep::Kind::Folder)
        return tools::replaceFolder(source, target, folder.path());
    if (!tools::isRegularFile(source))
        return false;
    // target is checked to lie inside, so its missing folders are made inside too.
    const QString parent = QFileInfo(target).path();
    if (!QDir().mkpath(parent))
        throw core::Error(QStringLiteral("Priečinok sa nepodarilo vytvoriť: ") + parent);
    tools::replaceFile(source, target, folder.path());
    return true;
}

} // namespace

void copyProgramFiles(const tools::InstallFolder& folder, CopySink& sink)
{
    int teljes = 0;
    for (const CopyStep& step : kCopyList) {
        const QString relative = QLatin1String(step.relative);
        const QString source = folder.file(QStringLiteral("tempDir/") + relative);
        const QString target = folder.target(relative);
        if (!copyStep(folder, step, source, target)) {
            if (step.required)
                throw core::Error(QStringLiteral("V inštalácii chýba povinný súbor: ") + source);
            sink.note(QStringLiteral("V inštalácii chýba ") + source + QStringLiteral(", nainštalovaný ostáva: ")
                      + target);
        }
        const bool isFolder = step.kind == CopyStep::Kind::Folder;
        sink.labels(isFolder ? source + QStringLiteral("/*.*") : source,
                    isFolder ? target + QStringLiteral("/*.*") : target);
        ++teljes;
        sink.bars(1, teljes);
        sink.bars(0, teljes);
    }
    folder.writeResult(QStringLiteral("True"));
    sink.bars(1, teljes);
}

} // namespace dravek
