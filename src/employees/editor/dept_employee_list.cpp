/*
 * Lists the employees with one iFlag status in a department and all of its sub-departments, each
 * as id, number, name and sex, by one query ordered by id.
 */
#include "employees/editor/dept_employee_list.h"

#include "core/dept_subtree.h"
#include "platform/db/query.h"

namespace employee_editor {

std::vector<DeptEmployee> listDeptEmployees(platform::Database &db, const QString &deptNo, int flag)
{
    platform::Query q(db);
    // The subtree condition names the parameter Dept2, and bindDeptSubtree must bind that same
    // name to the department number.
    q.setSql(QStringLiteral("SELECT iEmplyID,sEmplyNo,sName,sSex FROM sthrEmployee WHERE iFlag=:flag AND ")
             + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Dept2"))
             + QStringLiteral(" ORDER BY iEmplyID"));
    q.bind(QStringLiteral("flag"), flag);
    bindDeptSubtree(q, QStringLiteral("Dept2"), deptNo);
    q.open();
    std::vector<DeptEmployee> employees;
    q.forEachRow([&] {
        employees.push_back({q.asInt(QStringLiteral("iEmplyID")), q.asString(QStringLiteral("sEmplyNo")),
                             q.asString(QStringLiteral("sName")), q.asString(QStringLiteral("sSex"))});
    });
    return employees;
}

} // namespace employee_editor
