#pragma once

#include "platform/db/database_location.h"
#include "platform/db/db_error.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

class QSqlError;

namespace platform {

// The one connection of the program to its database: an SQLite file, or a
// PostgreSQL server shared by several computers. Both are driven the way the
// system expects of its database: case-insensitive text (declared in the
// schema), -1/0 booleans, ":Name" parameters matched regardless of case, an
// exception with the engine's text on every failure. Nothing outside this
// layer and the schema tool needs to know which engine it is.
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
    // Opens the file or connects to the server. A server that is down or
    // refuses the login throws DbError with the server's text. A file is
    // refused before anything is written to it or beside it when it is not
    // a database, is cut short, has a damaged page (every page is read
    // first), or cannot be written (nor its folder). With
    // `requiredTables`, a database lacking one of them is refused as well.
    void open(const DatabaseLocation &location, const QStringList &requiredTables = {});
    void close();
    // Opened and not closed since. A server connection that was lost stays
    // open in this sense: the next statement connects again.
    bool isOpen() const;
    QString path() const { return m_location.file; } // empty for a server
    const DatabaseLocation &location() const { return m_location; }
    // A database on a server, backed up and compacted with the server's own tools.
    bool isServer() const { return m_location.isServer(); }
    // On a server: where the connection went, for messages: the server as
    // host:port and the database's name. Empty on a file.
    QString serverAddress() const;
    QString serverDatabaseName() const;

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

    // Inside a transaction: waits until no other connection holds the named
    // lock, and holds it until the outermost transaction ends. Every
    // read-then-write that must not interleave between two copies of the
    // program takes one (see ExclusiveTransaction).
    void lockExclusively(const QString &resource);
    // Inside a transaction: keeps every other connection from writing to the
    // tables (their writes wait) until the outermost transaction ends, while
    // reading them stays open. For a step that decides what to write from a
    // set of rows rather than one row it can hold (no row with a key yet, the
    // accounts of a group), so that the set stays as read until the commit.
    // Nothing to do on a file, whose transaction holds the write lock from its
    // start. The tables are the program's own, named in its code.
    void lockTablesAgainstWrites(const QStringList &tables);

    // Writes the write-ahead log back into the main file (before a copy);
    // nothing to do on a server.
    void checkpoint();
    // On a server: reclaims the space of deleted rows and refreshes the
    // planner's statistics (VACUUM (ANALYZE)). A file is compacted by copying.
    void vacuumServer();

    // Whether the table has the column (letter case ignored).
    bool columnExists(const QString &table, const QString &column);
    // The tables of the database, and the columns of one in their order (a
    // server gives the names in lower case).
    QStringList tableNames();
    QStringList columnNames(const QString &table);

    // Runs statements as they are, without parameters (several separated by
    // ";" on a server, one on a file): schema work and tests.
    void executeScript(const QString &sql);

    // Before every statement. A server connection that was lost (the server
    // stopped, restarted or cannot be reached) is made again when no
    // transaction was open on it; the work of an open transaction is gone
    // with the connection, so inside one the statement fails. Throws DbError
    // (EngineFailure::ConnectionLost) while the server does not answer.
    void ensureConnected(const QString &statement = {});
    // The DbError for a statement the driver reported as failed: a lost
    // server connection as such (the cause in the user's words, not the
    // engine's), any other failure with the engine's text.
    DbError failure(const QSqlError &error, const QString &statement);

    // On a server: the columns (names in lower case) that are case-insensitive
    // text in every table holding them, as read when the database opened.
    // Their LIKE conditions are spelled for the server's indexes (see
    // adaptStatementForServer). Empty on a file.
    const QSet<QString> &caseInsensitiveColumns() const { return m_caseInsensitiveColumns; }

    // Makes, when missing, the index a LIKE condition on `columns` needs
    // beyond the columns' own index. On a server a LIKE on a
    // case-insensitive column runs as ILIKE on its text, which only an index
    // over that text serves: the index takes each such column as text
    // (compared byte by byte, which its prefix ranges need) and carries the
    // column itself and `carried`, so that counts and the reads of `carried`
    // are answered from the index alone. Nothing on a file, whose LIKE uses
    // the columns' own index.
    void addMissingLikeIndex(const QString &name, const QString &table, const QStringList &columns,
                             const QStringList &carried = {});

    QSqlDatabase &handle() { return m_db; }
    QString connectionName() const { return m_name; }

    // Data statements run on this connection so far (queries, executes,
    // prepared statements; not transaction control), for tests that count
    // what an operation sends to the engine.
    qint64 statementCount() const { return m_statementCount; }
    void countStatement() { ++m_statementCount; }
    // A statement went through that changed `rowsAffected` rows (as the
    // driver counts them): where it changed what is stored, its write has
    // landed now, or lands with the outermost commit of the levels it was
    // written in (see noteWriteLanded). A read, and a statement that writes
    // rows but matched none (an UPDATE, DELETE or INSERT ... SELECT), change
    // nothing; a level rolled back takes its writes with it.
    void wentThrough(const QString &statement, int rowsAffected);
    // Statements that found the server gone, for tests that check what an
    // action did when it could not reach the server.
    qint64 lostStatementCount() const { return m_lostStatementCount; }
    // Called with each statement before it goes to the engine, for tests
    // that take the server away at a chosen statement of an operation.
    void setBeforeStatement(std::function<void(const QString &statement)> hook)
    {
        m_beforeStatement = std::move(hook);
    }

private:
    void requireTables(const QStringList &required);
    // Runs a statement without result rows on this connection.
    void runStatement(const QString &sql);
    // The server connection this database opened no longer answers.
    bool connectionLost();
    // The failure of a statement that found the server gone: part of a save
    // inside a transaction or when it writes.
    DbError lostConnection(const QString &statement);
    void readCaseInsensitiveColumns();
    // Ends the transaction level `level` (0 the outermost) on this side:
    // whether a write of the user's stood in it.
    bool leaveLevel(int level);

    QSqlDatabase m_db;
    QString m_name;
    DatabaseLocation m_location;
    bool m_opened = false;
    QSet<QString> m_caseInsensitiveColumns;
    int m_depth = 0;
    // For each open level, outermost first: whether a write of the user's
    // stands in it (its own, or one of a level released into it).
    std::vector<bool> m_levelWrote;
    qint64 m_statementCount = 0;
    qint64 m_lostStatementCount = 0;
    std::function<void(const QString &)> m_beforeStatement;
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

// A transaction that also holds the named lock (Database::lockExclusively)
// from its start: a second copy of the program running the same work waits
// until this one has committed or rolled back, then sees its result.
class ExclusiveTransaction {
public:
    ExclusiveTransaction(Database &db, const QString &resource) : m_transaction(db)
    {
        db.lockExclusively(resource);
    }
    void commit() { m_transaction.commit(); }

private:
    Transaction m_transaction;
};

} // namespace platform
