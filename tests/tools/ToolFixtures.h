#pragma once

#include "tools/common/InstallFolder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

class ImmutableFile;

// A temporary root holding a tool folder ("tool", made the program folder, with InstallPath.ini
// naming the install folder) and an install folder ("inst", with tempDir). Nothing outside the
// root is written.
class ToolInstall
{
public:
    ToolInstall();
    ~ToolInstall();

    QString root() const { return mDir.path(); }
    QString tool() const { return mDir.path() + QStringLiteral("/tool"); }
    QString inst() const { return mDir.path() + QStringLiteral("/inst"); }
    QString file(const QString& relative) const { return inst() + u'/' + relative; }

    // Writes a file below the install folder (folders created).
    void write(const QString& relative, const QByteArray& content) const;
    QByteArray read(const QString& relative) const;
    // Writes the tool's InstallPath.ini with [Path] Value=value.
    void setInstallPath(const QString& value) const;
    tools::InstallFolder folder() const { return tools::InstallFolder::validate(inst()); }
    QString result() const { return folder().readResult(); }
    // Lines of a log beside the tool ("Error.txt", "ErrorLogFile.log").
    QStringList toolLog(const QString& name) const;

    // Every entry below the root with its kind, size and content hash, one line each, for
    // "nothing changed" checks.
    QStringList snapshot(const QStringList& except = {}) const;

private:
    QTemporaryDir mDir;
};

// Databases of the older schema that the update tool migrates.
struct OldRow {
    QString cku;
    QString dbName;
};
// A catalogue without Rok, Mesiac and CkuMenoSuboru, with the rows given.
void makeOldCatalogue(const QString& path, const QList<OldRow>& rows);
// An area database whose KN_KatUdaje has one row; with cku, it already has the CKU column.
void makeArea(const QString& path, const QString& cku = {});
// The database's content as the sqlite3 tool dumps it.
QString dump(const QString& path);
// One value of the database.
QString queryText(const QString& path, const QString& sql);
// Whether another connection could begin writing to the database right now (it does not wait);
// exclusive: take the lock a commit needs, which a reader of a rollback-journal database keeps
// from it. The database's journal mode stays as it is.
bool canBeginWriting(const QString& path, bool exclusive = false);
// Puts the database at path in rollback-journal mode.
void useRollbackJournal(const QString& path);

// Runs a job that must refuse before it changes anything: the reason names the path `named`, and
// every entry below the root but those in `except` (as snapshot() takes them) is as it was.
// `makeWritable` (a folder a case made read-only) is made writable again first, so the root can be
// compared and removed. Returns the reason.
QString expectRefusedBeforeAnyChange(const ToolInstall& t, const std::function<void()>& run, const QString& named,
                                     const QString& makeWritable, const QStringList& except = {});

// A folder that cannot be written while the object lives, made so in one of the ways the tools'
// refusals tell apart by their kind: its mode without write bits (refused to root as well, see
// tools::isWritable) or the immutable flag (needs root and a file system that keeps it: holds()
// is false where it was refused).
class UnwritableFolder
{
public:
    enum class How { NoWriteBits, Immutable };
    UnwritableFolder(const QString& folder, How how);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool holds() const { return mHolds; }

private:
    QString mFolder;
    std::unique_ptr<ImmutableFile> mImmutable;
    bool mHolds = false;
};

// The ways of UnwritableFolder with the words the refusal tells them by.
struct UnwritableKind {
    const char* name;
    UnwritableFolder::How how;
    const char* says;
};
inline constexpr UnwritableKind kUnwritableKinds[] = {
    {"folder without write bits", UnwritableFolder::How::NoWriteBits, "chýba oprávnenie na prístup"},
    {"immutable folder", UnwritableFolder::How::Immutable, "chýba oprávnenie na prístup"},
};

// A folder below the install folder that a refusal names, with its words: %1 the folder, %2 the
// words of the kind (UnwritableKind::says).
struct UnwritablePlace {
    const char* folder;
    const char* says;
};

// Checks that `run` (a job on the install folder given) tells why a folder cannot be written when
// it is refused before any change: for every kind of kUnwritableKinds and every place, an
// installation staged by `stage` (given the install folder) with the place made so; then one staged
// on a disk that becomes read-only, refused with `onReadOnlyDisk` (%1 the install folder). Cases
// this system cannot set up are reported as reportSkippedCases does.
void expectRefusalsTellWhyAFolderCannotBeWritten(const std::function<void(const QString& inst)>& stage,
                                                 std::span<const UnwritablePlace> places,
                                                 const std::function<void(const tools::InstallFolder&)>& run,
                                                 const QString& onReadOnlyDisk);

// Ends a test whose table holds cases that this system may not be able to set up (no tmpfs can be
// mounted, no immutable flag kept): skipped, with the reasons, when none of its cases ran; the cases
// left out noted when some did.
void reportSkippedCases(const QStringList& skipped, std::size_t cases);
