#include "payroll/payroll_windows.h"

#include "core/modules/module_registry.h"
#include "payroll/agent/frm_suit_agent.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/newmonth/frm_new_salary.h"
#include "payroll/salary_list_globals.h"
#include "payroll/suits/frm_suit.h"
#include "payroll/tax/tax_windows.h"
#include "platform/report/report_expression.h"
#include "platform/text/number_format.h"

void RegisterPayrollWindows()
{
    // Reports format amounts as the payroll window shows them.
    platform::reportFormatting().salaryNumberMask = [] { return SalaryNumberMask; };
    platform::reportFormatting().formatFloat = [](double value, const QString &mask) {
        return platform::formatFloat(mask, value);
    };

    RegisterModuleWindow(QStringLiteral("TFrmSuit"), SingleInstanceFactory<TFrmSuit>(FrmSuit));

    // The payroll window.
    RegisterModuleWindow(QStringLiteral("TFrmSalaryManage"), SingleInstanceFactory<TFrmSalaryManage>(FrmSalaryManage));

    // The set assignment window.
    RegisterModuleWindow(QStringLiteral("TFmSuitAgent"), SingleInstanceFactory<TFmSuitAgent>(FmSuitAgent));

    // The new-salary-month dialog, opened from the payroll window.
    RegisterNewSalaryDialog();

    // The income tax window and the special tax calculator.
    RegisterTaxWindows();
}
