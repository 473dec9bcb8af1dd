/*
 * Checks the ledger queries and summaries against the company and salary months the fixture lays
 * down. It covers which employees each status lists, department item sums per batch, one person's
 * year ledger, and the tables and text built from it. The per-person path runs in order:
 * yearItemNames gives the column count, personMonths the months, and fillLedger the rows that
 * ledgerTexts flattens for summaryWayOne and summaryWayTwo. Expected amounts are traced from
 * addSalaries and formatted with the mask 0.00.
 */
#include "wages_reports/ledger/ledger_summary.h"
#include "wages_reports/ledger/salary_ledger.h"

#include "ledger_fixture.h"

using namespace ledger;

namespace {

QStringList employeeNames(const std::vector<LedgerEmployee> &employees)
{
    QStringList names;
    for (const LedgerEmployee &e : employees)
        names << e.Name;
    return names;
}

// Flattens each row to its date followed by its cells, the shape the summary functions take: a
// names row then a values row per month.
QList<QStringList> ledgerTexts(const std::vector<LedgerRow> &rows)
{
    QList<QStringList> texts;
    for (const LedgerRow &row : rows)
        texts << (QStringList{row.Date} + row.Cells);
    return texts;
}

class SalaryLedgerTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        addCompany();
        addSalaries();
    }

    std::vector<LedgerRow> ledgerOf(int emply, const QString &year, LedgerMonths *monthsOut = nullptr)
    {
        PersonLedgerReader reader(db());
        // At most 50 columns, however many distinct names the year has.
        const int columns = std::min<int>(int(reader.yearItemNames(emply, year).size()), 50);
        LedgerMonths months = reader.personMonths(emply, year);
        std::vector<LedgerRow> rows;
        reader.fillLedger(months, columns, QStringLiteral("0.00"), rows);
        if (monthsOut)
            *monthsOut = months;
        return rows;
    }
};

TEST_F(SalaryLedgerTest, EachStatusListsItsEmployeesOfTheSubtreeInIdOrder)
{
    struct Case {
        QString dept;
        int kind;
        QStringList names;
    };
    // Kinds go by flag: 0 takes everyone but the flag-1 employee, 1 takes flag 2, 2 flag 3, 3 flag
    // 4 and 4 flag 0. A department takes its whole subtree, so 0001 brings in 李四 of 000101 and 周九,
    // whose number is 0001.
    const Case cases[] = {
        {"00", 0, {"张三", "李四", "王五", "赵六", "钱七", "周九"}},
        {"0001", 0, {"张三", "李四", "钱七", "周九"}},
        {"0001", 1, {"张三", "李四", "周九"}},
        {"00", 2, {"王五"}},
        {"00", 3, {"赵六"}},
        {"00", 4, {"钱七"}},
        {"000201", 1, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(employeeNames(loadEmployees(db(), employeeListStatement(c.dept, c.kind))), c.names)
            << c.dept.toStdString() << " kind " << c.kind;

    const platform::SqlStatement search(QStringLiteral("SELECT * FROM sthrEmployee WHERE sName=:Name"),
                                        {{QStringLiteral("name"), QStringLiteral("李四")}});
    const std::vector<LedgerEmployee> found = loadEmployees(db(), search);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].EmplyNo, "A02");
    EXPECT_EQ(found[0].Sex, "女");
    EXPECT_EQ(found[0].Dept, "会计组");
    EXPECT_EQ(found[0].Title, "出纳");
    EXPECT_EQ(found[0].Flag, 2);
}

TEST_F(SalaryLedgerTest, DepartmentSumsCountTheSubtreeRowsOfOneBatch)
{
    // Batch 1 of January over the whole company: 1000+800+900=2700, 200+0+100=300,
    // 1200+800+1000=3000, from three people.
    DeptItemSums all = sumDeptItems(db(), 3, 1, 1, "2026-01", "00");
    ASSERT_TRUE(all.HasRow);
    EXPECT_EQ(all.Sums, (std::vector<double>{2700, 300, 3000}));
    EXPECT_EQ(all.HeadCount, 3);

    // 0001 counts 张三 and 李四 of 000101: 1000+800, 200+0, 1200+800.
    DeptItemSums finance = sumDeptItems(db(), 3, 1, 1, "2026-01", "0001");
    EXPECT_EQ(finance.Sums, (std::vector<double>{1800, 200, 2000}));
    EXPECT_EQ(finance.HeadCount, 2);

    // The second batch of the same set and month is summed on its own.
    DeptItemSums second = sumDeptItems(db(), 2, 3, 1, "2026-02", "00");
    EXPECT_EQ(second.Sums, (std::vector<double>{820, 820}));
    EXPECT_EQ(second.HeadCount, 1);

    // A department with nobody paid still returns one zero per item.
    DeptItemSums none = sumDeptItems(db(), 3, 1, 1, "2026-01", "000201");
    EXPECT_EQ(none.Sums, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(none.HeadCount, 0);

    // The month is left-padded with 0 to two characters, whatever it holds.
    EXPECT_EQ(monthKey("2026", "3"), "2026-03");
    EXPECT_EQ(monthKey("2026", "无"), "2026-0无");
    EXPECT_EQ(monthKey("2026", ""), "2026-00");
}

TEST_F(SalaryLedgerTest, TheLedgerPlacesEachMonthsNamesAboveItsValues)
{
    PersonLedgerReader reader(db());
    // Each name of the year appears once; the 2025-03 batch stays in its own year.
    EXPECT_EQ(reader.yearItemNames(1, "2026"), QStringList({"基本工资", "奖金", "实发工资", "扣款", "津贴", "补助"}));
    EXPECT_EQ(reader.yearItemNames(1, "2025"), QStringList({"年终奖"}));

    LedgerMonths months;
    const QList<QStringList> rows = ledgerTexts(ledgerOf(1, "2026", &months));
    ASSERT_EQ(rows.size(), 4);
    // Each month gives a names row and a values row, both dated; cells past the month's own items
    // are empty up to the year's six columns.
    EXPECT_EQ(rows[0], QStringList({"2026-01", "基本工资", "奖金", "实发工资", "", "", ""}));
    EXPECT_EQ(rows[1], QStringList({"2026-01", "1000.00", "200.00", "1200.00", "", "", ""}));
    EXPECT_EQ(rows[2], QStringList({"2026-02", "津贴", "扣款", "奖金", "补助", "基本工资", "实发工资"}));
    EXPECT_EQ(rows[3], QStringList({"2026-02", "50.00", "-20.00", "300.00", "0.00", "1100.00", "1430.00"}));
    EXPECT_EQ(months[0].SalaryDate, "2026-01");
    EXPECT_EQ(months[0].ItemCount, 3);
    EXPECT_EQ(months[1].BatchNo, 2);
    EXPECT_EQ(months[1].ItemCount, 6);
    // The slot after the last filled month keeps EmplyID 0.
    EXPECT_EQ(months[2].EmplyID, 0);

    // An employee without rows in the year has an empty ledger.
    EXPECT_TRUE(ledgerOf(4, "2026").empty());
}

TEST_F(SalaryLedgerTest, TheSummariesAddUpItemsByNameWhereverTheyStand)
{
    const QList<QStringList> rows = ledgerTexts(ledgerOf(1, "2026"));
    const QStringList chosen{"基本工资", "补助", "津贴", "不存在"};

    // Way one sums each chosen name across the months wherever it stands: 基本工资 is first in January
    // and fifth in February, 1000 + 1100 = 2100.
    const SummaryTable one = summaryWayOne(rows, chosen, "0.00");
    EXPECT_EQ(one.Captions, QStringList({"工资项目", "合计金额"}));
    // 补助 sums to exactly zero and the unknown name to nothing: no rows.
    EXPECT_EQ(one.Rows, (QList<QStringList>{{"基本工资", "2100.00"}, {"津贴", "50.00"}}));
    EXPECT_FALSE(one.TotalRow);

    // Way two gives one row per month with the chosen names in the order asked, 0.00 where a month
    // lacks a name, then a 合计 row.
    const SummaryTable two = summaryWayTwo(rows, chosen, "0.00");
    EXPECT_EQ(two.Captions, QStringList({"日期", "基本工资", "补助", "津贴", "不存在"}));
    EXPECT_EQ(two.Rows, (QList<QStringList>{{"2026-01", "1000.00", "0.00", "0.00", "0.00"},
                                            {"2026-02", "1100.00", "0.00", "50.00", "0.00"},
                                            {"合计", "2100.00", "0.00", "50.00", "0.00"}}));
    EXPECT_TRUE(two.TotalRow);

    // Without rows: nothing in way one, the zero total alone in way two.
    EXPECT_TRUE(summaryWayOne({}, chosen, "0.00").Rows.isEmpty());
    // The total follows the mask it is given, here one decimal.
    EXPECT_EQ(summaryWayTwo({}, {"基本工资"}, "0.0").Rows, (QList<QStringList>{{"合计", "0.0"}}));
}

// 100.10 + 0.20 - 100.30 is a hair below zero as binary values: no sum.
TEST(LedgerSummaryTest, AnItemWhoseAmountsCancelOutIsNotSummed)
{
    // Names rows carry the date and values rows an empty one; 奖金 appears in January only.
    const QList<QStringList> rows{{"2026-01", "补助", "奖金"}, {"", "100.10", "5.00"},
                                  {"2026-02", "补助"},         {"", "0.20"},
                                  {"2026-03", "补助"},         {"", "-100.30"}};
    EXPECT_EQ(summaryWayOne(rows, {"补助", "奖金"}, "0.00").Rows, (QList<QStringList>{{"奖金", "5.00"}}));
}

TEST_F(SalaryLedgerTest, AYearOfMoreThanFiftyNamesShowsFiftyColumns)
{
    QStringList names;
    QList<double> values;
    // 40 new names in March and 30 more in April on top of the six of January and February make
    // 76, all distinct.
    for (int k = 1; k <= 40; ++k) {
        names << QStringLiteral("甲") + QString::number(k);
        values << k;
    }
    addTitles(7, 1, "2026-03", names);
    addSalary(1, "2026-03", 7, 1, values);
    names.clear();
    for (int k = 1; k <= 30; ++k)
        names << QStringLiteral("乙") + QString::number(k);
    addTitles(8, 1, "2026-04", names);
    addSalary(1, "2026-04", 8, 1, values.mid(0, 30));

    PersonLedgerReader reader(db());
    EXPECT_EQ(reader.yearItemNames(1, "2026").size(), 76);
    const std::vector<LedgerRow> rows = ledgerOf(1, "2026");
    // Four months, two rows each; every row is held to 50 cells.
    ASSERT_EQ(rows.size(), 8u);
    for (const LedgerRow &row : rows)
        EXPECT_EQ(row.Cells.size(), 50) << row.Date.toStdString();
    // Row 5 is March's values row, and cell 39 holds 甲40's value 40, within the 50 columns.
    EXPECT_EQ(rows[5].Cells[39], "40.00");
}

TEST_F(SalaryLedgerTest, TheTextLedgerAppendsBlocksAndRewritesTheThirdLine)
{
    QStringList lines{"   制表人：admin", ""};
    // Each append adds an empty line, the heading indented by three more spaces, the captions, a
    // rule, the rows and a closing rule, then sets the list's third line to a rule.
    appendLedgerText(lines, " [1]编号：A01姓名：张三", {"工资项目", "合计金额"}, {{"基本工资", "2100.00"}});
    // With no rows, the rule under the captions and the closing rule stand together.
    appendLedgerText(lines, " [2]编号：A02姓名：李四", {"工资项目", "合计金额"}, {});
    const QString rule(19, u'-');
    const QStringList expected{
        "   制表人：admin",
        "",
        rule,
        "    [1]编号：A01姓名：张三",
        " 工资项目 合计金额",
        rule,
        " 基本工资  2100.00",
        rule,
        "",
        "    [2]编号：A02姓名：李四",
        " 工资项目 合计金额",
        rule,
        rule,
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
