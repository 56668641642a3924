#pragma once

#include <QString>

namespace os {

// Moves a file or a folder tree (a symbolic link as the link itself) into the user's trash, as
// the freedesktop.org trash defines it: the entry goes to "<trash>/files/<name>" beside its
// "<trash>/info/<name>.trashinfo" record (original path and deletion time), so the desktop's
// trash can list and restore it. The trash is $XDG_DATA_HOME/Trash; for an entry on another
// mount, where it cannot be renamed into the home trash, "<mount>/.Trash-<uid>".
// Qt's QFile::moveToTrash is not used: when it cannot set up the trash it may still move the
// entry somewhere else (a "files" folder under the current folder) and report success.
// Returns false with a message when anything fails, and then the entry stays where it was.
// Never a silent success. Safe from any thread.
[[nodiscard]] bool tryMoveToTrash(const QString& path, QString* error = nullptr);

} // namespace os
