#pragma once

#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The salary memo: one remark per employee for the current month, kept in the
// employee's own row (sthrEmployee.sServer5) and cleared by department once printed.
namespace payroll {

struct SalaryMemo {
    QString Name;
    QString Memo;
};

// The employee's name and memo; nothing when there is no such employee.
// Throws platform::DbError.
std::optional<SalaryMemo> loadSalaryMemo(platform::Database &db, int employeeId);
// Stores the memo whole; returns the rows changed. Throws platform::DbError.
int saveSalaryMemo(platform::Database &db, int employeeId, const QString &memo);
// Empties the memos of the department subtree, except those of employees
// marked deleted; returns the rows changed. Throws platform::DbError.
int clearSalaryMemos(platform::Database &db, const QString &deptCode);

} // namespace payroll
