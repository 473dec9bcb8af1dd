#pragma once

#include "payroll/bank/bank_transfer_text.h"

namespace platform {
class Database;
}

namespace payroll {

// The rows of one salary month (month "yyyy-mm", batch, set) of the employees
// whose department code begins with `deptCode`, in ascending employee number.
// Throws platform::DbError when the statement fails.
QList<BankTransferRow> loadBankTransferRows(platform::Database &db, const QString &month, int batchNo, int suitNo,
                                            const QString &deptCode);

} // namespace payroll
