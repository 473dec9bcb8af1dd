/*
 * Runs one statement that is prepared once and can be run many times, binding values by parameter
 * name or position. Named parameters become positions at construction. On a file database the
 * statement is compiled and stepped directly through SQLite's C interface on the driver's own
 * handle. On a server a forward-only QSqlQuery holds it, and the values wait in m_values until
 * open or execute binds them. Reads call open, then next until it returns false, then the column
 * getters. Writes call execute, which reports the changed row count to the Database.
 */
#include "platform/db/prepared_statement.h"

#include "platform/db/engine_failure.h"
#include "platform/db/one_statement.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"
#include "platform/db/sql_parameters.h"
#include "platform/text/number_format.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace platform {

namespace {
sqlite3 *fileConnection(Database &db)
{
    const QVariant v = db.handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

int textBytes(const QString &text) { return int(text.size() * qsizetype(sizeof(QChar))); }
} // namespace

PreparedStatement::PreparedStatement(Database &db, const QString &sql) : m_db(db), m_sql(sql)
{
    m_db.ensureConnected(m_sql);
    requireOneStatement(sql);
    // Server text is adapted before the names are parsed, so the positions match the text that is
    // actually prepared.
    const ParsedStatement parsed = parseNamedParameters(m_db.isServer() ? adaptStatementForServer(sql, m_db.caseInsensitiveColumns()) : sql);
    m_names = parsed.parameterNames;
    m_bound.assign(size_t(m_names.size()), false);
    // Every position starts unbound; m_unbound counts them down so that the check before running
    // is cheap once all are set.
    m_unbound = int(m_names.size());
    if (!m_db.isServer()) {
        m_connection = fileConnection(m_db);
        if (!m_connection)
            throw DbError(QStringLiteral("数据库没有打开。"), m_sql);
        const QString &text = parsed.positionalSql;
        // The length is given in bytes of UTF-16: ten characters pass 20.
        if (sqlite3_prepare16_v2(m_connection, text.utf16(), textBytes(text), &m_statement, nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_connection));
            const EngineFailure cause = classifySqliteCode(sqlite3_extended_errcode(m_connection));
            // The destructor does not run when a constructor throws, so whatever the failed
            // prepare left is finalized here.
            sqlite3_finalize(m_statement);
            throw DbError(message, m_sql, cause);
        }
        return;
    }
    m_values.resize(size_t(m_names.size()));
    m_query = std::make_unique<QSqlQuery>(db.handle());
    m_query->setForwardOnly(true);
    if (!m_query->prepare(parsed.positionalSql))
        throw m_db.failure(m_query->lastError(), m_sql);
}

PreparedStatement::~PreparedStatement()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

void PreparedStatement::requirePosition(int position) const
{
    if (position < 0 || position >= int(m_bound.size()))
        throw DbError(QStringLiteral("语句没有第%1个参数。").arg(position), m_sql);
}

void PreparedStatement::markBound(int position)
{
    // Binding a position again replaces its value without counting it twice.
    if (!m_bound[size_t(position)]) {
        m_bound[size_t(position)] = true;
        --m_unbound;
    }
}

PreparedStatement &PreparedStatement::bind(const QString &name, const QVariant &value)
{
    // Names match case-insensitively, with or without a leading colon: ":Id" binds "id". Every
    // position with that name is bound, and a name the statement lacks binds nothing.
    QString key = name.toLower();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i) == key)
            bindAt(int(i), value);
    }
    return *this;
}

int PreparedStatement::position(const QString &name) const
{
    QString key = name.toLower();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    // Gives -1 for an unknown name, which bindAt then refuses through requirePosition.
    return int(m_names.indexOf(key));
}

PreparedStatement &PreparedStatement::bindAt(int position, const QVariant &value)
{
    requirePosition(position);
    const QVariant stored = Query::toStorage(value, m_names.at(position));
    if (m_statement)
        bindOnFile(position, stored);
    else
        m_values[size_t(position)] = stored;
    markBound(position);
    return *this;
}

PreparedStatement &PreparedStatement::bindFloatAt(int position, double value)
{
    if (!m_statement)
        return bindAt(position, value);
    requirePosition(position);
    // A value outside the stored float range is refused with an error that names the parameter.
    if (!fitsStoredFloat(value))
        throw NumberRangeError(m_names.at(position));
    // SQLite counts parameters from 1, hence position + 1.
    if (sqlite3_bind_double(m_statement, position + 1, value) != SQLITE_OK)
        throwEngineError();
    markBound(position);
    return *this;
}

PreparedStatement &PreparedStatement::bindIntegerAt(int position, qint64 value)
{
    if (!m_statement)
        return bindAt(position, value);
    requirePosition(position);
    if (sqlite3_bind_int64(m_statement, position + 1, value) != SQLITE_OK)
        throwEngineError();
    markBound(position);
    return *this;
}

// The values as the driver would give them to the engine: a typed null as
// NULL, booleans and integers as integers, every other value as its text.
void PreparedStatement::bindOnFile(int position, const QVariant &stored)
{
    const int at = position + 1;
    int result = SQLITE_OK;
    if (stored.isNull()) {
        result = sqlite3_bind_null(m_statement, at);
    } else {
        switch (stored.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = stored.toByteArray();
            result = sqlite3_bind_blob(m_statement, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            result = sqlite3_bind_int64(m_statement, at, stored.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            result = sqlite3_bind_double(m_statement, at, stored.toDouble());
            break;
        default: {
            const QString text = stored.toString();
            result = sqlite3_bind_text16(m_statement, at, text.utf16(), textBytes(text), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (result != SQLITE_OK)
        throwEngineError();
}

void PreparedStatement::throwEngineError() const
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_connection)), m_sql,
                  classifySqliteCode(sqlite3_extended_errcode(m_connection)));
}

void PreparedStatement::requireAllBound()
{
    if (m_unbound == 0)
        return;
    for (size_t i = 0; i < m_bound.size(); ++i) {
        if (!m_bound[i])
            throw DbError(QStringLiteral("参数“%1”没有给出值。").arg(m_names.at(qsizetype(i))), m_sql);
    }
}

void PreparedStatement::open()
{
    // Names the first parameter still unset, if any, before the statement is counted or run.
    requireAllBound();
    m_db.countStatement();
    if (m_statement) {
        // Resetting makes the next step start again from the first row. m_rowsPending lets next
        // step, and it stays false after a row run ends so that a finished run is not restarted.
        sqlite3_reset(m_statement);
        m_rowsPending = true;
        return;
    }
    for (size_t i = 0; i < m_values.size(); ++i)
        m_query->bindValue(int(i), m_values[i]);
    if (!m_query->exec())
        throw m_db.failure(m_query->lastError(), m_sql);
}

bool PreparedStatement::next()
{
    if (m_statement) {
        if (!m_rowsPending)
            return false;
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        m_rowsPending = false;
        // Any result other than a row or the end is an error. Its message is read before the
        // reset, and the statement is reset so that it can be opened again.
        if (result != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_connection));
            const EngineFailure cause = classifySqliteCode(result);
            sqlite3_reset(m_statement);
            throw DbError(message, m_sql, cause);
        }
        sqlite3_reset(m_statement);
        return false;
    }
    if (m_query->next())
        return true;
    // QSqlQuery::next gives false both at the end and on failure; only lastError tells them apart.
    if (m_query->lastError().isValid())
        throw m_db.failure(m_query->lastError(), m_sql);
    // finish releases the server's result set, so the query can be executed again.
    m_query->finish();
    return false;
}

double PreparedStatement::asFloat(int column) const
{
    if (m_statement)
        return sqlite3_column_double(m_statement, column);
    return m_query->value(column).toDouble();
}

qint64 PreparedStatement::asInt64(int column) const
{
    if (m_statement)
        return sqlite3_column_int64(m_statement, column);
    return m_query->value(column).toLongLong();
}

bool PreparedStatement::isNull(int column) const
{
    if (m_statement)
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    return m_query->value(column).isNull();
}

int PreparedStatement::readFloats(int firstColumn, int count, double *values, double nullValue) const
{
    int nulls = 0;
    if (m_statement) {
        for (int i = 0; i < count; ++i) {
            const int column = firstColumn + i;
            values[i] = sqlite3_column_double(m_statement, column);
            // A NULL reads as 0: only a 0 needs its type asked.
            if (values[i] == 0.0 && sqlite3_column_type(m_statement, column) == SQLITE_NULL) {
                values[i] = nullValue;
                ++nulls;
            }
        }
        return nulls;
    }
    for (int i = 0; i < count; ++i) {
        const QVariant value = m_query->value(firstColumn + i);
        if (value.isNull()) {
            values[i] = nullValue;
            ++nulls;
        } else {
            values[i] = value.toDouble();
        }
    }
    return nulls;
}

QString PreparedStatement::asString(int column) const
{
    if (m_statement) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        // The byte count is read after the text so that it measures the UTF-8 form; SQL NULL gives
        // a null QString.
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
    }
    return m_query->value(column).toString();
}

int PreparedStatement::execute()
{
    requireAllBound();
    m_db.countStatement();
    if (m_statement) {
        m_rowsPending = false;
        sqlite3_reset(m_statement);
        int result = SQLITE_ROW;
        // Any rows the statement yields are stepped past and discarded.
        while (result == SQLITE_ROW)
            result = sqlite3_step(m_statement);
        if (result != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_connection));
            const EngineFailure cause = classifySqliteCode(result);
            sqlite3_reset(m_statement);
            throw DbError(message, m_sql, cause);
        }
        sqlite3_reset(m_statement);
        // A read-only statement reports 0 changes and is not passed to wentThrough.
        if (sqlite3_stmt_readonly(m_statement))
            return 0;
        // sqlite3_changes counts the rows of the most recent insert, update or delete on this
        // connection, which is the statement just run.
        const int changed = sqlite3_changes(m_connection);
        m_db.wentThrough(m_sql, changed);
        return changed;
    }
    for (size_t i = 0; i < m_values.size(); ++i)
        m_query->bindValue(int(i), m_values[i]);
    if (!m_query->exec())
        throw m_db.failure(m_query->lastError(), m_sql);
    const int affected = m_query->numRowsAffected();
    const bool select = m_query->isSelect();
    m_query->finish();
    // A SELECT run through execute is not reported to wentThrough.
    if (!select)
        m_db.wentThrough(m_sql, affected);
    return affected;
}

} // namespace platform
