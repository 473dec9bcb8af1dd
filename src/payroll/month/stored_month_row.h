#pragma once

#include "payroll/month/salary_month.h"
#include "platform/db/row_version.h"

#include <QList>
#include <QString>

namespace platform {
class Database;
}

// Every entry into a salary month (a card, the grid, an import, a tool)
// writes only into the employee's row as it is stored, and only while the
// row still holds what the entry read and computed from; a row another
// computer deleted, moved to another set or batch, or changed in between is
// refused with platform::RecordChangedError and nothing is written.
namespace payroll {

// The lock every write into a salary month takes with its transaction
// (platform::ExclusiveTransaction): the recompute, a new month and the
// entries of one computer wait for those of another, so that what each reads
// of the month inside its transaction stays as read until it commits.
inline const QString SalaryMonthLock = QStringLiteral("salary month");

// An item of an employee's row as an entry read it: its position (1..50) and
// the value read (an empty value reads as 0, as every list shows it).
struct ItemAsRead {
    int position = 0;
    double value = 0;
    bool operator==(const ItemAsRead &) const = default;
};

// An item value an entry writes into the row.
struct ItemValue {
    int position = 0;
    double value = 0;
};

// Inside the write's transaction: the employee's row of the month (its
// text, batch and set) is stored and each item of `asRead` still holds the
// value read; a server holds the row until the commit. Throws
// platform::RecordChangedError otherwise, std::out_of_range for a position
// outside 1..50.
void checkStoredMonthRow(platform::Database &db, const SalaryMonth &month, int employeeId,
                         const QList<ItemAsRead> &asRead = {});

// Inside the write's transaction: the month's item list is stored as it was
// read (numbers, names and formulas, in order); a month another computer
// made anew or removed is refused with platform::RecordChangedError.
void checkStoredMonthItems(platform::Database &db, const SalaryMonth &month, const QList<SalaryMonthItem> &asRead);

// Writes the values into the employee's stored row of the month once
// checkStoredMonthRow found it holding `asRead`; the caller holds the
// transaction. fTotal and the formula items follow at the next recompute.
void writeStoredMonthItems(platform::Database &db, const SalaryMonth &month, int employeeId,
                           const QList<ItemValue> &values, const QList<ItemAsRead> &asRead = {});

// Inside the write's transaction: the list a window wrote from, read again
// as stored (`now`), is still the list it showed; otherwise
// platform::RecordChangedError, and the window reads its list again.
template <typename List>
void requireListedAsStored(const List &listed, const List &now)
{
    if (now != listed)
        throw platform::RecordChangedError();
}

} // namespace payroll
