#pragma once

#include "payroll/month/salary_month.h"

#include <QString>
#include <functional>

namespace platform {
class Database;
}

namespace payroll {

// Told after each row: rows done so far, rows in all.
using RecountProgress = std::function<void(int done, int total)>;

// Recomputes every row of the month whose employee's department code begins
// with `deptCode`, in ascending employee number: the row's values are loaded
// into the month's item list, the items with a formula are evaluated in item
// order, and the row is written again. One transaction: when a formula is
// refused or a statement fails, the month stays as it was and the error
// (platform::DbError) goes to the caller. A row whose computed values equal
// the stored ones bit for bit is left as it is. Returns the rows recomputed.
int RecountSalaryMonth(platform::Database &db, const SalaryMonth &month, const QString &deptCode,
                       const RecountProgress &progress = {});

} // namespace payroll
