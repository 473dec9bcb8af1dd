#include "payroll/payroll_windows.h"

#include "core/modules/module_registry.h"
#include "payroll/agent/frm_suit_agent.h"
#include "payroll/formats/frm_salary_date_format.h"
#include "payroll/grades/fm_rank_salary.h"
#include "payroll/insurance/fm_ins_data_input_salary.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/newmonth/frm_new_salary.h"
#include "payroll/options/frm_set_salary.h"
#include "payroll/salary_list_globals.h"
#include "payroll/suits/frm_suit.h"
#include "payroll/tax/tax_windows.h"
#include "payroll/tools/fm_logic_salary.h"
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

    // The payroll options, at the page the opener names.
    RegisterModuleWindow(QStringLiteral("TFrmSetSalary"),
                         SingleInstanceFactory<TFrmSetSalary>(
                             FrmSetSalary, [](TFrmSetSalary *w, const ModuleArgs &args) { w->applyArgs(args); }));

    // The export templates in their maintenance mode; freed when closed.
    RegisterModuleWindow(QStringLiteral("TFrmSalaryDateFormat"),
                         SingleInstanceFactory<TFrmSalaryDateFormat>(
                             FrmSalaryDateFormat, [](TFrmSalaryDateFormat *w, const ModuleArgs &args) {
                                 w->setAttribute(Qt::WA_DeleteOnClose);
                                 w->applyArgs(args);
                             }));
    // The item logic tool, an import into the payroll window's month.
    RegisterModuleWindow(QStringLiteral("TFmlogicSalary"),
                         SingleInstanceFactory<TFmlogicSalary>(
                             FmlogicSalary, [](TFmlogicSalary *w, const ModuleArgs &args) { w->ApplyArgs(args); }));

    // The insurance dues, an import into the payroll window's month.
    RegisterModuleWindow(QStringLiteral("TFmInsDataInputSalary"),
                         SingleInstanceFactory<TFmInsDataInputSalary>(
                             FmInsDataInputSalary,
                             [](TFmInsDataInputSalary *w, const ModuleArgs &args) { w->ApplyArgs(args); }));

    // The salary grades, an import into the payroll window's month.
    RegisterModuleWindow(QStringLiteral("TFmRankSalary"),
                         SingleInstanceFactory<TFmRankSalary>(
                             FmRankSalary, [](TFmRankSalary *w, const ModuleArgs &args) { w->ApplyArgs(args); }));

    // The new-salary-month dialog, opened from the payroll window.
    RegisterNewSalaryDialog();

    // The income tax window and the special tax calculator.
    RegisterTaxWindows();
}
