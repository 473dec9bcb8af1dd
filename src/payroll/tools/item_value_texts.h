#pragma once

#include "payroll/month/salary_month.h"

#include <QList>
#include <QString>

namespace platform {
class Database;
}

namespace payroll {

// One value to write into an employee's row, as a list shows it.
struct ItemValueText {
    int EmplyId = 0;
    QString Text;
};

// Writes each value into the item at `position` (1..50) of the employee's row
// of the month, all in one transaction. A text that is no number (an empty
// one too) is refused and the next row follows; the refused employees are
// returned in order. A number beyond a double rolls every row back and throws
// platform::NumberRangeError naming `itemName`; an engine failure rolls every
// row back and throws platform::DbError.
QList<int> saveItemValueTexts(platform::Database &db, const SalaryMonth &month, int position,
                              const QList<ItemValueText> &values, const QString &itemName);

} // namespace payroll
