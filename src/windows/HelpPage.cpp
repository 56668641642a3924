/*
 * Looks for the page in the program folder and, if the browser cannot be started, shows its full
 * path.
 */
#include "windows/HelpPage.h"

#include "core/FileNames.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/Browser.h"
#include "platform/os/ProgramFolder.h"

void openHelpPage()
{
    const QString page = os::ProgramFolder::file(files::HelpPage);
    if (!os::openInBrowser(page))
        dialogs::ui().warning(QStringLiteral("Pomocníka sa nepodarilo otvoriť: ") + page);
}
