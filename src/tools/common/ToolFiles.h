#pragma once

#include <QString>

// The installation tools' file operations. Every path they create, replace or delete is first
// checked to lie inside the tools' root folder (the install folder) after resolving symbolic
// links of its parent folders; the entry itself is never followed, so a link inside the root
// that points outside is replaced or removed as a link and its target is left alone. Failures
// raise core::Error with the path in the message. Any thread; no state.
namespace tools {

// The absolute, clean form of path when it lies strictly inside root; "" otherwise.
QString insideFolder(const QString& root, const QString& path);
// insideFolder, raising core::Error when the path lies outside root.
QString checkedInside(const QString& root, const QString& path);
// checkedInside for a file that is written through (a database, an INI file): when the entry is a
// symbolic link, where it points must lie inside root as well.
QString checkedInsideThrough(const QString& root, const QString& path);

// True for a regular file or a real folder (a symbolic link is neither).
bool isRegularFile(const QString& path);
bool isRealFolder(const QString& path);

// Replaces target with a copy of the regular file source: the copy is written to a temporary
// file beside target and renamed over it, so a program that runs from target keeps its old file
// and a failed copy leaves target as it was. The copy gets the source's permission bits.
void replaceFile(const QString& source, const QString& target, const QString& root);

// The tools' folder copy: copies the folder fromDir with its subfolders into toDir (created when
// missing); files already in toDir are replaced, others are kept. Symbolic links are copied as
// links, never followed. A missing fromDir is a failure.
void CopyDir(const QString& fromDir, const QString& toDir, const QString& root);

// Replaces the folder target with a copy of the folder source: the copy is made beside target
// ("<target>.new"), then swapped in; the old folder is removed without following links. When
// source is not a real folder nothing changes and the result is false.
bool replaceFolder(const QString& source, const QString& target, const QString& root);

} // namespace tools
