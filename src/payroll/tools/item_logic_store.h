#pragma once

#include "payroll/month/salary_month.h"

#include <QList>
#include <QString>

namespace platform {
class Database;
}

// The item logic tool's reading and writing: one item of the month's rows of
// a department subtree, a floor applied to it, the results written into
// another item of the same month
// (payroll/tools/item_value_texts.h).
namespace payroll {

struct LogicSourceRow {
    QString EmplyNo;
    int EmplyId = 0;
    QString Name;
    QString Sex;
    double Value = 0;
    bool operator==(const LogicSourceRow &) const = default;
};

// The month's rows (batch, month, set) of the employees of the department
// subtree, with the value of the item at `position` (1..50), in ascending
// employee number. Throws platform::DbError, std::out_of_range for a bad position.
QList<LogicSourceRow> loadLogicSourceValues(platform::Database &db, const SalaryMonth &month,
                                            const QString &deptCode, int position);

// The floor: a value below the base, to the cent, counts as the base; others
// stay.
double applyBaseRule(double value, int base);

} // namespace payroll
