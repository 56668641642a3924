/*
 * Turns the path read from InstallPath.ini into a checked install folder and looks after the
 * installer's result file inside it. fromToolFolder() reads the value and hands it to validate(),
 * which resolves it to a canonical path before an object is built. Paths for reading come from
 * file(). Writing the result or removing an old success goes through resultFile(), which rejects
 * links and then has target() check the location. Refusals are raised as core::Error with Slovak
 * text.
 */
#include "tools/common/InstallFolder.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/ini/IniFile.h"
#include "platform/os/FileErrors.h"
#include "tools/common/ToolFiles.h"

#include <QDir>
#include <QFileInfo>

namespace tools {

namespace {
const QString kPathSection = QStringLiteral("Path");
const QString kResultSection = QStringLiteral("InstallResult");
const QString kValue = QStringLiteral("Value");
const QString kTempDir = QStringLiteral("tempDir");
const QString kOrdvin = QStringLiteral("ordvin");
} // namespace

QString InstallFolder::getInstallPath(const QString& toolFolder)
{
    const QString folder = toolFolder.endsWith(u'/') ? toolFolder : toolFolder + u'/';
    return ini::IniFile(folder + files::InstallPathIni).value(kPathSection, kValue);
}

InstallFolder InstallFolder::validate(const QString& value)
{
    const QString given = value.trimmed();
    if (given.isEmpty())
        throw core::Error(QStringLiteral("Priečinok inštalácie nie je zadaný v súbore InstallPath.ini."));
    if (!QDir::isAbsolutePath(given))
        throw core::Error(QStringLiteral("Priečinok inštalácie musí byť zadaný úplnou cestou: ") + given);
    const QFileInfo info(given);
    if (!info.exists())
        throw core::Error(QStringLiteral("Priečinok inštalácie neexistuje: ") + given);
    if (!info.isDir())
        throw core::Error(QStringLiteral("Cesta inštalácie nie je priečinok: ") + given);
    // Links and ".." are resolved before the root test, so "/opt/.." is refused just like "/". The
    // result is empty when the folder vanished after exists(). Later containment checks start from
    // this resolved path.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || canonical == QLatin1String("/"))
        throw core::Error(QStringLiteral("Priečinok inštalácie nesmie byť koreňový priečinok: ") + given);
    const QString tempDir = canonical + u'/' + kTempDir;
    // Tested before isRealFolder(), which is false for a link as well and would report the folder
    // as missing.
    if (isLink(tempDir))
        throw core::Error(QStringLiteral("Priečinok tempDir v priečinku inštalácie je odkaz; odkazy v tempDir sa "
                                         "nesledujú: ") + tempDir);
    if (!isRealFolder(tempDir))
        throw core::Error(QStringLiteral("V priečinku inštalácie chýba priečinok tempDir: ") + canonical);
    // A Database folder linked elsewhere by the administrator counts as well.
    const bool looksInstalled = QFileInfo::exists(canonical + u'/' + kOrdvin)
                                || QFileInfo(canonical + u'/' + files::DatabaseFolder).isDir()
                                || QFileInfo::exists(canonical + u'/' + kTempDir + u'/' + kOrdvin);
    if (!looksInstalled)
        throw core::Error(QStringLiteral("Priečinok nevyzerá ako inštalácia programu (chýba ordvin, "
                                         "Database aj tempDir/ordvin): ")
                          + canonical);
    return InstallFolder(canonical);
}

InstallFolder InstallFolder::fromToolFolder(const QString& toolFolder)
{
    return validate(getInstallPath(toolFolder));
}

QString InstallFolder::file(const QString& relative) const
{
    return mPath + u'/' + relative;
}

// On a default-constructed object the empty root makes checkedInside() raise, whereas file() would
// return "/" + relative, a path at the file system root.
QString InstallFolder::target(const QString& relative) const
{
    return checkedInside(mPath, file(relative));
}

void InstallFolder::checkStaged(const QString& relative) const
{
    const QString tempDir = file(kTempDir);
    // firstLink() tests the parts of relative one by one and stops at a missing one. Only a real
    // folder is then searched in depth by linkBelow(), as a plain file has no contents to walk.
    QString link = firstLink(tempDir, relative);
    const QString staged = tempDir + u'/' + relative;
    if (link.isEmpty() && isRealFolder(staged)) {
        try {
            link = linkBelow(staged);
        } catch (const core::Error& e) {
            throw core::Error(e.message() + QStringLiteral(". Inštalácia sa nezmenila."));
        }
    }
    if (!link.isEmpty())
        throw core::Error(QStringLiteral("Pripravená položka je odkaz alebo obsahuje odkaz; odkazy v tempDir sa "
                                         "nesledujú ani neinštalujú: %1. Inštalácia sa nezmenila.")
                              .arg(link));
}

// The constant loses its first 7 + 1 characters, "tempDir/", because firstLink() tests only the
// parts of its second argument: for tempDir/UpdateDB/InstallPath.ini these are UpdateDB and
// InstallPath.ini.
QString InstallFolder::resultFile() const
{
    // A link inside tempDir is never followed: neither the result file nor its folder may be one.
    if (const QString link = firstLink(file(kTempDir), files::TempDirInstallPathIni.mid(kTempDir.size() + 1));
        !link.isEmpty())
        throw core::Error(QStringLiteral("Výsledok inštalácie sa nezapíše cez odkaz: ") + link);
    return target(files::TempDirInstallPathIni);
}

// Looks without writing. A missing result folder passes when the nearest existing folder above it
// is writable, since writeResult() creates it.
void InstallFolder::checkResult() const
{
    const QString unchanged = QStringLiteral(" Inštalácia sa nezmenila.");
    QString path;
    try {
        path = resultFile();
    } catch (const core::Error& e) {
        throw core::Error(e.message() + unchanged);
    }
    // The result is written beside the file and renamed over it.
    if (const Obstacle obstacle = replaceFileObstacle(path); !obstacle.isEmpty())
        throw core::Error(QStringLiteral("Výsledok inštalácie %1 sa nedá zapísať: %2.")
                              .arg(path, os::faultText(obstacle.fault, obstacle.path))
                          + unchanged);
}

// The link check runs again here, outside the try, so its own message reaches the caller without
// the prefix for a failed write.
void InstallFolder::writeResult(const QString& value) const
{
    const QString path = resultFile();
    try {
        ini::IniFile(path).setValue(kResultSection, kValue, value);
    } catch (const std::exception& e) {
        throw core::Error(QStringLiteral("Výsledok inštalácie sa nepodarilo zapísať: ") + core::errorMessage(e));
    }
}

QString InstallFolder::readResult() const
{
    return ini::IniFile(file(files::TempDirInstallPathIni)).value(kResultSection, kValue);
}

// The match is exact, so "true" would stay.
void InstallFolder::clearStaleSuccess() const
{
    const QString path = resultFile();
    ini::IniFile result(path);
    if (result.value(kResultSection, kValue) == QLatin1String("True"))
        result.removeKey(kResultSection, kValue);
}

} // namespace tools
