/*
 * Runs one SQL statement through the Qt SQL driver and keeps its whole result in memory, so a
 * Query is a list of variant rows with a position rather than a live cursor. bind() converts each
 * value to its stored form at once and keys it by lower-case name. open() and execute() both go
 * through run(), which closes the previous result, adapts the text for a server, binds the named
 * values in the statement's order and copies out every row. For a statement without rows the
 * affected count is kept as a one-value row, which execute() reads back; sorting, editing and
 * appending later touch only the copy.
 */
#include "platform/db/query.h"

#include "platform/db/engine_failure.h"
#include "platform/db/one_statement.h"
#include "platform/db/server_schema.h"
#include "platform/db/sql_parameters.h"
#include "platform/text/number_format.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A server folds the names of unquoted columns to lower case; a name the
// statement itself writes keeps the statement's spelling, as on a file.
QString spelledAsWritten(const QString &field, const QString &sql)
{
    qsizetype from = 0;
    // Searches ignoring case but accepts only a whole-word hit, with no letter, digit or
    // underscore on either side; for field "sname" and "SELECT sNameX, sName FROM t" the first hit
    // is skipped and "sName" is returned as written.
    while ((from = sql.indexOf(field, from, Qt::CaseInsensitive)) >= 0) {
        const qsizetype end = from + field.size();
        const bool startsWord = from == 0 || !(sql.at(from - 1).isLetterOrNumber() || sql.at(from - 1) == u'_');
        const bool endsWord = end == sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == u'_');
        if (startsWord && endsWord)
            return sql.mid(from, field.size());
        from = end;
    }
    return field;
}

// Orders two cells for sortBy: NULL before any value, numbers by value, the rest as text ignoring
// case. Text is kept out of the numeric branch although it converts to double, so the texts "10"
// and "9" compare as text and "10" comes first.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const bool numeric = a.canConvert<double>() && b.canConvert<double>()
                         && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString;
    if (numeric) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}
} // namespace

Query::Query(Database &db) : m_db(db) {}

void Query::setSql(const QString &sql)
{
    // Closing first keeps the rows of the old statement from being read as results of the new one.
    close();
    m_sql = sql;
    m_params.clear();
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    // Keyed without the colon and in lower case, so bind(":Name") and bind("name") set one value;
    // binding a name again replaces it.
    QString key = name.toLower();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    m_params.insert(key, toStorage(value, key));
    return *this;
}

QVariant Query::toStorage(const QVariant &value, const QString &name)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Checked when bound rather than when run, so the error names the parameter or field at
        // fault; a null double is not checked and binds NULL.
        if (!value.isNull() && !fitsStoredFloat(value.toDouble()))
            throw NumberRangeError(name);
        return value;
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QString:
        // The driver binds a null text as NULL; the program means an empty
        // text there (an untouched box). NULL is written only when asked for
        // with an empty QVariant, or a value read back from a NULL column.
        if (!value.isNull() && value.toString().isNull())
            return QString(QLatin1StringView(""));
        if (value.toString().contains(QChar(u'\0')))
            return QString(value.toString()).remove(QChar(u'\0'));
        return value;
    default:
        return value;
    }
}

void Query::open() { run(true); }

int Query::execute()
{
    run(false);
    // After run(false) only the count row is left; a SELECT run this way keeps nothing and reports
    // 0.
    return m_rows.empty() ? 0 : m_rows.front().value(0).toInt();
}

void Query::openInstead(const std::function<void()> &prepare)
{
    // Every member run() touches is copied, since prepare() may call setSql() and bind(), and a
    // failing open() has already closed the query; the catch puts all of it back before the
    // failure goes on.
    const QString sql = m_sql;
    const QHash<QString, QVariant> params = m_params;
    const QStringList fields = m_fields;
    const QList<int> fieldTypes = m_fieldTypes;
    const std::vector<QVariantList> rows = m_rows;
    const int pos = m_pos;
    const bool active = m_active;
    try {
        prepare();
        open();
    } catch (...) {
        m_sql = sql;
        m_params = params;
        m_fields = fields;
        m_fieldTypes = fieldTypes;
        m_rows = rows;
        m_pos = pos;
        m_active = active;
        throw;
    }
}

bool Query::tryOpen()
{
    try {
        open();
        return true;
    } catch (const DbError &) {
        // Only DbError turns into false; any other exception still reaches the caller.
        close();
        return false;
    }
}

bool Query::tryExecute()
{
    try {
        execute();
        return true;
    } catch (const DbError &) {
        close();
        return false;
    }
}

void Query::run(bool keepRows)
{
    // Qualified so that an overriding close(), which resets a subclass's state and notifies
    // observers, does not run in the middle of opening.
    Query::close();
    m_db.ensureConnected(m_sql);
    requireOneStatement(m_sql);
    // Each name in parameterNames is bound in turn with addBindValue, so the list's order is the
    // order of the positional placeholders in positionalSql.
    const ParsedStatement parsed = parseNamedParameters(m_db.isServer() ? adaptStatementForServer(m_sql, m_db.caseInsensitiveColumns()) : m_sql);
    QSqlQuery q(m_db.handle());
    q.setForwardOnly(true);
    // A statement without parameters runs as it is: a server prepares only
    // data statements, not schema changes.
    const bool direct = parsed.parameterNames.isEmpty();
    if (!direct && !q.prepare(parsed.positionalSql))
        throw m_db.failure(q.lastError(), m_sql);
    for (const QString &name : parsed.parameterNames) {
        const auto it = m_params.constFind(name);
        // A parameter the statement uses but bind() never set stops the run before the engine sees
        // it; bound values the statement does not use are ignored.
        if (it == m_params.constEnd())
            throw DbError(QStringLiteral("参数“%1”没有给出值。").arg(name), m_sql);
        q.addBindValue(it.value());
    }
    m_db.countStatement();
    if (!(direct ? q.exec(parsed.positionalSql) : q.exec()))
        throw m_db.failure(q.lastError(), m_sql);

    if (keepRows && q.isSelect()) {
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            // On a server the names are put back into the spelling the statement used, so
            // fieldName() gives the same text on both engines.
            m_fields.append(m_db.isServer() ? spelledAsWritten(record.fieldName(i), m_sql) : record.fieldName(i));
            m_fieldTypes.append(record.field(i).metaType().id());
        }
        while (q.next()) {
            QVariantList row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                row.append(q.value(i));
            m_rows.push_back(std::move(row));
        }
        // next() returning false means either the end or a failure while fetching; this check
        // keeps a broken read from passing as a shorter result.
        if (q.lastError().isValid())
            throw m_db.failure(q.lastError(), m_sql);
    }
    const bool select = q.isSelect();
    const int affected = select ? 0 : q.numRowsAffected();
    // Even open() on a statement without rows keeps this row, so recordCount() is 1 there.
    if (!select)
        m_rows.push_back(QVariantList{affected});
    q.finish();
    // It went through: a failure met before it is not what the program
    // reports next.
    forgetRecentFailure();
    if (!select)
        m_db.wentThrough(m_sql, affected);
    // Set directly, not through moveTo(), so a subclass watching moves is not told here and
    // reports the new rows itself.
    m_pos = 0;
    m_active = keepRows;
    if (!keepRows)
        return;
}

void Query::close()
{
    m_fields.clear();
    m_fieldTypes.clear();
    m_rows.clear();
    m_pos = 0;
    m_active = false;
}

int Query::fieldIndex(const QString &name) const
{
    QString bare = name;
    const qsizetype dot = bare.indexOf(u'.');
    // The whole name is tried first, so a field really called "a.sName" wins; otherwise the part
    // after the first point is tried, and "x.y.z" recurses to "y.z" and then "z". With two fields
    // of one name the first is returned.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(bare, Qt::CaseInsensitive) == 0)
            return i;
    if (dot >= 0) // "a.sName" is read by the part after the point
        return fieldIndex(bare.mid(dot + 1));
    return -1;
}

const QVariantList &Query::currentRow() const
{
    // An empty result at position 0 and a position past the last row both throw; every cell read
    // and write passes this check.
    if (m_pos < 0 || m_pos >= int(m_rows.size()))
        throw DbError(QStringLiteral("没有当前记录：已在记录集的开头或末尾，或当前记录已被删除。"), m_sql);
    return m_rows[size_t(m_pos)];
}

QVariant Query::value(int column) const
{
    const QVariantList &row = currentRow();
    if (column < 0 || column >= row.size())
        throw DbError(QStringLiteral("记录中没有第%1列。").arg(column), m_sql);
    return row.at(column);
}

QVariant Query::value(const QString &field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("找不到字段“%1”。").arg(field), m_sql);
    return value(index);
}

QString Query::asString(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

int Query::asInt(const QString &field) const { return int(asInt64(field)); }

qint64 Query::asInt64(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return 0;
    // A floating value is rounded to the nearest whole number, halves away from zero, so 2.5 gives
    // 3 and -2.5 gives -3; asInt then cuts the result to int.
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

double Query::asFloat(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Query::asBool(const QString &field) const { return asInt64(field) != 0; }

QByteArray Query::asBytes(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

void Query::appendEmptyRow()
{
    QVariantList row;
    for (int i = 0; i < m_fields.size(); ++i)
        row.append(QVariant());
    m_rows.push_back(row);
    // The position is set without moveTo(), so this call posts nothing and reports no move.
    m_pos = int(m_rows.size()) - 1;
}

void Query::setValue(const QString &field, const QVariant &value)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("找不到字段“%1”。").arg(field), m_sql);
    // Called only for its check: without a current row it throws before anything changes. The
    // value is converted as bind() would convert it.
    currentRow();
    m_rows[size_t(m_pos)][index] = toStorage(value, field);
}

void Query::sortBy(const QString &field, bool descending)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("找不到字段“%1”。").arg(field), m_sql);
    // A stable sort keeps equal rows in fetched order; descending flips the test, so NULLs come
    // first ascending and last descending.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const QVariantList &a, const QVariantList &b) {
        const int c = compareValues(a.at(index), b.at(index));
        return descending ? c > 0 : c < 0;
    });
    m_pos = 0;
}

} // namespace platform
