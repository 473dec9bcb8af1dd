#include "platform/db/database.h"

#include "platform/db/engine_failure.h"
#include "platform/db/jet_functions.h"
#include "platform/db/lock_wait.h"
#include "platform/db/query.h"
#include "platform/db/server_client_library.h"
#include "platform/db/server_connection.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace platform {

namespace {
QAtomicInt connectionCounter;

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw engineError(q.lastError(), sql);
}

// The server's settings that make it answer as the file does: a lock that a
// crashed client never releases is held no longer than its connection, and a
// wait for a lock ends with the server's message rather than a hang.
void openServer(QSqlDatabase &db, const QString &connection)
{
    db.setConnectOptions(serverConnectOptions(connection));
    if (!db.open())
        throw engineError(db.lastError());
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

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

quint32 bigEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Reads the file's header before the engine sees it: the engine takes an
// empty file for a new database, and a cut-off one for sound until it
// reaches the missing pages.
void checkFileHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取文件“%1”。").arg(path));
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayView("SQLite format 3", 16)))
        throw DbError(QStringLiteral("文件“%1”不是数据库。").arg(path), {}, EngineFailure::Damaged);
    const quint32 storedPageSize = bigEndian(header, 16, 2);
    const qint64 pageSize = storedPageSize == 1 ? 65536 : storedPageSize;
    const quint32 pages = bigEndian(header, 28, 4);
    // The page count is valid only when written by the same change as the
    // counter beside it.
    const bool countValid = pages > 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    // A checkpoint cut off by a crash is finished from the write-ahead log.
    const bool logHoldsPages = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    if (countValid && !logHoldsPages && file.size() < pageSize * pages)
        throw DbError(QStringLiteral("文件“%1”比它的数据库短（只有%2字节，应有%3字节）。")
                          .arg(path)
                          .arg(file.size())
                          .arg(pageSize * pages),
                      {}, EngineFailure::Damaged);
}

// Reads every page of the file before the program writes anything to it:
// a damaged page in the middle is otherwise found only when a statement
// reaches it, after the login has already been recorded. The quick check
// (every page and record, without comparing indexes to their tables) stops
// at the first fault.
void checkPages(QSqlDatabase &db)
{
    const QString sql = QStringLiteral("PRAGMA quick_check(1)");
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw engineError(q.lastError(), sql);
    const QString verdict = q.next() ? q.value(0).toString() : QString();
    if (verdict != QLatin1String("ok"))
        throw DbError(verdict.isEmpty() ? QStringLiteral("database disk image is malformed") : verdict, sql,
                      EngineFailure::Damaged);
}

// Opens a database file without writing to it or its folder: a file that
// is not a database, or one the program could only read, is refused as it
// is found. (The program cannot work without writing: even a login records
// itself.)
void openFile(QSqlDatabase &db, const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("找不到文件“%1”。").arg(path));
    if (!info.isReadable())
        throw DbError(QStringLiteral("无法读取文件“%1”。").arg(path));
    checkFileHeader(path);
    db.setDatabaseName(path);
    if (!db.open())
        throw engineError(db.lastError());
    sqlite3 *handle = sqliteHandle(db);
    if (!handle)
        throw DbError(QStringLiteral("数据库驱动没有提供SQLite连接。"));
    // The engine opens a file it may not write for reading only, and says
    // so only at the first write.
    if (sqlite3_db_readonly(handle, "main") == 1)
        throw DbError(QStringLiteral("数据库文件“%1”是只读的。").arg(path), {}, EngineFailure::ReadOnly);
    // Its journal and write-ahead log are files beside it.
    if (!QFileInfo(info.absolutePath()).isWritable())
        throw DbError(QStringLiteral("数据库文件“%1”所在的文件夹是只读的。").arg(path), {},
                      EngineFailure::ReadOnly);
    waitForLocks(handle);
    // Reading the schema is the first thing that fails on a file that is
    // not an SQLite database.
    run(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    checkPages(db);
}

// The settings of a file that the program has accepted as its database.
void configureFile(QSqlDatabase &db)
{
    run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    run(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
    run(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
    registerJetFunctions(db);
}

// The server driver's libpq connection, or null.
PGconn *serverHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    // The driver names the handle's type by the struct behind libpq's typedef.
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(v.data());
}

// Whether the server has closed the connection: reads what the server sent
// without waiting (a server that stops tells its clients so), then asks
// the connection's state.
bool serverConnectionBroken(const QSqlDatabase &db)
{
    PGconn *connection = serverHandle(db);
    const ServerClientCalls *pq = serverClientLibrary();
    if (!connection || !pq)
        return true;
    // The first read takes the server's farewell, the second meets the end
    // of the connection.
    for (int read = 0; read < 2 && pq->PQstatus(connection) == CONNECTION_OK; ++read)
        pq->PQconsumeInput(connection);
    return pq->PQstatus(connection) != CONNECTION_OK;
}

// False once the engine is back in autocommit mode.
bool engineHoldsTransaction(const QSqlDatabase &db)
{
    sqlite3 *handle = sqliteHandle(db);
    return !handle || sqlite3_get_autocommit(handle) == 0;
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

void Database::open(const DatabaseLocation &location, const QStringList &requiredTables)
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
        throw DbError(QStringLiteral("没有安装数据库驱动%1。").arg(driver));
    const DatabaseLocation previous = m_location;
    try {
        if (location.isServer())
            openServer(m_db, location.connection);
        else
            openFile(m_db, location.file);
        m_location = location;
        m_depth = 0;
        m_levelWrote.clear();
        m_opened = true;
        m_caseInsensitiveColumns.clear();
        requireTables(requiredTables);
        if (location.isServer())
            readCaseInsensitiveColumns();
        if (!location.isServer())
            configureFile(m_db);
    } catch (...) {
        m_db.close();
        m_opened = false;
        m_location = previous;
        throw;
    }
}

void Database::requireTables(const QStringList &required)
{
    if (required.isEmpty())
        return;
    const QStringList present = tableNames();
    for (const QString &table : required) {
        if (!present.contains(table, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("数据库中没有表%1。").arg(table));
    }
}

void Database::close()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    m_opened = false;
    m_depth = 0;
    m_levelWrote.clear();
}

bool Database::isOpen() const { return m_opened && m_db.isValid() && (isServer() || m_db.isOpen()); }

QString Database::serverAddress() const
{
    const PGconn *connection = isServer() ? serverHandle(m_db) : nullptr;
    const ServerClientCalls *pq = serverClientLibrary();
    return connection && pq ? serverAddressOf(*pq, connection) : QString();
}

QString Database::serverDatabaseName() const
{
    const PGconn *connection = isServer() ? serverHandle(m_db) : nullptr;
    const ServerClientCalls *pq = serverClientLibrary();
    const char *name = connection && pq ? pq->PQdb(connection) : nullptr;
    return QString::fromUtf8(name ? name : "");
}

bool Database::connectionLost()
{
    return m_opened && isServer() && (!m_db.isOpen() || serverConnectionBroken(m_db));
}

void Database::ensureConnected(const QString &statement)
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据库没有打开。"), statement);
    if (m_beforeStatement)
        m_beforeStatement(statement);
    // The action under way has already found the server gone: it is not
    // asked again (each try may wait for the connection timeout).
    if (const ServerLoss *loss = actionServerLoss(); loss && loss->lost && isServer())
        throw lostConnection(statement);
    if (!connectionLost())
        return;
    if (m_depth > 0)
        throw lostConnection(statement);
    m_db.close();
    try {
        openServer(m_db, m_location.connection);
    } catch (const DbError &) {
        m_db.close();
        throw lostConnection(statement);
    }
}

DbError Database::failure(const QSqlError &error, const QString &statement)
{
    if (connectionLost() || classifyEngineError(error) == EngineFailure::ConnectionLost)
        return lostConnection(statement);
    return engineError(error, statement);
}

DbError Database::lostConnection(const QString &statement)
{
    ++m_lostStatementCount;
    return connectionLostError(statement, m_depth > 0 || !isReadingStatement(statement));
}

void Database::runStatement(const QString &sql)
{
    ensureConnected(sql);
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw failure(q.lastError(), sql);
}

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
    // On a file the outermost level takes the write lock at once, so that
    // everything read inside it stays as read until the commit.
    if (m_depth == 0) {
        runStatement(isServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        m_levelWrote.clear();
    } else
        runStatement(QStringLiteral("SAVEPOINT level%1").arg(m_depth));
    m_levelWrote.push_back(false);
    ++m_depth;
}

// The nesting depth changes only once the statement went through: a COMMIT
// that fails (a busy lock, a deferred constraint, a full disk) leaves the
// transaction open and the depth as it was, so the caller's Transaction can
// still roll it back and the connection stays usable.
void Database::commit()
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("没有进行中的事务。"));
    const int level = m_depth - 1;
    if (level == 0) {
        // After a failed statement the server ends the transaction without
        // its work and answers COMMIT as if all went well. Asking first makes
        // that failure reach the caller, who then rolls back.
        if (isServer())
            runStatement(QStringLiteral("SELECT 1"));
        runStatement(QStringLiteral("COMMIT"));
    } else
        runStatement(QStringLiteral("RELEASE SAVEPOINT level%1").arg(level));
    const bool levelWrote = leaveLevel(level);
    if (level == 0) {
        if (levelWrote)
            noteWriteLanded();
    } else if (levelWrote) {
        // A released level's writes are the outer level's now: they land
        // with its commit, or go with its rollback.
        m_levelWrote[size_t(level - 1)] = true;
    }
}

bool Database::leaveLevel(int level)
{
    const bool levelWrote = size_t(level) < m_levelWrote.size() && m_levelWrote[size_t(level)];
    m_levelWrote.resize(size_t(level));
    m_depth = level;
    return levelWrote;
}

void Database::wentThrough(const QString &statement, int rowsAffected)
{
    if (!changesWhatIsStored(statement, rowsAffected) || !writeIsTheUsers())
        return;
    if (m_depth == 0)
        noteWriteLanded();
    else if (!m_levelWrote.empty())
        m_levelWrote.back() = true;
}

void Database::rollback()
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("没有进行中的事务。"));
    const int level = m_depth - 1;
    if (connectionLost()) {
        // The server ended the transaction with the connection.
        leaveLevel(level);
        return;
    }
    if (level == 0) {
        try {
            runStatement(QStringLiteral("ROLLBACK"));
        } catch (const DbError &) {
            // After some failures the engine has already ended the transaction itself.
            if (engineHoldsTransaction(m_db))
                throw;
        }
    } else {
        runStatement(QStringLiteral("ROLLBACK TO SAVEPOINT level%1").arg(level));
        runStatement(QStringLiteral("RELEASE SAVEPOINT level%1").arg(level));
    }
    // What the level wrote is gone with it.
    leaveLevel(level);
}

void Database::lockExclusively(const QString &resource)
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("独占锁只能在事务中使用。"));
    // A file's transaction holds the write lock from its start (BEGIN
    // IMMEDIATE), which already keeps every other copy out. The server's
    // transaction-scoped advisory lock is released at commit or rollback, and
    // when a crashed client's connection closes.
    if (isServer())
        runStatement(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(lockKey(resource)));
}

void Database::lockTablesAgainstWrites(const QStringList &tables)
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("独占锁只能在事务中使用。"));
    // SHARE ROW EXCLUSIVE: no other transaction inserts, updates or deletes
    // rows of the tables, nor takes the same lock, until this one ends; plain
    // reads go on. Held to the end of the outermost transaction.
    if (isServer() && !tables.isEmpty())
        runStatement(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", "))));
}

void Database::checkpoint()
{
    if (isOpen() && !isServer())
        run(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

void Database::vacuumServer()
{
    if (!isServer())
        throw DbError(QStringLiteral("只有服务器数据库可以就地整理。"));
    runStatement(QStringLiteral("VACUUM (ANALYZE)"));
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
    q.forEachRow([&] { values << q.value(0).toString(); });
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
    countStatement();
    runStatement(sql);
}

void Database::readCaseInsensitiveColumns()
{
    // A name that is plain text in one table is left out: its LIKE stays
    // as written wherever it appears.
    const QStringList names = firstColumn(
        *this, QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                              "JOIN pg_type t ON t.oid = a.atttypid "
                              "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'v', 'p') "
                              "AND a.attnum > 0 AND NOT a.attisdropped "
                              "GROUP BY a.attname HAVING bool_and(t.typname = 'citext')"));
    for (const QString &name : names)
        m_caseInsensitiveColumns.insert(name.toLower());
}

void Database::addMissingLikeIndex(const QString &name, const QString &table, const QStringList &columns,
                                   const QStringList &carried)
{
    if (!isServer())
        return;
    QStringList keys, included;
    for (const QString &column : columns) {
        if (m_caseInsensitiveColumns.contains(column.toLower())) {
            keys << QStringLiteral("(%1::text) text_pattern_ops").arg(column);
            included << column;
        } else {
            keys << column;
        }
    }
    included << carried;
    QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(name, table, keys.join(QStringLiteral(", ")));
    if (!included.isEmpty())
        sql += QStringLiteral(" INCLUDE (%1)").arg(included.join(QStringLiteral(", ")));
    executeScript(sql);
}

} // namespace platform
