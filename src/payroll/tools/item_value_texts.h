#pragma once

#include "payroll/month/salary_month.h"
#include "payroll/month/stored_month_row.h"

#include <QList>
#include <QString>
#include <functional>

namespace platform {
class Database;
}

namespace payroll {

// One value to write into an employee's row, as a list shows it.
struct ItemValueText {
    int EmplyId = 0;
    QString Text;
    // Items of his row the value was computed from, as read: written only
    // while the row still holds them (with ItemImportBasis::intoStoredRows).
    QList<ItemAsRead> AsRead = {};
};

// How an import's list reached the month's rows.
struct ItemImportBasis {
    // Run first inside the write's transaction: throws
    // platform::RecordChangedError when what the list was read from (its
    // rows, the amounts it computed from) no longer stands as stored.
    std::function<void()> checkAsStored;
    // The list was read from the month's rows: every value goes into the
    // employee's stored row, and a row gone throws
    // platform::RecordChangedError. Otherwise an employee without a row of
    // the month is passed over.
    bool intoStoredRows = false;
};

// Writes each value into the item at `position` (1..50) of the employee's row
// of the month, all in one transaction under the month's lock. A text that
// is no number (an empty one too) is refused and the next row follows; the
// refused employees are returned in order. A number beyond a double rolls
// every row back and throws platform::NumberRangeError naming `itemName`; a
// change of another copy (see ItemImportBasis) rolls every row back and
// throws platform::RecordChangedError; an engine failure rolls every row back
// and throws platform::DbError.
QList<int> saveItemValueTexts(platform::Database &db, const SalaryMonth &month, int position,
                              const QList<ItemValueText> &values, const QString &itemName,
                              const ItemImportBasis &basis = {});

} // namespace payroll
