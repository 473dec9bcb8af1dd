#include "core/core_windows.h"

#include "core/module_registry.h"

// --- accounts and group rights
#include "core/users/fm_account.h"
// --- end of accounts and group rights

void RegisterCoreWindows()
{
    // --- accounts and group rights
    RegisterModuleWindow(QStringLiteral("TFmAccount"), SingleInstanceFactory<TFmAccount>(FmAccount));
    // --- end of accounts and group rights
}
