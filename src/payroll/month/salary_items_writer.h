#pragma once

#include "payroll/month/salary_month.h"

#include <QList>
#include <memory>

namespace platform {
class Database;
class PreparedStatement;
}

namespace payroll {

// Writes several item columns of employees' rows of a month, one UPDATE per
// row through one statement prepared at construction (a batch import):
// "UPDATE stsySalaryDetail SET fItem<k>=:V<k>, ... WHERE iBatchNo=:BatchNo
// AND sDate=:Date AND iSuitNo=:SuitNo AND iEmplyID=:EmplyID". The positions
// are 1..50 (std::out_of_range otherwise, also for none); when one is given
// twice, the later value wins.
class SalaryItemsWriter {
public:
    SalaryItemsWriter(platform::Database &db, const SalaryMonth &month, const QList<int> &positions);
    ~SalaryItemsWriter();
    SalaryItemsWriter(const SalaryItemsWriter &) = delete;
    SalaryItemsWriter &operator=(const SalaryItemsWriter &) = delete;

    // `values` in the order of the positions. Returns the rows changed (0
    // when the employee has no row of that month, batch and set).
    int write(int employeeId, const QList<double> &values);

private:
    std::unique_ptr<platform::PreparedStatement> m_statement;
    QList<int> m_valuePlaces; // per position given: its parameter's place, -1 when a later one wins
    int m_employeePlace = -1;
};

} // namespace payroll
