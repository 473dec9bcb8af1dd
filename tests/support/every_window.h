#pragma once

#include "core/core_windows.h"
#include "employees/employee_windows.h"
#include "hr_records/hr_records_windows.h"
#include "payroll/payroll_windows.h"
#include "statistics_import/statistics_import_windows.h"
#include "wages_reports/wages_reports_windows.h"

namespace testing_support {

// Registers the windows of every library with the dispatcher, as the program
// does at its start (for tests that link every library).
inline void registerEveryWindow()
{
    RegisterCoreWindows();
    RegisterEmployeeWindows();
    RegisterPayrollWindows();
    RegisterWagesReportsWindows();
    RegisterStatisticsImportWindows();
    RegisterHrRecordsWindows();
}

} // namespace testing_support
