#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace platform {
class Database;
}

namespace testing_support {

// One row of a table as it was stored.
struct StoredRow {
    QString table;
    QStringList columns; // lower case
    QVariantList values;

    // The value of a column, named in any letter case (invalid when the table has no such column).
    QVariant value(const QString &column) const;
    // "table(column=value, …)", for a test's messages.
    QString describe() const;
};

// Rows as their describe() tells them, joined by "; ".
QString describeRows(const QList<StoredRow> &rows);

// Every row of every table of a database, as read at one moment: what a
// step deleted is what one reading lacks of an earlier one.
class StoredRows {
public:
    static StoredRows read(platform::Database &db);

    // The rows of `before` deleted since: gone by their table's key (for a
    // table without one: gone while the table shrank), or kept but marked
    // deleted (their iflag changed).
    QList<StoredRow> deletedSince(const StoredRows &before) const;
    // What was written since `before`: a line for each row added ("+") and
    // each row gone ("-"), an edit being both, sorted; a key of one number
    // is left out (the database numbers a new row as it pleases).
    QStringList writtenSince(const StoredRows &before) const;
    // The tables whose rows differ from `other`'s.
    QStringList tablesDifferingFrom(const StoredRows &other) const;
    // Puts the rows of these tables back into the database as they were read.
    void restore(platform::Database &db, const QStringList &tables) const;

    // The rows of a table whose column holds the value (compared as text).
    QList<StoredRow> rowsWhere(const QString &table, const QString &column, const QVariant &value) const;
    QList<StoredRow> rowsOf(const QString &table) const;

private:
    struct Table {
        QStringList columns;
        QList<int> key; // the primary key's columns; empty when the table has none
        std::vector<QVariantList> rows;
    };
    static QString rowText(const QVariantList &row);
    static QString keyText(const Table &table, const QVariantList &row);
    StoredRow rowOf(const QString &table, const QVariantList &row) const;

    QMap<QString, Table> m_tables; // by lower-case name
};

} // namespace testing_support
