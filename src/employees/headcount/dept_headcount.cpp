/*
 * Reads a department's headcount limit and its on-the-job count in two queries on the same
 * connection. When the department row is missing, or its limit is not switched on, the default is
 * returned (limit -1, count 0) and no count is run.
 */
#include "employees/headcount/dept_headcount.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace employees {

DeptHeadcount readDeptHeadcount(platform::Database &db, const QString &deptCode)
{
    DeptHeadcount headcount;
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iConFirmEC, iDeptEmCount FROM sthrDept WHERE sDeptNo=:No"));
    q.bind(QStringLiteral("No"), deptCode);
    q.open();
    if (q.isEmpty())
        return headcount;
    q.first();
    // Any value of iConFirmEC other than 1 means no enforced limit, so the count query is skipped.
    if (q.asInt(QStringLiteral("iConFirmEC")) != 1)
        return headcount;
    headcount.limit = q.asInt(QStringLiteral("iDeptEmCount"));
    q.close();
    // Counts iflag 2 over the department and all its sub-departments, using the subtree condition
    // with the subtree pattern bound to :No.
    headcount.onTheJob =
        db.scalar(QStringLiteral("SELECT Count(iEmplyID) FROM sthrEmployee WHERE iflag=2 AND ")
                      + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("No")),
                  {{QStringLiteral("No"), deptSubtreePattern(deptCode)}})
            .toInt();
    return headcount;
}

} // namespace employees
