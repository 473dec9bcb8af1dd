#pragma once

#include "payroll/month/salary_month.h"
#include "payroll/formula/suit_items.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

namespace payroll {

// The reads and writes of the salary entry windows. Each throws
// platform::DbError when the engine refuses.

// One employee of a month, for stepping through it.
struct MonthEmployee {
    int EmplyId = 0;
    QString EmplyNo;
    QString Name;
    bool operator==(const MonthEmployee &) const = default;
};

// The employees of the department subtree with a row of the month (batch,
// set and month text), by employee number.
std::vector<MonthEmployee> loadMonthEmployees(platform::Database &db, const SalaryMonth &month,
                                              const QString &deptCode);

// fItem1..fItem<itemCount> of the employee's row of the month text; empty
// when the employee has no row. `version` receives the row as read, every
// column (or that there is none), for the card's save.
std::vector<long double> loadEmployeeValues(platform::Database &db, int emplyId, const QString &date,
                                            int itemCount, platform::RowVersion &version);

// Fills `items` with the month's item numbers and stored formulas; values 0.
void fillMonthItems(const QList<SalaryMonthItem> &monthItems, TSuitArray &items);

// A typed amount of the item `item`; an empty text is 0. Throws
// platform::NumberTextError for anything that is not a number and
// platform::NumberRangeError for a number beyond a double.
long double readAmount(const QString &text, const QString &item);

// Computes, in item order, every item with a stored formula; an item whose
// formula is its own token keeps its value. Throws platform::DbError when the
// engine refuses a formula.
void computeItems(TSuitArray &items);

// The card's save: every text is read first, the items are filled into
// `items` and computed, and the employee's row is written in one
// transaction. A text that is no number ("“-”不是有效的数值") or a value
// beyond a stored amount ("数值超出范围：" and the item) is refused under
// "错误" and nothing is written. A row another copy changed, added or deleted
// since `version` was read is refused with platform::RecordChangedError and
// nothing is written; after the save `version` is the row as written.
platform::Done saveCardRow(platform::Database &db, const SalaryMonth &month, int emplyId,
                           const QList<SalaryMonthItem> &monthItems, const QStringList &texts, TSuitArray &items,
                           platform::RowVersion &version);

} // namespace payroll

namespace payroll {

// The set's name; empty when there is no such set.
QString loadSuitName(platform::Database &db, int suitNo);

} // namespace payroll
