// The owner change between two periods of the open area: the tree node "Zmena vlatníkov" opens
// the owner-change window, modal, owned by the main window, freed when it closes.

#include "mainwindow/TFZavo.h"

#include "core/Error.h"
#include "core/MessageTexts.h"
#include "database/TDMDefault.h"
#include "mainwindow/CommandRegistry.h"
#include "ownerchange/TFZmenaVlasnikov.h"
#include "platform/dialogs/Ui.h"

void TFZavo::registerOwnerChange()
{
    registry().setCommand(Command::OwnerChange, [this] {
        try {
            if (!DMDefault || (!DMDefault->isConnected() && !DMDefault->setConnectToDefDB()))
                throw core::Error(getErrorText(1));
            AreaSession::ChildWindow child(session());
            TFZmenaVlasnikov window(DMDefault->getAdsConnection(), this);
            window.exec();
        } catch (const std::exception& e) {
            dialogs::ui().error(core::errorMessage(e), QStringLiteral("???"));
        }
    });
}
