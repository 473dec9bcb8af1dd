#include "payroll/tools/group_item_edit.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <stdexcept>

namespace payroll {

namespace {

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

} // namespace

QStringList loadGroupItemNames(platform::Database &db, int suitNo, int batchNo)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT DISTINCT sItemsName,iSalaryItemNo From stsyTitle WHERE iSuitNo=:SuitNo AND "
                            "iBatchNo=:BatchNo ORDER BY iSalaryItemNo"));
    q.bind(QStringLiteral("SuitNo"), suitNo).bind(QStringLiteral("BatchNo"), batchNo);
    q.open();
    QStringList names;
    q.forEachRow([&] { names.append(q.asString(QStringLiteral("sItemsName"))); });
    return names;
}

int updateGroupItems(platform::Database &db, const SalaryMonth &month, int position, GroupFunction function,
                     const QString &valueText, const QList<int> &employeeIds)
{
    const QString column = itemColumnName(position);
    if (column.isEmpty())
        throw std::out_of_range("salary item column out of range");
    const std::optional<long double> number = platform::strToFloat(valueText.trimmed());
    if (!number)
        return 0;
    const double value = double(*number);
    // The old engine refused a division by zero row by row.
    if (function == GroupFunction::Divide && value == 0)
        return 0;
    const QString sql = QStringLiteral("UPDATE stsySalaryDetail SET ") + assignment(column, function)
                        + QStringLiteral(" WHERE iBatchNo=:Batch AND sDate=:Month AND iSuitNo=:Suit "
                                         "AND iEmplyID=:Employee");
    int changed = 0;
    platform::Transaction transaction(db);
    for (const int employeeId : employeeIds)
        changed += db.execute(sql, {{QStringLiteral("Value"), value},
                                    {QStringLiteral("Batch"), month.BatchNo},
                                    {QStringLiteral("Month"), month.Date},
                                    {QStringLiteral("Suit"), month.SuitNo},
                                    {QStringLiteral("Employee"), employeeId}});
    transaction.commit();
    return changed;
}

} // namespace payroll
