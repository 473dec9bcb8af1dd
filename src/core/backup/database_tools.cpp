#include "core/backup/database_tools.h"

#include "core/backup/file_steps.h"
#include "core/backup/schema_tables.h"
#include "core/datamodule/dm_hrms.h"
#include "platform/clock.h"
#include "platform/db/database_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DatabaseTools {

using platform::Notice;
using platform::NoticeKind;

namespace {

Notice errorNotice(const QString &text) { return Notice{Texts::ErrorCaption, text, NoticeKind::Error, false}; }

enum class Exchange { Done, InUse, Failed };

// Puts `replacement` in the database's place. The connection closes first,
// and nothing is moved while any other connection has the file open (on this
// system a file moved away under an open connection would take that
// connection's later writes with it). The old database waits under
// `setAside` until the new one is open; when any step fails it goes back
// under its name and is opened again.
Exchange exchange(platform::Database &db, const QString &replacement, const QString &setAside)
{
    DatabaseFileSteps &steps = databaseFileSteps();
    const platform::DatabaseLocation location = db.location();
    const QString live = db.path();
    try {
        db.checkpoint();
    } catch (const platform::DbError &) {
        return Exchange::InUse; // another connection keeps the log busy
    }
    db.close();
    if (platform::databaseFileInUse(live)) {
        steps.open(db, location);
        return Exchange::InUse;
    }
    if (!steps.rename(live, setAside)) {
        steps.open(db, location);
        return Exchange::Failed;
    }
    if (!steps.rename(replacement, live)) {
        steps.rename(setAside, live);
        steps.open(db, location);
        return Exchange::Failed;
    }
    try {
        steps.open(db, location);
    } catch (const platform::DbError &) {
        db.close();
        // Side files of the copy that failed must not be read as the old
        // database's own.
        QFile::remove(live + QStringLiteral("-wal"));
        QFile::remove(live + QStringLiteral("-shm"));
        steps.rename(setAside, live);
        steps.open(db, location);
        return Exchange::Failed;
    }
    // A set-aside file that cannot be deleted is only a stale copy.
    steps.remove(setAside);
    return Exchange::Done;
}

bool removeLeftovers(const ExchangeFiles &files)
{
    for (const QString &leftover : {files.newCopy, files.setAside})
        if (QFile::exists(leftover) && !databaseFileSteps().remove(leftover))
            return false;
    return true;
}

// A copy to restore from must be sound and hold every table of the program.
bool isDatabaseOfThisProgram(const QString &path)
{
    try {
        platform::Database candidate;
        candidate.open(path);
        if (!platform::passesIntegrityCheck(candidate))
            return false;
        const QStringList tables = candidate.tableNames();
        for (const QString &table : SchemaTableNames())
            if (!tables.contains(table, Qt::CaseInsensitive))
                return false;
        candidate.close();
        return true;
    } catch (const platform::DbError &) {
        return false;
    }
}

} // namespace

QString BackupFolder(const QString &databaseFile)
{
    return QDir(QFileInfo(databaseFile).absolutePath()).filePath(QStringLiteral("DBBackup"));
}

QString DefaultBackupName(const QDate &today)
{
    return QStringLiteral("HrmsBackup") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".mdb");
}

QString WithBackupExtension(const QString &name)
{
    return QFileInfo(name).suffix() == QLatin1String("mdb") ? name : name + QStringLiteral(".mdb");
}

bool IsLiveDatabase(const QString &name, const QString &databaseFile)
{
    if (name.trimmed() == databaseFile.trimmed())
        return true;
    const QFileInfo chosen(name.trimmed()), live(databaseFile);
    return chosen.exists() && live.exists() && chosen.canonicalFilePath() == live.canonicalFilePath();
}

bool HasDatabaseExtension(const QString &name) { return QFileInfo(name).suffix().toUpper() == QLatin1String("MDB"); }

ExchangeFiles ExchangeNames(const QString &databaseFile, const QDateTime &now)
{
    const QDir folder(QFileInfo(databaseFile).absolutePath());
    const QString moment = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    return {folder.filePath(QStringLiteral("NewHrms") + moment + QStringLiteral(".mdb")),
            folder.filePath(QStringLiteral("OldHrms") + moment + QStringLiteral(".mdb"))};
}

bool EnsureBackupFolder(const QString &databaseFile)
{
    const QString folder = BackupFolder(databaseFile);
    return QFileInfo(folder).isDir() || databaseFileSteps().makeFolder(folder);
}

platform::Done WriteBackup(platform::Database &db, const QString &target)
{
    const Notice failed = errorNotice(Texts::BackupFailed);
    DatabaseFileSteps &steps = databaseFileSteps();
    const QString part = steps.makeTemporaryFile(QFileInfo(target).absolutePath(), QStringLiteral("HrmsBackup"));
    if (part.isEmpty())
        return failed;
    try {
        steps.copyDatabase(db.path(), part);
    } catch (const platform::DbError &) {
        steps.remove(part);
        return failed;
    }
    if (!steps.rename(part, target)) {
        steps.remove(part);
        return failed;
    }
    return platform::Done::done();
}

platform::Done Compact(TDMhrms &dm)
{
    platform::Database &db = dm.ADOConnectionHrms;
    const Notice failed = errorNotice(Texts::CompactFailed);
    if (!platform::isDatabaseFile(db)) {
        try {
            dm.CompactDatabase({}, {});
        } catch (const platform::DbError &e) {
            // A lost server is the cause, told under the headline: no guess
            // at another one.
            if (e.failure() == platform::EngineFailure::ConnectionLost)
                return errorNotice(Texts::CompactFailedHeadline);
            return failed;
        }
        return platform::Done::done();
    }
    const QString live = db.path();
    const ExchangeFiles files = ExchangeNames(live, platform::Clock::now());
    if (!removeLeftovers(files))
        return failed;
    try {
        dm.CompactDatabase(live, files.newCopy);
    } catch (const platform::DbError &) {
        EnsureOpen(db);
        return failed;
    }
    if (exchange(db, files.newCopy, files.setAside) != Exchange::Done) {
        databaseFileSteps().remove(files.newCopy);
        return failed;
    }
    return platform::Done::done();
}

platform::Done Restore(platform::Database &db, const QString &chosen)
{
    const QString live = db.path();
    const ExchangeFiles files = ExchangeNames(live, platform::Clock::now());
    if (!removeLeftovers(files))
        return errorNotice(Texts::RestoreInUse);
    DatabaseFileSteps &steps = databaseFileSteps();
    try {
        steps.copyDatabase(chosen, files.newCopy);
    } catch (const platform::DbError &) {
        steps.remove(files.newCopy);
        return errorNotice(Texts::NotOurDatabase);
    }
    if (!isDatabaseOfThisProgram(files.newCopy)) {
        steps.remove(files.newCopy);
        return errorNotice(Texts::NotOurDatabase);
    }
    if (exchange(db, files.newCopy, files.setAside) != Exchange::Done) {
        steps.remove(files.newCopy);
        return errorNotice(Texts::RestoreInUse);
    }
    return platform::Done::done();
}

void EnsureOpen(platform::Database &db)
{
    if (!db.isOpen())
        databaseFileSteps().open(db, db.location());
}

} // namespace DatabaseTools
