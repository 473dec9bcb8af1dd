#pragma once

#include "core/core_windows.h"
#include "employees/employee_windows.h"
#include "hr_records/hr_records_windows.h"
#include "payroll/payroll_windows.h"
#include "statistics_import/statistics_import_windows.h"
#include "wages_reports/wages_reports_windows.h"

// Registers the windows of every library with the dispatcher: the program's
// start does, and so do the tests that go through every window it knows.
inline void RegisterEveryWindow()
{
    RegisterCoreWindows();
    RegisterEmployeeWindows();
    RegisterPayrollWindows();
    RegisterWagesReportsWindows();
    RegisterStatisticsImportWindows();
    RegisterHrRecordsWindows();
}
