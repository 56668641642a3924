#pragma once

#include <QString>

namespace os {

// Makes Qt's own dialogs and buttons (file and print dialogs, the buttons of message boxes) speak
// Slovak: loads Qt's Slovak translation (qtbase_sk.qm, from the qt6-translations-l10n package) and
// installs it on the running application. folder is where the file lies; empty means Qt's own
// translations folder. Returns whether the translation is installed; a missing or unreadable file
// leaves Qt's English texts. A second call does nothing more. Call it once at start-up, after the
// application object exists; GUI thread.
bool installQtTranslation(const QString& folder = QString());

} // namespace os
