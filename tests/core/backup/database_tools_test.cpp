/*
 * Tests of the backup, compaction and restore functions, called without the window. FailingSteps
 * records the order of the file steps on success and, in loops, fails each step in turn. After
 * each failure the tests check that the live database keeps its name, rows and working connection,
 * that existing backups are unchanged, and which files stay behind.
 */
#include "backup_support.h"

#include "core/backup/database_tools.h"
#include "core/backup/schema_tables.h"
#include "platform/clock.h"
#include "platform/db/database_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace backup_test;
using namespace DatabaseTools;
using platform::DatabaseLocation;
using testing_support::scalarOn;

namespace {

// This variant takes the ToolsTest object, since these tests build it themselves instead of using
// a fixture.
#define FILE_ONLY(t)                                                                                                  \
    if ((t).env.onServer())                                                                                           \
    GTEST_SKIP() << "a server database is backed up and restored with the server's tools"

// A backup holding the marker "backed up".
QString backup(ToolsTest &t)
{
    // The marker is added before the copy, so the backup holds it and later markers are not in it.
    // EXPECT is used because gtest's ASSERT only works in functions returning void.
    t.addMarker("backed up");
    EnsureBackupFolder(t.env.databasePath());
    const QString file = BackupFolder(t.env.databasePath()) + "/b.mdb";
    EXPECT_TRUE(WriteBackup(t.db(), file));
    return file;
}

QString readAll(const QString &path)
{
    QFile f(path);
    // Latin-1 decoding is enough for the plain ASCII texts these tests write.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // A failed ASSERT here returns only from this helper; the test itself goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

int markersIn(const QString &file, const QString &name)
{
    // The file is opened as its own SQLite location, so this counts rows in that file and not in
    // the live database.
    return scalarOn(DatabaseLocation::sqliteFile(file), "SELECT count(*) FROM sthrmsBaseInfo WHERE sName = :N",
                    {{"N", name}})
        .toInt();
}

TEST(DatabaseToolNames, FollowTheRulesOfTheWindow)
{
    struct Extension {
        const char *typed;
        const char *written;
    };
    // Only an exact lower-case ".mdb" ending is kept. "/b/x.MDB" becomes "/b/x.MDB.mdb", and a dot
    // in the folder name ("/b.d/x") is not taken as an extension.
    for (const Extension &c : std::initializer_list<Extension>{{"/b/x", "/b/x.mdb"},
                                                               {"/b/x.mdb", "/b/x.mdb"},
                                                               {"/b/x.MDB", "/b/x.MDB.mdb"},
                                                               {"/b/x.Mdb", "/b/x.Mdb.mdb"},
                                                               {"/b/x.mdb.bak", "/b/x.mdb.bak.mdb"},
                                                               {"/b/x.", "/b/x..mdb"},
                                                               {"/b.d/x", "/b.d/x.mdb"}})
        EXPECT_EQ(WithBackupExtension(c.typed), c.written) << c.typed;

    struct Restorable {
        const char *name;
        bool accepted;
    };
    // Here the case is ignored, but ".mdb" must end the file name itself: "/b.mdb/x" is a folder
    // with that ending and is refused.
    for (const Restorable &c : std::initializer_list<Restorable>{{"/b/x.mdb", true},
                                                                 {"/b/x.MDB", true},
                                                                 {"/b/x.mDb", true},
                                                                 {"/b/x.mdbx", false},
                                                                 {"/b/x.txt", false},
                                                                 {"/b/x", false},
                                                                 {"/b.mdb/x", false}})
        EXPECT_EQ(HasDatabaseExtension(c.name), c.accepted) << c.name;

    EXPECT_EQ(DefaultBackupName(QDate(2026, 1, 5)), "HrmsBackup20260105.mdb");
    EXPECT_EQ(BackupFolder("/p/HRMS.mdb"), "/p/DBBackup");
    // Both exchange names sit beside the database and carry the same stamp to the second,
    // zero-padded: 9:03:07 becomes 090307.
    const ExchangeFiles names = ExchangeNames("/p/HRMS.mdb", QDateTime(QDate(2026, 1, 15), QTime(9, 3, 7)));
    EXPECT_EQ(names.newCopy, "/p/NewHrms20260115090307.mdb");
    EXPECT_EQ(names.setAside, "/p/OldHrms20260115090307.mdb");
}

TEST(DatabaseToolNames, EveryTableOfTheSchemaIsKnown)
{
    testing_support::TestEnvironment env;
    platform::Database db;
    db.open(env.location());
    QStringList tables;
    // Names are lower-cased on both sides so case differences in table names do not count. Every
    // known table must exist, and the schema must list at least 40.
    for (const QString &t : db.tableNames())
        tables << t.toLower();
    QStringList known;
    for (const QString &t : SchemaTableNames())
        known << t.toLower();
    known.sort();
    tables.sort();
    EXPECT_GE(known.size(), 40);
    for (const QString &t : known)
        EXPECT_TRUE(tables.contains(t)) << t.toStdString();
}

TEST(Backup, TheLiveFileIsKnownByItsTextAndByAnotherSpelling)
{
    ToolsTest t;
    FILE_ONLY(t);
    const QString live = t.env.databasePath();
    EXPECT_TRUE(IsLiveDatabase(live, live));
    // Surrounding spaces, "./", a detour through the parent folder and a symbolic link all name
    // the live file. A name differing only in case, or the same name in the backup folder, does
    // not.
    EXPECT_TRUE(IsLiveDatabase("  " + live + " ", live));
    EXPECT_TRUE(IsLiveDatabase(t.env.folder() + "/./HRMS.mdb", live));
    EXPECT_TRUE(IsLiveDatabase(t.env.folder() + "/../" + QFileInfo(t.env.folder()).fileName() + "/HRMS.mdb", live));
    ASSERT_TRUE(QFile::link(live, t.env.filePath("link.mdb")));
    EXPECT_TRUE(IsLiveDatabase(t.env.filePath("link.mdb"), live));
    EXPECT_FALSE(IsLiveDatabase(t.env.filePath("Hrms.mdb"), live));
    EXPECT_FALSE(IsLiveDatabase(t.env.filePath("DBBackup/HRMS.mdb"), live));
}

TEST(Backup, TheBackupHoldsEveryCommittedRowEvenThoseStillInTheLog)
{
    ToolsTest t;
    FILE_ONLY(t);
    t.addMarker("ours");
    // A second connection commits rows and keeps them in the log: no
    // checkpoint moves them into the main file.
    platform::Database other;
    other.open(t.env.location());
    // With automatic checkpoints off, the other connection's commits stay in the -wal file. The
    // size check below proves they really are there before the backup runs.
    other.executeScript("PRAGMA wal_autocheckpoint=0");
    for (int i = 0; i < 50; ++i)
        other.execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (:I, 992, 'theirs')",
                      {{"I", 50000 + i}});
    ASSERT_GT(QFileInfo(t.env.databasePath() + "-wal").size(), 0);

    ASSERT_TRUE(EnsureBackupFolder(t.env.databasePath()));
    const QString folder = BackupFolder(t.env.databasePath());
    ASSERT_TRUE(WriteBackup(t.db(), folder + "/b.mdb"));
    other.close();

    // Only the finished backup may sit in the folder, with no -wal, -shm or temporary file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"b.mdb"})) << "no side file, no partial copy";
    platform::Database alone;
    alone.open(folder + "/b.mdb");
    EXPECT_TRUE(platform::passesIntegrityCheck(alone));
    EXPECT_EQ(alone.scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE iType = 992").toInt(), 50);
    EXPECT_EQ(alone.scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE sName = 'ours'").toInt(), 1);
    alone.close();
    EXPECT_TRUE(t.connectionWorks());
}

TEST(Backup, AFailedCopyAtAnyStepLeavesAnExistingBackupAsItWas)
{
    ToolsTest t;
    FILE_ONLY(t);
    ASSERT_TRUE(EnsureBackupFolder(t.env.databasePath()));
    const QString folder = BackupFolder(t.env.databasePath());
    const QString target = folder + "/b.mdb";
    const QStringList kinds = {"makeTemporaryFile", "copyDatabase", "rename"};
    {
        FailingSteps recording;
        writeText(target, "the earlier backup");
        ASSERT_TRUE(WriteBackup(t.db(), target));
        ASSERT_EQ(recording.taken, kinds);
        EXPECT_EQ(markersIn(target, "nothing"), 0) << "the backup is a database";
    }
    for (int failAt = 0; failAt < kinds.size(); ++failAt) {
        SCOPED_TRACE(kinds[failAt].toStdString());
        writeText(target, "the earlier backup");
        FailingSteps failing(failAt);
        const platform::Done outcome = WriteBackup(t.db(), target);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.notice().caption, Texts::ErrorCaption);
        EXPECT_EQ(outcome.notice().text, Texts::BackupFailed);
        EXPECT_EQ(outcome.notice().kind, platform::NoticeKind::Error);
        EXPECT_EQ(readAll(target), "the earlier backup");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"b.mdb"})) << "no partial copy is left";
        EXPECT_TRUE(t.connectionWorks());
    }
}

TEST(Backup, AFolderWithoutWriteAccessTakesNoBackup)
{
    ToolsTest t;
    FILE_ONLY(t);
    // Root ignores file permissions, so the write would succeed and the test would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    ASSERT_TRUE(EnsureBackupFolder(t.env.databasePath()));
    const QString folder = BackupFolder(t.env.databasePath());
    writeText(folder + "/b.mdb", "the earlier backup");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const platform::Done outcome = WriteBackup(t.db(), folder + "/b.mdb");
    // Write access is restored before any ASSERT, so a failing check cannot leave a folder that
    // cleanup cannot remove.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(readAll(folder + "/b.mdb"), "the earlier backup");
    EXPECT_TRUE(t.connectionWorks());
}

TEST(Compaction, KeepsEveryRowUnderTheNameAndRemovesLeftovers)
{
    ToolsTest t;
    FILE_ONLY(t);
    t.addMarker("kept");
    {
        platform::Transaction bulk(t.db());
        // 3000 rows of 200 characters are inserted and then deleted, and the checkpoint writes the
        // freed pages into the main file. That makes the size drop after compaction measurable.
        for (int i = 0; i < 3000; ++i)
            t.db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (:I, 993, :N)",
                           {{"I", 70000 + i}, {"N", QString(200, u'x')}});
        bulk.commit();
    }
    t.db().execute("DELETE FROM sthrmsBaseInfo WHERE iType = 993");
    t.db().checkpoint();
    const qint64 sizeBefore = QFileInfo(t.env.databasePath()).size();
    const QStringList before = t.content();
    const ExchangeFiles names = ExchangeNames(t.env.databasePath(), platform::Clock::now());
    // Leftover files at the exchange names for the clock's current time must be removed first; the
    // two leading "remove" steps and the empty stray list show they are.
    writeText(names.newCopy, "left over");
    writeText(names.setAside, "left over");

    FailingSteps recording;
    ASSERT_TRUE(Compact(t.dm()));
    EXPECT_EQ(recording.taken,
              QStringList({"remove", "remove", "copyDatabase", "rename", "rename", "open", "remove"}));
    EXPECT_EQ(t.content(), before);
    EXPECT_TRUE(t.connectionWorks());
    EXPECT_EQ(t.strayFiles(), QStringList());
    t.db().checkpoint();
    EXPECT_LT(QFileInfo(t.env.databasePath()).size(), sizeBefore);
}

TEST(Compaction, AnotherConnectionOnTheFileStopsItBeforeAnythingMoves)
{
    ToolsTest t;
    FILE_ONLY(t);
    t.addMarker("kept");
    const QStringList before = t.content();
    platform::Database other;
    other.open(t.env.location());
    // A second connection makes the compaction fail before any file step. Both connections keep
    // working on the same file.
    const platform::Done outcome = Compact(t.dm());
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.notice().caption, Texts::ErrorCaption);
    EXPECT_EQ(outcome.notice().text, Texts::CompactFailed);
    EXPECT_EQ(t.content(), before);
    EXPECT_TRUE(t.connectionWorks());
    EXPECT_EQ(t.strayFiles(), QStringList());
    // Both connections still work on the one file.
    other.execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (60001, 991, 'theirs')");
    EXPECT_TRUE(t.hasMarker("theirs"));
}

TEST(Compaction, AFailureAtAnyStepLeavesTheDatabaseUnderItsNameAndOpen)
{
    // Each pass builds a fresh database. The FailingSteps scope closes before the checks, so those
    // run without the hook. A failing last step, removing the set-aside file, still counts as
    // success and leaves exactly that one file.
    const QStringList kinds = {"copyDatabase", "rename", "rename", "open", "remove"};
    for (int failAt = 0; failAt < kinds.size(); ++failAt) {
        SCOPED_TRACE(kinds[failAt].toStdString() + " #" + std::to_string(failAt));
        ToolsTest t;
        FILE_ONLY(t);
        t.addMarker("kept");
        const QStringList before = t.content();
        platform::Done outcome = platform::Done::done();
        {
            FailingSteps failing(failAt);
            outcome = Compact(t.dm());
            EXPECT_EQ(failing.taken.mid(0, failAt + 1), kinds.mid(0, failAt + 1));
        }
        const bool cleanupOnly = failAt == kinds.size() - 1; // only the set-aside file stays behind
        EXPECT_EQ(bool(outcome), cleanupOnly);
        if (!outcome) {
            EXPECT_EQ(outcome.notice().text, Texts::CompactFailed);
        }
        EXPECT_EQ(t.db().path(), t.env.databasePath());
        EXPECT_EQ(t.content(), before);
        EXPECT_TRUE(t.connectionWorks());
        EXPECT_EQ(t.strayFiles().filter("NewHrms"), QStringList()) << "no partial copy is left";
        EXPECT_EQ(t.strayFiles().size(), cleanupOnly ? 1 : 0);
    }
}

// A server database is vacuumed in place; isDatabaseFile being false shows no file path was
// involved.
TEST(Compaction, OnAServerTheServerVacuumsItsDatabaseAndNoFileIsWritten)
{
    ToolsTest t;
    if (!t.env.onServer())
        GTEST_SKIP() << "a file is compacted by copying";
    t.addMarker("kept");
    const QStringList before = t.content();
    ASSERT_TRUE(Compact(t.dm()));
    EXPECT_EQ(t.content(), before);
    EXPECT_TRUE(t.connectionWorks());
    EXPECT_EQ(t.strayFiles(), QStringList());
    EXPECT_FALSE(platform::isDatabaseFile(t.db()));
}

TEST(Restore, PutsTheBackupsContentInPlaceAndTheConnectionWorks)
{
    ToolsTest t;
    FILE_ONLY(t);
    const QString file = backup(t);
    const QStringList atBackup = t.content();
    t.addMarker("later");
    FailingSteps recording;
    ASSERT_TRUE(Restore(t.db(), file));
    // The step order is the same as compaction's after its removals. The backup itself stays in
    // place without side files.
    EXPECT_EQ(recording.taken, QStringList({"copyDatabase", "rename", "rename", "open", "remove"}));
    EXPECT_EQ(t.content(), atBackup);
    EXPECT_FALSE(t.hasMarker("later"));
    EXPECT_TRUE(t.connectionWorks());
    EXPECT_EQ(t.db().path(), t.env.databasePath());
    EXPECT_EQ(t.strayFiles(), QStringList());
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList({"b.mdb"}))
        << "no side file is left beside the backup";
    EXPECT_EQ(markersIn(file, "backed up"), 1) << "the backup itself is kept";
}

// Restoring the live file onto itself must keep every row and leave the connection working.
TEST(Restore, TheLiveFileAsItsOwnBackupKeepsEveryRow)
{
    ToolsTest t;
    FILE_ONLY(t);
    t.addMarker("kept");
    const QStringList before = t.content();
    ASSERT_TRUE(Restore(t.db(), t.env.databasePath()));
    EXPECT_EQ(t.content(), before);
    EXPECT_TRUE(t.connectionWorks());
}

TEST(Restore, AFileThatIsNoDatabaseOfThisProgramIsRefused)
{
    ToolsTest t;
    FILE_ONLY(t);
    t.addMarker("kept");
    const QStringList before = t.content();
    const QString text = t.env.filePath("text.mdb"), empty = t.env.filePath("empty.mdb"),
                  foreign = t.env.filePath("foreign.mdb"), missing = t.env.filePath("missing.mdb");
    writeText(text, "Name,Salary\nZhang San,1000\n");
    writeText(empty, "");
    // The foreign file is a full copy of the live database with one table dropped, so it opens as
    // SQLite but fails the schema check. With plain text, an empty file and a missing file it
    // makes four refusals.
    testing_support::runOn(DatabaseLocation::sqliteFile(t.env.databasePath()), "VACUUM INTO :F", {{"F", foreign}});
    testing_support::runOn(DatabaseLocation::sqliteFile(foreign), "DROP TABLE stshTask");
    for (const QString &file : {text, empty, foreign, missing}) {
        SCOPED_TRACE(file.toStdString());
        const platform::Done outcome = Restore(t.db(), file);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.notice().caption, Texts::ErrorCaption);
        EXPECT_EQ(outcome.notice().text, Texts::NotOurDatabase);
        EXPECT_EQ(outcome.notice().kind, platform::NoticeKind::Error);
        EXPECT_EQ(t.content(), before);
        EXPECT_TRUE(t.connectionWorks());
        EXPECT_EQ(t.strayFiles().filter("Hrms"), QStringList());
    }
}

TEST(Restore, AnotherConnectionOnTheFileRefusesItWithMessage03)
{
    ToolsTest t;
    FILE_ONLY(t);
    const QString file = backup(t);
    t.addMarker("later");
    const QStringList before = t.content();
    platform::Database other;
    // An open second connection refuses the restore before any file moves, with the in-use
    // message.
    other.open(t.env.location());
    const platform::Done outcome = Restore(t.db(), file);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.notice().text, Texts::RestoreInUse);
    EXPECT_EQ(t.content(), before);
    EXPECT_TRUE(t.connectionWorks());
    EXPECT_EQ(t.strayFiles(), QStringList());
}

TEST(Restore, AFailureAtAnyStepPutsThePreviousDatabaseBack)
{
    const QStringList kinds = {"copyDatabase", "rename", "rename", "open", "remove"};
    for (int failAt = 0; failAt < kinds.size(); ++failAt) {
        SCOPED_TRACE(kinds[failAt].toStdString() + " #" + std::to_string(failAt));
        ToolsTest t;
        FILE_ONLY(t);
        const QString file = backup(t);
        t.addMarker("later");
        const QStringList before = t.content();
        platform::Done outcome = platform::Done::done();
        {
            FailingSteps failing(failAt);
            outcome = Restore(t.db(), file);
            EXPECT_EQ(failing.taken.mid(0, failAt + 1), kinds.mid(0, failAt + 1));
        }
        if (failAt == kinds.size() - 1) {
            EXPECT_TRUE(outcome) << "only the set-aside file stays behind";
            EXPECT_FALSE(t.hasMarker("later"));
            EXPECT_EQ(t.strayFiles().size(), 1);
        } else {
            ASSERT_FALSE(outcome);
            // A failed copy means the backup could not be read, so it gets NotOurDatabase. A
            // failure at any later step gets RestoreInUse, and the old database is put back. A
            // failing final remove still succeeds and leaves only the set-aside file.
            EXPECT_EQ(outcome.notice().text, failAt == 0 ? Texts::NotOurDatabase : Texts::RestoreInUse);
            EXPECT_EQ(t.content(), before);
            EXPECT_EQ(t.strayFiles(), QStringList());
        }
        EXPECT_EQ(t.db().path(), t.env.databasePath());
        EXPECT_TRUE(t.connectionWorks());
    }
}

} // namespace

// The macro is this file's own: the next file compiled in its unit may define another.
#undef FILE_ONLY
