#pragma once

#include "platform/db/row_version.h"

#include <QList>
#include <QString>

namespace platform {
class Database;
}

namespace payroll {

struct SuitEntry {
    int suitNo = 0;
    QString name;
    platform::RowVersion version; // the row as read, for a save's check
};

struct SalaryItemRow {
    int itemNo = 0;
    QString name;
    double value = 0.0;
    int kind = 1; // 1 earning, 0 deduction
    QString formula;
    QString formulaText;
    platform::RowVersion version; // the row as read, for a save's check
};

// The reads of account sets and their items that several windows share.
// A database failure is thrown as platform::DbError.
QList<SuitEntry> readLiveSuits(platform::Database &db);               // GBK name order
QList<SalaryItemRow> readSuitItems(platform::Database &db, int suitNo); // ascending item number

} // namespace payroll
