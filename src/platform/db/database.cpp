#include "platform/db/database.h"

#include "platform/db/jet_functions.h"
#include "platform/db/query.h"

#include <QAtomicInt>
#include <QFileInfo>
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
        throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                             : q.lastError().databaseText(),
                      sql);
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

void Database::open(const QString &path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("Could not find file '%1'.").arg(path));
    if (!info.isReadable())
        throw DbError(QStringLiteral("The file '%1' cannot be read.").arg(path));

    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open())
        throw DbError(m_db.lastError().text());
    try {
        // Reading the schema is the first thing that fails on a file that is
        // not an SQLite database.
        run(m_db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        run(m_db, QStringLiteral("PRAGMA journal_mode=WAL"));
        run(m_db, QStringLiteral("PRAGMA synchronous=NORMAL"));
        run(m_db, QStringLiteral("PRAGMA foreign_keys=OFF"));
        registerJetFunctions(m_db);
    } catch (...) {
        m_db.close();
        throw;
    }
    m_path = path;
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
    if (m_depth == 0)
        run(m_db, QStringLiteral("BEGIN IMMEDIATE"));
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
    if (level == 0)
        run(m_db, QStringLiteral("COMMIT"));
    else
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

void Database::checkpoint()
{
    if (isOpen())
        run(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace platform
