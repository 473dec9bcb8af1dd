#include "core/core_windows.h"

#include "core/module_registry.h"

// --- accounts and group rights
#include "core/rights/frm_power.h"
#include "core/users/fm_account.h"
// --- end of accounts and group rights

void RegisterCoreWindows()
{
    // --- accounts and group rights
    RegisterModuleWindow(QStringLiteral("TFmAccount"), SingleInstanceFactory<TFmAccount>(FmAccount));
    RegisterModuleWindow(QStringLiteral("TfrmPower"), SingleInstanceFactory<TfrmPower>(frmPower));
    // --- end of accounts and group rights
}
