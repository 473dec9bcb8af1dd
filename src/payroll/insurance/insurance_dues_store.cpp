/*
 * Reads, with one parameterised query, the insured employees' monthly personal insurance subtotals
 * for a department subtree and period, and turns each row into an InsuranceDue.
 */
#include "payroll/insurance/insurance_dues_store.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace payroll {

// Year and month bounds apply separately. For example, 2023-02 to 2024-03 keeps months 2 and 3 of
// both 2023 and 2024.
QList<InsuranceDue> loadInsuranceDues(platform::Database &db, const QString &deptCode, int beginYear, int beginMonth,
                                      int endYear, int endMonth)
{
    platform::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT Man.sEmNo, Man.sName, Data.iEmplyID, Data.iYear, Data.iMonth, Data.fInsValSumP "
        "FROM hrInsManInfo Man, hrSocInsItem Data WHERE (Man.iEmplyID=Data.iEmplyID) AND (Data.iYear>=:BeginYear) "
        "AND (Data.iMonth>=:BeginMonth) AND (Data.iYear<=:EndYear) AND (Data.iMonth<=:EndMonth) "
        "AND Man.sDeptNo LIKE :DeptNo ORDER BY Man.sEmNo, Data.iEmplyID, Data.iYear, Data.iMonth"));
    q.bind(QStringLiteral("BeginYear"), beginYear)
        .bind(QStringLiteral("BeginMonth"), beginMonth)
        .bind(QStringLiteral("EndYear"), endYear)
        .bind(QStringLiteral("EndMonth"), endMonth)
        .bind(QStringLiteral("DeptNo"), QString(deptCode + QLatin1Char('%')));
    q.open();
    QList<InsuranceDue> dues;
    dues.reserve(q.recordCount());
    q.forEachRow([&] {
        InsuranceDue due{q.asString(QStringLiteral("sEmNo")), q.asInt(QStringLiteral("iEmplyID")),
                         q.asString(QStringLiteral("sName")), q.asInt(QStringLiteral("iYear")),
                         q.asInt(QStringLiteral("iMonth")), std::nullopt};
        // A null subtotal stays std::nullopt, which the dialog shows as empty.
        if (!q.isNull(QStringLiteral("fInsValSumP")))
            due.SumP = q.asFloat(QStringLiteral("fInsValSumP"));
        dues.append(due);
    });
    return dues;
}

} // namespace payroll
