// How the text prints' texts are told apart into titles, sections and
// headings, set on pages down, and which columns come again on pages across.
#include "core/text_pages_across.h"
#include "core/text_pages_down.h"
#include "core/text_sheet_parts.h"
#include "core/text_table.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

void PrintTo(const TextSection &s, std::ostream *os)
{
    *os << "{" << s.start << "," << s.end << ",caption " << s.caption << ",heading to " << s.headingEnd << "}";
}

namespace {

const QString R = QStringLiteral("------------------------------");

// A payroll text: title, operator line, then `slips` rows as the salary
// sheet writes them (one caption line) or as pay slips (a caption line each).
QStringList payrollText(int rows, bool slips)
{
    QStringList lines{"   总部2026年12月工资(套帐) 工资  共计3 条记录", "   操作员:admin       日期:2026-12-31"};
    const QString captions = "   员工编号   员工姓名       应发工资";
    if (!slips)
        lines << R << captions;
    for (int r = 1; r <= rows; ++r) {
        lines << R;
        if (slips)
            lines << captions;
        lines << QStringLiteral("     B%1     欧阳长孙   1,234,567.0%2").arg(r, 3, 10, QLatin1Char('0')).arg(r % 10);
    }
    return lines;
}

// The text ledger of `people` employees, `months` rows each, as the ledger
// window writes it: maker line, an empty line, then per person an empty
// line, its "编号/姓名" line, captions, rule, rows and a closing rule, the
// first person's empty line written over by the rule.
QStringList ledgerText(int people, int months)
{
    QStringList lines{"   制表人：admin                       制表日期：2026-12-31", ""};
    for (int p = 1; p <= people; ++p) {
        lines << (p == 1 ? R : QString()) << QStringLiteral(" [%1]编号：A%2姓名：张三").arg(p).arg(p, 3, 10, QLatin1Char('0'))
              << " 日期         基本工资   实发工资" << R;
        for (int m = 1; m <= months; ++m)
            lines << QStringLiteral(" 2026-%1   1,000.00   2,000.00").arg(m, 2, 10, QLatin1Char('0'));
        lines << R;
    }
    return lines;
}

TEST(TextSheetPartsTest, TitlesSectionsAndHeadingsOfEachShapeOfText)
{
    struct Case {
        const char *what;
        QStringList lines;
        qsizetype titleLines;
        QList<TextSection> sections;
    };
    const QStringList list = textTableLines("人员档案", "2026-01-15", "admin", {"姓名", "工号"},
                                            {{"张三", "001"}, {"李四", "002"}});
    QStringList blankRow = list;
    blankRow.insert(6, "          "); // a row of empty cells is a row, not a gap between sections
    const Case cases[] = {
        {"a list", list, 2, {{2, 8, 3, 5}}},
        {"a list with a row of empty cells", blankRow, 2, {{2, 9, 3, 5}}},
        {"a salary sheet: a rule above every row", payrollText(2, false), 2, {{2, 8, 3, 5}}},
        {"pay slips: each one a section with its caption line", payrollText(3, true), 2,
         {{2, 5, 3, 4}, {5, 8, 6, 7}, {8, 11, 9, 10}}},
        {"a ledger of people: an empty line before each", ledgerText(2, 2), 2, {{2, 9, 4, 6}, {9, 16, 11, 13}}},
        {"a bank file: no rule, all titles", {"   银行转帐", "6222000000001", "0001"}, 3, {}},
        {"no caption at all", {"标题", R, R}, 1, {{1, 3, -1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TextSheetParts parts = textSheetParts(c.lines);
        EXPECT_EQ(parts.titleLines, c.titleLines);
        EXPECT_EQ(parts.sections, c.sections);
    }

    const QStringList ledger = ledgerText(2, 2);
    const TextSheetParts parts = textSheetParts(ledger);
    EXPECT_TRUE(parts.isBlockTitle(ledger, 3));
    EXPECT_TRUE(parts.isBlockTitle(ledger, 10));
    EXPECT_FALSE(parts.isBlockTitle(ledger, 4)); // the captions
    EXPECT_FALSE(parts.isBlockTitle(ledger, 0)); // a title line of the whole text
    // The columns are decided by captions and rows only.
    EXPECT_EQ(parts.tableLines(ledger), QList<qsizetype>({4, 6, 7, 11, 13, 14}));
}

// Every line of the text printed once and in order, besides the headings
// printed again; no page longer than `perPage`.
void expectEveryLineOnceInOrder(const QStringList &lines, const QList<QList<qsizetype>> &pages, qsizetype perPage)
{
    QList<qsizetype> printed;
    for (const QList<qsizetype> &page : pages) {
        EXPECT_LE(page.size(), perPage);
        EXPECT_FALSE(page.isEmpty());
        for (qsizetype line : page)
            if (printed.isEmpty() || line > printed.back())
                printed << line;
    }
    QList<qsizetype> expected;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty()
            || std::any_of(pages.begin(), pages.end(), [i](const QList<qsizetype> &p) { return p.contains(i); }))
            expected << i;
    EXPECT_EQ(printed, expected);
}

TEST(TextPagesDownTest, ALongTableRepeatsItsHeadingOnEveryPage)
{
    // Title, maker, rule, captions, rule, 10 rows, rule.
    QList<QStringList> rows;
    for (int r = 0; r < 10; ++r)
        rows << QStringList{QStringLiteral("员工%1").arg(r), QString::number(100 + r)};
    const QStringList list = textTableLines("人员档案", "2026-01-15", "admin", {"姓名", "工号"}, rows);
    const QList<QList<qsizetype>> pages = textPagesDown(list, textSheetParts(list), 6);
    // The last row keeps the closing rule under it.
    EXPECT_EQ(pages, QList<QList<qsizetype>>({{0, 1, 2, 3, 4, 5},
                                              {2, 3, 4, 6, 7, 8},
                                              {2, 3, 4, 9, 10, 11},
                                              {2, 3, 4, 12, 13},
                                              {2, 3, 4, 14, 15}}));
    expectEveryLineOnceInOrder(list, pages, 6);

    // The salary sheet's rows keep the rule under them; a page goes on with a row.
    const QStringList sheet = payrollText(5, false);
    const QList<QList<qsizetype>> sheetPages = textPagesDown(sheet, textSheetParts(sheet), 7);
    EXPECT_EQ(sheetPages,
              QList<QList<qsizetype>>({{0, 1, 2, 3, 4, 5, 6}, {2, 3, 4, 7, 8, 9, 10}, {2, 3, 4, 11, 12, 13}}));
    expectEveryLineOnceInOrder(sheet, sheetPages, 7);
}

TEST(TextPagesDownTest, APaySlipOrAPersonsLedgerIsNotPartedFromItsHeading)
{
    const QStringList slips = payrollText(5, true); // titles, then 5 slips of 3 lines
    const QList<QList<qsizetype>> slipPages = textPagesDown(slips, textSheetParts(slips), 7);
    EXPECT_EQ(slipPages, QList<QList<qsizetype>>({{0, 1, 2, 3, 4},
                                                  {5, 6, 7, 8, 9, 10},
                                                  {11, 12, 13, 14, 15, 16}}));
    expectEveryLineOnceInOrder(slips, slipPages, 7);

    // People of 4 months: 9 lines each with its empty line, 8 at a page's top.
    const QStringList ledger = ledgerText(3, 4);
    const QList<QList<qsizetype>> ledgerPages = textPagesDown(ledger, textSheetParts(ledger), 12);
    EXPECT_EQ(ledgerPages, QList<QList<qsizetype>>({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                    {12, 13, 14, 15, 16, 17, 18, 19},
                                                    {21, 22, 23, 24, 25, 26, 27, 28}}));
    expectEveryLineOnceInOrder(ledger, ledgerPages, 12);
}

TEST(TextPagesDownTest, APersonLongerThanAPageGoesOnUnderItsHeading)
{
    // The second person's 9 months do not fit a page of 8: it starts under
    // the first where its heading and a row fit, and goes on under its heading.
    const QStringList ledger = ledgerText(2, 9);
    ASSERT_EQ(ledger.size(), 2 + 2 * 14);
    const QList<QList<qsizetype>> pages = textPagesDown(ledger, textSheetParts(ledger), 8);
    expectEveryLineOnceInOrder(ledger, pages, 8);
    const TextSheetParts parts = textSheetParts(ledger);
    ASSERT_EQ(pages.size(), 5);
    for (qsizetype p = 1; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        // Every page after the first starts with a person's "编号/姓名" line and captions.
        const qsizetype first = isTextRule(ledger[pages[p][0]]) ? 1 : 0;
        EXPECT_TRUE(parts.isBlockTitle(ledger, pages[p][first]));
        EXPECT_TRUE(ledger[pages[p][first + 1]].contains("日期"));
        EXPECT_EQ(ledger[pages[p][first]].mid(0, 5), p < 3 ? " [1]编" : " [2]编");
    }
}

// The caption texts of the columns printed again on the second page across.
QString repeatedCaptions(const QStringList &lines, double printablePlaces)
{
    const TextSheetParts parts = textSheetParts(lines);
    const TextPagesAcross across = planTextPagesAcross(lines, parts, printablePlaces, 1.0);
    if (across.pages.size() < 2)
        return "<one page across>";
    QString captions;
    for (const TextPrintRun &run : across.pages[1])
        if (run.repeated)
            captions += sliceTextRun(lines[parts.firstCaption()], run).text;
    return captions.simplified();
}

TEST(TextPagesAcrossTest, TheColumnsThatNameARowComeAgainWhateverTheirCaption)
{
    struct Case {
        const char *what;
        QStringList captions;
        QStringList row; // "#": the row's number
        QString repeated;
    };
    const QString amount = "1,234,567,890.12";
    const Case cases[] = {
        {"a department's statistics", {"部门", "医疗保险", "养老保险", "实发工资"}, {"财务部", amount, amount, amount}, "部门"},
        {"a person's ledger by month", {"日期", "基本工资", "奖金", "实发工资"}, {"2026-01", amount, amount, amount}, "日期"},
        {"rewards with the state first", {"状态", "编号", "姓名", "性别", "撤消时间", "撤消原由"},
         {"有效", "000141", "张三", "男", "2026-01-15", "调离本单位后撤消该项奖励"}, "状态 编号 姓名"},
        {"a list with its running number", {"序号", "状态", "编号", "姓名", "奖惩主题名称", "奖惩具体内容"},
         {"#", "撤消", "000141", "张三", "年度先进个人", "奖励现金与证书并通报表扬"}, "序号 状态 编号 姓名"},
        {"a salary sheet", {"员工编号", "员工姓名", "部门", "基本工资", "奖金", "实发工资"},
         {"000141", "张三", "财务部", amount, amount, amount}, "员工编号 员工姓名"},
        {"an employee list of words", {"员工编号", "姓名", "性别", "民族", "籍贯", "家庭住址"},
         {"000141", "张三", "男", "汉族", "浙江省杭州市", "浙江省杭州市西湖区文三路一百号"}, "员工编号 姓名"},
        {"amounts first: nothing names the rows", {"金额", "说明", "备注"}, {amount, "二〇二六年第一季度的奖金", "按月发放的岗位津贴"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QStringList> rows;
        for (int r = 1; r <= 3; ++r) {
            QStringList row = c.row;
            row.replace(0, row[0] == "#" ? QString::number(r) : row[0]);
            rows << row;
        }
        const QStringList lines = textTableLines("标题", "2026-01-15", "admin", c.captions, rows);
        EXPECT_EQ(repeatedCaptions(lines, 50), c.repeated);
    }
}

TEST(TextPagesAcrossTest, ALedgersNamesLineDoesNotDecideTheColumns)
{
    // The "编号/姓名" line runs over the first item's column; the date still
    // stands alone and comes again.
    QList<QStringList> rows;
    for (int m = 1; m <= 3; ++m)
        rows << QStringList{QStringLiteral("2026-%1").arg(m, 2, 10, QLatin1Char('0')), "1,000.00", "2,000.00",
                            "3,000.00"};
    const TextTableBody body = textTableBody({"日期", "基本工资", "奖金", "实发工资"}, rows);
    const QStringList lines = QStringList{"   制表人：admin", "", body.rule, " [1]编号：A000001姓名：欧阳长孙慕容",
                                          body.header, body.rule}
                              + body.rows + QStringList{body.rule};
    EXPECT_EQ(repeatedCaptions(lines, 30), "日期");
}

} // namespace
