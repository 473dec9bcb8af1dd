#pragma once

#include "platform/db/db_error.h"
#include "platform/outcome.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace platform {

class Database;
class Query;

// A save or delete whose row another copy of the program changed or deleted
// since it was read: nothing was written.
class RecordChangedError : public DbError {
public:
    RecordChangedError();
    static QString message();
    // The refusal as every window tells it (one caption and icon), also
    // as a service's answer to its window.
    static Notice notice();
    // Whether a service's notice is this refusal (a window reads its list
    // again after it).
    static bool tells(const Notice &told) { return told == notice(); }
};

// Two stored values alike: numbers by value, texts and bytes exactly (a
// change of letter case is a change, whatever the column's collation).
bool sameStoredValue(const QVariant &a, const QVariant &b);

// One row of a table as a window read it, so that its save writes only while
// the row still holds those values: every store that saves a row another copy
// of the program can change keeps one from its read and checks it inside the
// save's transaction. An empty version (nothing read, a new row) checks nothing.
class RowVersion {
public:
    RowVersion() = default;
    // The current row of an open query over the table: the key columns and
    // the given columns (none: every column of the query).
    static RowVersion of(const Query &query, const QString &table, const QStringList &keyColumns,
                         const QStringList &columns = {});
    // The row of the table with that key as it is now, every column (empty
    // when there is none).
    static RowVersion read(Database &db, const QString &table, const QVariantMap &key);
    // A row whose values the caller already holds.
    RowVersion(const QString &table, const QVariantMap &key, const QVariantMap &values);
    // No row of the table with that key was read: the check refuses when
    // another copy has added one since.
    static RowVersion absent(const QString &table, const QVariantMap &key);
    // A row of the table with that key was to be edited but was not found
    // when read (another copy deleted it): the check refuses while there is
    // none, so that a save does not bring it back.
    static RowVersion present(const QString &table, const QVariantMap &key);

    bool isEmpty() const { return m_table.isEmpty(); }
    bool operator==(const RowVersion &) const = default;
    QString table() const { return m_table; }
    QVariant key(const QString &column) const;
    QVariant value(const QString &column) const;

    // Inside the save's transaction: holds the row until the commit and
    // throws RecordChangedError when it is gone or one of its columns no
    // longer holds the value read (an empty text read stands for NULL too).
    // Nothing to do for an empty version.
    void check(Database &db) const;
    // The same row read again by its key (after a save), every column read
    // before; empty when it is gone.
    RowVersion reread(Database &db) const;
    // The row as this copy's own write of one column left it: the same
    // version with that column (when it holds it) now holding value.
    RowVersion withValue(const QString &column, const QVariant &value) const;

private:
    QString m_table;
    QStringList m_keyColumns;
    QVariantList m_keyValues;
    QStringList m_columns;
    QVariantList m_values;
    bool m_absent = false;
};

} // namespace platform
