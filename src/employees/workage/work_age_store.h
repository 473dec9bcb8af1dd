#pragma once

#include "platform/db/row_version.h"
#include "platform/db/sql_statement.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace platform {
class Database;
}

// The rows and writes of the work-age window. Each call throws
// platform::DbError when the engine refuses.
namespace work_age {

// Employees of a department subtree by the status box's index: 0 all but
// the deleted, 1 on the job, 2 left, 3 probation, 4 not filled in.
platform::SqlStatement employeeListStatement(const QString &deptCode, int kind);

// The employees of a salary month of the department subtree, of every
// status, in number order.
struct SalaryMonthKey {
    int suitNo = 0;
    int batchNo = 0;
    QString date; // "yyyy-mm"
    QString deptNo;
};
platform::SqlStatement salaryMonthStatement(const SalaryMonthKey &key);

struct Employee {
    int id = 0;
    QString number, name, sex, dept, title;
    int flag = 0;
    QString workTime, workAge, inTime, outTime, workAgeInCorp;
    // His row as read: the status, the dates the ages are computed from and
    // the ages stored, what a save of his ages checks.
    platform::RowVersion version;
};
std::vector<Employee> readEmployees(platform::Database &db, const platform::SqlStatement &sql);

// The two ages to store for one employee, over his row as listed.
struct AgeWrite {
    platform::RowVersion listed;
    int workAge = 0;
    int workAgeInCorp = 0;
};
// Stores the ages in one transaction, each employee's write on its own: a
// write that fails is left out and its employee given back, the others are
// stored. An employee another copy changed or deleted since his list was
// read refuses them all (platform::RecordChangedError), nothing stored.
QList<int> SaveWorkAges(platform::Database &db, const std::vector<AgeWrite> &writes);

// Writes one item value of one employee's row of the month; the caller
// binds the month. Throws on a position outside the month's columns.
using SalaryItemWriter = std::function<void(int emplyId, int position, double value)>;
// Runs the writes of one import as one: all of them land, or (a row of the
// month another computer deleted: platform::RecordChangedError) none.
using SalaryImportRun = std::function<void(const std::function<void()> &writes)>;

} // namespace work_age
