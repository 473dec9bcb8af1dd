/*
 * Renames each statement's placeholders with a prefix, and joins one-value statements into a
 * single SELECT whose columns are those statements as subqueries. withPrefixedNames rewrites the
 * text through the positional form the placeholder parser returns, then rebinds every value under
 * its new name. valuesInOneRow calls it once per statement with the prefix "s<i>_" and gathers all
 * the renamed values on the row.
 */
#include "platform/db/statement_row.h"

#include "platform/db/sql_parameters.h"

namespace platform {

SqlStatement withPrefixedNames(const SqlStatement &statement, const QString &prefix)
{
    // The placeholder parser's scan: a "?" outside quotes and brackets of its
    // text stands where the parser took a name.
    const ParsedStatement parsed = parseNamedParameters(statement.text());
    const QString &positional = parsed.positionalSql;
    QString text;
    // Reserves room for the text plus each placeholder's prefix and a margin, so appending seldom
    // reallocates.
    text.reserve(positional.size() + parsed.parameterNames.size() * (prefix.size() + 8));
    qsizetype next = 0;
    QChar closing;
    for (const QChar c : positional) {
        // Inside a quoted or bracketed run a "?" is literal text; only the matching closing
        // character ends the run.
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
        } else if (c == u'\'' || c == u'"') {
            closing = c;
        } else if (c == u'[') {
            closing = u']';
        } else if (c == u'?' && next < parsed.parameterNames.size()) {
            text += u':' + prefix + parsed.parameterNames.at(next++);
            continue;
        }
        text += c;
    }
    SqlStatement renamed(text);
    const QVariantMap &values = statement.values();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        renamed.bind(prefix + it.key(), it.value());
    return renamed;
}

SqlStatement valuesInOneRow(const QList<SqlStatement> &statements)
{
    if (statements.isEmpty())
        return {};
    SqlStatement row(QStringLiteral("SELECT "));
    for (qsizetype i = 0; i < statements.size(); ++i) {
        // For the third statement (i = 2) the prefix is "s2_", so ":DeptNo" becomes ":s2_DeptNo"
        // and its value reads as column "v2".
        const SqlStatement part = withPrefixedNames(statements.at(i).trimmed(), u's' + QString::number(i) + u'_');
        if (i > 0)
            row.append(QStringLiteral(", "));
        row.append(u'(' + part.text() + QStringLiteral(") AS v") + QString::number(i));
        for (auto it = part.values().cbegin(); it != part.values().cend(); ++it)
            row.bind(it.key(), it.value());
    }
    return row;
}

} // namespace platform
