#include "platform/db/database_file.h"

#include <QFile>
#include <sqlite3.h>

namespace platform {

namespace {

QString engineText(sqlite3 *db, int code)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
}

// A connection of its own that sets nothing on the file it reads (no journal
// mode, no function). It may write (the engine opens a write-protected file
// for reading only), so that as the last connection to close it removes the
// side files it made rather than leave them beside the file.
class SourceFile {
public:
    explicit SourceFile(const QString &path)
    {
        const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        if (code != SQLITE_OK) {
            const QString text = engineText(m_db, code);
            sqlite3_close(m_db);
            m_db = nullptr;
            throw DbError(text);
        }
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~SourceFile() { sqlite3_close(m_db); }
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    void vacuumInto(const QString &target)
    {
        static const char sql[] = "VACUUM INTO ?1";
        sqlite3_stmt *statement = nullptr;
        int code = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            const QByteArray name = QFile::encodeName(target);
            sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            code = sqlite3_step(statement);
        }
        const QString text = engineText(m_db, code);
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE && code != SQLITE_OK)
            throw DbError(text, QString::fromLatin1(sql));
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace

bool isDatabaseFile(const Database &db) { return !db.isServer(); }

void copyDatabaseFile(const QString &source, const QString &target)
{
    if (!QFile::exists(source))
        throw DbError(QStringLiteral("找不到文件“%1”。").arg(source));
    SourceFile(source).vacuumInto(target);
}

bool databaseFileInUse(const QString &path)
{
    return QFile::exists(path + QStringLiteral("-wal")) || QFile::exists(path + QStringLiteral("-shm"));
}

bool passesIntegrityCheck(Database &db)
{
    if (db.isServer())
        return true;
    try {
        return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
    } catch (const DbError &) {
        return false;
    }
}

} // namespace platform
