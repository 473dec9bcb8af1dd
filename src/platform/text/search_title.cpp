#include "platform/text/search_title.h"

namespace platform {

QString searchCondition(const QString &field, const QString &text, bool partOfField)
{
    const QString quoted = u'“' + text + u'”';
    if (field.isEmpty())
        return quoted;
    return field + (partOfField ? QStringLiteral("含") : QStringLiteral("为")) + quoted;
}

QString searchResultTitle(const QString &condition)
{
    return condition.isEmpty() ? QStringLiteral("查询结果") : QStringLiteral("查询结果(") + condition + u')';
}

} // namespace platform
