/*
 * Two connections to the same database file play two running copies of the program. One creates an
 * account set with its items and net pay formula, assigns it and creates a salary month through
 * the services. The other then reads the months, sets, titles, rows and net pay sums back. SetUp
 * places departments 01 and 0101 and two employees under the 01 subtree, with a third employee in
 * 02, before opening the second connection.
 */
#include "salary_manage_fixture.h"

#include "payroll/agent/suit_agent_store.h"
#include "payroll/month/salary_month.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/newmonth/new_month_service.h"
#include "payroll/suits/suit_store.h"

namespace {

// Two copies of the program on one database (two connections stand for two
// computers): one sets up an account set, assigns it and makes a salary
// month through the services; the other then reads the month whole.
class SalaryMonthTwoCopiesTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first so that db(), dm() and env exist before rows are added and
        // the second connection is opened.
        SalaryManageFixture::SetUp();
        addDept(QStringLiteral("01"), QStringLiteral("总部"));
        addDept(QStringLiteral("0101"), QStringLiteral("财务科"));
        addEmployee(1, QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("01"));
        addEmployee(2, QStringLiteral("A002"), QStringLiteral("李四"), QStringLiteral("0101"), QStringLiteral("女"));
        addEmployee(3, QStringLiteral("B001"), QStringLiteral("王五"), QStringLiteral("02"));
        // The second connection opens the same file only after the fixture's data is written.
        other.open(env.location());
    }

    platform::Database other;
};

TEST_F(SalaryMonthTwoCopiesTest, AMonthMadeInOneCopyIsReadWholeInTheOther)
{
    // Copy one: the set, its items and net pay formula, the assignment, the month.
    payroll::SuitStore suits(db(), [this](int type) { return dm().NextSerialNo(type); });
    const platform::Outcome<int> suit = suits.CreateSuit(QStringLiteral(" 月薪 "));
    ASSERT_TRUE(suit);
    const platform::Outcome<int> basic = suits.AddItem(*suit, QStringLiteral("基本工资"), 3000, 1);
    const platform::Outcome<int> bonus = suits.AddItem(*suit, QStringLiteral("奖金"), 250.5, 1);
    const platform::Outcome<int> fee = suits.AddItem(*suit, QStringLiteral("扣款"), 50, 0);
    ASSERT_TRUE(basic && bonus && fee);
    QList<payroll::SalaryItemRow> items;
    ASSERT_TRUE(suits.LoadItems(*suit, items));
    // The three added items plus the net pay item the set carries make four, and net pay is last.
    ASSERT_EQ(items.size(), 4);
    ASSERT_EQ(items.last().name, payroll::NetPayItemName);
    // The formula is saved both as display text and as :g<no>@ codes built from the item numbers
    // that AddItem returned.
    suits.SaveFormula(items.last(), QStringLiteral("基本工资+奖金-扣款"),
                      QStringLiteral(":g%1@+:g%2@-:g%3@").arg(*basic).arg(*bonus).arg(*fee));
    // All three employees are assigned, including employee 3 in department 02.
    payroll::SuitAgentStore(db()).Assign({1, 2, 3}, *suit);

    payroll::NewMonthRequest request;
    request.DeptCode = QStringLiteral("01");
    request.TargetMonth = QStringLiteral("2026-01");
    request.SuitNos = {*suit};
    // The batch number of the new month comes from the serial of type 3.
    const int batch =
        payroll::createSalaryMonth(db(), request, {[this] { return dm().NextSerialNo(3); }, nullptr});

    // Copy two reads it whole.
    EXPECT_EQ(payroll::loadSalaryMonths(other, QStringLiteral("01"), QStringLiteral("2026")),
              QStringList{"2026-01"});
    const QList<payroll::MonthSuitEntry> entries =
        payroll::loadMonthSuits(other, QStringLiteral("2026-01"), QStringLiteral("01"));
    ASSERT_EQ(entries, (QList<payroll::MonthSuitEntry>{{batch, *suit, QStringLiteral("月薪")}}));
    const payroll::SalaryMonth month{batch, *suit, QStringLiteral("2026-01")};
    const QList<payroll::SalaryMonthItem> titles = payroll::loadSalaryMonthItems(other, month);
    QStringList names;
    for (const payroll::SalaryMonthItem &t : titles)
        names << t.ItemsName;
    EXPECT_EQ(names, (QStringList{"基本工资", "奖金", "扣款", "实发工资"}));
    payroll::ListEmColumns columns;
    columns[0] = {QStringLiteral("部门"), QStringLiteral("sDept")};
    const std::vector<payroll::SalaryListRow> rows =
        payroll::loadSalaryRows(other, month, int(titles.size()), columns, QStringLiteral("01"), false, QString());
    // Employee 3 belongs to department 02, which lies outside the 01 subtree.
    ASSERT_EQ(rows.size(), 2u); // the employee of another department has no row
    for (const payroll::SalaryListRow &row : rows) {
        SCOPED_TRACE(row.EmplyNo.toStdString());
        // Net pay follows the saved formula: 3000 + 250.5 - 50 = 3200.5.
        EXPECT_EQ(row.Values, (std::vector<double>{3000, 250.5, 50, 3200.5}));
    }
    EXPECT_EQ(rows[0].Name, QStringLiteral("张三"));
    // The field text is the caption followed by the value: 部门 followed by 01.
    EXPECT_EQ(rows[0].Fields.value(0), QStringLiteral("部门01"));
    EXPECT_EQ(rows[1].Name, QStringLiteral("李四"));
    EXPECT_EQ(rows[1].Sex, QStringLiteral("女"));
    // Two employees at 3200.5 each give 6401, both from the net pay sum and from fTotal read
    // directly.
    EXPECT_DOUBLE_EQ(payroll::sumDeptNetPay(other, QStringLiteral("01"), QStringLiteral("2026-01")), 6401);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT SUM(fTotal) FROM stsySalaryDetail WHERE sDate='2026-01'")).toDouble(),
              6401);
}

} // namespace
