/*
 * Tests the department store directly on the fixture's database: how child codes are chosen and
 * when an add is refused, two connections adding under one parent at once, employee counts over a
 * subtree, the round trip of department details, subtree deletion, and the listing, saving and
 * numbering of change records. Most tests seed rows through the fixture and compare results with
 * raw queries, so they check the stored columns and not only what the store returns. The
 * concurrency tests open their own connections to the same database file from threads and give
 * each store its own id source.
 */
#include "dept_fixture.h"

#include "platform/db/query.h"
#include "support/lock_waiters.h"

#include <QSet>
#include <atomic>
#include <barrier>
#include <optional>
#include <thread>

using employees::NewDeptOutcome;

namespace {

TEST_F(DeptTest, ChildCodesFollowTheGreatestChild)
{
    // Two zeros plus 44 ones make a 46-character code; its child at 48 characters is still placed,
    // while a child of that child would need 50 and is refused as too deep.
    const QString deep46 = QStringLiteral("00") + QString(44, u'1');
    struct Case {
        const char *what;
        QStringList existing;
        QString parent;
        NewDeptOutcome outcome;
        QString code;
        // Whether the department id counter should have advanced, even when no department is
        // added.
        bool counterSpent;
    };
    // The new code is the parent plus two digits, one past its greatest direct child: under 0001
    // with 000101, 000102 and 00010201 the grandchild is ignored and 000103 follows. Gaps are not
    // reused. After 99 the add is refused as TooManyChildren with the counter already spent, while
    // TooDeep is refused before an id is taken.
    const QList<Case> cases = {
        {"an empty table", {}, "00", NewDeptOutcome::Added, "0001", true},
        {"a second top department", {"0001"}, "00", NewDeptOutcome::Added, "0002", true},
        {"children beside a grandchild", {"0001", "000101", "000102", "00010201"}, "0001", NewDeptOutcome::Added,
         "000103", true},
        {"a gap left by a deleted child stays", {"0001", "000102"}, "0001", NewDeptOutcome::Added, "000103", true},
        {"a deleted greatest child is given again", {"0001", "000101"}, "0001", NewDeptOutcome::Added, "000102",
         true},
        {"another parent's children do not count", {"0001", "0002", "000201"}, "0001", NewDeptOutcome::Added,
         "000101", true},
        {"the last free number", {"0001", "000198"}, "0001", NewDeptOutcome::Added, "000199", true},
        {"no number after 99", {"0001", "000199"}, "0001", NewDeptOutcome::TooManyChildren, "", true},
        {"the deepest level still placed", {deep46}, deep46, NewDeptOutcome::Added, deep46 + "01", true},
        {"one level deeper than the tree places", {deep46 + "01"}, deep46 + "01", NewDeptOutcome::TooDeep, "",
         false},
    };
    // Existing rows take ids from 1001 upward, set here rather than by the counter.
    int id = 1000;
    for (const Case &c : cases) {
        run("DELETE FROM sthrDept");
        for (const QString &code : c.existing)
            addDept(++id, code, "旧部门");
        const int before = counter(employees::DeptIdCounter);
        // The quote in the name checks that such a name is stored unchanged.
        const employees::NewDeptResult result = store().AddChildDept(QStringLiteral("O'Neil 部"), c.parent);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(counter(employees::DeptIdCounter), before + (c.counterSpent ? 1 : 0)) << c.what;
        if (c.outcome == NewDeptOutcome::Added) {
            // A new department's id is the counter's next value, one above what it held before the
            // add.
            EXPECT_EQ(result.deptId, before + 1) << c.what;
            EXPECT_EQ(testing_support::rowTexts(db(), QStringLiteral("SELECT iDeptID,sDept FROM sthrDept WHERE "
                                                                     "sDeptNo='%1'").arg(c.code)),
                      QStringList{QStringLiteral("%1|O'Neil 部").arg(before + 1)})
                << c.what;
        } else {
            // A refused add leaves the table as it was.
            EXPECT_EQ(count("SELECT Count(*) FROM sthrDept"), c.existing.size()) << c.what;
        }
    }
}

TEST_F(DeptTest, AMissingCounterStoresNothing)
{
    // Type 8 is the department id counter: without its row the add reports CounterMissing and
    // inserts nothing.
    run("DELETE FROM sthrmsSerial WHERE iTypeId=8");
    EXPECT_EQ(store().AddChildDept("财务部", "00").outcome, NewDeptOutcome::CounterMissing);
    EXPECT_EQ(count("SELECT Count(*) FROM sthrDept"), 0);
}

TEST_F(DeptTest, ACodeTakenMeanwhileIsRefusedByTheIndex)
{
    addDept(5, "0001", "旧部门");
    // The counter hands out an id that a department already has.
    run("UPDATE sthrmsSerial SET iValue=4 WHERE iTypeId=8");
    EXPECT_EQ(store().AddChildDept("财务部", "00").outcome, NewDeptOutcome::WriteFailed);
    EXPECT_EQ(codes(), QStringList{"0001"});
}

// Two copies of the program adding under one parent at the same moment.
TEST_F(DeptTest, TwoConnectionsAddingUnderOneParentGetDifferentCodes)
{
    addDept(1, "0001", "总部");
    constexpr int perCopy = 15;
    // Both stores draw ids from this shared atomic (101, 102 and so on), so only the codes can
    // collide, and the test checks they do not.
    std::atomic<int> nextId{100};
    // Each thread waits at the barrier after opening its connection, so their adds overlap.
    std::barrier start(2);
    // Each thread appends only to its own list, indexed by which.
    QStringList results[2];
    auto copy = [&](int which) {
        platform::Database own;
        own.open(env.location());
        employees::DeptStore other(own, [&](int) { return nextId.fetch_add(1) + 1; });
        start.arrive_and_wait();
        for (int i = 0; i < perCopy; ++i) {
            const employees::NewDeptResult r = other.AddChildDept(QStringLiteral("部门%1-%2").arg(which).arg(i), "0001");
            results[which] << (r.outcome == NewDeptOutcome::Added ? r.code : QStringLiteral("failed"));
        }
    };
    std::thread first(copy, 0);
    std::thread second(copy, 1);
    first.join();
    second.join();
    QSet<QString> all;
    for (const QStringList &list : results)
        for (const QString &code : list) {
            EXPECT_NE(code, QStringLiteral("failed"));
            all.insert(code);
        }
    EXPECT_EQ(all.size(), 2 * perCopy);
    // '0001__' matches exactly two characters after 0001, so only direct children are counted:
    // every one of the 30 adds left a row.
    EXPECT_EQ(count("SELECT Count(*) FROM sthrDept WHERE sDeptNo LIKE '0001__'"), 2 * perCopy);
}

// Another copy of the program is in the middle of adding the first child:
// this add waits for it and then reads its child, instead of computing the
// same code from what it saw before.
TEST_F(DeptTest, AnAddWaitsForAnotherCopysUnfinishedAdd)
{
    addDept(1, "0001", "总部");
    // The transaction holds the code lock on the test's own connection, and 000101 is inserted
    // inside it without being committed.
    std::optional<platform::ExclusiveTransaction> unfinished;
    unfinished.emplace(db(), employees::DeptCodeLock);
    addDept(2, "000101", "别人的部门");
    testing_support::LockWaiters waiters(db());
    employees::NewDeptResult result;
    std::atomic<bool> otherReturned{false};
    std::thread other([&] {
        platform::Database own;
        own.open(env.location());
        // A fixed id is enough, since this connection adds only one department.
        employees::DeptStore store(own, [](int) { return 50; });
        result = store.AddChildDept("我的部门", "0001");
        otherReturned = true;
    });
    // The unfinished add commits once the other is seen waiting for it.
    const bool otherWaited =
        testing_support::eventually([&] { return waiters.seen() || otherReturned; }) && waiters.seen();
    unfinished->commit();
    other.join();
    EXPECT_TRUE(otherWaited) << "the other add did not wait for the unfinished one";
    EXPECT_EQ(result.outcome, NewDeptOutcome::Added);
    // Having waited, it sees the committed 000101 and takes 000102.
    EXPECT_EQ(result.code, QStringLiteral("000102"));
    EXPECT_EQ(codes(), (QStringList{"0001", "000101", "000102"}));
}

TEST_F(DeptTest, CountsTakeTheWholeSubtreeAndLeaveTheDeletedOut)
{
    addDept(1, "0001", "总部");
    addDept(2, "000101", "车间");
    addDept(3, "00010101", "班组");
    addDept(4, "0002", "分厂");
    // Pairs of department code and employee flag. Flag 1 is left out of every count, and flag 2 is
    // the only flag counted as on the job. The employee in 00 belongs to neither subtree. For 0001
    // the subtree holds seven employees, one with flag 1, giving 6 not deleted; 000101 and its
    // child hold five, none with flag 1.
    const QList<QPair<QString, int>> people = {{"0001", 2}, {"000101", 2}, {"00010101", 2}, {"000101", 4},
                                              {"00010101", 3}, {"0001", 1}, {"000101", 0}, {"0002", 2},
                                              {"00", 2}};
    int id = 0;
    for (const auto &[code, flag] : people)
        addEmployee(++id, code, flag);
    using employees::EmployeeCount;
    struct Case {
        QString code;
        EmployeeCount which;
        int expected;
    };
    const QList<Case> cases = {
        {"0001", EmployeeCount::NotDeleted, 6}, {"0001", EmployeeCount::OnTheJob, 3},
        {"0001", EmployeeCount::OnProbation, 1}, {"0001", EmployeeCount::HasLeft, 1},
        {"000101", EmployeeCount::NotDeleted, 5}, {"00010101", EmployeeCount::OnTheJob, 1},
        {"0002", EmployeeCount::NotDeleted, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(store().CountEmployees(c.code, c.which), c.expected) << c.code.toStdString() << int(c.which);
}

TEST_F(DeptTest, EveryDetailColumnRoundTrips)
{
    addDept(7, "0001", "总部");
    // UpdateDept finds the row by deptId and returns the number of rows it changed: 1 here, 0 for
    // the unknown id 99 at the end.
    employees::DeptDetail d;
    d.deptId = 7;
    d.name = "总部'甲";
    d.number = "B-01";
    d.headcountLimit = 35;
    d.limitEnforced = true;
    d.moneySource = "自筹";
    // Leading and trailing spaces and the line break must survive the round trip, as must the
    // quote in the name.
    d.memo = "  第一行\n第二行  ";
    d.manager = "张三";
    d.managerTitle = "总经理";
    d.managerSince = "2020-02-29";
    d.founded = "1999-12-31";
    d.dissolved = "";
    EXPECT_EQ(store().UpdateDept(d), 1);
    const auto read = store().FindDept("0001");
    ASSERT_TRUE(read.has_value());
    // FindDept fills the code from the table, so the expected detail gets it only for the
    // comparison.
    d.code = "0001";
    const auto fields = [](const employees::DeptDetail &x) {
        return QStringList{QString::number(x.deptId), x.code, x.name, x.number, QString::number(x.headcountLimit),
                           x.limitEnforced ? "on" : "off", x.moneySource, x.memo, x.manager, x.managerTitle,
                           x.managerSince, x.founded, x.dissolved};
    };
    EXPECT_EQ(fields(*read), fields(d));
    // The enforced limit is stored as 1 in iConFirmEC, and an empty dissolved date is stored as
    // empty text rather than NULL, giving one row with an empty second column.
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT iConFirmEC, sDateabort FROM sthrDept WHERE sDateabort IS NOT NULL"),
              QStringList{"1|"});
    d.limitEnforced = false;
    store().UpdateDept(d);
    // Turning the limit off stores 0.
    EXPECT_EQ(count("SELECT iConFirmEC FROM sthrDept"), 0);
    EXPECT_FALSE(store().FindDept("0002").has_value());
    d.deptId = 99;
    EXPECT_EQ(store().UpdateDept(d), 0);
}

TEST_F(DeptTest, SubtreeDeleteKeepsOtherDepartmentsEmployeesAndChanges)
{
    addDept(1, "0001", "总部");
    addDept(2, "000101", "车间");
    addDept(3, "00010101", "班组");
    addDept(4, "0002", "分厂");
    addDept(5, "00020001", "分厂车间");
    addEmployee(1, "000101", 1); // deleted employees do not hold the department
    addEmployee(2, "0002", 2);
    addChange(1, "", "2024-01-01", "部门成立");
    // Deleting 0001 removes its whole subtree, three rows, but not 0002 or 00020001; employee rows
    // and change records stay, including the flag-1 employee of a deleted department.
    const employees::DeleteDeptResult result = store().DeleteSubtree("0001");
    EXPECT_EQ(result.outcome, employees::DeleteDeptOutcome::Deleted);
    EXPECT_EQ(result.deleted, 3);
    EXPECT_EQ(codes(), (QStringList{"0002", "00020001"}));
    EXPECT_EQ(count("SELECT Count(*) FROM sthrEmployee"), 2);
    EXPECT_EQ(count("SELECT Count(*) FROM hrDeptMg"), 1);
}

TEST_F(DeptTest, SubtreeWithLivingEmployeesIsNotDeleted)
{
    addDept(1, "0001", "总部");
    addDept(2, "000101", "车间");
    addEmployee(1, "000101", 3);
    addEmployee(2, "000101", 0);
    addEmployee(3, "0001", 1);
    const employees::DeleteDeptResult result = store().DeleteSubtree("0001");
    EXPECT_EQ(result.outcome, employees::DeleteDeptOutcome::StillHasEmployees);
    // The flag-3 and flag-0 employees hold the subtree and are counted; the flag-1 employee of
    // 0001 is not, so the count is 2 and nothing is deleted.
    EXPECT_EQ(result.employees, 2);
    EXPECT_EQ(codes(), (QStringList{"0001", "000101"}));
    EXPECT_EQ(store().DeleteSubtree(QString()).deleted, 0); // an empty code selects nothing
    EXPECT_EQ(codes().size(), 2);
}

TEST_F(DeptTest, ChangesOfANumberNewestFirst)
{
    addChange(1, "A1", "2023-05-01", "部门成立");
    addChange(2, "A1", "2024-07-15", "部门撤销");
    addChange(3, "B2", "2025-01-01", "其他");
    addChange(4, "A1", "", "未注日期");
    addChange(5, "", "2022-01-01", "无编号");
    QStringList seen;
    // Only records with number A1 are listed, newest date first, and the undated one sorts last.
    for (const auto &c : store().ChangesOf("A1"))
        seen << c.change;
    EXPECT_EQ(seen, (QStringList{"部门撤销", "部门成立", "未注日期"}));
    ASSERT_EQ(store().ChangesOf("").size(), 1); // an empty number lists the records without one
    EXPECT_EQ(store().ChangesOf("").first().change, QStringLiteral("无编号"));
}

TEST_F(DeptTest, SavingAChangeReplacesTheSameRecord)
{
    employees::DeptChange c{0, "A1", "部门成立", "2024-03-01", "总部", "张三", "总经理", "董事会", "李四", " 备注 ", {}};
    // The change counter starts at 0, so the first id is 1.
    c.id = store().NewChangeId();
    EXPECT_EQ(c.id, 1);
    store().SaveChange(c);
    c.manager = "王五";
    // Saving again with the same id replaces the row: one row with the newer manager, and the memo
    // keeps its spaces.
    store().SaveChange(c);
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT iID,sNo,sChange,sDate,sDept,sMger,sMgerTitle,sConfirmDept,"
                                              "sConfirmEm,sMemo FROM hrDeptMg"),
              QStringList{"1|A1|部门成立|2024-03-01|总部|王五|总经理|董事会|李四| 备注 "});
}

TEST_F(DeptTest, AFailingInsertKeepsTheOldRecord)
{
    addChange(3, "A1", "2024-01-01", "部门成立", "原来的");
    // The condition refuses only inserts whose memo is 坏, so the same record can be saved once its
    // memo changes.
    refuse("INSERT", "hrDeptMg", "NEW.sMemo='坏'");
    employees::DeptChange c{3, "A1", "部门撤销", "", "总部", "", "", "", "", "坏", {}};
    try {
        store().SaveChange(c);
        FAIL() << "the insert should fail";
    } catch (const employees::ChangeSaveError &e) {
        // The error names the failed step, and the old row 3 is left unchanged.
        EXPECT_EQ(e.step(), employees::ChangeSaveError::Insert);
    }
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT iID,sChange,sMemo FROM hrDeptMg"),
              QStringList{"3|部门成立|原来的"});
    // With the memo changed the insert would pass, so the refused delete is what fails, reported
    // as the Delete step; the table still has one row.
    refuse("DELETE", "hrDeptMg");
    c.memo = "好";
    try {
        store().SaveChange(c);
        FAIL() << "the delete should fail";
    } catch (const employees::ChangeSaveError &e) {
        EXPECT_EQ(e.step(), employees::ChangeSaveError::Delete);
    }
    EXPECT_EQ(count("SELECT Count(*) FROM hrDeptMg"), 1);
}

TEST_F(DeptTest, ChangeIdsComeFromTheirCounter)
{
    run("UPDATE sthrmsSerial SET iValue=41 WHERE iTypeId=21");
    // The id handed out is one above the stored value; without the counter row NewChangeId returns
    // -1.
    EXPECT_EQ(store().NewChangeId(), 42);
    run("DELETE FROM sthrmsSerial WHERE iTypeId=21");
    EXPECT_EQ(store().NewChangeId(), -1);
}

TEST_F(DeptTest, LookupGivesTheNumberOfTheFirstDepartmentOfThatName)
{
    // Both departments are named 车间; the one with the lower code, 0001, is chosen even though it
    // was added second, and an unknown name gives an empty string.
    addDept(1, "0002", "车间", "N2");
    addDept(2, "0001", "车间", "N1");
    EXPECT_EQ(store().LookupDeptNo("车间"), QStringLiteral("N1"));
    EXPECT_EQ(store().LookupDeptNo("没有的部门"), QString());
}

} // namespace
