#pragma once

#include "platform/db/row_version.h"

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
    platform::RowVersion Version; // the memo as read, for its save's check
};

// The employee's name and memo; nothing when there is no such employee.
// Throws platform::DbError.
std::optional<SalaryMemo> loadSalaryMemo(platform::Database &db, int employeeId);
// Stores the memo whole over the memo as read (`read`, from loadSalaryMemo),
// which then holds the memo as stored. An employee another copy deleted, or
// whose memo it changed, since (or none read) throws
// platform::RecordChangedError and nothing is stored. Throws platform::DbError.
void saveSalaryMemo(platform::Database &db, platform::RowVersion &read, const QString &memo);
// Empties the memos of the department subtree, except those of employees
// marked deleted; returns the rows changed. Throws platform::DbError.
int clearSalaryMemos(platform::Database &db, const QString &deptCode);

} // namespace payroll
