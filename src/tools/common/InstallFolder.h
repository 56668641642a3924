#pragma once

#include <QString>

namespace tools {

// Exit codes of the installation tools: installers check them beside the result file.
enum ExitCode : int {
    ExitOk = 0,
    ExitFailed = 1,   // the run failed (reported, logged; no "True" in the result)
    ExitRefused = 2,  // InstallPath.ini names no usable install folder; nothing was touched
};

// The install folder named by InstallPath.ini beside a tool ([Path] Value), checked before a
// tool touches anything: it must be an absolute path of an existing folder other than "/", hold
// tempDir (the installer's staging folder, a real folder and no link) and look like an
// installation (ordvin, Database or tempDir/ordvin present, so a first installation passes). Every path the tools write below it
// goes through target(), which checks that it lies inside. A value type; any thread.
class InstallFolder
{
public:
    InstallFolder() = default;

    // The value of [Path] Value in InstallPath.ini of toolFolder; "" when the file or key is
    // missing.
    static QString getInstallPath(const QString& toolFolder);
    // The checked install folder; raises core::Error with the reason in Slovak otherwise.
    static InstallFolder validate(const QString& value);
    // getInstallPath + validate.
    static InstallFolder fromToolFolder(const QString& toolFolder);

    // The canonical folder, without a trailing '/'.
    QString path() const { return mPath; }
    bool isValid() const { return !mPath.isEmpty(); }
    // path() + '/' + relative, unchecked (for reading).
    QString file(const QString& relative) const;
    // The same, checked to lie inside the folder (for writing and deleting): a symbolic link
    // itself may point anywhere, since only the link is replaced or removed.
    QString target(const QString& relative) const;

    // Raises core::Error naming the link when tempDir/relative, a folder on the way to it or, for
    // a folder, anything at any depth inside it is a symbolic link: what the installer staged is
    // taken as it stands, a link there is neither followed nor installed. A missing entry passes.
    void checkStaged(const QString& relative) const;

    // The result file tempDir/UpdateDB/InstallPath.ini; raises core::Error when it or its folder
    // is a symbolic link (links inside tempDir are never followed).
    QString resultFile() const;
    // Raises core::Error unless the result can be written (no link, a writable folder, a file that
    // may be replaced), telling the kind and ending " Inštalácia sa nezmenila.".
    void checkResult() const;
    // Writes [InstallResult] Value of the result file (folders created when missing).
    void writeResult(const QString& value) const;
    // The value written there, "" when none.
    QString readResult() const;
    // Removes a "True" left in the result by an earlier run, so that a failed run never reads as
    // a success; any other value stays.
    void clearStaleSuccess() const;

private:
    explicit InstallFolder(const QString& path) : mPath(path) {}
    QString mPath;
};

} // namespace tools
