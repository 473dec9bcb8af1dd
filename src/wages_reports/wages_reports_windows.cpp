#include "wages_reports/wages_reports_windows.h"

#include "core/modules/module_registry.h"
#include "wages_reports/piecework/piecework_windows.h"
#include "wages_reports/report/fm_salary_print_set.h"
#include "wages_reports/report/fm_salary_rep.h"
#include "wages_reports/salary_import/fm_salary_input.h"
#include "wages_reports/timewage/time_wage_windows.h"
#include "wages_reports/transfer/frm_inport_wage_salary.h"

void RegisterWagesReportsWindows()
{
    RegisterSalaryReportFormWindow();
    RegisterTimeWageWindows();
    RegisterPieceworkWindows();
    RegisterSalaryPrintSetWindow();
    RegisterWageTransferWindows();
    RegisterSalaryInputWindow();
}
