/*
 * Reads and writes the salary-month amounts the tax windows use. loadMonthIncome builds one SELECT
 * over the month's salary detail joined to the employees. It turns item positions into column
 * names through checkedColumn and binds the month and department as parameters. writeMonthItems
 * runs the caller's as-stored check and then every employee's writes inside one exclusive
 * transaction under SalaryMonthLock, and turns the exceptions it expects into notices instead of
 * letting them escape.
 */
#include "payroll/tax/month_tax_store.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "payroll/month/stored_month_row.h"

#include <stdexcept>

namespace payroll::tax {

namespace {

// Only a name from itemColumnName ever reaches the SQL text. An empty name means the position has
// no column, so the query stops before it is built.
QString checkedColumn(int position)
{
    const QString column = itemColumnName(position);
    if (column.isEmpty())
        throw platform::DbError(QStringLiteral("salary item position out of range: ") + QString::number(position));
    return column;
}

} // namespace

std::vector<MonthIncomeRow> loadMonthIncome(platform::Database &db, const SalaryMonth &month, int position,
                                            int secondPosition, const QString &deptCode)
{
    const QString amountColumn = checkedColumn(position);
    // A second position of 0 or less adds no fSecond column, and every row's second then stays
    // 0.0.
    const QString secondColumn = secondPosition > 0 ? checkedColumn(secondPosition) : QString();
    QString sql = QStringLiteral("SELECT sthrEmployee.iEmplyID,sthrEmployee.sEmplyNo,sthrEmployee.sName,"
                                 "stsySalaryDetail.")
                  + amountColumn + QStringLiteral(" AS fAmount");
    if (!secondColumn.isEmpty())
        sql += QStringLiteral(",stsySalaryDetail.") + secondColumn + QStringLiteral(" AS fSecond");
    // Sorting on the id after the employee number gives equal numbers a fixed order, so an
    // unchanged month read twice yields the same sequence of rows.
    sql += QStringLiteral(" FROM stsySalaryDetail,sthrEmployee WHERE stsySalaryDetail.iBatchNo=:Batch "
                          "AND stsySalaryDetail.sDate=:Month AND stsySalaryDetail.iSuitNo=:Suit "
                          "AND sthrEmployee.iEmplyID=stsySalaryDetail.iEmplyID AND ")
           + deptSubtreeCondition(QStringLiteral("sthrEmployee.sDeptNo"), QStringLiteral("Dept"))
           + QStringLiteral(" ORDER BY sthrEmployee.sEmplyNo, sthrEmployee.iEmplyID");
    platform::Query q(db);
    q.setSql(sql);
    q.bind(QStringLiteral("Batch"), month.BatchNo)
        .bind(QStringLiteral("Month"), month.Date)
        .bind(QStringLiteral("Suit"), month.SuitNo);
    bindDeptSubtree(q, QStringLiteral("Dept"), deptCode);
    q.open();
    std::vector<MonthIncomeRow> rows;
    rows.reserve(q.recordCount());
    q.forEachRow([&] {
        rows.push_back(MonthIncomeRow{q.asInt(QStringLiteral("iEmplyID")), q.asString(QStringLiteral("sEmplyNo")),
                                      q.asString(QStringLiteral("sName")), q.asFloat(QStringLiteral("fAmount")),
                                      secondColumn.isEmpty() ? 0.0 : q.asFloat(QStringLiteral("fSecond"))});
    });
    return rows;
}

platform::Done writeMonthItems(platform::Database &db, const SalaryMonth &month,
                               const std::vector<EmployeeWrite> &rows, const std::function<void()> &checkAsStored)
{
    const platform::Notice failed{QStringLiteral("错误"), QStringLiteral("保存数据出现错误！"),
                                  platform::NoticeKind::DatabaseError, false};
    try {
        platform::ExclusiveTransaction transaction(db, SalaryMonthLock);
        // The check runs after the lock is taken, so what it compares and what the loop writes are
        // the same stored state. A RecordChangedError from it reaches the catch below before any
        // row is written.
        if (checkAsStored)
            checkAsStored();
        for (const EmployeeWrite &row : rows) {
            QList<ItemValue> values;
            for (const ItemWrite &item : row.items)
                if (item.position > 0)
                    values.append({item.position, item.value});
            writeStoredMonthItems(db, month, row.employeeId, values, row.asRead);
        }
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return failed;
    } catch (const std::out_of_range &) {
        return failed;
    }
    return platform::Done::done();
}

} // namespace payroll::tax
