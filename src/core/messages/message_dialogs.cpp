/*
 * Runs the two message dialogs modally, each owned by a unique_ptr that deletes it when its block
 * ends. The writer opens only after the viewer has been deleted.
 */
#include "core/messages/message_dialogs.h"

#include "core/messages/frm_lev_msg.h"
#include "core/messages/frm_view_msg.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace MessageDialogs {

bool writeMessage(QWidget *owner)
{
    const auto dialog = std::make_unique<TfrmLevMsg>(owner);
    return platform::dialogs().runModal(*dialog) == QDialog::Accepted;
}

void readMessages(QWidget *owner)
{
    bool reply = false;
    {
        const auto viewer = std::make_unique<TfrmViewMsg>(owner);
        reply = platform::dialogs().runModal(*viewer) == QDialog::Accepted;
    }
    if (reply)
        writeMessage(owner);
}

} // namespace MessageDialogs
