#pragma once

#include "payroll/month/salary_month.h"
#include "platform/text/search_title.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace platform {
class Database;
}

namespace payroll {

// One employee column of the payroll list: the caption is empty when the
// user did not choose the column; the field is a column of sthrEmployee.
struct ListEmColumn {
    QString Caption;
    QString Field;
    bool operator==(const ListEmColumn &) const = default;
};
using ListEmColumns = std::array<ListEmColumn, 6>;

// One entry of the set selector: a set of the month with its batch.
struct MonthSuitEntry {
    int BatchNo = 0;
    int SuitNo = 0;
    QString SuitName;
    bool operator==(const MonthSuitEntry &) const = default;
};

// One employee row of a shown month.
struct SalaryListRow {
    int EmplyId = 0;
    QString EmplyNo;
    QString Name;
    QString Sex;
    QStringList Fields;         // the six employee fields as text, in column order
    std::vector<double> Values; // fItem1..fItem<n>
};

// The queries of the payroll window. Each throws platform::DbError when the
// engine refuses, unless it says otherwise. Department conditions take the
// employees whose department code begins with the code.

// The months ("yyyy-mm") of the year with rows of the department subtree, ascending.
QStringList loadSalaryMonths(platform::Database &db, const QString &deptCode, const QString &year);

// The sets and batches of the month with rows of the subtree, by set name.
QList<MonthSuitEntry> loadMonthSuits(platform::Database &db, const QString &month, const QString &deptCode);

// The user's employee columns of the option type, in stored order (at most
// six; the rest stay empty). `chosen` receives the number of chosen columns.
ListEmColumns loadListOptions(platform::Database &db, const QString &userId, int typeId, int &chosen);

// How a month's search matches an employee's number or name; its title is
// built from the same value.
inline constexpr platform::SearchMatch SalarySearchMatch = platform::SearchMatch::Contains;

// The month's rows: without `bySearch` those of the department subtree;
// with it those of every department whose employee number or name matches
// `search` (SalarySearchMatch). Ascending employee number. A field name that is no column of
// sthrEmployee is refused with platform::DbError.
std::vector<SalaryListRow> loadSalaryRows(platform::Database &db, const SalaryMonth &month, int itemCount,
                                          const ListEmColumns &columns, const QString &deptCode, bool bySearch,
                                          const QString &search);

// The 1-based position of the first item of exactly that name in the month's
// item list; -1 when there is none or the list cannot be read.
int getItemColumnIndex(platform::Database &db, const QString &itemName, const QString &month, int batchNo,
                       int suitNo);

// The sum of the item (the last item of exactly that name in each entry's
// list) over the entries' rows of the subtree; 0 when the reading fails.
double sumItemByName(platform::Database &db, const QString &itemName, const QList<MonthSuitEntry> &entries,
                     const QString &month, const QString &deptCode);

// The sum of the net pay of the month's rows of the subtree, every set
// included; 0 when the reading fails.
double sumDeptNetPay(platform::Database &db, const QString &deptCode, const QString &month);

// Removes the employee's row of the month, set and batch (the one a list of
// that set shows); the rows of the month's other sets stay. Only the row as
// listed: a row gone, or whose items 1..n no longer hold `listedValues`,
// throws platform::RecordChangedError and nothing is deleted.
void deleteSalaryRow(platform::Database &db, int emplyId, const SalaryMonth &month,
                     const QList<double> &listedValues);

// The sum of the shown texts read back as numbers (a text that is no number
// counts 0), in the mask.
QString sumOfTexts(const QStringList &texts, const QString &mask);

} // namespace payroll
