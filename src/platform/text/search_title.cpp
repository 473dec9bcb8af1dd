/*
 * Builds the LIKE pieces of a search statement and the search's title from the same text and
 * SearchMatch. likePattern escapes the text through likeLiteral and adds the wildcards the match
 * asks for. The statement must also carry likeCondition or likeEscapeClause, or the '!' in the
 * pattern stays plain text.
 */
#include "platform/text/search_title.h"

namespace platform {

QString likeLiteral(const QString &text)
{
    QString literal;
    literal.reserve(text.size());
    for (const QChar c : text) {
        // The escape character is itself escaped, so "a!b" becomes "a!!b".
        if (c == u'%' || c == u'_' || c == LikeEscape)
            literal += LikeEscape;
        literal += c;
    }
    return literal;
}

QString likePattern(const QString &text, SearchMatch match)
{
    const QString literal = likeLiteral(text);
    switch (match) {
    case SearchMatch::Contains: return u'%' + literal + u'%';
    case SearchMatch::BeginsWith: return literal + u'%';
    // Equals adds no wildcard, so the LIKE must match the whole field.
    case SearchMatch::Equals: break;
    }
    return literal;
}

QString likeTypedPattern(const QString &pattern)
{
    QString literal = pattern;
    // Each '!' is doubled, while '%' and '_' keep their wildcard meaning.
    return literal.replace(QChar(LikeEscape), QString(2, QChar(LikeEscape)));
}

QString likeEscapeClause() { return QStringLiteral(" ESCAPE '") + QChar(LikeEscape) + u'\''; }

QString likeCondition(const QString &compared, const QString &param)
{
    return compared + QStringLiteral(" LIKE :") + param + likeEscapeClause();
}

QString searchCondition(const QString &field, const QString &text, SearchMatch match)
{
    const QString quoted = u'“' + text + u'”';
    // Without a field, the title names only the text, whatever the match.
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
    // An empty condition gives the bare title without brackets.
    return condition.isEmpty() ? QStringLiteral("查询结果") : QStringLiteral("查询结果(") + condition + u')';
}

} // namespace platform
