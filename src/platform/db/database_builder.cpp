#include "platform/db/database_builder.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/password_hash.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace platform {

namespace {

QStringList sqlFilesIn(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString readSql(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取%1").arg(path));
    return QString::fromUtf8(file.readAll());
}

class Connection {
public:
    explicit Connection(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    ~Connection() { sqlite3_close(m_db); }

    void run(const QByteArray &sql, const QString &origin)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
            sqlite3_free(error);
            throw DbError(QStringLiteral("%1: %2").arg(origin, text));
        }
    }

    // One statement with one text value bound to its one parameter.
    void runWithValue(const QByteArray &sql, const QString &value, const QString &origin)
    {
        sqlite3_stmt *statement = nullptr;
        int code = sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            const QByteArray utf8 = value.toUtf8();
            sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            code = sqlite3_step(statement);
        }
        const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE && code != SQLITE_OK)
            throw DbError(QStringLiteral("%1: %2").arg(origin, text));
    }

    void runFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("无法读取%1").arg(path));
        run(file.readAll(), QFileInfo(path).fileName());
    }

private:
    sqlite3 *m_db = nullptr;
};

// SQLite numbers a row inserted without its one-column integer key as the
// largest key + 1 (the seed relies on it); the server does the same with a
// trigger on each such table.
void numberRowsAsSQLiteDoes(Database &db)
{
    Query keys(db);
    keys.setSql(QStringLiteral("SELECT c.relname, a.attname FROM pg_index i "
                               "JOIN pg_class c ON c.oid = i.indrelid "
                               "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0] "
                               "WHERE i.indisprimary AND i.indnatts = 1 AND a.atttypid = 'integer'::regtype "
                               "AND c.relnamespace = current_schema()::regnamespace"));
    keys.open();
    keys.forEachRow([&] {
        const QString table = keys.value(0).toString(), column = keys.value(1).toString();
        db.executeScript(QStringLiteral("CREATE TRIGGER %1_number BEFORE INSERT ON %1 FOR EACH ROW "
                                        "EXECUTE FUNCTION calvento_number_row('%2')")
                             .arg(table, column));
    });
}

// The seed's empty password of "admin" comes with a salt of its own in
// every new database, so that no two databases share one.
const char kSaltAdminPassword[] = "UPDATE tLogin SET uPassword=:Hash WHERE uID='admin'";

} // namespace

void buildDatabase(const QString &sqlDir, const QString &targetPath, SchemaVariant variant)
{
    const QDir dir(sqlDir);
    const QString partial = targetPath + QStringLiteral(".part");
    QFile::remove(partial);
    {
        Connection db(partial);
        db.run("PRAGMA journal_mode=DELETE; BEGIN;", QStringLiteral("begin"));
        for (const QString &file : sqlFilesIn(dir.filePath(QStringLiteral("schema"))))
            db.runFile(file);
        for (const QString &file : sqlFilesIn(dir.filePath(QStringLiteral("seed"))))
            db.runFile(file);
        db.runWithValue(kSaltAdminPassword, hashPassword(QString()),
                        QStringLiteral("admin password"));
        if (variant == SchemaVariant::Current)
            db.runFile(dir.filePath(QStringLiteral("to_8_6.sql")));
        else
            db.run("UPDATE sthrmsBaseInfo SET fValue=8.0 WHERE iType=28;", QStringLiteral("version 8.0"));
        db.run("COMMIT;", QStringLiteral("commit"));
    }
    QFile::remove(targetPath);
    if (!QFile::rename(partial, targetPath))
        throw DbError(QStringLiteral("无法把新数据库移到%1").arg(targetPath));
}

void buildServerDatabase(const QString &sqlDir, const QString &connection)
{
    const QDir dir(sqlDir);
    Database db;
    db.open(DatabaseLocation::server(connection));

    Query q(db);
    q.setSql(QStringLiteral("SELECT pg_encoding_to_char(encoding) AS sEncoding, datcollate AS sCollate "
                            "FROM pg_database WHERE datname = current_database()"));
    q.open();
    const QString encoding = q.asString(QStringLiteral("sEncoding"));
    const QString collation = q.asString(QStringLiteral("sCollate"));
    if (encoding != QLatin1String("UTF8") || (collation != QLatin1String("C") && collation != QLatin1String("POSIX")))
        throw DbError(QStringLiteral("The database has encoding %1 and collation %2; it must be created with "
                                     "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0, so that "
                                     "text sorts as in an SQLite file.")
                          .arg(encoding, collation));
    const int tables = db.scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                                "WHERE table_schema = current_schema()"))
                           .toInt();
    if (tables > 0)
        throw DbError(QStringLiteral("The database already holds %1 tables; only an empty database is filled.")
                          .arg(tables));

    auto runFile = [&db](const QString &path, bool translate) {
        const QString sql = readSql(path);
        try {
            db.executeScript(translate ? translateSchemaForServer(sql) : sql);
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), e.engineText()));
        }
    };
    Transaction transaction(db);
    runFile(dir.filePath(QStringLiteral("engines/postgresql.sql")), false);
    for (const QString &file : sqlFilesIn(dir.filePath(QStringLiteral("schema"))))
        runFile(file, true);
    numberRowsAsSQLiteDoes(db);
    for (const QString &file : sqlFilesIn(dir.filePath(QStringLiteral("seed"))))
        runFile(file, false);
    db.execute(QString::fromLatin1(kSaltAdminPassword), {{QStringLiteral("Hash"), hashPassword(QString())}});
    runFile(dir.filePath(QStringLiteral("to_8_6.sql")), true);
    runFile(dir.filePath(QStringLiteral("engines/postgresql_indexes.sql")), false);
    transaction.commit();
    db.close();
}

} // namespace platform
