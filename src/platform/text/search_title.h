#pragma once

#include <QString>

namespace platform {

// How a search compares its text with a field. A window builds both its
// statement's pattern (likePattern) and its title (searchCondition) from
// the one value, so the title cannot claim a match the statement did not
// make.
enum class SearchMatch {
    Contains,   // the text anywhere in the field: LIKE '%五%'
    BeginsWith, // the field begins with the text: LIKE '五%'
    Equals,     // the whole field: LIKE '五' (or =)
};

// The pattern a LIKE takes for the match: `%五%`, `五%`, `五`.
QString likePattern(const QString &text, SearchMatch match);

// What a search looked for, as a title names it: the field, how it matched
// and the text: `姓名含“五”`, `姓名以“五”开头`, `姓名为“五”`; without a
// field, `“五”`.
QString searchCondition(const QString &field, const QString &text, SearchMatch match);

// The title of a list a search filled: no department or status of the
// window's selectors stands over its rows, only what was searched
// ("查询结果(姓名含“五”)").
QString searchResultTitle(const QString &condition);

} // namespace platform
