#pragma once

#include "payroll/month/salary_month.h"
#include "payroll/month/stored_month_row.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace platform {
class Database;
}

// The tax windows' side of a salary month: the amounts they compute from and
// the results they write back.
namespace payroll::tax {

// One employee of the month with the item amounts read.
struct MonthIncomeRow {
    int employeeId = 0;
    QString employeeNo;
    QString name;
    double amount = 0; // the item at the position asked for
    double second = 0; // the second item asked for (the year-end bonus), 0 without one
    bool operator==(const MonthIncomeRow &) const = default;
};

// The employees of the month in the department and its sub-departments, in
// employee number order, with the item at `position` and, when
// `secondPosition` is given (above 0), that item too. Throws
// platform::DbError on a failed query or a position outside 1..50.
std::vector<MonthIncomeRow> loadMonthIncome(platform::Database &db, const SalaryMonth &month, int position,
                                            int secondPosition, const QString &deptCode);

// One employee's values and the item positions they go to (a position of 0
// or less is not written).
struct ItemWrite {
    int position = -1;
    double value = 0;
};
struct EmployeeWrite {
    int employeeId = 0;
    QList<ItemWrite> items;
    // Items of his row the values were computed from, as read: written only
    // while the row still holds them.
    QList<ItemAsRead> asRead = {};
};

// Writes every employee's values into his stored row of the month, in one
// transaction under the month's lock: a failure leaves the month as it was
// and gives "保存数据出现错误！" (caption "错误"). `checkAsStored` runs first
// inside the transaction (what the values were computed from, as stored; it
// throws platform::RecordChangedError); a change it finds, or an employee's
// row gone, writes nothing and gives RecordChangedError's notice.
platform::Done writeMonthItems(platform::Database &db, const SalaryMonth &month,
                               const std::vector<EmployeeWrite> &rows,
                               const std::function<void()> &checkAsStored = {});

} // namespace payroll::tax
