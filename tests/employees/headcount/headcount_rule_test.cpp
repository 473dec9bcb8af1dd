// Department headcount limits with two copies of the program on one
// database: every write that puts employees on the job of a department with
// a limit counts the department as stored, under one lock and in its own
// transaction, so that the second of two copies counts the first; a count
// that cannot be read lets nothing through. Runs on whichever engine the
// test environment gives.
#include "core/datamodule/dm_hrms.h"
#include "employees/browser/status_writes.h"
#include "employees/editor/employee_record_store.h"
#include "employees/employee_table.h"
#include "employees/headcount/dept_headcount.h"
#include "employees/transfers/transfer_store.h"
#include "platform/db/database.h"
#include "support/data_module_fixture.h"
#include "support/lock_waiters.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace testing_support;
namespace ec = employee_commands;

namespace {

const QString MoveRefused = QStringLiteral("不能变动:人数达到编制");
const QString TransferRefused = QStringLiteral("不能调动增加:人数达到编制");
const QString NewEmployeeRefused = QStringLiteral("提示：人数达到编制");

// One write of one copy of the program: "" when it landed, else the caption
// of its refusal (or the text of its failure).
struct Write {
    const char *name;
    std::function<QString(platform::Database &db)> run;
    QString refusal; // the caption a refusal of it gives
};

QString said(const platform::Notice &notice) { return notice.caption; }

// 财务部 (0101) allows one on the job and has none; 工厂 (02) has no limit.
class HeadcountRuleTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        observer.open(env.location());
        reset();
    }
    void TearDown() override { db().setBeforeStatement({}); }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void reset()
    {
        for (const char *sql : {"DELETE FROM sthrEmplyPosChange", "DELETE FROM sthrEmplyDefine", "DELETE FROM sthrEmployee", "DELETE FROM sthrDept",
                                "INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,iDeptEmCount,iConFirmEC) VALUES "
                                "(1,'0101','财务部',1,1),(2,'02','工厂',0,0)",
                                "INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,sDept,iflag) VALUES "
                                "(1,'张三','A1','0101','财务部',4),(2,'李四','A2','0101','财务部',4),"
                                "(3,'王五','B1','02','工厂',2),(4,'赵六','B2','02','工厂',2)",
                                "UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId=1"})
            db().execute(QString::fromUtf8(sql));
    }
    int onTheJobOfFinance()
    {
        return db().scalar("SELECT Count(*) FROM sthrEmployee WHERE iflag=2 AND sDeptNo LIKE '0101%'").toInt();
    }

    // The browser's move of one listed 试用 employee of 财务部 to 在职.
    Write moveToTheJob(int id)
    {
        return {"move to the job", [id](platform::Database &on) {
                    const auto moved = ec::moveEmployees(on, {ec::listedStatus(id, 4)}, 2, 0,
                                                         ec::HeadcountCheck{"0101", "财务部"});
                    return moved ? QString() : said(moved.notice());
                },
                MoveRefused};
    }
    // The transfer window's move of one employee of 工厂 into 财务部.
    Write transferIn(int id)
    {
        return {"transfer", [id](platform::Database &on) {
                    employees::TransferOrder order;
                    order.newDeptNo = "0101";
                    order.newDept = "财务部";
                    order.date = "2026-06-10";
                    const auto moved = employees::TransferStore(on).Transfer({{id, "工厂", "", {}}}, order);
                    return moved ? QString() : said(moved.notice());
                },
                TransferRefused};
    }
    // The record editor's new employee on the job of 财务部 (this copy's
    // connection only: the editor works through the data module).
    Write newOnTheJob()
    {
        return {"new employee", [this](platform::Database &) {
                    employee_editor::EmployeeSave save;
                    for (const EmployeeColumn &c : EmployeeEditorColumns())
                        save.texts.insert(c.name, c.type == EmployeeColumnType::Integer
                                                          || c.type == EmployeeColumnType::Number
                                                      ? QStringLiteral("0")
                                                      : QString());
                    save.texts.insert("sName", "新人");
                    save.deptNo = "0101";
                    save.flag = 2;
                    const auto saved = employee_editor::saveEmployee(dm(), save);
                    return saved ? QString() : said(saved.notice());
                },
                NewEmployeeRefused};
    }

    // `first` runs on this copy's connection and is held at its first write,
    // inside its transaction, until `second`, run by another copy on a thread
    // of its own, is seen waiting for it. Gives what each said.
    std::pair<QString, QString> race(const Write &first, const Write &second)
    {
        LockWaiters waiters(observer);
        std::thread other;
        std::atomic<bool> otherReturned{false};
        bool otherWaited = false;
        QString secondSaid;
        bool held = false;
        db().setBeforeStatement([&](const QString &statement) {
            const QString head = statement.trimmed().left(6).toUpper();
            if (held || (head != "UPDATE" && head != "INSERT"))
                return;
            held = true;
            other = std::thread([&] {
                try {
                    platform::Database own;
                    own.open(env.location());
                    secondSaid = second.run(own);
                } catch (const platform::DbError &e) {
                    secondSaid = e.detail();
                }
                otherReturned = true;
            });
            otherWaited = eventually([&] { return waiters.seen() || otherReturned; }) && waiters.seen();
        });
        const QString firstSaid = first.run(db());
        db().setBeforeStatement({});
        if (other.joinable())
            other.join();
        EXPECT_TRUE(otherWaited) << "the second copy did not wait for the first";
        return {firstSaid, secondSaid};
    }

    platform::Database observer;
};

// Two computers each put one employee on the job of 财务部 (limit 1, none on
// the job) at the same moment, by any path: the first is stored, the second
// counts it and is refused with its window's box.
TEST_F(HeadcountRuleTest, TheSecondOfTwoCopiesFillingTheLastPlaceIsRefused)
{
    struct Case {
        Write first;
        Write second;
    };
    const Case cases[] = {
        {moveToTheJob(1), moveToTheJob(2)}, {transferIn(3), moveToTheJob(2)}, {moveToTheJob(1), transferIn(3)},
        {transferIn(3), transferIn(4)},     {newOnTheJob(), moveToTheJob(2)}, {newOnTheJob(), transferIn(4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first.name) + " then " + c.second.name);
        reset();
        const auto [first, second] = race(c.first, c.second);
        EXPECT_EQ(first, QString());
        EXPECT_EQ(second, c.second.refusal);
        EXPECT_EQ(onTheJobOfFinance(), 1);
    }
}

// The count of a write that cannot be read is no count of none: the write
// stores nothing, whichever path it takes.
TEST_F(HeadcountRuleTest, AWriteWhoseCountFailsStoresNothing)
{
    for (const Write &write : {moveToTheJob(1), transferIn(3), newOnTheJob()}) {
        SCOPED_TRACE(write.name);
        reset();
        const QStringList before = rowTexts(db(), "SELECT * FROM sthrEmployee ORDER BY iEmplyID");
        db().setBeforeStatement([](const QString &statement) {
            if (statement.contains("Count(iEmplyID) FROM sthrEmployee WHERE iflag=2", Qt::CaseInsensitive))
                throw platform::DbError("the count failed");
        });
        QString said;
        try {
            said = write.run(db());
        } catch (const platform::DbError &e) {
            said = e.detail();
        }
        db().setBeforeStatement({});
        EXPECT_NE(said, QString()) << "the write went ahead without its count";
        EXPECT_EQ(rowTexts(db(), "SELECT * FROM sthrEmployee ORDER BY iEmplyID"), before);
        EXPECT_EQ(db().scalar("SELECT Count(*) FROM sthrEmplyPosChange").toInt(), 0);
    }
}

// The limit counts the department's whole subtree, as stored, and only
// employees on the job; every mover counts, also one already on the job.
TEST_F(HeadcountRuleTest, TheStoredCountOfTheSubtreeDecides)
{
    db().execute("UPDATE sthrDept SET iDeptEmCount=3");
    db().execute("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept,iDeptEmCount,iConFirmEC) VALUES (3,'010101','出纳组',0,0)");
    db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sDeptNo,iflag) VALUES (5,'甲','010101',2),(6,'乙','0101',3),"
                 "(7,'丙','0101',1),(8,'丁','0101',2)");
    const employees::DeptHeadcount counted = employees::readDeptHeadcount(db(), "0101");
    EXPECT_EQ(counted.limit, 3);
    EXPECT_EQ(counted.onTheJob, 2);
    EXPECT_FALSE(counted.refuses(1));
    EXPECT_TRUE(counted.refuses(2));
    EXPECT_EQ(employees::readDeptHeadcount(db(), "02").limit, -1);
    EXPECT_EQ(employees::readDeptHeadcount(db(), "09").limit, -1);

    // 张三 and 李四 would make four of three.
    const auto moved = ec::moveEmployees(db(), {ec::listedStatus(1, 4), ec::listedStatus(2, 4)}, 2, 0,
                                         ec::HeadcountCheck{"0101", "财务部"});
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.notice().text, ec::headcountRefusalText("财务部", 3, 2, 2));
    EXPECT_EQ(onTheJobOfFinance(), 2);
    EXPECT_TRUE(ec::moveEmployees(db(), {ec::listedStatus(1, 4)}, 2, 0, ec::HeadcountCheck{"0101", "财务部"}));
    EXPECT_EQ(onTheJobOfFinance(), 3);
}

} // namespace
