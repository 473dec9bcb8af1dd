/*
 * Checks SuitAgentStore's lists, search and set assignment against seven employees in a
 * four-department tree. Lists filter by a node code and a status number and are ordered by GBK
 * name, then by employee number; each employee carries its set or none. Assign replaces the rows
 * of exactly the given employees within one transaction, and Withdraw deletes only theirs. Search
 * goes by caption, binds the typed text and leaves deleted employees out.
 */
#include "support/refused_writes.h"
#include "payroll/agent/suit_agent_store.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/db/db_error.h"
#include "support/data_module_fixture.h"

#include <gtest/gtest.h>

using namespace testing_support;
using payroll::AgentEmployee;
using payroll::SuitAgentStore;

namespace {

class SuitAgentStoreTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        run("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01','公司'),('0101','财务科'),('010101','出纳组'),"
            "('0102','工厂')");
        // The last argument is iflag; employee 6 has 1 and is treated as deleted, and employee 7
        // has 2's name with a lower number to test the tie-break.
        addEmployee(1, "A02", "张三", "0101", 2);
        addEmployee(2, "A01", "李四", "010101", 2);
        addEmployee(3, "B01", "王五", "0102", 3);
        addEmployee(4, "B02", "赵六", "0102", 4);
        addEmployee(5, "B03", "钱七", "0102", 0);
        addEmployee(6, "B04", "孙八", "0101", 1); // deleted
        addEmployee(7, "A00", "李四", "0102", 2); // same name, lower number
        // Set 3 has iflag 0 and must not be listed as live.
        run("INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (1,'工资',1),(2,'奖金',1),(3,'旧套',0)");
        // Only employees 1 and 3 start with a set, so "@@" lists everyone else who is not deleted.
        run("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (1,1,0),(3,2,0)");
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void run(const char *sql) { db().execute(QString::fromUtf8(sql)); }
    void addEmployee(int id, const char *number, const char *name, const char *dept, int flag)
    {
        // The department code goes into both sDeptNo and sDept.
        db().execute(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag) "
                                    "VALUES (:i, :no, :n, :d, :dn, '男', :f)"),
                     {{"i", id}, {"no", QString::fromUtf8(number)}, {"n", QString::fromUtf8(name)},
                      {"d", QString::fromUtf8(dept)}, {"dn", QString::fromUtf8(dept)}, {"f", flag}});
    }
    static QList<int> ids(const QList<AgentEmployee> &list)
    {
        QList<int> out;
        for (const auto &e : list)
            out << e.id;
        return out;
    }
    // Every assignment must carry fSalaryDegree 0, which is tested as the rows are collected.
    QList<QPair<int, int>> assignments()
    {
        platform::Query q(db());
        q.setSql(QStringLiteral("SELECT iEmplyID, iSuitNo, fSalaryDegree FROM stsyEmandSuit ORDER BY iEmplyID"));
        q.open();
        QList<QPair<int, int>> rows;
        for (q.first(); !q.eof(); q.next()) {
            EXPECT_EQ(q.asFloat(QStringLiteral("fSalaryDegree")), 0.0);
            rows.append({q.asInt(QStringLiteral("iEmplyID")), q.asInt(QStringLiteral("iSuitNo"))});
        }
        return rows;
    }

    SuitAgentStore store{dm().ADOConnectionHrms};
};

// From the data, "##" lists every employee who is not deleted, "@@" leaves out 1 and 3, which have
// sets, and a status of 2, 3, 4 or 0 keeps only that iflag; so "##" with 2 gives 7 and 2 (the 李
// pair, by number), then 1.
TEST_F(SuitAgentStoreTest, NodeListsByCodeAndStatusClass)
{
    struct Case {
        QString code;
        int status;
        QList<int> expected;
    };
    // Names in GBK order: 李 < 钱 < 王 < 张 < 赵; equal names by number.
    const QList<Case> cases{
        {"##", 5, {7, 2, 5, 3, 1, 4}},
        {"##", 2, {7, 2, 1}},
        {"##", 3, {3}},
        {"##", 4, {4}},
        {"##", 0, {5}},
        {"@@", 5, {7, 2, 5, 4}},
        {"@@", 2, {7, 2}},
        {"01", 5, {}},       // the company root lists nobody
        {"0101", 5, {2, 1}}, // the subtree by code prefix
        {"010101", 5, {2}},
        {"0102", 5, {7, 5, 3, 4}},
        {"0102", 3, {3}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ids(store.EmployeesOfNode(c.code, c.status)), c.expected) << c.code.toStdString() << " " << c.status;
}

TEST_F(SuitAgentStoreTest, ListedEmployeesCarryTheirSetOrNone)
{
    const auto all = store.EmployeesOfNode("##", 5);
    for (const auto &e : all) {
        if (e.id == 1) {
            EXPECT_EQ(e.suitNo, 1);
            EXPECT_EQ(e.suitName, QStringLiteral("工资"));
        } else if (e.id == 3) {
            EXPECT_EQ(e.suitNo, 2);
            EXPECT_EQ(e.suitName, QStringLiteral("奖金"));
        } else {
            EXPECT_EQ(e.suitNo, 0);
            EXPECT_TRUE(e.suitName.isEmpty());
        }
    }
}

// Once 7 and 2 hold set 2, "@@" lists only 5 and 4.
TEST_F(SuitAgentStoreTest, AssignedEmployeesLeaveTheNodeWithoutSet)
{
    store.Assign({7, 2}, 2);
    EXPECT_EQ(ids(store.EmployeesOfNode("@@", 5)), (QList<int>{5, 4}));
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 1}, {2, 2}, {3, 2}, {7, 2}}));
}

TEST_F(SuitAgentStoreTest, AssignReplacesTheRowsOfExactlyTheGivenEmployees)
{
    // Any earlier row of employee 1 is replaced; assigning set 1 twice still leaves one row for
    // employee 1.
    store.Assign({1, 3, 4}, 2);
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 2}, {3, 2}, {4, 2}}));
    store.Assign({1}, 1);
    store.Assign({1}, 1);
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 1}, {3, 2}, {4, 2}}));
}

TEST_F(SuitAgentStoreTest, AFailingInsertLeavesEveryAssignmentInPlace)
{
    // A trigger refuses the insert for employee 4, the last in the list, so rows already replaced
    // for 1 and 3 must be rolled back.
    testing_support::refuseWrites(db(), "refuse_four", "INSERT", "stsyEmandSuit", "NEW.iEmplyID = 4", "refused");
    EXPECT_THROW(store.Assign({1, 3, 4}, 2), platform::DbError);
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 1}, {3, 2}}));
    // No transaction may be left open after the throw.
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(SuitAgentStoreTest, WithdrawRemovesOnlyTheGivenRows)
{
    // Employee 5 has no row, and withdrawing it is not an error; employee 1's row stays.
    store.Withdraw({3, 5});
    EXPECT_EQ(assignments(), (QList<QPair<int, int>>{{1, 1}}));
}

TEST_F(SuitAgentStoreTest, EachSearchColumnMapsToItsColumn)
{
    // Columns starting with i or f are given the number 99199 and all others the text "xQ9919";
    // "q991" finds only the text, matching Q regardless of case, while "919" finds both; each
    // column is set back to NULL before the next.
    for (const auto &[caption, column] : SuitAgentStore::SearchColumns()) {
        // Each column gets a value of its own type.
        const bool number = column.startsWith(u'i') || column.startsWith(u'f');
        db().execute(QStringLiteral("UPDATE sthrEmployee SET ") + column + QStringLiteral("=:v WHERE iEmplyID=4"),
                     {{"v", number ? QVariant(99199) : QVariant("xQ9919")}});
        EXPECT_EQ(ids(store.Search(caption, QStringLiteral("q991"))), number ? QList<int>{} : QList<int>{4})
            << caption.toStdString();
        EXPECT_EQ(ids(store.Search(caption, QStringLiteral("919"))), QList<int>{4}) << caption.toStdString();
        db().execute(QStringLiteral("UPDATE sthrEmployee SET ") + column + QStringLiteral("=NULL WHERE iEmplyID=4"));
    }
    EXPECT_EQ(SuitAgentStore::SearchColumns().size(), 37);
    // Search takes captions, so a raw column name finds nothing.
    EXPECT_TRUE(store.Search(QStringLiteral("sName"), QStringLiteral("张")).isEmpty());
}

TEST_F(SuitAgentStoreTest, SearchTextIsBoundAndLeavesDeletedOut)
{
    // The quote is bound, so O'Neil is found, and the OR text finds nobody.
    run("UPDATE sthrEmployee SET sName='O''Neil' WHERE iEmplyID=5");
    EXPECT_EQ(ids(store.Search(QStringLiteral("员工姓名"), QStringLiteral("O'Nei"))), QList<int>{5});
    EXPECT_TRUE(store.Search(QStringLiteral("员工姓名"), QStringLiteral("x' OR '1'='1")).isEmpty());
    // "%" is what is looked for, as typed: no name holds it.
    EXPECT_TRUE(store.Search(QStringLiteral("员工姓名"), QStringLiteral("%")).isEmpty());
    // 孙八 is deleted.
    EXPECT_TRUE(store.Search(QStringLiteral("员工姓名"), QStringLiteral("孙")).isEmpty());
    const auto found = store.Search(QStringLiteral("员工编号"), QStringLiteral("B0"));
    // B0 finds 5, 3 and 4 ordered by name; found[1] is employee 3, the one holding set 2.
    EXPECT_EQ(ids(found), (QList<int>{5, 3, 4}));
    EXPECT_EQ(found[1].suitName, QStringLiteral("奖金"));
}

TEST_F(SuitAgentStoreTest, LiveSetsAndItemsInItemOrder)
{
    // Item 20 is inserted before item 12 so that the ordering by item number is what puts 12
    // first.
    run("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula, "
        "sFormulaText) VALUES (20,1,'实发工资',0,1,':g12@','基本工资'),(12,1,'基本工资',100,1,':g12@','基本工资'),"
        "(13,2,'奖',0,1,':g13@','奖')");
    // Set 3 (iflag 0) is left out, and the two live sets come in GBK name order.
    const auto suits = store.LiveSuits();
    ASSERT_EQ(suits.size(), 2);
    EXPECT_EQ(suits[0].name, QStringLiteral("工资")); // 工 before 奖 in GBK
    EXPECT_EQ(suits[1].suitNo, 2);
    const auto items = store.SuitItems(1);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].itemNo, 12);
    EXPECT_EQ(items[1].name, QStringLiteral("实发工资"));
}

} // namespace
