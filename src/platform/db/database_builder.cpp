#include "platform/db/database_builder.h"

#include "platform/db/db_error.h"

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

    void runFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("Cannot read %1").arg(path));
        run(file.readAll(), QFileInfo(path).fileName());
    }

private:
    sqlite3 *m_db = nullptr;
};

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
        if (variant == SchemaVariant::Current)
            db.runFile(dir.filePath(QStringLiteral("to_8_6.sql")));
        else
            db.run("UPDATE sthrmsBaseInfo SET fValue=8.0 WHERE iType=28;", QStringLiteral("version 8.0"));
        db.run("COMMIT;", QStringLiteral("commit"));
    }
    QFile::remove(targetPath);
    if (!QFile::rename(partial, targetPath))
        throw DbError(QStringLiteral("Cannot move the new database to %1").arg(targetPath));
}

} // namespace platform
