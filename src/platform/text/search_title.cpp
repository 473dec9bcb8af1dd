#include "platform/text/search_title.h"

namespace platform {

QString likePattern(const QString &text, SearchMatch match)
{
    switch (match) {
    case SearchMatch::Contains: return u'%' + text + u'%';
    case SearchMatch::BeginsWith: return text + u'%';
    case SearchMatch::Equals: break;
    }
    return text;
}

QString searchCondition(const QString &field, const QString &text, SearchMatch match)
{
    const QString quoted = u'“' + text + u'”';
    if (field.isEmpty())
        return quoted;
    switch (match) {
    case SearchMatch::Contains: return field + QStringLiteral("含") + quoted;
    case SearchMatch::BeginsWith: return field + QStringLiteral("以") + quoted + QStringLiteral("开头");
    case SearchMatch::Equals: break;
    }
    return field + QStringLiteral("为") + quoted;
}

QString searchResultTitle(const QString &condition)
{
    return condition.isEmpty() ? QStringLiteral("查询结果") : QStringLiteral("查询结果(") + condition + u')';
}

} // namespace platform
