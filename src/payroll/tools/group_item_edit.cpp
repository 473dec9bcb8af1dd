/*
 * Reads item names for the batch edit tool and applies one arithmetic change to a single item
 * column across many employees' rows of a month. updateGroupItems parses the value and builds an
 * UPDATE from assignment. In one exclusive transaction under SalaryMonthLock it confirms the item
 * still sits at the position and computes every row's result with applied, refusing any out of
 * range. Only then does it update each employee; a missing row aborts everything before the
 * commit.
 */
#include "payroll/tools/group_item_edit.h"

#include "payroll/month/stored_month_row.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <stdexcept>

namespace payroll {

namespace {

// Only the column name is spliced into the SQL, and it comes from itemColumnName; the number is
// bound as :Value. For example, Add on column C gives "C=(C+:Value)". A value outside the enum
// throws.
QString assignment(const QString &column, GroupFunction function)
{
    switch (function) {
    case GroupFunction::Replace:
        return column + QStringLiteral("=:Value");
    case GroupFunction::Add:
        return column + QStringLiteral("=(") + column + QStringLiteral("+:Value)");
    case GroupFunction::Subtract:
        return column + QStringLiteral("=(") + column + QStringLiteral("-:Value)");
    case GroupFunction::Multiply:
        return column + QStringLiteral("=(") + column + QStringLiteral("*:Value)");
    case GroupFunction::Divide:
        return column + QStringLiteral("=(") + column + QStringLiteral("/:Value)");
    }
    throw std::invalid_argument("unknown group function");
}

// What the assignment makes of a stored value, computed as the engine does.
double applied(double stored, GroupFunction function, double value)
{
    switch (function) {
    case GroupFunction::Replace: return value;
    case GroupFunction::Add: return stored + value;
    case GroupFunction::Subtract: return stored - value;
    case GroupFunction::Multiply: return stored * value;
    case GroupFunction::Divide: return stored / value;
    }
    throw std::invalid_argument("unknown group function");
}

// A result beyond a double would be stored as infinite by one engine and
// refused by the other: it is refused before anything is written.
void refuseResultsOutOfRange(platform::Database &db, const SalaryMonth &month, const QString &column,
                             GroupFunction function, double value, const QList<int> &employeeIds,
                             const QString &itemName)
{
    // One query is rebound and reopened per employee. storedFloat is called only for its range
    // check on each result; its return value is discarded. An employee with no row yields nothing
    // here, and the update later throws for that row.
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT ") + column
             + QStringLiteral(" FROM stsySalaryDetail WHERE iBatchNo=:Batch AND sDate=:Month AND iSuitNo=:Suit "
                              "AND iEmplyID=:Employee"));
    for (const int employeeId : employeeIds) {
        q.bind(QStringLiteral("Batch"), month.BatchNo)
            .bind(QStringLiteral("Month"), month.Date)
            .bind(QStringLiteral("Suit"), month.SuitNo)
            .bind(QStringLiteral("Employee"), employeeId);
        q.open();
        q.forEachRow([&] { platform::storedFloat(applied(q.asFloat(column), function, value), itemName); });
    }
}

} // namespace

QStringList loadGroupItemNames(platform::Database &db, int suitNo, int batchNo)
{
    platform::Query q(db);
    // DISTINCT applies to the name and number together, so a name stored under two item numbers
    // appears twice, in item number order.
    q.setSql(QStringLiteral("SELECT DISTINCT sItemsName,iSalaryItemNo From stsyTitle WHERE iSuitNo=:SuitNo AND "
                            "iBatchNo=:BatchNo ORDER BY iSalaryItemNo"));
    q.bind(QStringLiteral("SuitNo"), suitNo).bind(QStringLiteral("BatchNo"), batchNo);
    q.open();
    QStringList names;
    q.forEachRow([&] { names.append(q.asString(QStringLiteral("sItemsName"))); });
    return names;
}

int updateGroupItems(platform::Database &db, const SalaryMonth &month, int position, GroupFunction function,
                     const QString &valueText, const QList<int> &employeeIds, const QString &itemName)
{
    const QString column = itemColumnName(position);
    if (column.isEmpty())
        throw std::out_of_range("salary item column out of range");
    // A value that is not a number returns 0 before the transaction starts, so nothing is locked
    // or changed.
    const std::optional<double> number = platform::strToStoredFloat(valueText.trimmed(), itemName);
    if (!number)
        return 0;
    const double value = *number;
    // The old engine refused a division by zero row by row.
    if (function == GroupFunction::Divide && value == 0)
        return 0;
    const QString sql = QStringLiteral("UPDATE stsySalaryDetail SET ") + assignment(column, function)
                        + QStringLiteral(" WHERE iBatchNo=:Batch AND sDate=:Month AND iSuitNo=:Suit "
                                         "AND iEmplyID=:Employee");
    int changed = 0;
    // Commit happens only at the end, so any throw below leaves the transaction uncommitted.
    platform::ExclusiveTransaction transaction(db, SalaryMonthLock);
    // The item at that position, and every listed employee's row, as stored.
    if (itemPosition(loadSalaryMonthItems(db, month), itemName) != position)
        throw platform::RecordChangedError();
    refuseResultsOutOfRange(db, month, column, function, value, employeeIds, itemName);
    for (const int employeeId : employeeIds) {
        const int rows = db.execute(sql, {{QStringLiteral("Value"), value},
                                          {QStringLiteral("Batch"), month.BatchNo},
                                          {QStringLiteral("Month"), month.Date},
                                          {QStringLiteral("Suit"), month.SuitNo},
                                          {QStringLiteral("Employee"), employeeId}});
        // If the third of three employees has no row, the first two updates are discarded with the
        // transaction and RecordChangedError is thrown.
        if (rows == 0)
            throw platform::RecordChangedError();
        // The returned count is the sum of rows affected across all employees.
        changed += rows;
    }
    transaction.commit();
    return changed;
}

} // namespace payroll
