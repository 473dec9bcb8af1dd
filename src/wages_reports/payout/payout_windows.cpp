/*
 * Registers the salary payout window under its class name with a single-instance factory.
 */
#include "wages_reports/payout/payout_windows.h"

#include "core/modules/module_registry.h"
#include "wages_reports/payout/fm_salary_pay_out.h"

void RegisterPayoutWindows()
{
    RegisterModuleWindow(QStringLiteral("TFmSalaryPayOut"), SingleInstanceFactory<TFmSalaryPayOut>(FmSalaryPayOut));
}
