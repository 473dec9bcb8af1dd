#include "backup_support.h"

#include "platform/db/query.h"

#include <QDir>
#include <QFile>

namespace backup_test {

// Only while this object is alive do the file steps go through it, since the destructor puts
// nullptr back. It must therefore be created before the call under test and outlive it.
FailingSteps::FailingSteps(int failAt) : m_failAt(failAt) { installDatabaseFileSteps(this); }

FailingSteps::~FailingSteps() { installDatabaseFileSteps(nullptr); }

// The index of this step is the list size minus one after the append. With failAt 1 and the steps
// makeTemporaryFile then copyDatabase, index 0 passes and index 1 fails. With -1 no index matches,
// so every step runs.
bool FailingSteps::proceed(const QString &kind)
{
    taken << kind;
    return taken.size() - 1 != m_failAt;
}

bool FailingSteps::makeFolder(const QString &path)
{
    // Short-circuiting keeps the real step from running on failure, so the files on disk stay as
    // they were.
    return proceed(QStringLiteral("makeFolder")) && DatabaseFileSteps::makeFolder(path);
}

QString FailingSteps::makeTemporaryFile(const QString &folder, const QString &prefix)
{
    // An empty path is the failure signal for this step.
    return proceed(QStringLiteral("makeTemporaryFile")) ? DatabaseFileSteps::makeTemporaryFile(folder, prefix)
                                                        : QString();
}

bool FailingSteps::remove(const QString &path)
{
    return proceed(QStringLiteral("remove")) && DatabaseFileSteps::remove(path);
}

bool FailingSteps::rename(const QString &from, const QString &to)
{
    return proceed(QStringLiteral("rename")) && DatabaseFileSteps::rename(from, to);
}

void FailingSteps::copyDatabase(const QString &source, const QString &target)
{
    // On failure a file holding only the start of an SQLite header is left at the target, and a
    // DbError is thrown. This mimics a copy broken off midway, so callers must clean the target up
    // themselves.
    if (!proceed(QStringLiteral("copyDatabase"))) {
        QFile partial(target);
        if (partial.open(QIODevice::WriteOnly))
            partial.write("SQLite format 3");
        throw platform::DbError(QStringLiteral("disk I/O error"));
    }
    DatabaseFileSteps::copyDatabase(source, target);
}

void FailingSteps::open(platform::Database &db, const platform::DatabaseLocation &location)
{
    // The real open is never reached, so the connection is left as the step before left it.
    if (!proceed(QStringLiteral("open")))
        throw platform::DbError(QStringLiteral("unable to open database file"));
    DatabaseFileSteps::open(db, location);
}

ToolsTest::ToolsTest() { openDatabase(); }

void ToolsTest::addMarker(const QString &name)
{
    // The new id is one past the largest, or 1 on an empty table (COALESCE turns the NULL into 0).
    // With a largest id of 7 the marker gets 8.
    const int id = db().scalar(QStringLiteral("SELECT COALESCE(MAX(iBaseInfoID), 0) + 1 FROM sthrmsBaseInfo")).toInt();
    db().execute(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (:I, :T, :N)"),
                 {{QStringLiteral("I"), id}, {QStringLiteral("T"), kMarkerType}, {QStringLiteral("N"), name}});
}

bool ToolsTest::hasMarker(const QString &name)
{
    // Duplicate names are counted too; any count above zero is true.
    return db().scalar(QStringLiteral("SELECT count(*) FROM sthrmsBaseInfo WHERE iType = :T AND sName = :N"),
                       {{QStringLiteral("T"), kMarkerType}, {QStringLiteral("N"), name}})
               .toInt()
        > 0;
}

QStringList ToolsTest::content()
{
    // Each table is read in id order so two snapshots compare equal only when the rows match.
    QStringList rows = testing_support::rowTexts(
        db(), QStringLiteral("SELECT iBaseInfoID, iType, sName FROM sthrmsBaseInfo ORDER BY iBaseInfoID"));
    rows << testing_support::rowTexts(db(), QStringLiteral("SELECT iTypeId, iValue FROM sthrmsSerial ORDER BY iTypeId"));
    rows << testing_support::rowTexts(db(), QStringLiteral("SELECT fID, fName FROM tModule ORDER BY fID"));
    return rows;
}

bool ToolsTest::connectionWorks()
{
    if (!db().isOpen())
        return false;
    // The read goes through the data module's shared query, not just the raw connection, so a
    // stale query object fails the check too.
    dm().ADOQueryHrm1.setSql(QStringLiteral("SELECT count(*) AS n FROM tLogin"));
    dm().ADOQueryHrm1.open();
    const bool read = dm().ADOQueryHrm1.asInt(QStringLiteral("n")) > 0;
    dm().ADOQueryHrm1.close();
    // A write goes through as well (and is taken back).
    platform::Transaction write(db());
    // If the read fails, the write is skipped. The Transaction is never committed, so the no-op
    // update is rolled back when it leaves scope. One changed row also needs a sthrmsSerial row
    // with iTypeId 1.
    return read && db().execute(QStringLiteral("UPDATE sthrmsSerial SET iValue = iValue WHERE iTypeId = 1")) == 1;
}

QStringList ToolsTest::strayFiles() const
{
    QStringList stray;
    for (const QString &name : QDir(env.folder()).entryList(QDir::Files)) {
        // The "HRMS.mdb" prefix also covers side files such as "-wal" and "-shm" next to the
        // database.
        if (name.startsWith(QLatin1String("HRMS.mdb")) || name.endsWith(QLatin1String(".ini"))
            || name.endsWith(QLatin1String(".conf")))
            continue;
        stray << name;
    }
    return stray;
}

} // namespace backup_test
