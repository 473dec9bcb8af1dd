#include "payroll/manage/fm_workage_salary_import.h"

#include "core/datamodule/dm_hrms.h"
#include "employees/workage/fm_workage_manage.h"
#include "payroll/manage/month_handover.h"

bool runWorkAgeSalaryImport(QWidget *owner, const ModuleArgs &month, const SalaryItemWriter &writer)
{
    namespace handover = payroll::handover;
    const payroll::SalaryMonth salaryMonth{month.value(handover::BatchNo).toInt(),
                                           month.value(handover::SuitNo).toInt(),
                                           month.value(handover::Date).toString()};
    return RunWorkAgeForSalary(owner,
                               {salaryMonth.SuitNo, salaryMonth.BatchNo, salaryMonth.Date,
                                month.value(handover::DeptNo).toString(), month.value(handover::Posit, -1).toInt(),
                                month.value(handover::Posit2, -1).toInt()},
                               [writer, salaryMonth](int emplyId, int position, double value) {
                                   writer(DMhrms->ADOConnectionHrms, salaryMonth, emplyId, position, value);
                               });
}
