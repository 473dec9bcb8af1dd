#include "platform/db/database.h"

#include "platform/db/jet_functions.h"
#include "platform/db/query.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace platform {

namespace {
QAtomicInt connectionCounter;

QString errorText(const QSqlError &error)
{
    return error.databaseText().trimmed().isEmpty() ? error.text() : error.databaseText().trimmed();
}

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()), sql);
}

// The server's settings that make it answer as the file does: a lock that a
// crashed client never releases is held no longer than its connection, and a
// wait for a lock ends with the server's message rather than a hang.
QString serverConnectOptions(const QString &connection)
{
    QString options = connection;
    if (!connection.contains(QLatin1String("connect_timeout")))
        options += QStringLiteral(" connect_timeout=10");
    if (!connection.contains(QLatin1String("application_name")))
        options += QStringLiteral(" application_name=calvento");
    // The driver reads ";" as a separator of its options.
    options.replace(u';', u' ');
    return options.trimmed();
}

void openServer(QSqlDatabase &db, const QString &connection)
{
    db.setConnectOptions(serverConnectOptions(connection));
    if (!db.open())
        throw DbError(errorText(db.lastError()));
    run(db, QStringLiteral("SET client_min_messages = warning"));
    run(db, QStringLiteral("SET lock_timeout = '60s'"));
}

// The same number for the same name in every copy of the program (FNV-1a).
qint64 lockKey(const QString &resource)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : resource.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    return qint64(hash);
}

void openFile(QSqlDatabase &db, const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("Could not find file '%1'.").arg(path));
    if (!info.isReadable())
        throw DbError(QStringLiteral("The file '%1' cannot be read.").arg(path));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw DbError(db.lastError().text());
    // Reading the schema is the first thing that fails on a file that is
    // not an SQLite database.
    run(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    run(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
    run(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
    registerJetFunctions(db);
}

// False once the engine is back in autocommit mode.
bool engineHoldsTransaction(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return true;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.data());
    return handle && sqlite3_get_autocommit(handle) == 0;
}
} // namespace

Database::Database()
    : m_name(QStringLiteral("calvento-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void Database::open(const QString &path) { open(DatabaseLocation::sqliteFile(path)); }

void Database::open(const DatabaseLocation &location)
{
    close();
    const QString driver = location.isServer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (m_db.isValid() && m_db.driverName() != driver) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(driver, m_name);
    if (!m_db.isValid())
        throw DbError(QStringLiteral("The database driver %1 is not installed.").arg(driver));
    try {
        if (location.isServer())
            openServer(m_db, location.connection);
        else
            openFile(m_db, location.file);
    } catch (...) {
        m_db.close();
        throw;
    }
    m_location = location;
    m_depth = 0;
}

void Database::close()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    m_depth = 0;
}

bool Database::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

int Database::execute(const QString &sql, const QVariantMap &params)
{
    Query q(*this);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    return q.execute();
}

QVariant Database::scalar(const QString &sql, const QVariantMap &params)
{
    Query q(*this);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    if (q.isEmpty())
        return {};
    return q.value(0);
}

void Database::beginTransaction()
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not open."));
    // On a file the outermost level takes the write lock at once, so that
    // everything read inside it stays as read until the commit.
    if (m_depth == 0)
        run(m_db, isServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        run(m_db, QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    ++m_depth;
}

// The nesting depth changes only once the statement went through: a COMMIT
// that fails (a busy lock, a deferred constraint, a full disk) leaves the
// transaction open and the depth as it was, so the caller's Transaction can
// still roll it back and the connection stays usable.
void Database::commit()
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("No transaction is active."));
    const int level = m_depth - 1;
    if (level == 0) {
        // After a failed statement the server ends the transaction without
        // its work and answers COMMIT as if all went well. Asking first makes
        // that failure reach the caller, who then rolls back.
        if (isServer())
            run(m_db, QStringLiteral("SELECT 1"));
        run(m_db, QStringLiteral("COMMIT"));
    } else
        run(m_db, QStringLiteral("RELEASE SAVEPOINT level%1").arg(level));
    m_depth = level;
}

void Database::rollback()
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("No transaction is active."));
    const int level = m_depth - 1;
    if (level == 0) {
        try {
            run(m_db, QStringLiteral("ROLLBACK"));
        } catch (const DbError &) {
            // After some failures the engine has already ended the transaction itself.
            if (engineHoldsTransaction(m_db))
                throw;
        }
    } else {
        run(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT level%1").arg(level));
        run(m_db, QStringLiteral("RELEASE SAVEPOINT level%1").arg(level));
    }
    m_depth = level;
}

void Database::lockExclusively(const QString &resource)
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("An exclusive lock needs a transaction."));
    // A file's transaction holds the write lock from its start (BEGIN
    // IMMEDIATE), which already keeps every other copy out. The server's
    // transaction-scoped advisory lock is released at commit or rollback, and
    // when a crashed client's connection closes.
    if (isServer())
        run(m_db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(lockKey(resource)));
}

void Database::checkpoint()
{
    if (isOpen() && !isServer())
        run(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

void Database::vacuumServer()
{
    if (!isServer())
        throw DbError(QStringLiteral("Only a server database is vacuumed in place."));
    run(m_db, QStringLiteral("VACUUM (ANALYZE)"));
}

bool Database::columnExists(const QString &table, const QString &column)
{
    const QString sql = isServer() ? QStringLiteral("SELECT count(*) FROM information_schema.columns "
                                                    "WHERE table_schema = current_schema() "
                                                    "AND lower(table_name) = lower(:Table) "
                                                    "AND lower(column_name) = lower(:Column)")
                                   : QStringLiteral("SELECT count(*) FROM pragma_table_info(:Table) "
                                                    "WHERE name = :Column COLLATE NOCASE");
    return scalar(sql, {{QStringLiteral("Table"), table}, {QStringLiteral("Column"), column}}).toInt() > 0;
}

namespace {
QStringList firstColumn(Database &db, const QString &sql, const QVariantMap &params = {})
{
    Query q(db);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QStringList values;
    for (q.first(); !q.eof(); q.next())
        values << q.value(0).toString();
    return values;
}
} // namespace

QStringList Database::tableNames()
{
    return firstColumn(*this, isServer() ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                          "WHERE table_schema = current_schema() ORDER BY 1")
                                         : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                          "AND name NOT LIKE 'sqlite%' ORDER BY 1"));
}

QStringList Database::columnNames(const QString &table)
{
    return firstColumn(*this,
                       isServer() ? QStringLiteral("SELECT column_name FROM information_schema.columns "
                                                   "WHERE table_schema = current_schema() "
                                                   "AND table_name = lower(:Table) ORDER BY ordinal_position")
                                  : QStringLiteral("SELECT name FROM pragma_table_info(:Table) ORDER BY cid"),
                       {{QStringLiteral("Table"), table}});
}

void Database::executeScript(const QString &sql)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not open."), sql);
    countStatement();
    run(m_db, sql);
}

} // namespace platform
