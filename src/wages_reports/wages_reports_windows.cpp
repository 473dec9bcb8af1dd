/*
 * Registers every window of the salary report module with the dispatcher. Most are registered by
 * their own area's functions, in turn; the three below are registered here directly. The two
 * single windows each pass their global pointer to the factory. The statistics window gets a
 * factory pair whose first entry yields no window, so it opens only through the argument-taking
 * entry, which makes a fresh dialog each call.
 */
#include "wages_reports/wages_reports_windows.h"

#include "core/modules/module_registry.h"
#include "wages_reports/chart/fm_salary_chart.h"
#include "wages_reports/deptyear/fm_stat_dept_salary.h"
#include "wages_reports/ledger/ledger_windows.h"
#include "wages_reports/payout/payout_windows.h"
#include "wages_reports/piecework/piecework_windows.h"
#include "wages_reports/report/fm_salary_print_set.h"
#include "wages_reports/report/fm_salary_rep.h"
#include "wages_reports/report/frm_sel_date_em_salary.h"
#include "wages_reports/salary_import/fm_salary_input.h"
#include "wages_reports/timewage/time_wage_windows.h"
#include "wages_reports/transfer/frm_inport_wage_salary.h"
#include "wages_reports/wagestats/fm_generstatsear.h"

void RegisterWagesReportsWindows()
{
    RegisterSalaryReportFormWindow();
    RegisterTimeWageWindows();
    RegisterPieceworkWindows();
    RegisterSalaryPrintSetWindow();
    RegisterSelDateEmSalaryWindow();
    RegisterPayoutWindows();
    RegisterLedgerWindows();
    RegisterWageTransferWindows();
    RegisterSalaryInputWindow();

    // The department salary year report, a single window beside the payroll window.
    RegisterModuleWindow(QStringLiteral("TFmStatDeptSalary"), SingleInstanceFactory<TFmStatDeptSalary>(FmStatDeptSalary));

    // The department salary chart, a single maximised window beside the payroll window.
    RegisterModuleWindow(QStringLiteral("TFmSalaryChart"), SingleInstanceFactory<TFmSalaryChart>(FmSalaryChart));

    // The piece-rate and time-wage statistics, a new modal window for each use.
    RegisterModuleWindow(QStringLiteral("TFmgenerstatsear"),
                         {[]() -> QWidget * { return nullptr; },
                          [](const ModuleArgs &args) -> QWidget * {
                              // Each call makes a new dialog, and the global pointer is left on
                              // the newest one.
                              auto *window = new TFmgenerstatsear;
                              Fmgenerstatsear = window;
                              // A missing StatKind argument reads as 0, and FormShow then leaves
                              // the statistics strip empty.
                              window->StatKind = args.value(QStringLiteral("StatKind")).toInt();
                              return window;
                          },
                          {}});
}
