/*
 * Reads one item column of a month's salary rows, joined to the employees of a department subtree,
 * and applies a base floor to a value for the item logic tool.
 */
#include "payroll/tools/item_logic_store.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/money.h"

#include <stdexcept>

namespace payroll {

QList<LogicSourceRow> loadLogicSourceValues(platform::Database &db, const SalaryMonth &month,
                                            const QString &deptCode, int position)
{
    // The column name is spliced into the SQL, so a position with no column throws before any
    // query runs.
    const QString column = itemColumnName(position);
    if (column.isEmpty())
        throw std::out_of_range("salary item column out of range");
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT e.sEmplyNo, e.iEmplyID, e.sName, e.sSex, d.") + column
             + QStringLiteral(" AS fValue FROM stsySalaryDetail d INNER JOIN sthrEmployee e ON d.iEmplyID=e.iEmplyID "
                              "WHERE d.iBatchNo=:Batch AND d.sDate=:Month AND d.iSuitNo=:Suit AND ")
             + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo"))
             + QStringLiteral(" ORDER BY e.sEmplyNo, e.iEmplyID"));
    q.bind(QStringLiteral("Batch"), month.BatchNo)
        .bind(QStringLiteral("Month"), month.Date)
        .bind(QStringLiteral("Suit"), month.SuitNo);
    bindDeptSubtree(q, QStringLiteral("DeptNo"), deptCode);
    q.open();
    QList<LogicSourceRow> rows;
    rows.reserve(q.recordCount());
    q.forEachRow([&] {
        rows.append(LogicSourceRow{q.asString(QStringLiteral("sEmplyNo")), q.asInt(QStringLiteral("iEmplyID")),
                                   q.asString(QStringLiteral("sName")), q.asString(QStringLiteral("sSex")),
                                   q.asFloat(QStringLiteral("fValue"))});
    });
    return rows;
}

double applyBaseRule(double value, int base)
{
    // With a base of 1500, 1499.50 becomes 1500.0, while 1500 and 1820.25 are returned unchanged.
    return platform::amountBelow(value, base) ? double(base) : value;
}

} // namespace payroll
