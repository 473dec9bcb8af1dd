#pragma once

#include "payroll/month/salary_month.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// The batch item edit: one item of the month changed for many employees by
// one number.
namespace payroll {

// The entries of the function list, by index.
enum class GroupFunction { Replace = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };

// The item names of the set's batch in item order, for the item box.
// Throws platform::DbError.
QStringList loadGroupItemNames(platform::Database &db, int suitNo, int batchNo);

// Changes the item at `position` (1..50) of each employee's row of the month:
// replaced by the value, or the value added, subtracted, multiplied or
// divided by it. All rows in one transaction under the month's lock, each
// employee's stored row of the month: a row gone, or the item no longer at
// that position (the month made anew elsewhere), changes nothing and throws
// platform::RecordChangedError. A value text that is no number,
// and a division by 0, change nothing and return 0; otherwise the rows
// changed. A value, or a result for any row, beyond a double changes nothing
// and throws platform::NumberRangeError naming `itemName`. An engine failure
// rolls every row back and throws platform::DbError; a position outside
// 1..50 throws std::out_of_range.
int updateGroupItems(platform::Database &db, const SalaryMonth &month, int position, GroupFunction function,
                     const QString &valueText, const QList<int> &employeeIds, const QString &itemName);

} // namespace payroll
