#include "core/dept_subtree.h"

#include "platform/db/query.h"

QString deptSubtreeCondition(const QString &column, const QString &param)
{
    return column + QStringLiteral(" LIKE :") + param + QStringLiteral(" ESCAPE '\\'");
}

QString deptSubtreePattern(const QString &deptCode)
{
    QString pattern;
    pattern.reserve(deptCode.size() + 1);
    for (const QChar c : deptCode) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

QString deptSubtreeLiteralCondition(const QString &column, const QString &deptCode)
{
    QString pattern = deptSubtreePattern(deptCode);
    pattern.replace(u'\'', QStringLiteral("''"));
    return column + QStringLiteral(" LIKE '") + pattern + QStringLiteral("' ESCAPE '\\'");
}

void bindDeptSubtree(platform::Query &query, const QString &param, const QString &deptCode)
{
    query.bind(param, deptSubtreePattern(deptCode));
}
