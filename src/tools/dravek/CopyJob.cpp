#include "tools/dravek/CopyJob.h"

#include "core/Error.h"
#include "platform/os/FileErrors.h"
#include "tools/common/InstallFolder.h"
#include "tools/common/ToolFiles.h"

#include <QFileInfo>
#include <QStringList>

namespace dravek {

namespace {

// Runs one step; false when an optional item is missing from the staging folder. The old copies of
// a folder that could not be removed are named in leftBehind.
bool copyStep(const tools::InstallFolder& folder, const CopyStep& step, const QString& source, const QString& target,
              QStringList& leftBehind)
{
    if (step.kind == CopyStep::Kind::Folder)
        return tools::replaceFolder(source, target, folder.path(), leftBehind);
    if (!tools::isRegularFile(source))
        return false;
    // target is checked to lie inside, so its missing folders are made inside too.
    const QString parent = QFileInfo(target).path();
    if (os::FileFault fault; !os::makeFolders(parent, fault))
        throw os::FileError::forFolder(os::FileAction::Create, parent, fault);
    tools::replaceFile(source, target, folder.path());
    return true;
}

} // namespace

void checkCopyList(const tools::InstallFolder& folder)
{
    const auto refuse = [](const QString& reason) {
        throw core::Error(reason + QStringLiteral(" Inštalácia sa nezmenila."));
    };
    for (const CopyStep& step : kCopyList) {
        const QString relative = QLatin1String(step.relative);
        const QString source = folder.file(QStringLiteral("tempDir/") + relative);
        folder.checkStaged(relative);
        const bool staged = step.kind == CopyStep::Kind::Folder ? tools::isRealFolder(source)
                                                                 : tools::isRegularFile(source);
        if (!staged) {
            if (step.required)
                refuse(QStringLiteral("V inštalácii chýba povinný súbor: ") + source);
            continue;  // the installed item stays
        }
        const QString target = folder.file(relative);
        if (const QString outside = tools::outsideReason(folder.path(), target); !outside.isEmpty())
            refuse(outside);
        // The item is replaced by a rename in its folder; a folder is renamed away itself as well.
        const tools::Obstacle obstacle = step.kind == CopyStep::Kind::Folder ? tools::replaceFolderObstacle(target)
                                                                             : tools::replaceFileObstacle(target);
        if (!obstacle.isEmpty())
            refuse(obstacle.text());
    }
    folder.checkResult();
}

void copyProgramFiles(const tools::InstallFolder& folder, CopySink& sink)
{
    checkCopyList(folder);
    int teljes = 0;
    for (const CopyStep& step : kCopyList) {
        const QString relative = QLatin1String(step.relative);
        const QString source = folder.file(QStringLiteral("tempDir/") + relative);
        const QString target = folder.target(relative);
        QStringList leftBehind;
        const bool copied = copyStep(folder, step, source, target, leftBehind);
        for (const QString& text : leftBehind)
            sink.note(text);
        if (!copied) {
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
