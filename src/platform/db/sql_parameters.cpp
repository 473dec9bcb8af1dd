/*
 * Rewrites ":Name" placeholders as "?" in one left-to-right scan and collects the names in order,
 * so the i-th "?" pairs with the i-th name. A name used twice gives two entries.
 */
#include "platform/db/sql_parameters.h"

namespace platform {

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
} // namespace

ParsedStatement parseNamedParameters(const QString &sql)
{
    ParsedStatement out;
    out.positionalSql.reserve(sql.size());
    // Quoted or bracketed text is copied verbatim up to the matching close character. A doubled
    // quote closes the run and reopens it, with the same result.
    QChar closing; // non-null while inside a quoted or bracketed run
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!closing.isNull()) {
            out.positionalSql.append(c);
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            closing = c;
            out.positionalSql.append(c);
            continue;
        }
        if (c == u'[') {
            closing = u']';
            out.positionalSql.append(c);
            continue;
        }
        // A colon after a name character or after another colon is not a placeholder, so "x::text"
        // and "a:b" stay as they are. ":1" stays too, because a name must start with a letter or
        // underscore.
        const bool precededByName = i > 0 && (isNamePart(sql.at(i - 1)) || sql.at(i - 1) == u':');
        if (c == u':' && !precededByName && i + 1 < sql.size() && isNameStart(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNamePart(sql.at(end)))
                ++end;
            out.parameterNames.append(sql.mid(i + 1, end - i - 1).toLower());
            out.positionalSql.append(u'?');
            i = end - 1;
            continue;
        }
        out.positionalSql.append(c);
    }
    return out;
}

} // namespace platform
