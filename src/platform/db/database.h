#pragma once

#include "platform/db/db_error.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The one connection of the program to its SQLite file. SQLite is driven the
// way the system expects of its database: case-insensitive text (declared in
// the schema), -1/0 booleans, ":Name" parameters matched regardless of case,
// an exception with the engine's text on every failure.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing database file (a missing file is an error, never a new
    // empty database). Throws DbError when the file cannot be opened or is not
    // a database.
    void open(const QString &path);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }

    // Runs one statement that returns no rows; returns the rows affected.
    int execute(const QString &sql, const QVariantMap &params = {});
    // Runs one statement and returns the first column of its first row
    // (an invalid QVariant when there is no row).
    QVariant scalar(const QString &sql, const QVariantMap &params = {});

    // Transactions nest: the outermost level is a real transaction, inner
    // levels are savepoints.
    void beginTransaction();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Writes the write-ahead log back into the main file (before a copy).
    void checkpoint();

    QSqlDatabase &handle() { return m_db; }
    QString connectionName() const { return m_name; }

    // Data statements run on this connection so far (queries, executes,
    // prepared statements; not transaction control), for tests that count
    // what an operation sends to the engine.
    qint64 statementCount() const { return m_statementCount; }
    void countStatement() { ++m_statementCount; }

private:
    QSqlDatabase m_db;
    QString m_name;
    QString m_path;
    int m_depth = 0;
    qint64 m_statementCount = 0;
};

// Rolls back unless committed; use for every operation that writes many rows.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.beginTransaction(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace platform
