/*
 * Reads every table of a database into memory so that two readings can be compared, or one written
 * back. Each table keeps its lower-cased column names, its rows and the positions of its
 * primary-key columns. deletedSince matches rows by key, or by counting whole-row texts for a
 * keyless table. tablesDifferingFrom and writtenSince compare whole-row texts, in which values are
 * joined by a control character, a null gets its own marker and a byte array is replaced by its
 * MD5 hex. restore replaces the named tables' rows inside one transaction.
 */
#include "support/stored_rows.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QCryptographicHash>
#include <QSqlIndex>

namespace testing_support {

QVariant StoredRow::value(const QString &column) const
{
    // Columns are stored lower case and indexOf is case-sensitive, so the name is lowered first; a
    // short values list yields an invalid QVariant too.
    const qsizetype at = columns.indexOf(column.toLower());
    return at < 0 ? QVariant() : values.value(at);
}

QString describeRows(const QList<StoredRow> &rows)
{
    QStringList parts;
    for (const StoredRow &row : rows)
        parts << row.describe();
    return parts.join(QStringLiteral("; "));
}

QString StoredRow::describe() const
{
    QStringList parts;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant &v = values.value(i);
        // Nulls, byte arrays and empty texts are left out, and each value is cut to 40 characters,
        // so a 50-character name shows only its first 40.
        if (v.isNull() || v.typeId() == QMetaType::QByteArray || v.toString().isEmpty())
            continue;
        parts << columns[i] + u'=' + v.toString().left(40);
    }
    return table + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

StoredRows StoredRows::read(platform::Database &db)
{
    StoredRows out;
    for (const QString &name : db.tableNames()) {
        Table table;
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM %1").arg(name));
        q.open();
        for (const QString &field : q.fields())
            table.columns << field.toLower();
        table.rows = q.rows();
        // Key column names are lowered to match the stored columns; a name not found there gives
        // -1, which is dropped so the key holds only real positions.
        const QSqlIndex key = db.handle().primaryIndex(name);
        for (int i = 0; i < key.count(); ++i)
            table.key << int(table.columns.indexOf(key.fieldName(i).toLower()));
        table.key.removeAll(-1);
        out.m_tables.insert(name.toLower(), std::move(table));
    }
    return out;
}

QString StoredRows::rowText(const QVariantList &row)
{
    QStringList parts;
    for (const QVariant &v : row) {
        if (v.isNull())
            parts << QStringLiteral("\x01");
        else if (v.typeId() == QMetaType::QByteArray)
            parts << QString::fromLatin1(QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Md5).toHex());
        else
            parts << v.toString();
    }
    return parts.join(QChar(0x1f));
}

QString StoredRows::keyText(const Table &table, const QVariantList &row)
{
    QStringList parts;
    for (const int column : table.key)
        parts << row.value(column).toString();
    return parts.join(QChar(0x1f));
}

StoredRow StoredRows::rowOf(const QString &table, const QVariantList &row) const
{
    return {table, m_tables.value(table).columns, row};
}

QList<StoredRow> StoredRows::deletedSince(const StoredRows &before) const
{
    QList<StoredRow> deleted;
    for (auto was = before.m_tables.cbegin(); was != before.m_tables.cend(); ++was) {
        const Table &old = was.value();
        // A table missing now comes back empty from value(), so each of its old rows counts as
        // deleted.
        const Table now = m_tables.value(was.key());
        if (!old.key.isEmpty()) {
            // The pointers point into the local copy `now`, which outlives the map; two rows with
            // one key text keep only the later.
            QMap<QString, const QVariantList *> kept;
            for (const QVariantList &row : now.rows)
                kept.insert(keyText(now, row), &row);
            // The iflag position is taken from the old columns and used on the new row as well; a
            // kept row whose iflag changed counts as deleted.
            const qsizetype flag = old.columns.indexOf(QStringLiteral("iflag"));
            for (const QVariantList &row : old.rows) {
                const QVariantList *still = kept.value(keyText(old, row));
                if (!still || (flag >= 0 && still->value(flag) != row.value(flag)))
                    deleted << before.rowOf(was.key(), row);
            }
            continue;
        }
        // For a keyless table rows are matched as a multiset, and only while it shrank. Old A, A,
        // B and now A: the first A uses up the count, so the second A and B are reported.
        if (now.rows.size() >= old.rows.size())
            continue;
        QMap<QString, int> left;
        for (const QVariantList &row : now.rows)
            ++left[rowText(row)];
        for (const QVariantList &row : old.rows) {
            int &count = left[rowText(row)];
            if (count > 0)
                --count;
            else
                deleted << before.rowOf(was.key(), row);
        }
    }
    return deleted;
}

QStringList StoredRows::tablesDifferingFrom(const StoredRows &other) const
{
    QStringList differ;
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        // Only this reading's tables are walked; a table absent from `other` reads as empty, so it
        // differs unless it is empty here too.
        const Table theirs = other.m_tables.value(it.key());
        if (theirs.rows.size() != it->rows.size()) {
            differ << it.key();
            continue;
        }
        QStringList mine, others;
        for (const QVariantList &row : it->rows)
            mine << rowText(row);
        for (const QVariantList &row : theirs.rows)
            others << rowText(row);
        // Sorting makes the order the rows were read in irrelevant.
        mine.sort();
        others.sort();
        if (mine != others)
            differ << it.key();
    }
    return differ;
}

QStringList StoredRows::writtenSince(const StoredRows &before) const
{
    QStringList written;
    for (const QString &name : tablesDifferingFrom(before)) {
        const Table now = m_tables.value(name);
        const Table was = before.m_tables.value(name);
        // A key of one column holding numbers only, in both readings.
        qsizetype numbered = now.key.size() == 1 && now.columns == was.columns ? now.key.first() : -1;
        for (const Table *table : {&now, &was})
            for (const QVariantList &row : table->rows) {
                bool number = false;
                row.value(numbered).toString().toLongLong(&number);
                if (!number)
                    numbered = -1;
            }
        const auto texts = [numbered](const Table &table) {
            QMap<QString, int> counted;
            // The row is taken by value, so removing the key column leaves the stored rows
            // untouched.
            for (QVariantList row : table.rows) {
                if (numbered >= 0)
                    row.removeAt(numbered);
                // A password's hash is salted afresh at each write.
                for (QVariant &value : row)
                    if (value.toString().startsWith(QStringLiteral("$argon2")))
                        value = QStringLiteral("（口令散列）");
                // Texts are counted, so a row stored twice now and once before yields one "+"
                // line.
                ++counted[rowText(row)];
            }
            return counted;
        };
        const QMap<QString, int> nowTexts = texts(now);
        const QMap<QString, int> wasTexts = texts(was);
        // Each copy beyond the earlier count becomes a line, with the separator shown as commas.
        for (auto it = nowTexts.cbegin(); it != nowTexts.cend(); ++it)
            for (int n = wasTexts.value(it.key()); n < it.value(); ++n)
                written << QStringLiteral("+%1(%2)").arg(name, QString(it.key()).replace(QChar(0x1f), u','));
        for (auto it = wasTexts.cbegin(); it != wasTexts.cend(); ++it)
            for (int n = nowTexts.value(it.key()); n < it.value(); ++n)
                written << QStringLiteral("-%1(%2)").arg(name, QString(it.key()).replace(QChar(0x1f), u','));
    }
    // Sorting makes the lines independent of table and map order.
    written.sort();
    return written;
}

void StoredRows::restore(platform::Database &db, const QStringList &tables) const
{
    // All the deletes and inserts run in one transaction, committed only after every table is
    // done.
    platform::Transaction transaction(db);
    for (const QString &name : tables) {
        const Table table = m_tables.value(name);
        // Each table is emptied, then each row is inserted with the named parameters p0, p1… in
        // column order.
        db.execute(QStringLiteral("DELETE FROM %1").arg(name));
        QStringList holders;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            holders << QStringLiteral(":p%1").arg(i);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(name, table.columns.join(u','), holders.join(u','));
        for (const QVariantList &row : table.rows) {
            QVariantMap values;
            for (qsizetype i = 0; i < table.columns.size(); ++i)
                values.insert(QStringLiteral("p%1").arg(i), row.value(i));
            db.execute(insert, values);
        }
    }
    transaction.commit();
}

QList<StoredRow> StoredRows::rowsWhere(const QString &table, const QString &column, const QVariant &value) const
{
    QList<StoredRow> out;
    // The table name is lowered as stored; an unknown table or column gives an empty list.
    const Table rows = m_tables.value(table.toLower());
    const qsizetype at = rows.columns.indexOf(column.toLower());
    if (at < 0)
        return out;
    for (const QVariantList &row : rows.rows)
        if (row.value(at).toString() == value.toString())
            out << rowOf(table.toLower(), row);
    return out;
}

QList<StoredRow> StoredRows::rowsOf(const QString &table) const
{
    QList<StoredRow> out;
    // An unknown table yields no rows.
    for (const QVariantList &row : m_tables.value(table.toLower()).rows)
        out << rowOf(table.toLower(), row);
    return out;
}

} // namespace testing_support
