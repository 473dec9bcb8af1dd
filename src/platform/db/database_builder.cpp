#include "platform/db/database_builder.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/password_hash.h"
#include "platform/db/query.h"
#include "platform/db/server_connect_cause.h"
#include "platform/db/server_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// A name as the server's SQL takes it: plain when it is a plain lower-case
// name, otherwise in double quotes.
QString sqlName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The statements the refusals give the administrator, each on a line of its own.
QString createDatabaseStatement(const QString &database, const QString &owner)
{
    return QStringLiteral("    CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' "
                          "TEMPLATE template0;")
        .arg(sqlName(database), sqlName(owner));
}

QString dropDatabaseStatement(const QString &database)
{
    return QStringLiteral("    DROP DATABASE %1;").arg(sqlName(database));
}

// Whether a name is taken: a file, a folder or a link (even one to
// nothing) of that name.
bool occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The file form never replaces a file: the name may well be the office's
// database in use. A folder of that name is called one.
QString existingNameRefusal(const QString &path)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("文件夹“%1”已经存在，没有改动：calvento-mkdb 只建立新的数据库文件，不会用数据库文件代替已有的"
                              "文件夹。请在 --out 后写一个还不存在的文件名。")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral("文件“%1”已经存在，没有改动：calvento-mkdb 只建立新的数据库文件，不会覆盖已有的文件，"
                          "它可能是正在使用的数据库。请在 --out 后写一个还不存在的文件名。确实要用新的空数据库"
                          "代替这个文件时，请先把它改名或移到别处保存，然后再执行 calvento-mkdb。")
        .arg(QDir::toNativeSeparators(path));
}

// A name beside `path` for the file being written, made as an empty file
// of this run's own, so that no file already there is touched.
QString reserveNameBeside(const QString &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = path + (attempt == 0 ? QStringLiteral(".part") : QStringLiteral(".part%1").arg(attempt));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (!occupied(name))
            throw DbError(QStringLiteral("无法建立文件%1：文件夹不存在或不能写入。").arg(QDir::toNativeSeparators(name)));
    }
    throw DbError(QStringLiteral("无法在%1旁边建立新文件").arg(QDir::toNativeSeparators(path)));
}

} // namespace

void buildDatabase(const QString &sqlDir, const QString &targetPath, SchemaVariant variant)
{
    if (occupied(targetPath))
        throw DbError(existingNameRefusal(targetPath));
    const QDir dir(sqlDir);
    const QString partial = reserveNameBeside(targetPath);
    try {
        {
            Connection db(partial);
            db.run("PRAGMA journal_mode=DELETE; BEGIN;", QStringLiteral("begin"));
            for (const QString &file : sqlFilesIn(dir.filePath(QStringLiteral("schema"))))
                db.runFile(file);
            for (const QString &file : sqlFilesIn(dir.filePath(QStringLiteral("seed"))))
                db.runFile(file);
            db.runWithValue(kSaltAdminPassword, hashPassword(QString()), QStringLiteral("admin password"));
            if (variant == SchemaVariant::Current)
                db.runFile(dir.filePath(QStringLiteral("to_8_6.sql")));
            else
                db.run("UPDATE sthrmsBaseInfo SET fValue=8.0 WHERE iType=28;", QStringLiteral("version 8.0"));
            db.run("COMMIT;", QStringLiteral("commit"));
        }
        // A file that appeared meanwhile is not replaced either: the move
        // refuses an existing name.
        if (!QFile::rename(partial, targetPath))
            throw DbError(occupied(targetPath) ? existingNameRefusal(targetPath)
                                               : QStringLiteral("无法把新数据库移到%1").arg(targetPath));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

// The refusals say in Chinese what to do instead, with the statement that
// makes a suitable empty database; a server that cannot be connected to is
// refused with the cause and libpq's text on the next line.
void buildServerDatabase(const QString &sqlDir, const QString &connection)
{
    const QDir dir(sqlDir);
    Database db;
    try {
        db.open(DatabaseLocation::server(connection));
    } catch (const DbError &e) {
        const QString cause = serverConnectCause(connection);
        if (cause.isEmpty())
            throw;
        throw DbError(cause + u'\n' + e.detail(), {}, e.failure());
    }

    Query q(db);
    q.setSql(QStringLiteral("SELECT current_database() AS sDatabase, current_user AS sOwner, "
                            "pg_encoding_to_char(encoding) AS sEncoding, datcollate AS sCollate "
                            "FROM pg_database WHERE datname = current_database()"));
    q.open();
    const QString database = q.asString(QStringLiteral("sDatabase"));
    const QString owner = q.asString(QStringLiteral("sOwner"));
    const QString encoding = q.asString(QStringLiteral("sEncoding"));
    const QString collation = q.asString(QStringLiteral("sCollate"));
    q.close();
    if (encoding != QLatin1String("UTF8") || (collation != QLatin1String("C") && collation != QLatin1String("POSIX")))
        throw DbError(QStringLiteral("数据库“%1”的编码是 %2、排序规则是 %3，没有填充：本系统需要 UTF8 编码和“C”"
                                     "排序规则，文字的排序和比较才与数据库文件相同。请先确认这个数据库中没有要保留"
                                     "的数据，再在服务器上（以 postgres 用户执行 psql）删除它，按要求重新建立：\n"
                                     "%4\n%5\n然后再执行 calvento-mkdb。")
                          .arg(database, encoding, collation, dropDatabaseStatement(database),
                               createDatabaseStatement(database, owner)));
    const int tables = db.scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                                "WHERE table_schema = current_schema()"))
                           .toInt();
    if (tables > 0)
        throw DbError(QStringLiteral("数据库“%1”中已经有 %2 个表，没有填充：calvento-mkdb 只填充空数据库，"
                                     "不会改动已有的数据。这个数据库已经由 calvento-mkdb 建好时，不需要再执行"
                                     "本命令，程序可以直接使用它。要另建一个新的数据库，请在服务器上（以 postgres "
                                     "用户执行 psql）建立一个空数据库，例如：\n%3\n然后对它执行 calvento-mkdb，"
                                     "并把各台电脑 program.ini 中的数据库名称改成它。")
                          .arg(database)
                          .arg(tables)
                          .arg(createDatabaseStatement(database + QStringLiteral("_new"), owner)));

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
