#pragma once

#include <QString>

namespace tools {
class InstallFolder;
}

namespace dravek {

// What the copy run reports while it works. Called on the worker's thread.
class CopySink
{
public:
    virtual ~CopySink() = default;
    // The source and the target of the step just done.
    virtual void labels(const QString& od, const QString& to) = 0;
    // The step bar (0 to 1) and the whole-run bar (0 to kWholeRunRange, one unit per step).
    virtual void bars(int reszletes, int teljes) = 0;
    // An optional item the staging folder lacks, or an old copy of a folder left behind, worth a
    // line in the tool's log.
    virtual void note(const QString& text) = 0;
};

// The copy list: the program's files and folders, each taken from tempDir/<relative> of the
// install folder to <relative>. The programs are replaced by rename, so a running copy keeps its
// old file; a folder is swapped in whole and only when its staged copy exists, so a missing
// staged folder keeps the installed one. ordvin and CreateTables.sql are required.
struct CopyStep {
    enum class Kind { File, Folder };
    const char* relative;
    Kind kind;
    bool required;
};
inline constexpr CopyStep kCopyList[] = {
    {"ordvin", CopyStep::Kind::File, true},
    {"velmor", CopyStep::Kind::File, false},
    {"dravek", CopyStep::Kind::File, false},
    {"Reporty", CopyStep::Kind::Folder, false},
    {"Help", CopyStep::Kind::Folder, false},
    {"Database/Default/CreateTables.sql", CopyStep::Kind::File, true},
    {"Images", CopyStep::Kind::Folder, false},
    {"DefReporty", CopyStep::Kind::Folder, false},
};
inline constexpr int kStepCount = int(std::size(kCopyList));
// The whole-run bar's range: it advances once per step of the copy list and ends short of it.
inline constexpr int kWholeRunRange = 10;

// Checks everything the copy list needs before anything changes, raising core::Error with the
// reason: every required item staged, no link among the staged items nor at any depth inside a
// staged folder (a link inside tempDir is never followed nor installed), every target of a staged
// item inside the install folder (not through a link that leads outside) and met as the run will
// meet it (tools::replaceFileObstacle, tools::replaceFolderObstacle: a folder that may not be
// written, an immutable file, a stale <folder>.new that cannot be removed), and the result file
// writable. A refusal names the entry and its kind and ends " Inštalácia sa nezmenila.".
void checkCopyList(const tools::InstallFolder& folder);

// Runs the copy list on a checked install folder after checkCopyList, then writes the result
// "True". A refused check or any failed copy raises at once (the caller writes "false"). A step
// that is done stands: an old folder copy that cannot be removed afterwards is noted as left
// behind and the run goes on.
void copyProgramFiles(const tools::InstallFolder& folder, CopySink& sink);

} // namespace dravek
