// The employee browser's status writes with another copy of the program (a
// connection of its own) at work on the same employees: each acts only on
// the rows as stored in the status the list showed and on the department's
// headcount as stored; where another copy got there first, nothing is
// stored, one box says so and the list is read again.
#include "browser_commands_fixture.h"
#include "support/another_copy.h"

#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// 财务部 (0101) allows three on the job; three on probation are listed.
class BrowserOverAnotherCopyTest : public BrowserCommandsTest {
protected:
    void listProbationOfFinance()
    {
        open();
        window->StatusPanelMouseDown(4);
        choose("财务部");
        ASSERT_EQ(ids(), (QList<int>{1, 2, 3}));
    }
    QStringList statuses() { return rowTexts(db(), "SELECT iEmplyID, iflag, sPost FROM sthrEmployee ORDER BY iEmplyID"); }
    // Another copy's statement run as this copy's write begins (its
    // transaction not yet open): after every check the window made.
    void otherCopyAsTheWriteBegins(const QString &sql)
    {
        db().setBeforeStatement([this, sql, done = false](const QString &statement) mutable {
            if (done || !statement.startsWith("BEGIN"))
                return;
            done = true;
            runOn(env.location(), sql);
        });
    }
    void TearDown() override
    {
        db().setBeforeStatement({});
        BrowserCommandsTest::TearDown();
    }
};

TEST_F(BrowserOverAnotherCopyTest, AStatusWriteOverAnotherCopysChangeStoresNothingAndReadsTheListAgain)
{
    struct Case {
        const char *command;
        std::function<void(TFrmHuman &)> press;
        QList<int> rows; // selected
        platform::DialogButton question;
        const char *otherCopy;
        QList<int> listedAfter;
    };
    const Case cases[] = {
        {"to 离职, one moved to 离职", [](TFrmHuman &w) { w.MoveEmployeesClick(3); }, {0, 1}, platform::Yes,
         "UPDATE sthrEmployee SET iflag=3 WHERE iEmplyID=2", {1, 3}},
        {"to 在职, one deleted", [](TFrmHuman &w) { w.MoveEmployeesClick(2); }, {0, 1}, platform::No,
         "UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=1", {2, 3}},
        {"to 在职, one already on the job", [](TFrmHuman &w) { w.MoveEmployeesClick(2); }, {0, 1}, platform::Yes,
         "UPDATE sthrEmployee SET iflag=2, sPost='' WHERE iEmplyID=2", {1, 3}},
        {"删除, one gone", [](TFrmHuman &w) { w.DeleteEmployeeClick(); }, {0, 1}, platform::Ok,
         "DELETE FROM sthrEmployee WHERE iEmplyID=2", {1, 3}},
        {"删除 of one, moved to 离职", [](TFrmHuman &w) { w.DeleteEmployeeClick(); }, {0}, platform::Ok,
         "UPDATE sthrEmployee SET iflag=3 WHERE iEmplyID=1", {2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        db().execute("DELETE FROM sthrEmployee");
        add(1, 3, "0101", 4);
        listProbationOfFinance();
        window->lvEmply->clearSelection();
        for (int row : c.rows)
            window->lvEmply->topLevelItem(row)->setSelected(true);
        runOn(env.location(), QString::fromUtf8(c.otherCopy));
        const QStringList stored = statuses();
        dialogs.answer(c.question).answer(platform::Ok);
        c.press(*window);
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
        EXPECT_EQ(statuses(), stored);
        EXPECT_EQ(ids(), c.listedAfter);
    }
}

// The department's count passes the check before the question; another
// copy fills the last place before the move is written: the write counts
// again as stored and refuses with the same box.
TEST_F(BrowserOverAnotherCopyTest, AMoveToTheJobCountsTheDepartmentAgainAsItWrites)
{
    add(1, 3, "0101", 4);
    add(4, 5, "0101", 2); // two of three places taken
    listProbationOfFinance();
    select({0});
    otherCopyAsTheWriteBegins("UPDATE sthrEmployee SET iflag=2 WHERE iEmplyID=3");
    dialogs.answer(platform::Yes).answer(platform::Ok);
    window->MoveEmployeesClick(2);
    EXPECT_EQ(dialogs.last().caption, "不能变动:人数达到编制");
    EXPECT_EQ(dialogs.last().text, ec::headcountRefusalText("财务部", 3, 3, 1));
    EXPECT_EQ(db().scalar("SELECT iflag FROM sthrEmployee WHERE iEmplyID=1").toInt(), 4);
    EXPECT_EQ(ids(), (QList<int>{1, 2})); // read again: 3 is on the job now
}

// A count that cannot be read refuses the move, before the question (the
// window's own check) or in the write: never as a count of none.
TEST_F(BrowserOverAnotherCopyTest, AMoveToTheJobWhoseCountFailsStoresNothing)
{
    add(1, 3, "0101", 4);
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(failing == 1 ? "the window's check" : "the write's count");
        listProbationOfFinance();
        select({0, 1});
        db().setBeforeStatement([counts = 0, failing](const QString &statement) mutable {
            if (statement.contains("Count(iEmplyID) FROM sthrEmployee WHERE iflag=2", Qt::CaseInsensitive)
                && ++counts == failing)
                throw platform::DbError("the count failed");
        });
        const QStringList stored = statuses();
        if (failing == 2)
            dialogs.answer(platform::Yes);
        dialogs.answer(platform::Ok);
        window->MoveEmployeesClick(2);
        db().setBeforeStatement({});
        EXPECT_EQ(dialogs.last().caption, "错误");
        EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
        EXPECT_EQ(statuses(), stored);
        EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));
    }
}

} // namespace
