#include "core/core_windows.h"

#include "core/modules/module_registry.h"

// --- accounts and group rights
#include "core/rights/frm_power.h"
#include "core/users/fm_account.h"
// --- end of accounts and group rights

// --- code lists
#include "core/codelists/frm_oa_info_set.h"
// --- end of code lists

// --- database initialisation
#include "core/sysinit/fm_system_init.h"
// --- end of database initialisation

// --- grid print preview
#include "core/layouts/grid_workbook_export.h"
// --- end of grid print preview
// --- database tools
#include "core/backup/fm_backup.h"
// --- end of database tools

void RegisterCoreWindows()
{
    // --- accounts and group rights
    RegisterModuleWindow(QStringLiteral("TFmAccount"), SingleInstanceFactory<TFmAccount>(FmAccount));
    RegisterModuleWindow(QStringLiteral("TfrmPower"), SingleInstanceFactory<TfrmPower>(frmPower));
    // --- end of accounts and group rights

    // --- code lists
    RegisterModuleWindow(QStringLiteral("TFrmOAInfoSet"), SingleInstanceFactory<TFrmOAInfoSet>(FrmOAInfoSet));
    // --- end of code lists

    // --- database initialisation: made anew for every opening
    RegisterModuleWindow(QStringLiteral("TFmSystemInit"),
                         {{}, [](const ModuleArgs &) -> QWidget * { return new TFmSystemInit; }, {}});
    // --- end of database initialisation

    // --- grid print preview: its "save as spreadsheet"
    grid_print::installGridWorkbookExport();
    // --- end of grid print preview
    // --- database tools: made anew for every opening
    RegisterModuleWindow(QStringLiteral("TFmBackup"),
                         {{}, [](const ModuleArgs &) -> QWidget * { return new TFmBackup; }, {}});
    // --- end of database tools
}
