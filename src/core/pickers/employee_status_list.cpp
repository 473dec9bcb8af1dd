/*
 * Builds the picker's SELECT for one status kind. It joins the kind's iflag condition with the
 * department-subtree condition, whose pattern is bound as Dept2.
 */
#include "core/pickers/employee_status_list.h"

#include "core/dept_subtree.h"

namespace {

QString statusFilter(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("iflag<>1");
    case 1: return QStringLiteral("iflag=2");
    case 2: return QStringLiteral("iflag=3");
    case 3: return QStringLiteral("iflag=4");
    case 4: return QStringLiteral("iflag=0");
    default: return {};
    }
}

} // namespace

platform::SqlStatement employeeStatusStatement(int kind, const QString &deptCode)
{
    const QString filter = statusFilter(kind);
    // An unknown kind gives a default statement without SQL or bindings.
    if (filter.isEmpty())
        return {};
    platform::SqlStatement statement(QStringLiteral("SELECT * FROM sthrEmployee  WHERE (") + filter
                                     + QStringLiteral(" AND ")
                                     + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Dept2"))
                                     + QStringLiteral(") ORDER BY iEmplyID"));
    statement.bind(QStringLiteral("Dept2"), deptSubtreePattern(deptCode));
    return statement;
}
