// The data module's login entry.
#include "core/datamodule/dm_hrms.h"
#include "core/login/frm_login.h"
#include "platform/ui/dialogs.h"

#include <memory>

bool TDMhrms::Login()
{
    const auto dialog = std::make_unique<TfrmLogin>();
    frmLogin = dialog.get();
    const bool ok = platform::dialogs().runModal(*dialog) == QDialog::Accepted;
    if (ok) {
        CurrentUser = dialog->cbUser->currentText();
        CurrentGroup = dialog->LoginGroup;
        // Every window reads the user's option rows: they exist from here on.
        EnsureUserColumns(CurrentUser);
    }
    return ok;
}
