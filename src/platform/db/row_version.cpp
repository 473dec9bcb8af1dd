/*
 * Records one table row's key and chosen column values, converted to their stored form, so that a
 * save can later select that row again by key and confirm that every recorded column still
 * matches; if any does not, it throws RecordChangedError. Values are compared with
 * sameStoredValue, and stillAsRead adds one allowance: a NULL and an empty text count as equal. of
 * and read build versions from an open query or from a fresh select, while absent and present mark
 * a key that had no row. check must run inside an open transaction, and reread and withValue give
 * the version a save leaves behind.
 */
#include "platform/db/row_version.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace platform {

namespace {

// Bool counts as a number here, so a stored true and an integer 1 compare as equal.
bool isNumberType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A null value becomes IS NULL, because "= NULL" matches no row. Every other value is bound to a
// parameter named after its position: columns (id, code) with values (7, null) give "id = :rvk0
// AND code IS NULL" with rvk0 bound to 7. values must hold at least as many entries as columns.
QString whereKey(const QStringList &columns, const QVariantList &values, QVariantMap &params)
{
    QStringList terms;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (values.at(i).isNull()) {
            terms << columns.at(i) + QStringLiteral(" IS NULL");
        } else {
            const QString param = QStringLiteral("rvk") + QString::number(i);
            terms << columns.at(i) + QStringLiteral(" = :") + param;
            params.insert(param, values.at(i));
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

// The row still holds what was read. A NULL text and an empty one read alike
// into the windows' boxes, so a version built from what a window shows holds
// "" for either.
bool stillAsRead(const QVariant &now, const QVariant &read)
{
    const auto emptyText = [](const QVariant &v) {
        return !v.isNull() && v.typeId() == QMetaType::QString && v.toString().isEmpty();
    };
    // The allowance applies only when exactly one side is null and the other is an empty text;
    // every other pair goes on to the exact comparison.
    if (now.isNull() != read.isNull() && (emptyText(now) || emptyText(read)))
        return true;
    return sameStoredValue(now, read);
}

} // namespace

RecordChangedError::RecordChangedError() : DbError(message()) {}

QString RecordChangedError::message() { return QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"); }

Notice RecordChangedError::notice() { return {QStringLiteral("提示"), message(), NoticeKind::Warning}; }

bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    // NULL matches only NULL, so a 0 or an empty text read against a NULL differs here.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Compared through double, so an Int 1 and a Double 1.0 are the same value.
    if (isNumberType(a.typeId()) && isNumberType(b.typeId()))
        return a.toDouble() == b.toDouble();
    // Once either side is bytes, both are compared as bytes; everything else is compared as text.
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

// QVariantMap iterates in key order, so both column lists end up sorted by name. That sorted order
// decides the rvk parameter numbering and the column order of check's SELECT.
RowVersion::RowVersion(const QString &table, const QVariantMap &key, const QVariantMap &values) : m_table(table)
{
    for (auto it = key.begin(); it != key.end(); ++it) {
        m_keyColumns << it.key();
        m_keyValues << Query::toStorage(it.value());
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        m_columns << it.key();
        m_values << Query::toStorage(it.value());
    }
}

// Holds the key but no columns; check then throws as soon as any row with that key exists.
RowVersion RowVersion::absent(const QString &table, const QVariantMap &key)
{
    RowVersion none(table, key, {});
    none.m_absent = true;
    return none;
}

RowVersion RowVersion::present(const QString &table, const QVariantMap &key) { return RowVersion(table, key, {}); }

RowVersion RowVersion::of(const Query &query, const QString &table, const QStringList &keyColumns,
                          const QStringList &columns)
{
    QVariantMap key, values;
    for (const QString &column : keyColumns)
        key.insert(column, query.value(column));
    // With no column list given, every field of the query is kept under the name the query reports
    // for it.
    if (columns.isEmpty()) {
        for (int field = 0; field < query.fieldCount(); ++field)
            values.insert(query.fieldName(field), query.value(field));
    } else {
        for (const QString &column : columns)
            values.insert(column, query.value(column));
    }
    return RowVersion(table, key, values);
}

RowVersion RowVersion::read(Database &db, const QString &table, const QVariantMap &key)
{
    RowVersion wanted(table, key, {});
    QVariantMap params;
    Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ")
             + whereKey(wanted.m_keyColumns, wanted.m_keyValues, params));
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    // No row, or several rows, for the key gives an empty version, and check skips an empty
    // version.
    if (q.recordCount() != 1)
        return {};
    q.first();
    return of(q, table, wanted.m_keyColumns);
}

QVariant RowVersion::key(const QString &column) const
{
    for (qsizetype i = 0; i < m_keyColumns.size(); ++i)
        if (m_keyColumns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_keyValues.at(i);
    return {};
}

QVariant RowVersion::value(const QString &column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    return {};
}

void RowVersion::check(Database &db) const
{
    if (isEmpty())
        return;
    // Without a transaction, the FOR UPDATE lock would not hold, and the row could change between
    // this check and the write.
    if (db.transactionDepth() <= 0)
        throw DbError(QStringLiteral("A row check needs a transaction."));
    QVariantMap params;
    const QStringList selected = m_keyColumns + m_columns;
    // The server's row lock keeps another copy from changing the row between
    // this check and the commit; a file's transaction already holds the write
    // lock from its start.
    Query q(db);
    q.setSql(QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table
             + QStringLiteral(" WHERE ") + whereKey(m_keyColumns, m_keyValues, params)
             + (db.isServer() ? QStringLiteral(" FOR UPDATE") : QString()));
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    // An absent version fails on any matching row; the values are never compared.
    if (m_absent) {
        if (!q.isEmpty())
            throw RecordChangedError();
        return;
    }
    // Zero rows means another copy deleted the row; more than one means the key does not identify
    // a single row.
    if (q.recordCount() != 1)
        throw RecordChangedError();
    q.first();
    // The SELECT lists the key columns first and then the value columns, so result field i lines
    // up with expected entry i.
    const QVariantList expected = m_keyValues + m_values;
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (!stillAsRead(q.value(int(i)), expected.at(i)))
            throw RecordChangedError();
}

RowVersion RowVersion::withValue(const QString &column, const QVariant &value) const
{
    // Column names match case-insensitively, and key values are never changed. A column the
    // version does not hold leaves the copy the same as this version.
    RowVersion written = *this;
    for (qsizetype i = 0; i < written.m_columns.size(); ++i)
        if (written.m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            written.m_values[i] = Query::toStorage(value);
    return written;
}

RowVersion RowVersion::reread(Database &db) const
{
    if (isEmpty())
        return {};
    QVariantMap key;
    for (qsizetype i = 0; i < m_keyColumns.size(); ++i)
        key.insert(m_keyColumns.at(i), m_keyValues.at(i));
    RowVersion now = read(db, m_table, key);
    if (now.isEmpty())
        return {};
    QVariantMap values;
    // Only the columns held before are kept, so the new version checks the same columns. A column
    // the new row lacks comes back as an invalid QVariant.
    for (const QString &column : m_columns)
        values.insert(column, now.value(column));
    return RowVersion(m_table, key, values);
}

} // namespace platform
