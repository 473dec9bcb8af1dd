#include "core/datamodule/dm_hrms.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/application.h"
#include "platform/ui/guarded_slot.h"
#include "support/data_module_fixture.h"

#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString kBusy = QStringLiteral("数据库正被其他程序使用，请稍后再试。");
const QString kReadOnly = QStringLiteral("数据库文件只读，无法保存。");
const QString kDiskFull = QStringLiteral("磁盘空间不足，数据没有保存。");
const QString kDamaged = QStringLiteral("数据库文件已损坏，请从备份恢复。");

// A short wait for locks for the length of a test.
class ShortLockWait {
public:
    ShortLockWait() { platform::setLockWaitLimit(200); }
    ~ShortLockWait() { platform::setLockWaitLimit(platform::DefaultLockWaitMs); }
};

// A second copy of the program in the middle of a write that holds the
// version row (on a file: the whole file).
class SecondCopyWriting {
public:
    SecondCopyWriting(DataModuleTest &t)
    {
        m_db.open(t.env.location());
        m_db.beginTransaction();
        m_db.execute("UPDATE sthrmsBaseInfo SET fValue=fValue WHERE iType=28");
        if (t.env.onServer())
            t.dm().ADOConnectionHrms.executeScript("SET lock_timeout = '200ms'");
    }
    ~SecondCopyWriting() { m_db.rollback(); }

private:
    platform::Database m_db;
};

void refuseWritesOnConnection(platform::Database &db)
{
    db.executeScript(db.isServer() ? QStringLiteral("SET default_transaction_read_only = on")
                                   : QStringLiteral("PRAGMA query_only = 1"));
}

// The file holds no room beyond the pages it has.
void fillTheDisk(platform::Database &db)
{
    const int pages = db.scalar("SELECT page_count FROM pragma_page_count()").toInt();
    db.executeScript(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
}

TEST(EngineFailureMessages, ARulesMessageKeepsItsTextAndNamesTheCause)
{
    struct Case {
        const char *what;
        std::function<void(DataModuleTest &)> failWith; // makes the next write fail
        QString sentence;
        QString engineWords; // on a file
        bool fileOnly = false;
    } cases[] = {
        {"a lock another copy holds", {}, kBusy, "database is locked"},
        {"a database that refuses writes", [](DataModuleTest &t) { refuseWritesOnConnection(t.dm().ADOConnectionHrms); },
         kReadOnly, "readonly"},
        {"a full disk", [](DataModuleTest &t) { fillTheDisk(t.dm().ADOConnectionHrms); }, kDiskFull,
         "database or disk is full", true},
    };
    for (const Case &c : cases) {
        DataModuleTest t;
        if (c.fileOnly && t.env.onServer())
            continue;
        t.openDatabase();
        ShortLockWait shortWait;
        std::optional<SecondCopyWriting> other;
        if (c.failWith)
            c.failWith(t);
        else
            other.emplace(t);
        t.dialogs.answer(platform::Ok);
        // Both writes report "访问数据库出现错误！" by their rules. The version
        // row is the one the other copy holds; a new option row needs room.
        if (other)
            t.dm().SetDbVersion(9.0);
        else
            t.dm().AddIniSetting("u1", 1, "标题", QString(200000, u'x'), 0);
        ASSERT_EQ(t.dialogs.seen().size(), 1u) << c.what;
        const SeenDialog &box = t.dialogs.last();
        EXPECT_EQ(box.caption, QStringLiteral("错误")) << c.what;
        EXPECT_EQ(box.text, QStringLiteral("访问数据库出现错误！")) << c.what;
        EXPECT_EQ(box.explanation, c.sentence) << c.what;
        EXPECT_FALSE(box.detail.isEmpty()) << c.what;
        if (!t.env.onServer()) {
            EXPECT_TRUE(box.detail.contains(c.engineWords)) << c.what << ": " << box.detail.toStdString();
        }
    }
}

TEST(EngineFailureMessages, TheTopLevelBoxNamesTheCauseWithTheEnginesTextAsDetail)
{
    DataModuleTest t;
    t.openDatabase();
    ShortLockWait shortWait;
    platform::showBusyCursorDuringLockWaits();
    bool busyWhileWaiting = false;
    {
        SecondCopyWriting other(t);
        t.dialogs.answer(platform::Ok);
        RunGuarded([&] {
            try {
                t.dm().ADOConnectionHrms.execute("UPDATE sthrmsBaseInfo SET fValue=9 WHERE iType=28");
            } catch (const platform::DbError &) {
                busyWhileWaiting = QApplication::overrideCursor()
                                   && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                throw;
            }
        });
    }
    ASSERT_EQ(t.dialogs.seen().size(), 1u);
    EXPECT_EQ(t.dialogs.last().text, kBusy);
    EXPECT_EQ(t.dialogs.last().icon, platform::DialogIcon::Error);
    if (!t.env.onServer()) {
        EXPECT_EQ(t.dialogs.last().detail, QStringLiteral("database is locked"));
        // The wait on a file is the program's own; a server waits on its side.
        EXPECT_TRUE(busyWhileWaiting);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    platform::setLockWaitListener({});
}

TEST(EngineFailureMessages, ADamagedFileIsNamedAsSuch)
{
    DataModuleTest t;
    if (t.env.onServer())
        GTEST_SKIP() << "a file's damage";
    {
        // Everything after the first page overwritten.
        QFile file(t.env.databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(4096));
        file.write(QByteArray(int(file.size() - 4096), char(0x5a)));
    }
    t.dialogs.answer(platform::Ok);
    RunGuarded([&] {
        platform::Database db;
        db.open(t.env.location());
        db.scalar("SELECT count(*) FROM sthrEmployee");
    });
    ASSERT_EQ(t.dialogs.seen().size(), 1u);
    EXPECT_EQ(t.dialogs.last().text, kDamaged);
    EXPECT_EQ(t.dialogs.last().detail, QStringLiteral("database disk image is malformed"));
}

TEST(EngineFailureMessages, OtherFailuresAndLaterBoxesStayAsTheyWere)
{
    DataModuleTest t;
    t.openDatabase();
    // A failure without a cause the user can act on: the rule's text alone.
    t.dm().ADOConnectionHrms.executeScript("CREATE TABLE probe_failure (iID INTEGER)");
    t.dialogs.answer(platform::Ok).answer(platform::Ok);
    RunGuarded([&] { t.dm().ADOConnectionHrms.execute("INSERT INTO probe_failure (iNope) VALUES (1)"); });
    EXPECT_TRUE(t.dialogs.last().explanation.isEmpty());
    EXPECT_TRUE(t.dialogs.last().detail.isEmpty());
    EXPECT_FALSE(t.dialogs.last().text.isEmpty());

    // A busy failure nobody reported is not named by a later box after a
    // statement that went through.
    {
        ShortLockWait shortWait;
        SecondCopyWriting other(t);
        EXPECT_THROW(t.dm().ADOConnectionHrms.execute("UPDATE sthrmsBaseInfo SET fValue=9 WHERE iType=28"),
                     platform::DbError);
    }
    t.dm().ADOConnectionHrms.scalar("SELECT count(*) FROM tLogin");
    platform::databaseErrorBox("访问数据库出现错误！");
    EXPECT_TRUE(t.dialogs.last().explanation.isEmpty());
}

} // namespace
