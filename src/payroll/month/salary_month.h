#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace platform {
class Database;
}

namespace payroll {

// A row of the salary sheet has this many item columns (fItem1..fItem50), so
// a month, and so a set, holds at most this many items.
constexpr int MaxSalaryItems = 50;

// A salary month: the batch of its creation run, the account set and the
// month text "yyyy-mm".
struct SalaryMonth {
    int BatchNo = 0;
    int SuitNo = 0;
    QString Date;
};

// "yyyy-mm": the year, "-", the last two characters of "00" + the month number.
QString salaryMonthText(int year, int month);

// "fItem<k>" for k = 1..50; empty for any other k.
QString itemColumnName(int k);

// One row of a month's frozen item list.
struct SalaryMonthItem {
    int SalaryItemNo = 0;
    QString ItemsName;
    QString Formula;
    bool operator==(const SalaryMonthItem &) const = default;
};

// The month's item list: its stsyTitle rows in ascending item number. The
// item at position k (from 1) is stored in fItem<k>.
QList<SalaryMonthItem> loadSalaryMonthItems(platform::Database &db, const SalaryMonth &month);

// The 1-based position of the item of that name in the list (exact
// comparison), -1 when there is none.
int itemPosition(const QList<SalaryMonthItem> &items, const QString &itemsName);

// Writes one item column of one employee's row of the month; fTotal and the
// formula items are refreshed by the next recomputation. Returns the rows
// changed (0 when the employee has no row of that month, batch and set).
// Throws std::out_of_range for a position outside 1..50.
int updateSalaryItemValue(platform::Database &db, const SalaryMonth &month, int employeeId, int position,
                          double value);

} // namespace payroll

// Handed to windows in their opening values (the print dialog's "ItemSql").
Q_DECLARE_METATYPE(payroll::SalaryMonth)
