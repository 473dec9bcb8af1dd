#pragma once

#include "payroll/month/salary_month.h"
#include "platform/db/prepared_statement.h"

namespace payroll {

// Rewrites the existing rows of one month, set and batch in place, with a
// statement prepared once: fTotal = the last item, fItem1..fItem<n> = the
// items, every later item column NULL. The row then holds what deleting it
// and inserting it anew would give. The caller holds the transaction.
class SalaryRowUpdater {
public:
    // Throws platform::DbError.
    SalaryRowUpdater(platform::Database &db, const SalaryMonth &month, int itemCount);

    // `row`: fTotal, then items 1..n, each within the stored number's range
    // (the caller refuses the others as the row writer does).
    void write(int emplyId, const double *row);

private:
    int m_itemCount;
    platform::PreparedStatement m_update;
    int m_employeePosition = 0;
};

} // namespace payroll
