/*
 * Checks that SQL text holds just one statement before it reaches an engine. The scanner skips
 * comments and quoted or bracketed text and remembers whether a ";" has been passed. The first
 * other non-blank character after that ";" means a second statement. requireOneStatement turns
 * that answer into a DbError carrying the text.
 */
#include "platform/db/one_statement.h"

#include "platform/db/db_error.h"

namespace platform {

bool holdsSeveralStatements(const QString &sql)
{
    bool ended = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == u'-' && next == u'-') {
            const qsizetype lineEnd = sql.indexOf(u'\n', i);
            // A line comment without a newline runs to the end, so nothing can follow it.
            if (lineEnd < 0)
                break;
            i = lineEnd;
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype commentEnd = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment or quote (below) also ends the scan with false.
            if (commentEnd < 0)
                break;
            i = commentEnd + 1;
            continue;
        }
        if (c == u';') {
            ended = true;
            continue;
        }
        if (c.isSpace())
            continue;
        // Example: "SELECT 1; -- done" gives false, while "SELECT 1; SELECT 2" gives true on the
        // "S" after the ";".
        if (ended)
            return true;
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar closing = c == u'[' ? QChar(u']') : c;
            const qsizetype end = sql.indexOf(closing, i + 1);
            if (end < 0)
                break;
            i = end;
        }
    }
    return false;
}

void requireOneStatement(const QString &sql)
{
    if (holdsSeveralStatements(sql))
        throw DbError(QStringLiteral("一次只能执行一条 SQL 语句：分号后面还有其他语句。"), sql);
}

} // namespace platform
