/*
 * SqlStatement keeps its SQL text and a map of values keyed by lower-case name without the leading
 * colon, which matches the names parseNamedParameters produces. applyTo sets the text on a Query
 * and binds every value into it, while bindTo binds into a PreparedStatement the caller already
 * holds. prove builds a PreparedStatement from the text and throws DbError for the first
 * placeholder that has no value. rendered writes each value into the text as an SQL literal.
 */
#include "platform/db/sql_statement.h"

#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "platform/db/sql_parameters.h"

namespace platform {

namespace {
QString keyOf(const QString &name)
{
    // ":Name", "name" and "NAME" all become "name". Binding the same key again replaces the
    // earlier value.
    QString key = name.toLower();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    return key;
}
} // namespace

SqlStatement &SqlStatement::bind(const QString &name, const QVariant &value)
{
    m_values.insert(keyOf(name), value);
    return *this;
}

void SqlStatement::applyTo(Query &query) const
{
    query.setSql(m_text);
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        query.bind(it.key(), it.value());
}

void SqlStatement::bindTo(PreparedStatement &statement) const
{
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        statement.bind(it.key(), it.value());
}

void SqlStatement::prove(Database &db) const
{
    PreparedStatement statement(db, m_text);
    // Every placeholder must have a value; values bound under names the text does not use are not
    // checked.
    const ParsedStatement parsed = parseNamedParameters(m_text);
    for (const QString &name : parsed.parameterNames) {
        if (!m_values.contains(name))
            throw DbError(QStringLiteral("参数“%1”没有给出值。").arg(name), m_text);
    }
}

QString sqlLiteral(const QVariant &value)
{
    // NULL is written unquoted when Query::toStorage gives an invalid or null value.
    const QVariant stored = Query::toStorage(value);
    if (!stored.isValid() || stored.isNull())
        return QStringLiteral("NULL");
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Numeric types are written bare. Anything else is quoted with its single quotes doubled,
        // so O'Brien becomes 'O''Brien'.
        return stored.toString();
    default: {
        QString text = stored.toString();
        text.replace(u'\'', QStringLiteral("''"));
        return u'\'' + text + u'\'';
    }
    }
}

QString SqlStatement::rendered() const
{
    // The same scan as the layer's placeholder parser: names start after a
    // colon outside quotes and brackets.
    const ParsedStatement parsed = parseNamedParameters(m_text);
    QString out;
    qsizetype next = 0;
    const QString &positional = parsed.positionalSql;
    QChar closing;
    // The positional text still holds its quotes and brackets, so they are skipped again to keep a
    // literal "?" inside them. Inserted literals go to out and are never rescanned.
    for (qsizetype i = 0; i < positional.size(); ++i) {
        const QChar c = positional.at(i);
        if (!closing.isNull()) {
            out.append(c);
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            closing = c;
        } else if (c == u'[') {
            closing = u']';
        } else if (c == u'?' && next < parsed.parameterNames.size()) {
            // An unbound name reads as a default QVariant. The next < size guard leaves a "?" that
            // the original text already had as it is.
            out.append(sqlLiteral(m_values.value(parsed.parameterNames.at(next++))));
            continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace platform
