/*
 * Registers the ledger statistics window and the yearly income summary with the module registry
 * under their class names, each through SingleInstanceFactory over its global QPointer.
 */
#include "wages_reports/ledger/ledger_windows.h"

#include "core/modules/module_registry.h"
#include "wages_reports/ledger/fm_salary_sum_em_year.h"
#include "wages_reports/ledger/fm_sat_salary_item.h"

void RegisterLedgerWindows()
{
    RegisterModuleWindow(QStringLiteral("TFmSatSalaryItem"), SingleInstanceFactory<TFmSatSalaryItem>(FmSatSalaryItem));
    RegisterModuleWindow(QStringLiteral("TFmSalarySumEmYear"),
                         SingleInstanceFactory<TFmSalarySumEmYear>(FmSalarySumEmYear));
}
