/*
 * Tests of the backup window driven through its buttons. Dialog answers are queued ahead of each
 * click, and each test then checks the dialogs seen in order, the window's visibility, the files
 * written, the database content and whether the shared connection still works. The fixture makes a
 * fresh window for each test after ToolsTest has opened the database. FILE_ONLY skips the tests
 * that need a file database when the environment runs on a server.
 */
#include "backup_support.h"

#include "core/backup/database_tools.h"
#include "core/backup/fm_backup.h"
#include "support/scoped_core_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace backup_test;
using namespace DatabaseTools;
using platform::DialogIcon;
using testing_support::SeenDialog;

namespace {

// ToolsTest is constructed before SetUp runs, so the database is open when the window is made.
class BackupWindowTest : public ::testing::Test, public ToolsTest {
protected:
    void SetUp() override
    {
        w = std::make_unique<TFmBackup>();
        w->show();
    }
    // The window goes before the fixture's database helpers are torn down.
    void TearDown() override { w.reset(); }

    // This is the folder the window proposes for backups, under the test program folder.
    QString folder() const { return env.filePath("DBBackup"); }
    void expectSeen(const SeenDialog &seen, const QString &caption, const QString &text, DialogIcon icon)
    {
        EXPECT_EQ(seen.caption, caption);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.icon, icon);
    }
    // Every confirmation question offers Yes and No with No as the default, so pressing Enter
    // declines.
    void expectQuestion(const SeenDialog &seen, const QString &caption, const QString &text, DialogIcon icon)
    {
        expectSeen(seen, caption, text, icon);
        EXPECT_EQ(seen.buttons, platform::Yes | platform::No);
        EXPECT_EQ(seen.defaultButton, platform::No);
    }
    void writeText(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A missing or unreadable file reads as empty, so comparing it with expected text fails
    // instead of stopping the test.
    QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<TFmBackup> w;
};

// GTEST_SKIP returns from the test body, so this must be the first statement. The unbraced if
// would otherwise attach to whatever follows.
#define FILE_ONLY()                                                                                                   \
    if (env.onServer())                                                                                               \
    GTEST_SKIP() << "a server database is backed up and restored with the server's tools"

TEST_F(BackupWindowTest, ShowsItsTextsAndButtons)
{
    EXPECT_EQ(w->objectName(), "FmBackup");
    EXPECT_EQ(w->windowTitle(), "数据库工具");
    EXPECT_TRUE(w->Label1->text().startsWith("说明：\n    1. 数据备份--"));
    EXPECT_TRUE(w->Label1->text().endsWith("\n    3. 恢复备份--以您指定的备份数据库来替换当前系统数据库。"));
    EXPECT_TRUE(w->Label2->text().startsWith("注意：\n    进行以上操作之前"));
    EXPECT_TRUE(w->Label3->text().startsWith("警告：\n    恢复备份操作将会"));
    const QList<std::pair<QPushButton *, QString>> buttons = {{w->BBT_Backup, "数据备份"},
                                                              {w->BBT_Repaire, "数据整理"},
                                                              {w->BBT_Restore, "恢复备份"},
                                                              {w->BBT_Exit, "退出"}};
    for (const auto &[b, text] : buttons)
        EXPECT_EQ(b->text(), text);
    EXPECT_EQ(w->findChild<QPushButton *>("BBT_Backup"), w->BBT_Backup);
    EXPECT_EQ(w->findChild<QPushButton *>("BBT_Repaire"), w->BBT_Repaire);
    EXPECT_EQ(w->findChild<QPushButton *>("BBT_Restore"), w->BBT_Restore);
}

// It runs twice to show the window is built anew on each dispatch. The QPointer goes null once the
// window is deleted after the rejected modal run, proving it was released.
TEST(BackupWindowDispatch, TheDispatcherMakesTheWindowAnewShowsItModallyAndReleasesIt)
{
    ToolsTest t;
    const testing_support::ScopedCoreWindows registered;
    for (int run = 0; run < 2; ++run) {
        QPointer<TFmBackup> seen;
        t.dialogs.answerModal(QDialog::Rejected, [&seen](QDialog &d) { seen = qobject_cast<TFmBackup *>(&d); });
        t.dm().OpenModule("FmBackup", "1004");
        EXPECT_EQ(t.dialogs.last().kind, SeenDialog::Modal);
        EXPECT_EQ(t.dialogs.last().caption, "数据库工具");
        EXPECT_TRUE(seen.isNull()) << "released after the modal run";
    }
}

// An empty file answer cancels the save dialog. The folder must already have been made by then,
// and the window closes with updates enabled again.
TEST_F(BackupWindowTest, ACancelledBackupMakesTheFolderProposesTodaysNameAndCloses)
{
    FILE_ONLY();
    ASSERT_FALSE(QDir(folder()).exists());
    dialogs.answerFile({});
    w->BBT_Backup->click();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, SeenDialog::File);
    EXPECT_EQ(dialogs.last().text, folder() + "/HrmsBackup20260115.mdb");
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_TRUE(connectionWorks());
}

// ".MDB" is not the exact lower-case extension, so ".mdb" is appended and nothing is written under
// the typed name. The marker count proves the copy holds the current rows.
TEST_F(BackupWindowTest, ANameWithoutTheExactExtensionGetsItAndTheBackupIsWritten)
{
    FILE_ONLY();
    addMarker("backed up");
    dialogs.answerFile(folder() + "/monday.MDB").answer(platform::Ok);
    w->BBT_Backup->click();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    expectSeen(dialogs.last(), "提示！", "数据库已成功备份！", DialogIcon::Information);
    EXPECT_TRUE(QFile::exists(folder() + "/monday.MDB.mdb"));
    EXPECT_FALSE(QFile::exists(folder() + "/monday.MDB"));
    EXPECT_EQ(testing_support::scalarOn(platform::DatabaseLocation::sqliteFile(folder() + "/monday.MDB.mdb"),
                                        "SELECT count(*) FROM sthrmsBaseInfo WHERE sName = 'backed up'")
                  .toInt(),
              1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(connectionWorks());
}

TEST_F(BackupWindowTest, AnExistingBackupIsReplacedOnlyAfterYes)
{
    FILE_ONLY();
    QDir().mkpath(folder());
    const QString name = folder() + "/HrmsBackup20260115.mdb";
    writeText(name, "older");
    dialogs.answerFile(name).answer(platform::No);
    w->BBT_Backup->click();
    // No adds the file dialog and the question (2). The second run adds file, question and Ok,
    // giving 5 in all.
    ASSERT_EQ(dialogs.seen().size(), 2u);
    expectQuestion(dialogs.last(), "请您确认！", "您新指定的数据库已经存在，是否覆盖原有文件？", DialogIcon::Question);
    EXPECT_EQ(readAll(name), "older");
    EXPECT_FALSE(w->isVisible());

    w->show();
    dialogs.answerFile(name).answer(platform::Yes).answer(platform::Ok);
    w->BBT_Backup->click();
    ASSERT_EQ(dialogs.seen().size(), 5u);
    EXPECT_EQ(dialogs.last().text, "数据库已成功备份！");
    EXPECT_TRUE(readAll(name).startsWith("SQLite format 3"));
    EXPECT_TRUE(connectionWorks());
}

TEST_F(BackupWindowTest, TheLiveFileIsRefusedByItsOwnNameAndByAnotherSpelling)
{
    FILE_ONLY();
    addMarker("kept");
    const QStringList before = content();
    // The second spelling resolves through ".." to the live file. Both must be refused after the
    // overwrite question, with the database untouched.
    for (const QString &name : {env.databasePath(), env.folder() + "/DBBackup/../HRMS.mdb"}) {
        SCOPED_TRACE(name.toStdString());
        QDir().mkpath(folder());
        w->show();
        const size_t seen = dialogs.seen().size();
        dialogs.answerFile(name).answer(platform::Yes).answer(platform::Ok);
        w->BBT_Backup->click();
        // Each pass adds three dialogs: the file dialog, the overwrite question and the error.
        ASSERT_EQ(dialogs.seen().size(), seen + 3);
        EXPECT_EQ(dialogs.seen()[seen + 1].text, "您新指定的数据库已经存在，是否覆盖原有文件？");
        expectSeen(dialogs.last(), "错误！", "本操作不能覆盖现有数据库，请您重输入备份的数据库名或存放路径！",
                   DialogIcon::Error);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(content(), before);
        EXPECT_TRUE(connectionWorks());
    }
}

TEST_F(BackupWindowTest, CompactionAsksThenTellsAndCloses)
{
    addMarker("kept");
    const QStringList before = content();
    // Declining leaves the window open and writes no exchange files. Accepting then adds the
    // success notice for 3 dialogs in all.
    dialogs.answer(platform::No);
    w->BBT_Repaire->click();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    expectQuestion(dialogs.last(), "请您确认！", "您确认没有其它用户在使用数据库吗？", DialogIcon::Question);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(strayFiles(), QStringList());

    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->BBT_Repaire->click();
    ASSERT_EQ(dialogs.seen().size(), 3u);
    expectSeen(dialogs.last(), "提示！", "数据库已成功整理！", DialogIcon::Information);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(connectionWorks());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BackupWindowTest, AFailedCompactionShowsItsMessageAndTheDatabaseStays)
{
    FILE_ONLY();
    addMarker("kept");
    const QStringList before = content();
    // A second open connection on the same file makes the compaction fail. The window still closes
    // and the database keeps its rows.
    platform::Database other;
    other.open(env.location());
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->BBT_Repaire->click();
    expectSeen(dialogs.last(), "错误！",
               "数据库整理时发生异常！\r请检查是否有其他用户在使用本系统或者没有关闭其它功能模块。",
               DialogIcon::Error);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(connectionWorks());
}

TEST_F(BackupWindowTest, RestoreStopsAtNoACancelledDialogOrAnotherExtension)
{
    FILE_ONLY();
    addMarker("kept");
    const QStringList before = content();
    // Three ways to stop: No (1 dialog), Yes then a cancelled file dialog (3 in all), and Yes then
    // a ".bak" file and the error (6 in all). The window stays open through all three.
    dialogs.answer(platform::No);
    w->BBT_Restore->click();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    expectQuestion(dialogs.last(), "警告！", Texts::RestoreQuestion, DialogIcon::Warning);

    dialogs.answer(platform::Yes).answerFile({});
    w->BBT_Restore->click();
    ASSERT_EQ(dialogs.seen().size(), 3u);
    EXPECT_EQ(dialogs.last().kind, SeenDialog::File);
    // The file dialog for a restore starts in the backup folder.
    EXPECT_EQ(dialogs.last().text, folder());

    writeText(env.filePath("copy.bak"), "x");
    dialogs.answer(platform::Yes).answerFile(env.filePath("copy.bak")).answer(platform::Ok);
    w->BBT_Restore->click();
    ASSERT_EQ(dialogs.seen().size(), 6u);
    expectSeen(dialogs.last(), "错误！", "您选择的不是本系统的数据库文件,恢复备份操作无法进行！", DialogIcon::Error);

    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(connectionWorks());
}

TEST_F(BackupWindowTest, ARestoreFromALowerOrUpperCaseNameTellsAndStaysOpen)
{
    FILE_ONLY();
    QDir().mkpath(folder());
    addMarker("backed up");
    // The restore takes ".MDB" although the backup writer would add ".mdb" to such a name. The
    // extension check for restoring ignores case.
    ASSERT_TRUE(WriteBackup(db(), folder() + "/b.MDB"));
    const QStringList atBackup = content();
    addMarker("later");
    dialogs.answer(platform::Yes).answerFile(folder() + "/b.MDB").answer(platform::Ok);
    w->BBT_Restore->click();
    ASSERT_EQ(dialogs.seen().size(), 3u);
    expectSeen(dialogs.last(), "提示！", "恢复备份完成！", DialogIcon::Information);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(content(), atBackup);
    EXPECT_TRUE(connectionWorks());
}

// This is one user session: back up under the proposed name, add an employee, compact, try a file
// that is not a database, then restore. Only the last step should undo the added employee.
TEST_F(BackupWindowTest, BackUpAddCompactRestoreAsAUserWould)
{
    FILE_ONLY();
    const QString employees = "SELECT count(*) FROM sthrEmployee";
    const int staff = db().scalar(employees).toInt();
    dialogs.answerFile({}); // the folder is made, the name proposed
    w->BBT_Backup->click();
    const QString proposed = dialogs.last().text;
    w->show();
    dialogs.answerFile(proposed).answer(platform::Ok);
    w->BBT_Backup->click();
    EXPECT_EQ(dialogs.last().text, "数据库已成功备份！");

    db().execute("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName) VALUES (9001, 'N9001', '新员工')");
    w->show();
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->BBT_Repaire->click();
    EXPECT_EQ(dialogs.last().text, "数据库已成功整理！");
    EXPECT_EQ(db().scalar(employees).toInt(), staff + 1);

    w->show();
    writeText(folder() + "/notes.mdb", "this is no database\n");
    dialogs.answer(platform::Yes).answerFile(folder() + "/notes.mdb").answer(platform::Ok);
    w->BBT_Restore->click();
    EXPECT_EQ(dialogs.last().text, "您选择的不是本系统的数据库文件,恢复备份操作无法进行！");
    EXPECT_EQ(db().scalar(employees).toInt(), staff + 1);

    dialogs.answer(platform::Yes).answerFile(proposed).answer(platform::Ok);
    w->BBT_Restore->click();
    EXPECT_EQ(dialogs.last().text, "恢复备份完成！");
    EXPECT_EQ(db().scalar(employees).toInt(), staff);
    EXPECT_TRUE(connectionWorks());
}

// On a server the window only points to the server's tools. Restore leaves the window open, while
// backup closes it without making the folder.
TEST_F(BackupWindowTest, OnAServerBackupAndRestoreNameTheServersTools)
{
    if (!env.onServer())
        GTEST_SKIP() << "a file is backed up and restored by the window";
    dialogs.answer(platform::Ok);
    w->BBT_Restore->click();
    expectSeen(dialogs.last(), "提示！", Texts::ServerTools, DialogIcon::Information);
    EXPECT_TRUE(w->isVisible());
    dialogs.answer(platform::Ok);
    w->BBT_Backup->click();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    expectSeen(dialogs.last(), "提示！", Texts::ServerTools, DialogIcon::Information);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QDir(folder()).exists());
    EXPECT_TRUE(connectionWorks());
}

} // namespace

// The macro is this file's own: the next file compiled in its unit may define another.
#undef FILE_ONLY
