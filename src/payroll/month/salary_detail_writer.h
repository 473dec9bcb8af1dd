#pragma once

#include "payroll/formula/suit_items.h"
#include "platform/db/prepared_statement.h"

#include <QString>
#include <vector>

namespace payroll {

// Writes whole salary rows of one item count with statements prepared once:
// delete the employee's rows of the month text (whatever the set and batch),
// then insert the row. The caller holds the transaction.
class SalaryDetailWriter {
public:
    // Throws platform::DbError; an item count above 50 names a column the
    // table does not have, which the engine refuses.
    SalaryDetailWriter(platform::Database &db, int itemCount);

    // A value beyond the range of the stored number (infinity as a double)
    // is never written: throws platform::DbError naming the item, the
    // employee and the value, before anything of the row is written.
    void write(int batchNo, int emplyId, int suitNo, const QString &salaryDate, const TSuitArray &items);

private:
    platform::Database &m_db;
    int m_itemCount;
    std::vector<int> m_itemPositions;
    int m_deleteEmply, m_deleteDate;
    int m_insertEmply, m_insertDate, m_insertBatch, m_insertSuit, m_insertTotal;
    platform::PreparedStatement m_delete;
    platform::PreparedStatement m_insert;
};

// Throws platform::DbError naming the item, the employee and the value when
// one of the items 1..itemCount is beyond the range of the stored number.
void refuseValuesOutOfRange(platform::Database &db, int emplyId, const TSuitArray &items, int itemCount);

// A key given as text (employee id, set number) as the integer it stores;
// throws platform::DbError naming `what` when the text is no integer.
int integerKey(const QString &text, const QString &what);

} // namespace payroll
