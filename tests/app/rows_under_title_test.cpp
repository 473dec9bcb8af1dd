// What the check over every window reads a title to name, and which rows it
// finds outside it.
#include "support/rows_under_title.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(RowsUnderTitle, ThePeriodATitleNames)
{
    const struct {
        const char *title;
        std::optional<NamedPeriod> period;
    } cases[] = {
        {"财务科(在职人员)人员调动记录 共2条(2026-01-01至2026-12-16)", NamedPeriod{{2026, 1, 1}, {2026, 12, 16}}},
        {"销售部2026年1月 － 2026年3月投保数据", NamedPeriod{{2026, 1, 1}, {2026, 3, 31}}},
        {"部门计时工资统计:销售部从20261116至20261216", NamedPeriod{{2026, 11, 16}, {2026, 12, 16}}},
        {"总部(2026年01)月工资统计", NamedPeriod{{2026, 1, 1}, {2026, 1, 31}}},
        {"工厂2026-02工资单", NamedPeriod{{2026, 2, 1}, {2026, 2, 28}}},
        // A day alone is the day of the print; a year alone, an amount or a
        // card number are no period.
        {"制表日期：2026-01-15", std::nullopt},
        {"2026年部门工资年报", std::nullopt},
        {"合计 5500.5 6222020200112233448", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(periodNamedIn(QString::fromUtf8(c.title)), c.period) << c.title;
}

TEST(RowsUnderTitle, RowsOutsideTheDepartmentStatusOrPeriodTheTitleNames)
{
    OfficeDepartments office;
    office.codeOf = {{QStringLiteral("总部"), QStringLiteral("0001")},
                     {QStringLiteral("财务科"), QStringLiteral("000101")},
                     {QStringLiteral("销售部"), QStringLiteral("0003")}};
    const auto outside = [&](const char *title, const char *row) {
        CommandOutput output;
        output.naming << QString::fromUtf8(title);
        output.rows << QString::fromUtf8(row);
        return rowsOutsideTheirTitle(QStringLiteral("打印"), output, office).size();
    };
    // A department's own rows and those below it; a row naming no department.
    EXPECT_EQ(outside("总部人员档案", "张三 A001 财务科 2026-01-03"), 0);
    EXPECT_EQ(outside("财务科人员档案", "王五|C001|销售部"), 1);
    EXPECT_EQ(outside("财务科人员档案", "王五|C001|3000"), 0);
    // A search names no department: its rows may be of any.
    EXPECT_EQ(outside("查询结果(姓名含“五”)", "王五|C001|销售部"), 0);
    EXPECT_EQ(outside("员工工龄信息(财务科(在职人员))", "钱七 C002 财务科 离职"), 1);
    EXPECT_EQ(outside("员工工龄信息(所有在离职类别)", "钱七 C002 财务科 离职"), 0);
    EXPECT_EQ(outside("人员调动记录(2026-01-01至2026-01-31)", "王五 2025-12-15 销售部"), 1);
    EXPECT_EQ(outside("人员调动记录(2026-01-01至2026-01-31)", "王五 2026-01-15 销售部"), 0);
    // A box is no title.
    CommandOutput boxed;
    boxed.naming << QStringLiteral("框:提示：财务科没有数据");
    boxed.rows << QStringLiteral("王五|销售部");
    EXPECT_TRUE(rowsOutsideTheirTitle(QStringLiteral("打印"), boxed, office).isEmpty());
}

} // namespace
