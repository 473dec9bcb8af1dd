/*
 * Tests the salary month view functions on SalaryManageFixture's standard month, extended per test
 * with extra sets, titles, employees and detail rows. The checks cover the months of a year within
 * a department subtree, the sets of a month with their batches, the stored list options, the
 * loaded salary rows with their fields, values and search, the refusal of field names outside the
 * employee table, exact item lookup, the status sums, the deletion of one row, and summing shown
 * texts. From the expectations, the standard month is batch 5 of set 1 (工资) in 2024-03, with three
 * items.
 */
#include "payroll/month/salary_month_view.h"

#include "platform/db/db_error.h"
#include "salary_manage_fixture.h"

#include <gtest/gtest.h>

using namespace payroll;

namespace {

class SalaryMonthViewTest : public SalaryManageFixture {};

TEST_F(SalaryMonthViewTest, MonthsOfTheYearForTheDepartmentSubtree)
{
    standardMonth();
    // Adds rows in 2024-01, 2023-12 and 2024-05. Under 01 the 2024-05 row is left out, and the
    // 2023-12 row is left out by year.
    addRow(1, SalaryMonth{3, 1, QStringLiteral("2024-01")}, {1});
    addRow(2, SalaryMonth{4, 1, QStringLiteral("2023-12")}, {1});
    addRow(3, SalaryMonth{6, 1, QStringLiteral("2024-05")}, {1});

    EXPECT_EQ(loadSalaryMonths(db(), QStringLiteral("01"), QStringLiteral("2024")),
              QStringList({QStringLiteral("2024-01"), QStringLiteral("2024-03")}));
    // An empty department code applies no department filter, so all three 2024 months appear.
    EXPECT_EQ(loadSalaryMonths(db(), QString(), QStringLiteral("2024")),
              QStringList({QStringLiteral("2024-01"), QStringLiteral("2024-03"), QStringLiteral("2024-05")}));
    // Rows only in other years: nothing.
    EXPECT_TRUE(loadSalaryMonths(db(), QStringLiteral("02"), QStringLiteral("2023")).isEmpty());
}

TEST_F(SalaryMonthViewTest, SetsOfTheMonthByNameWithEachBatch)
{
    standardMonth();
    addSuit(2, QStringLiteral("奖金"));
    addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("01"));
    addEmployee(5, QStringLiteral("B002"), QStringLiteral("钱七"), QStringLiteral("02"));
    // Employee 4 in batch 7, employee 5 (another department) in batch 8 of the same set.
    addRow(4, SalaryMonth{7, 2, month.Date}, {1});
    addRow(5, SalaryMonth{8, 2, month.Date}, {1});

    const QList<MonthSuitEntry> all = loadMonthSuits(db(), month.Date, QString());
    // The two batches of the 奖金 set are checked as a set because their order is not fixed.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].SuitName, QStringLiteral("奖金"));
    EXPECT_EQ(all[1].SuitName, QStringLiteral("奖金"));
    EXPECT_EQ(QSet<int>({all[0].BatchNo, all[1].BatchNo}), QSet<int>({7, 8}));
    EXPECT_EQ(all[2], (MonthSuitEntry{5, 1, QStringLiteral("工资")}));

    // Under 01, batch 8 drops out because its only employee is in department 02.
    const QList<MonthSuitEntry> headOffice = loadMonthSuits(db(), month.Date, QStringLiteral("01"));
    ASSERT_EQ(headOffice.size(), 2);
    EXPECT_EQ(headOffice[0], (MonthSuitEntry{7, 2, QStringLiteral("奖金")}));
    EXPECT_TRUE(loadMonthSuits(db(), QStringLiteral("2024-04"), QString()).isEmpty());
}

TEST_F(SalaryMonthViewTest, ListOptionsInStoredOrderFirstSixOnly)
{
    // Seven options are stored, and the third value marks an option as chosen.
    setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 1},
                    {QStringLiteral("职务"), QStringLiteral("sTitle"), 0},
                    {QStringLiteral("职称"), QStringLiteral("sTechTitle"), 1},
                    {QStringLiteral("银行卡"), QStringLiteral("sBankName"), 0},
                    {QStringLiteral("卡号"), QStringLiteral("sBankNo"), 0},
                    {QStringLiteral("身份证号"), QStringLiteral("sIDCard"), 1},
                    {QStringLiteral("性别"), QStringLiteral("sSex"), 1}});
    int chosen = -1;
    const ListEmColumns columns = loadListOptions(db(), CurrentUser, 201, chosen);
    // Only the first six options are loaded. Among them 部门, 职称 and 身份证号 are chosen, so the count
    // is 3. 性别 is seventh and is ignored.
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(columns[0], (ListEmColumn{QStringLiteral("部门"), QStringLiteral("sDept")}));
    // An option that is not chosen keeps its field but loses its caption.
    EXPECT_EQ(columns[1], (ListEmColumn{QString(), QStringLiteral("sTitle")}));
    EXPECT_EQ(columns[5], (ListEmColumn{QStringLiteral("身份证号"), QStringLiteral("sIDCard")}));

    int none = -1;
    const ListEmColumns empty = loadListOptions(db(), QStringLiteral("nobody"), 201, none);
    // A user with no stored options gets zero chosen and empty column slots.
    EXPECT_EQ(none, 0);
    EXPECT_EQ(empty[0], ListEmColumn{});
}

TEST_F(SalaryMonthViewTest, RowsOfTheSubtreeWithFieldsAndValues)
{
    standardMonth();
    ListEmColumns columns;
    columns[0] = {QStringLiteral("职务"), QStringLiteral("sTitle")};
    // The field name is matched regardless of case, so STITLE reads the same column as sTitle.
    columns[1] = {QString(), QStringLiteral("STITLE")}; // not chosen, still read; case as Jet
    const std::vector<SalaryListRow> rows = loadSalaryRows(db(), month, 3, columns, QStringLiteral("01"), false, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].EmplyNo, QStringLiteral("A001"));
    // Rows come ordered by employee number. Here A001 belongs to employee id 2.
    EXPECT_EQ(rows[0].EmplyId, 2);
    EXPECT_EQ(rows[0].Name, QStringLiteral("李四"));
    EXPECT_EQ(rows[0].Sex, QStringLiteral("女"));
    EXPECT_EQ(rows[0].Fields.mid(0, 2), QStringList({QStringLiteral("经理"), QStringLiteral("经理")}));
    // Fields has one entry per column slot, six in all, even when most slots are empty.
    EXPECT_EQ(rows[0].Fields.size(), 6);
    // The values are the month's three items, the last being net pay: 2500.5 + 100 = 2600.5.
    EXPECT_EQ(rows[0].Values, (std::vector<double>{2500.5, 100, 2600.5}));
    EXPECT_EQ(rows[1].EmplyNo, QStringLiteral("A002"));

    // The sex listed among the fields serves the row's sex too.
    columns[2] = {QStringLiteral("性别"), QStringLiteral("sSex")};
    // With sSex listed as a field, the row's Sex is taken from it, giving 男 for the first row
    // under 0101.
    EXPECT_EQ(loadSalaryRows(db(), month, 3, columns, QStringLiteral("0101"), false, {})[0].Sex,
              QStringLiteral("男"));
}

TEST_F(SalaryMonthViewTest, SearchCoversEveryDepartmentAndBindsItsText)
{
    standardMonth();
    addEmployee(4, QStringLiteral("C9"), QStringLiteral("刘01"), QStringLiteral("02"));
    // Employee 4 is in department 02, and its name contains 01.
    addRow(4, month, {1, 2, 3});
    const ListEmColumns columns;

    // With search on, department 0101 is passed but the search spans every department.
    const auto numbers = [&](const QString &text) {
        QStringList out;
        for (const SalaryListRow &row : loadSalaryRows(db(), month, 3, columns, QStringLiteral("0101"), true, text))
            out.append(row.EmplyNo);
        return out;
    };
    // The text 01 matches A001, B001 and C9, taking in employees outside 0101.
    EXPECT_EQ(numbers(QStringLiteral("01")), QStringList({"A001", "B001", "C9"}));
    EXPECT_EQ(numbers(QStringLiteral("王")), QStringList({"B001"}));
    // The quoted text is treated as plain search text and matches nothing, instead of widening the
    // result.
    EXPECT_TRUE(numbers(QStringLiteral("x' OR '1'='1")).isEmpty());
}

TEST_F(SalaryMonthViewTest, FieldNamesOutsideTheEmployeeTableAreRefused)
{
    standardMonth();
    // A salary column, a statement fragment and an unknown name each raise DbError.
    for (const QString &field : {QStringLiteral("fItem1"), QStringLiteral("sName FROM tUserPower --"),
                                 QStringLiteral("nosuchfield")}) {
        ListEmColumns columns;
        columns[0] = {QStringLiteral("x"), field};
        EXPECT_THROW(loadSalaryRows(db(), month, 3, columns, QString(), false, {}), platform::DbError) << field.toStdString();
    }
}

TEST_F(SalaryMonthViewTest, ItemLookupComparesExactlyAndTakesTheFirstMatch)
{
    standardMonth();
    const SalaryMonth latin{9, 1, QStringLiteral("2024-04")};
    // A second month with Latin names lets the test check case, trailing spaces and a duplicate
    // name.
    addTitles(latin, {{QStringLiteral("Bonus"), {}}, {QStringLiteral("Tax "), {}}, {QStringLiteral("Bonus"), {}}});

    struct Case {
        QString name;
        SalaryMonth in;
        int expected;
    };
    // Matching is exact: an extra space or a different case gives -1. The duplicate Bonus resolves
    // to its first position, 1. Another set of the same month gives -1.
    const Case cases[] = {
        {QStringLiteral("奖金"), month, 2},
        {QStringLiteral("实发工资"), month, 3},
        {QStringLiteral("奖金 "), month, -1},
        {QStringLiteral(" 奖金"), month, -1},
        {QStringLiteral("Bonus"), latin, 1},
        {QStringLiteral("bonus"), latin, -1},
        {QStringLiteral("Tax"), latin, -1},
        {QStringLiteral("Tax "), latin, 2},
        {QStringLiteral("奖金"), SalaryMonth{5, 2, month.Date}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getItemColumnIndex(db(), c.name, c.in.Date, c.in.BatchNo, c.in.SuitNo), c.expected) << c.name.toStdString();

    // With the title table gone, lookup gives -1 and no dialog is shown.
    db().execute(QStringLiteral("DROP TABLE stsyTitle"));
    EXPECT_EQ(getItemColumnIndex(db(), QStringLiteral("奖金"), month.Date, month.BatchNo, month.SuitNo), -1);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(SalaryMonthViewTest, StatusSums)
{
    standardMonth();
    addSuit(2, QStringLiteral("奖金"));
    const SalaryMonth bonus{5, 2, month.Date};
    // The later of two equal names counts.
    addTitles(bonus, {{QStringLiteral("应发工资"), {}}, {QStringLiteral("应发工资"), {}}, {QStringLiteral("实发工资"), {}}},
              20);
    addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("0101"));
    addRow(4, bonus, {1, 40, 41});
    const QList<MonthSuitEntry> entries = loadMonthSuits(db(), month.Date, QStringLiteral("01"));
    ASSERT_EQ(entries.size(), 2);

    // The later 应发工资 column counts, so the sum is 40, not 1.
    EXPECT_DOUBLE_EQ(sumItemByName(db(), QStringLiteral("应发工资"), entries, month.Date, QStringLiteral("01")), 40);
    // 基本工资 exists only in the standard month: 3000 + 2500.5 = 5500.5.
    EXPECT_DOUBLE_EQ(sumItemByName(db(), QStringLiteral("基本工资"), entries, month.Date, QStringLiteral("01")), 5500.5);
    // A name that no set of the month has sums to 0.
    EXPECT_DOUBLE_EQ(sumItemByName(db(), QStringLiteral("应扣工资"), entries, month.Date, QStringLiteral("01")), 0);
    // Net pay of every set of the month in the subtree.
    EXPECT_DOUBLE_EQ(sumDeptNetPay(db(), QStringLiteral("01"), month.Date), 3200 + 2600.5 + 41);
    EXPECT_DOUBLE_EQ(sumDeptNetPay(db(), QStringLiteral("03"), month.Date), 0);

    // With the detail table gone, both sums give 0 rather than throwing.
    db().execute(QStringLiteral("DROP TABLE stsySalaryDetail"));
    EXPECT_DOUBLE_EQ(sumItemByName(db(), QStringLiteral("基本工资"), entries, month.Date, QStringLiteral("01")), 0);
    EXPECT_DOUBLE_EQ(sumDeptNetPay(db(), QStringLiteral("01"), month.Date), 0);
}

TEST_F(SalaryMonthViewTest, DeleteTakesOnlyThatEmployeesRowOfTheMonthSetAndBatch)
{
    standardMonth();
    // Employee 1 gets three more rows, each differing from the standard month in one key: month,
    // set or batch.
    addRow(1, SalaryMonth{6, 1, QStringLiteral("2024-04")}, {9});
    addSuit(2, QStringLiteral("津贴"));
    addRow(1, SalaryMonth{7, 2, month.Date}, {8}); // the same month in another set
    addRow(1, SalaryMonth{8, 1, month.Date}, {7}); // and in another batch of the set
    deleteSalaryRow(db(), 1, month, {3000, 200, 3200});
    // Only the row in batch 5 of the month goes. Employee 1 keeps its three other rows, and five
    // rows remain in all.
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=1 AND iBatchNo=5")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=1")), 3);
    EXPECT_EQ(rowCount(), 5);
}

TEST_F(SalaryMonthViewTest, SumOfShownTexts)
{
    // Texts are parsed and added, and the result is formatted with as many decimals as the
    // pattern: 3000 + 2500.5 is shown as 5500.50.
    EXPECT_EQ(sumOfTexts({QStringLiteral("3000.00"), QStringLiteral("2500.50")}, QStringLiteral("0.00")),
              QStringLiteral("5500.50"));
    // Empty and non-numeric texts add nothing, and the one-decimal pattern gives 1.5.
    EXPECT_EQ(sumOfTexts({QStringLiteral("1.5"), QString(), QStringLiteral("x")}, QStringLiteral("0.0")),
              QStringLiteral("1.5"));
    // An empty list yields the pattern's zero.
    EXPECT_EQ(sumOfTexts({}, QStringLiteral("0.00")), QStringLiteral("0.00"));
}

} // namespace
