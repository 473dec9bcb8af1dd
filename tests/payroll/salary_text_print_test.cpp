/*
 * Tests salaryTextLines, which lays out a salary sheet or pay slips as fixed-width text lines.
 * oneEmployee supplies four captions, one employee row followed by a total row, a title, a date
 * and a user. The constants below hold the lines that input should produce. Each parameterised
 * case applies an optional change to that input and compares the whole list of lines for one kind.
 */
#include "payroll/manage/salary_text_print.h"

#include <gtest/gtest.h>

using payroll::SalaryTextKind;
using payroll::SalaryTextPrint;

namespace {

SalaryTextPrint oneEmployee()
{
    SalaryTextPrint p;
    p.captions = QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("部门"),
                             QStringLiteral("实发工资")};
    p.rows = {{QStringLiteral("A1"), QStringLiteral("张三"), QStringLiteral("财务部门"), QStringLiteral("100.00")},
              {QStringLiteral("合计"), QString(), QString(), QStringLiteral("100.00")}};
    p.title = QStringLiteral("总部2024年03月");
    p.date = QStringLiteral("2026-01-15");
    p.user = QStringLiteral("admin");
    return p;
}

// The title line is indented three spaces. The date line carries the operator and the date.
const QString kTitle = QStringLiteral("   总部2024年03月");
const QString kDate = QStringLiteral("   操作员:admin                       日期:2026-01-15");
// 部门 holds a four-character name: 8 places, its cells 9.
const QString kHeader = QStringLiteral(" 编号 姓名     部门 实发工资");
const QString kRow = QStringLiteral("   A1 张三 财务部门   100.00");
const QString kTotal = QStringLiteral(" 合计                 100.00");
// Each expected rule is one dash longer than the header's width, counting each Chinese character
// as two places: 5 + 5 + 9 + 9 = 28 here, giving 29.
const QString kRule = QString(29, u'-');

struct LayoutCase {
    const char *name;
    SalaryTextKind kind;
    std::function<void(SalaryTextPrint &)> change;
    QStringList expected;
};

class SalaryTextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SalaryTextLayoutTest, BuildsTheLines)
{
    SalaryTextPrint print = oneEmployee();
    if (GetParam().change)
        GetParam().change(print);
    EXPECT_EQ(payroll::salaryTextLines(GetParam().kind, print), GetParam().expected);
}

// The sheet puts rules around the header and before the total. Pay slips repeat the header above
// each record and put a rule before every record after the first. Choosing columns 0, 1 and 3
// drops 部门 and narrows the rule to 20. A title of only spaces and an empty date both drop their
// lines. In the last case, the 12-place caption 应发工资合计 widens its cell, so the rule is 3 + 13 + 1
// = 17.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SalaryTextLayoutTest,
    ::testing::Values(
        LayoutCase{"SalarySheet", SalaryTextKind::SalarySheet, {},
                   {kTitle, kDate, kRule, kHeader, kRule, kRow, kRule, kTotal}},
        LayoutCase{"PaySlips", SalaryTextKind::PaySlips, {},
                   {kTitle, kDate, kRule, kHeader, kRow, kRule, kHeader, kTotal}},
        LayoutCase{"ChosenColumns", SalaryTextKind::SalarySheet, [](SalaryTextPrint &p) { p.columns = {0, 1, 3}; },
                   {kTitle, kDate, QString(20, u'-'), QStringLiteral(" 编号 姓名 实发工资"), QString(20, u'-'),
                    QStringLiteral("   A1 张三   100.00"), QString(20, u'-'), QStringLiteral(" 合计        100.00")}},
        LayoutCase{"NoTitleNoDate", SalaryTextKind::SalarySheet,
                   [](SalaryTextPrint &p) {
                       p.title = QStringLiteral("  ");
                       p.date.clear();
                   },
                   {kRule, kHeader, kRule, kRow, kRule, kTotal}},
        LayoutCase{"AWideCaptionSetsTheWidth", SalaryTextKind::PaySlips,
                   [](SalaryTextPrint &p) {
                       p.captions = QStringList{QStringLiteral("No"), QStringLiteral("应发工资合计")};
                       p.rows = {{QStringLiteral("1"), QStringLiteral("5")}};
                       p.title.clear();
                       p.date.clear();
                   },
                   {QString(17, u'-'), QStringLiteral(" No 应发工资合计"), QStringLiteral("  1            5")}}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

TEST(SalaryTextLayout, PaySlipsOfThreeEmployeesTakeTwelveLines)
{
    SalaryTextPrint p = oneEmployee();
    // Without a title or date, every record takes three lines (rule, header, row): three employees
    // plus the total give 12.
    p.title.clear();
    p.date.clear();
    p.rows.insert(0, p.rows.first());
    p.rows.insert(0, p.rows.first());
    const QStringList lines = payroll::salaryTextLines(SalaryTextKind::PaySlips, p);
    EXPECT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.last(), kTotal);
    // The last line is the total, with no rule after it.
    EXPECT_NE(lines.last(), kRule); // no closing rule
}

} // namespace
