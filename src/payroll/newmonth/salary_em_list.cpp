/*
 * Reads the new-month pick list: every employee of a department subtree whose flag is not 1, with
 * the name of their set, ordered by employee number.
 */
#include "payroll/newmonth/salary_em_list.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace payroll {

QList<PickEmployee> listPickEmployees(platform::Database &db, const QString &deptCode)
{
    platform::Query q(db);
    // The two left joins keep employees with no set, whose set name comes back null and reads as
    // an empty string; an employee assigned to several sets yields one row per set.
    q.setSql(QStringLiteral("SELECT e.iEmplyID, e.sName, e.sEmplyNo, e.sSex, e.sDept, e.sTitle, e.sSalaryRank, "
                            "s.sSuitName FROM (sthrEmployee e LEFT JOIN stsyEmandSuit a ON a.iEmplyID=e.iEmplyID) "
                            "LEFT JOIN stsysuit s ON s.iSuitNo=a.iSuitNo "
                            "WHERE e.iFlag<>1 AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo")) + QStringLiteral(" ORDER BY e.sEmplyNo"));
    q.bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    q.open();
    QList<PickEmployee> rows;
    q.forEachRow([&] {
        // Columns are read by position, so the SELECT list must stay in the order of the
        // PickEmployee fields.
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
    });
    q.close();
    return rows;
}

} // namespace payroll
