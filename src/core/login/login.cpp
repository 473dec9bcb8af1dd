// The data module's login entry.
#include "core/dm_hrms.h"
#include "core/login/frm_login.h"
#include "platform/dialogs.h"

bool TDMhrms::Login()
{
    auto *dialog = new TfrmLogin;
    frmLogin = dialog;
    const bool ok = platform::dialogs().runModal(*dialog) == QDialog::Accepted;
    if (ok) {
        CurrentUser = dialog->cbUser->currentText();
        CurrentGroup = dialog->LoginGroup;
    }
    delete dialog;
    return ok;
}
