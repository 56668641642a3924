#pragma once

#include "platform/os/FileErrors.h"

#include <QString>
#include <QStringList>

// The installation tools' file operations. Every path they create, replace or delete is first
// checked to lie inside the tools' root folder (the install folder) after resolving symbolic
// links of its parent folders; the entry itself is never followed, so a link inside the root
// that points outside is replaced or removed as a link and its target is left alone. A file or
// folder the system refused raises os::FileError, told by the kind of the refusal (no room, a
// read-only disk, no permission, ...) and naming the entry the user knows: the target, never a
// temporary copy beside it. The tools' own refusals (a link, a missing source) raise core::Error
// with the path in the message. Any thread; no state.
namespace tools {

// The absolute, clean form of path when it lies strictly inside root; "" otherwise.
QString insideFolder(const QString& root, const QString& path);
// insideFolder, raising core::Error with outsideReason when the path lies outside root.
QString checkedInside(const QString& root, const QString& path);
// Why path does not lie inside root, in words for the user naming the link that leads into a loop
// of links or out of root; "" when it lies inside.
QString outsideReason(const QString& root, const QString& path);

// True for a regular file or a real folder (a symbolic link is neither).
bool isRegularFile(const QString& path);
bool isRealFolder(const QString& path);
// True for a symbolic link, whether or not it leads anywhere.
bool isLink(const QString& path);

// Where relative (below root, split at '/') leads when the links along it are followed: the links
// that stand in the installation itself (a linked Database folder, an area folder, an area
// database) are followed also when they lead outside root.
struct LinkedPath
{
    enum class State { Found, Missing, BrokenLink };
    State state = State::Missing;
    QString path;        // Found: the canonical path of the entry
    QString brokenLink;  // BrokenLink: the first link on the way that leads nowhere or into a loop
    bool loop = false;   // BrokenLink: brokenLink leads into a loop of links
};
LinkedPath followLinks(const QString& root, const QString& relative);
// The first entry of relative below base (base itself not included) that is a symbolic link;
// "" when none. Entries after a missing one are not looked at.
QString firstLink(const QString& base, const QString& relative);
// The first symbolic link at any depth below the folder (the folder itself not included), links
// not followed; "" when there is none. Raises core::Error naming a folder that cannot be read.
QString linkBelow(const QString& folder);
// The first entry of the absolute path, from "/" on, that is a symbolic link leading into a loop
// of links; "" when there is none.
QString linkLoop(const QString& path);

// Whether the file or folder at path may be written by this process: the system allows it and
// its permissions give someone write access, so that an entry marked read-only counts as
// read-only for the superuser as well. A missing entry is not writable.
bool isWritable(const QString& path);
// The nearest entry of path and its parent folders that exists (links followed); "" when none.
QString nearestExisting(const QString& path);
// Why this process may not write the file or folder at path (Other when it may): a read-only disk,
// an immutable entry or missing rights, as the system tells it; an entry without any write
// permission bit is refused too, although root could write it (see isWritable).
os::FileFault writeFault(const QString& path);

// An entry that keeps a run from a change it is to make, and why; found by the checks before any
// change, so that they meet every entry as the run will meet it. Empty (fault Other) when nothing
// stands in the way.
struct Obstacle {
    QString path;
    bool folder = false;
    os::FileAction action = os::FileAction::Write;
    os::FileFault fault = os::FileFault::Other;

    bool isEmpty() const { return fault == os::FileFault::Other; }
    // "Súbor … sa nedá zapísať: chýba oprávnenie na prístup.", "Do priečinka … sa nedá zapísať: …"
    QString text() const;
};
// What keeps replaceFile from replacing target by a rename over it: its folder (or, where folders
// are still to be made, the nearest one that exists) that may not be written or is append-only
// (no entry can be renamed over there), or target itself that is a folder, immutable or
// append-only. Links are not followed to the target: a link is replaced as a link.
Obstacle replaceFileObstacle(const QString& target);
// What keeps replaceFolder from swapping the folder target: its folder as for a file, target
// itself when it may not be written or renamed away (immutable, append-only), and anything of a
// target.new left by an earlier run that cannot be removed, since the copy is made there. The
// entries inside target and its old copies are only removed after the swap, so they are not
// looked at: what of them cannot be removed is left behind (see replaceFolder).
Obstacle replaceFolderObstacle(const QString& target);

// Replaces target with a copy of the regular file source: the copy is written to a temporary
// file beside target, synced to the disk and renamed over it, then the folder is synced, so a
// program that runs from target keeps its old file and a failed copy (a refused sync included)
// leaves target as it was and no temporary file beside it. The copy gets the source's permission
// bits.
void replaceFile(const QString& source, const QString& target, const QString& root);

// The tools' folder copy: copies the folder fromDir with its subfolders into toDir (created when
// missing); files already in toDir are replaced, others are kept. A symbolic link in fromDir is
// neither followed nor copied: it fails the copy (the tools refuse a staged folder holding one
// before they change anything). A missing fromDir is a failure.
void CopyDir(const QString& fromDir, const QString& toDir, const QString& root);

// Replaces the folder target with a copy of the folder source: the copy is made beside target
// ("<target>.new", on target's own disk), synced, then swapped in by renames; the old folder is
// removed without following links. A copy that fails is removed and target stays as it was. When
// source is not a real folder nothing changes and the result is false. A failure names the files
// of target, not of its copy.
// A swap that is done is never undone by its clean-up: an old copy that cannot be removed (a file
// in it that no one may change) stays, named in leftBehind with the reason, and the next call
// removes it first or, when it still cannot, names it again and puts its own old copy beside it
// ("<target>.old.1", ...).
bool replaceFolder(const QString& source, const QString& target, const QString& root, QStringList& leftBehind);

} // namespace tools
