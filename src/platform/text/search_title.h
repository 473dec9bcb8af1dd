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

// The character that makes the next one of a pattern literal. Both engines
// take it in the ESCAPE clause; neither gives it a meaning of its own (a
// backslash, PostgreSQL's default, is ordinary text on SQLite), so the text
// matches the same rows on either.
inline constexpr char16_t LikeEscape = u'!';

// The text with every character a LIKE pattern reads ("%", "_" and the
// escape character) made literal: `李_` becomes `李!_`.
QString likeLiteral(const QString &text);

// The pattern a LIKE takes for the match, the text itself matching as
// typed: `%五%`, `五%`, `五` (`%李!_%` for "李_"). A statement compares it
// with likeCondition or likeEscapeClause.
QString likePattern(const QString &text, SearchMatch match);

// A pattern the user types as a pattern, where "%" and "_" are wildcards by
// design: only the escape character is made literal, so that every other
// character (a backslash too) means the same on both engines.
QString likeTypedPattern(const QString &pattern);

// "<compared> LIKE :<param> ESCAPE '!'": the comparison of a field with a
// pattern of likePattern (or likeTypedPattern) bound to the parameter.
QString likeCondition(const QString &compared, const QString &param);

// " ESCAPE '!'", for a statement that writes its LIKE itself.
QString likeEscapeClause();

// What a search looked for, as a title names it: the field, how it matched
// and the text: `姓名含“五”`, `姓名以“五”开头`, `姓名为“五”`; without a
// field, `“五”`.
QString searchCondition(const QString &field, const QString &text, SearchMatch match);

// The title of a list a search filled: no department or status of the
// window's selectors stands over its rows, only what was searched
// ("查询结果(姓名含“五”)").
QString searchResultTitle(const QString &condition);

} // namespace platform
