// The owner change between two periods of the open area: the tree node "Zmena vlatníkov" opens
// the owner-change window, modal, owned by the main window, freed when it closes.

#include "mainwindow/TFZavo.h"

#include "core/Error.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/TDMDefault.h"
#include "mainwindow/CommandRegistry.h"
#include "ownerchange/TFZmenaVlasnikov.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/FileErrors.h"

namespace {

// The catalogue the owner change reads its periods from, connected and with its table. One that
// cannot be used is told with the numbered message of the base database (error text 7, "007") and
// the file named with why, or of its table (error text 4, "004"); none is given then.
db::Connection* ownerChangeCatalogue()
{
    const QString path = area::cataloguePath();
    try {
        if (!DMDefault || (!DMDefault->isConnected() && !DMDefault->setConnectToDefDB())) {
            dialogs::ui().error(getErrorText(7) + os::databaseErrorText(path, os::classifyPath(path, os::FileAction::Open))
                                    + u' ',
                                QStringLiteral("007"));
            return nullptr;
        }
        if (!DMDefault->tableExixts().isEmpty()) {
            dialogs::ui().error(getErrorText(4), QStringLiteral("004"));
            return nullptr;
        }
    } catch (const db::Error& e) {
        dialogs::ui().error(getErrorText(7) + e.message() + u' ', QStringLiteral("007"));
        return nullptr;
    }
    return &DMDefault->getAdsConnection();
}

} // namespace

void TFZavo::registerOwnerChange()
{
    registry().setCommand(Command::OwnerChange, [this] {
        db::Connection* catalogue = ownerChangeCatalogue();
        if (!catalogue)
            return;
        try {
            AreaSession::ChildWindow child(session());
            TFZmenaVlasnikov window(*catalogue, this);
            window.exec();
        } catch (const std::exception& e) {
            dialogs::ui().error(core::errorMessage(e), QStringLiteral("???"));
        }
    });
}
