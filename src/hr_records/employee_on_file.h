#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QVariantMap>

namespace platform {
class RecordSet;
}

// The employee a write gives a record to, as the window read him: another
// copy of the program may have deleted him (or changed what the record
// copies of him) between that read and the write.
namespace hr_records {

// Inside the write's transaction: the employee is there and not deleted
// (iflag 1), and each of `copied` (a column of sthrEmployee and the value the
// window read) still holds that value; otherwise platform::RecordChangedError.
// On a server his row is held until the commit, so that another copy's
// delete waits for the write.
void checkEmployeeOnFile(platform::Database &db, int emplyId, const QVariantMap &copied = {});

// Inside the post's transaction of the set's current row: when the row gives
// its record an employee (its `column`) that the stored row does not hold (a
// new row, or another employee chosen), checkEmployeeOnFile for him. A record
// keeps an employee who was deleted after it was written.
void checkChosenEmployee(platform::Database &db, const platform::RecordSet &set, const QString &column);

// Posts the set's pending row in one transaction with checkChosenEmployee;
// what post() gives. Throws platform::RecordChangedError (nothing written)
// or platform::DbError.
bool postWithChosenEmployee(platform::Database &db, platform::RecordSet &set, const QString &column);

} // namespace hr_records
