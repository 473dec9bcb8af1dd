/*
 * Builds the LIKE condition that matches a department code and every code beginning with it,
 * either bound as a parameter or written in as a quoted literal; code "01" gives pattern "01%".
 */
#include "core/dept_subtree.h"

#include "platform/db/query.h"

QString deptSubtreeCondition(const QString &column, const QString &param)
{
    return column + QStringLiteral(" LIKE :") + param;
}

QString deptSubtreePattern(const QString &deptCode) { return deptCode + u'%'; }

QString deptSubtreeLiteralCondition(const QString &column, const QString &deptCode)
{
    QString pattern = deptSubtreePattern(deptCode);
    // Doubling single quotes keeps the quoted literal closed.
    pattern.replace(u'\'', QStringLiteral("''"));
    return column + QStringLiteral(" LIKE '") + pattern + u'\'';
}

void bindDeptSubtree(platform::Query &query, const QString &param, const QString &deptCode)
{
    query.bind(param, deptSubtreePattern(deptCode));
}
