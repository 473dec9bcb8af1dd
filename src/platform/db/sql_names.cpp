/*
 * Checks names that callers splice into SQL text. A name passes only when it is a plain ASCII
 * identifier that matches, ignoring case, one the Database reports for the schema; otherwise the
 * answer is empty. SchemaTable reads a table's column list once in its constructor, and every
 * later column check compares against that cached list. withAlias adds an optional alias, accepted
 * only when it is a plain word that neither SQLite nor the server lists as a keyword.
 */
#include "platform/db/sql_names.h"

#include "platform/db/database.h"

#include <sqlite3.h>

namespace platform {

namespace {

bool isPlainIdentifier(const QString &name)
{
    // QChar::isLetter also accepts non-ASCII letters. The loop below checks the first character
    // again, so a name such as "é" is refused by the >127 test, while "_a1" passes.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return false;
    }
    return true;
}

// Returns the caller's spelling, not the schema's. For example, "sname" asked against a schema
// name "sName" gives back "sname".
QString listed(const QString &wanted, const QStringList &names)
{
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return wanted;
    }
    return {};
}

// The server's words that cannot stand as a table's alias: its reserved
// keywords and those it allows only as the name of a function or type.
bool isServerKeyword(const QString &word)
{
    static const QStringList keywords = {
        "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "AUTHORIZATION", "BINARY",
        "BOTH", "CASE", "CAST", "CHECK", "COLLATE", "COLLATION", "COLUMN", "CONCURRENTLY", "CONSTRAINT", "CREATE",
        "CROSS", "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME",
        "CURRENT_TIMESTAMP", "CURRENT_USER", "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END",
        "EXCEPT", "FALSE", "FETCH", "FOR", "FOREIGN", "FREEZE", "FROM", "FULL", "GRANT", "GROUP", "HAVING", "ILIKE",
        "IN", "INITIALLY", "INNER", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "LATERAL", "LEADING", "LEFT", "LIKE",
        "LIMIT", "LOCALTIME", "LOCALTIMESTAMP", "NATURAL", "NOT", "NOTNULL", "NULL", "OFFSET", "ON", "ONLY", "OR",
        "ORDER", "OUTER", "OVERLAPS", "PLACING", "PRIMARY", "REFERENCES", "RETURNING", "RIGHT", "SELECT",
        "SESSION_USER", "SIMILAR", "SOME", "SYMMETRIC", "SYSTEM_USER", "TABLE", "TABLESAMPLE", "THEN", "TO",
        "TRAILING", "TRUE", "UNION", "UNIQUE", "USER", "USING", "VARIADIC", "VERBOSE", "WHEN", "WHERE", "WINDOW",
        "WITH"};
    return keywords.contains(word, Qt::CaseInsensitive);
}

// A word either engine would read as a keyword rather than as a name. The
// file engine's own list counts whole, including the words it would still
// take as names in some places.
bool isKeyword(const QString &word)
{
    // Reached only after isPlainIdentifier has passed, so the Latin-1 conversion loses nothing.
    const QByteArray bytes = word.toLatin1();
    return sqlite3_keyword_check(bytes.constData(), int(bytes.size())) != 0 || isServerKeyword(word);
}

} // namespace

QString schemaTableName(Database &db, const QString &table)
{
    const QString wanted = table.trimmed();
    // A blank or whitespace-only name trims to empty and is refused here.
    if (!isPlainIdentifier(wanted))
        return {};
    return listed(wanted, db.tableNames());
}

QString schemaColumnName(Database &db, const QString &table, const QString &column)
{
    return SchemaTable(db, table).column(column);
}

SchemaTable::SchemaTable(Database &db, const QString &table) : m_table(schemaTableName(db, table))
{
    // For a refused table, m_columns stays empty, and column() also refuses because m_table is
    // empty.
    if (!m_table.isEmpty())
        m_columns = db.columnNames(m_table);
}

SchemaTable SchemaTable::withAlias(Database &db, const QString &tableAndAlias)
{
    const QStringList words = tableAndAlias.simplified().split(u' ', Qt::SkipEmptyParts);
    // Zero words gives SchemaTable(db, ""), which is refused. Examples: "Person p" is accepted,
    // while "Person AS p" (three words) and "Person join" (a keyword as alias) are refused.
    if (words.size() < 2)
        return SchemaTable(db, words.value(0));
    if (words.size() > 2 || !isPlainIdentifier(words.at(1)) || isKeyword(words.at(1)))
        return {};
    SchemaTable names(db, words.at(0));
    // The alias is kept only when the table was accepted, so a refused table never carries an
    // alias.
    if (!names.m_table.isEmpty())
        names.m_alias = words.at(1);
    return names;
}

QString SchemaTable::fromClause() const
{
    return m_alias.isEmpty() ? m_table : m_table + u' ' + m_alias;
}

QString SchemaTable::column(const QString &column) const
{
    const QString wanted = column.trimmed();
    if (m_table.isEmpty() || !isPlainIdentifier(wanted))
        return {};
    return listed(wanted, m_columns);
}

QString SchemaTable::qualifiedColumn(const QString &column) const
{
    const QString wanted = column.trimmed();
    const qsizetype dot = wanted.indexOf(u'.');
    if (dot < 0)
        return this->column(wanted);
    // Only the first dot splits the text. "a.b.c" leaves "b.c" as the column, which fails the
    // identifier test and is refused. The prefix is checked only for form, and the text is
    // returned as written.
    if (!isPlainIdentifier(wanted.left(dot)) || this->column(wanted.mid(dot + 1)).isEmpty())
        return {};
    return wanted;
}

QString fixedChoice(const QString &text, const QStringList &allowed)
{
    // Exact, case-sensitive membership.
    return allowed.contains(text) ? text : QString();
}

} // namespace platform
