#pragma once

#include "payroll/month/salary_month.h"
#include "payroll/formula/suit_items.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>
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

// fItem1..fItem<itemCount> of the employee's row of the month (its text,
// batch and set); none when he has no such row (his row of the month text
// under another set or batch is none of this month). `version` receives the
// row as read, every column (empty when there is none), for the card's save.
std::optional<std::vector<long double>> loadEmployeeValues(platform::Database &db, int emplyId,
                                                           const SalaryMonth &month, int itemCount,
                                                           platform::RowVersion &version);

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
// "错误" and nothing is written. The card writes only over the row it read:
// without one (`version` empty: he had no row of the month, or it could not
// be read), or when another copy changed or deleted the row, or made the
// month's item list anew, since `version` and `monthItems` were read, the
// save throws platform::RecordChangedError and nothing is written; after the
// save `version` is the row as written.
platform::Done saveCardRow(platform::Database &db, const SalaryMonth &month, int emplyId,
                           const QList<SalaryMonthItem> &monthItems, const QStringList &texts, TSuitArray &items,
                           platform::RowVersion &version);

// The grid's save of one line: the employee's row is written as the card
// writes it, in one transaction, only while it is stored as the grid read it
// (the row of the month, its items 1..n holding `asRead`) and the month's
// item list is still `monthItems`; otherwise platform::RecordChangedError
// and nothing is written.
void saveGridRow(platform::Database &db, const SalaryMonth &month, int emplyId,
                 const QList<SalaryMonthItem> &monthItems, const TSuitArray &items,
                 const std::vector<double> &asRead);

} // namespace payroll

namespace payroll {

// The set's name; empty when there is no such set.
QString loadSuitName(platform::Database &db, int suitNo);

} // namespace payroll
