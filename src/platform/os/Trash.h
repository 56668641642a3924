#pragma once

#include <QString>

namespace os {

// Moves a file or a folder tree (a symbolic link as the link itself) into the user's trash, as
// the freedesktop.org trash defines it: the entry goes to "<trash>/files/<name>" beside its
// "<trash>/info/<name>.trashinfo" record (original path and deletion time), so the desktop's
// trash can list and restore it. The trash is $XDG_DATA_HOME/Trash; for an entry on another
// mount, where it cannot be renamed into the home trash, "<mount>/.Trash-<uid>" of the mount the
// entry really lies on (also when it is reached through a linked folder); the record keeps the
// path as given, so restoring puts the entry back there.
// Qt's QFile::moveToTrash is not used: when it cannot set up the trash it may still move the
// entry somewhere else (a "files" folder under the current folder) and report success.
// Returns false when anything fails, with the reason in the user's words (a clause in Slovak
// without a final full stop, "záznam v koši … sa nedá zapísať: na disku nie je dosť miesta"), and then the
// entry stays where it was.
// Never a silent success. Safe from any thread.
[[nodiscard]] bool tryMoveToTrash(const QString& path, QString* error = nullptr);

} // namespace os
