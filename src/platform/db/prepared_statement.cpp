#include "platform/db/prepared_statement.h"

#include "platform/db/engine_failure.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"
#include "platform/db/sql_parameters.h"

#include <QSqlError>

namespace platform {

namespace {
QString engineText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}
} // namespace

PreparedStatement::PreparedStatement(Database &db, const QString &sql) : m_db(db), m_sql(sql), m_query(db.handle())
{
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("The database is not open."), m_sql);
    const ParsedStatement parsed = parseNamedParameters(m_db.isServer() ? adaptStatementForServer(sql) : sql);
    m_names = parsed.parameterNames;
    m_values.resize(size_t(m_names.size()));
    m_bound.assign(size_t(m_names.size()), false);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(parsed.positionalSql))
        throw DbError(engineText(m_query.lastError()), m_sql, classifyEngineError(m_query.lastError()));
}

PreparedStatement &PreparedStatement::bind(const QString &name, const QVariant &value)
{
    QString key = name.toLower();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    const QVariant stored = Query::toStorage(value);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i) == key) {
            m_values[size_t(i)] = stored;
            m_bound[size_t(i)] = true;
        }
    }
    return *this;
}

int PreparedStatement::position(const QString &name) const
{
    QString key = name.toLower();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    return int(m_names.indexOf(key));
}

PreparedStatement &PreparedStatement::bindAt(int position, const QVariant &value)
{
    m_values.at(size_t(position)) = Query::toStorage(value);
    m_bound[size_t(position)] = true;
    return *this;
}

void PreparedStatement::bindAll()
{
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (!m_bound[i])
            throw DbError(QStringLiteral("No value given for parameter '%1'.").arg(m_names.at(qsizetype(i))), m_sql);
        m_query.bindValue(int(i), m_values[i]);
    }
}

void PreparedStatement::open()
{
    bindAll();
    m_db.countStatement();
    if (!m_query.exec())
        throw DbError(engineText(m_query.lastError()), m_sql, classifyEngineError(m_query.lastError()));
}

bool PreparedStatement::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        throw DbError(engineText(m_query.lastError()), m_sql, classifyEngineError(m_query.lastError()));
    m_query.finish();
    return false;
}

double PreparedStatement::asFloat(int column) const { return m_query.value(column).toDouble(); }

qint64 PreparedStatement::asInt64(int column) const { return m_query.value(column).toLongLong(); }

int PreparedStatement::execute()
{
    bindAll();
    m_db.countStatement();
    if (!m_query.exec())
        throw DbError(engineText(m_query.lastError()), m_sql, classifyEngineError(m_query.lastError()));
    const int affected = m_query.numRowsAffected();
    m_query.finish();
    return affected;
}

} // namespace platform
