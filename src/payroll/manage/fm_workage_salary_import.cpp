/*
 * Connects the salary month handed over in ModuleArgs to the work-age window in salary mode. It
 * builds a SalaryMonth, passes the window its setup together with a writer for each employee, and
 * adds a runner that wraps all the writes of one import in a single exclusive transaction under
 * the month's lock.
 */
#include "payroll/manage/fm_workage_salary_import.h"

#include "core/datamodule/dm_hrms.h"
#include "employees/workage/fm_workage_manage.h"
#include "payroll/manage/month_handover.h"
#include "payroll/month/stored_month_row.h"
#include "platform/db/database.h"

bool runWorkAgeSalaryImport(QWidget *owner, const ModuleArgs &month, const SalaryItemWriter &writer)
{
    namespace handover = payroll::handover;
    // A missing key gives 0 or an empty month text. The two positions below default to -1 instead.
    const payroll::SalaryMonth salaryMonth{month.value(handover::BatchNo).toInt(),
                                           month.value(handover::SuitNo).toInt(),
                                           month.value(handover::Date).toString()};
    // The window's setup lists the set before the batch, while SalaryMonth lists the batch first.
    return RunWorkAgeForSalary(owner,
                               {salaryMonth.SuitNo, salaryMonth.BatchNo, salaryMonth.Date,
                                month.value(handover::DeptNo).toString(), month.value(handover::Posit, -1).toInt(),
                                month.value(handover::Posit2, -1).toInt()},
                               // The window lists the month's employees: each age goes into
                               // his stored row, and a row gone stops the whole import.
                               [writer, salaryMonth](int emplyId, int position, double value) {
                                   // Zero rows changed means the employee's stored row is gone.
                                   // The throw leaves writes() before the commit is reached.
                                   if (writer(DMhrms->ADOConnectionHrms, salaryMonth, emplyId, position, value) == 0)
                                       throw platform::RecordChangedError();
                               },
                               [](const std::function<void()> &writes) {
                                   platform::ExclusiveTransaction transaction(DMhrms->ADOConnectionHrms,
                                                                              payroll::SalaryMonthLock);
                                   writes();
                                   // The commit is reached only after every write has returned
                                   // without throwing.
                                   transaction.commit();
                               });
}
