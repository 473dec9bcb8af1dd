/*
 * Checks that layoutReport turns a banded Report and its bound data sets into positioned pages,
 * and that evaluateText and builtinFormatFloat turn bracketed expressions and number masks into
 * printed text. The helpers build a numbered data set and a list report with title, column header,
 * detail, summary and page footer bands. Each layout test lays that report out and looks up the
 * placed objects by name through find, findAll, bandsOf and texts. Positions are in points with
 * the 38-point margins added, and page counts follow from the printable height and the band
 * heights. The mask test swaps the global salary mask hook and restores it, so those two steps
 * must stay paired.
 */
#include "platform/report/report_expression.h"
#include "platform/report/report_layout.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Record i gets a name ending in i and a total of i × 10.5, so row 1 holds 10.5 and rows 1 and 2
// sum to 31.5.
DataSet numbered(int rows)
{
    std::vector<QVariantList> data;
    for (int i = 1; i <= rows; ++i)
        data.push_back({QStringLiteral("员工%1").arg(i), double(i) * 10.5});
    return DataSet({QStringLiteral("sName"), QStringLiteral("fTotal")}, data);
}

// A list with a column header, one detail row per record, a total and a
// page footer with page numbers.
Report listReport(double detailHeight = 20)
{
    Report r;
    r.title = QStringLiteral("清单");
    PageSetup setup;
    // Every position asserted below is a band offset plus these 38-point margins.
    setup.margins = QMarginsF(38, 38, 38, 38);
    ReportPage &page = r.addPage(setup);
    page.addBand(BandKind::Title, 40).add(ReportObject::textObject("Title", QRectF(0, 0, 700, 40), "工资清单"));
    page.addBand(BandKind::ColumnHeader, 24).add(ReportObject::textObject("HeadName", QRectF(50, 0, 100, 24), "姓名"));
    ReportBand &detail = page.addBand(BandKind::Detail, detailHeight);
    // The detail band repeats once for each row of the source bound as "main"; when nothing is
    // bound under that name it prints no rows unless printIfEmpty is set.
    detail.source = "main";
    detail.add(ReportObject::textObject("No", QRectF(0, 0, 50, 20), "[_RowNo]"));
    detail.add(ReportObject::textObject("Name", QRectF(50, 0, 100, 20), "[sName]"));
    ReportObject amount = ReportObject::textObject("Amount", QRectF(150, 0, 100, 20), "[fTotal]");
    amount.mask = "0.00";
    detail.add(amount);
    // Total uses the amount column's rectangle but sits in the summary band, so it prints once
    // after the last row and sums every row.
    ReportObject sum = ReportObject::textObject("Total", QRectF(150, 0, 100, 20), "[Sum(fTotal)]");
    sum.mask = "0.00";
    page.addBand(BandKind::Summary, 24).add(sum);
    // The page placeholders are filled per page, so the total page count is known only after every
    // page is laid out.
    page.addBand(BandKind::PageFooter, 22)
        .add(ReportObject::textObject("PageNo", QRectF(0, 0, 700, 22), "第[_Rm_Page]页/共[_Rm_TotalPages]页"));
    return r;
}

} // namespace

TEST(ReportLayout, ObjectsStandAtTheirBandPositionInsideTheMargins)
{
    ReportData data;
    data.bind("main", numbered(2));
    const LaidOutReport out = layoutReport(listReport(), data);
    ASSERT_EQ(out.pageCount(), 1);
    const LaidOutPage &page = out.pages[0];
    // Title at the top margin, column header below it, rows below that.
    EXPECT_EQ(page.find("Title")->rect, QRectF(38, 38, 700, 40));
    // x is the band offset 50 plus the margin 38, giving 88; y is the margin 38 plus the title
    // height 40, giving 78.
    EXPECT_EQ(page.find("HeadName")->rect, QRectF(88, 78, 100, 24));
    const auto names = page.findAll("Name");
    ASSERT_EQ(names.size(), 2u);
    // The first row starts below the header at 78 + 24 = 102, and the next starts 20 lower at 122.
    EXPECT_EQ(names[0]->rect, QRectF(88, 102, 100, 20));
    EXPECT_EQ(names[1]->rect.top(), 122);
    EXPECT_EQ(names[1]->text, QStringLiteral("员工2"));
    // _RowNo counts from 1, not from 0.
    EXPECT_EQ(page.findAll("No")[1]->text, "2");
    EXPECT_EQ(page.findAll("Amount")[0]->text, "10.50");
    // 10.5 + 21.0 = 31.5, printed through the 0.00 mask.
    EXPECT_EQ(page.find("Total")->text, "31.50");
    // The page footer sits on the bottom margin.
    const double paperHeight = PageSetup().paperSize().height();
    // The footer is pinned to the paper height minus the bottom margin, not placed right after the
    // last band.
    EXPECT_DOUBLE_EQ(page.find("PageNo")->rect.bottom(), paperHeight - 38);
    EXPECT_EQ(page.find("PageNo")->text, QStringLiteral("第1页/共1页"));
}

TEST(ReportLayout, LongListBreaksPagesRepeatsTheColumnHeaderAndNumbersThePages)
{
    ReportData data;
    data.bind("main", numbered(120));
    const LaidOutReport out = layoutReport(listReport(), data);
    // Printable height 1122.5 - 76 = 1046.5; footer 22; first page: title 40 and
    // header 24 leave room for 48 rows, later pages 50 rows: 48 + 50 + 22.
    ASSERT_EQ(out.pageCount(), 3);
    EXPECT_EQ(out.pages[0].findAll("Name").size(), 48u);
    EXPECT_EQ(out.pages[1].findAll("Name").size(), 50u);
    EXPECT_EQ(out.pages[2].findAll("Name").size(), 22u);
    for (int p = 0; p < 3; ++p) {
        const LaidOutPage &page = out.pages[size_t(p)];
        EXPECT_EQ(page.findAll("HeadName").size(), 1u) << p;
        // The title band prints on the first page only, while the column header repeats on every
        // page.
        EXPECT_EQ(page.findAll("Title").size(), p == 0 ? 1u : 0u) << p;
        EXPECT_EQ(page.find("PageNo")->text, QStringLiteral("第%1页/共3页").arg(p + 1));
        const double bottom = page.findAll("Name").back()->rect.bottom();
        // The 0.01 tolerance absorbs rounding in the stacked band positions.
        EXPECT_LE(bottom, page.find("PageNo")->rect.top() + 0.01) << p;
    }
    // With no title on later pages, the repeated header starts right at the top margin.
    EXPECT_EQ(out.pages[1].findAll("HeadName")[0]->rect.top(), 38);
    // Row numbering runs on across pages: the first page held rows 1 to 48.
    EXPECT_EQ(out.pages[1].findAll("No")[0]->text, "49");
    EXPECT_EQ(out.pages[2].find("Total")->text, "76230.00"); // 10.5 * (1 + ... + 120)
}

TEST(ReportLayout, EmptySourcePrintsOnlyWhenAskedTo)
{
    // Both values run on one report so the only difference is the printIfEmpty flag.
    for (bool printIfEmpty : {false, true}) {
        Report r = listReport();
        r.pages[0].band(BandKind::Detail)->printIfEmpty = printIfEmpty;
        const LaidOutReport out = layoutReport(r, ReportData()); // "main" is not bound: no rows
        ASSERT_EQ(out.pageCount(), 1);
        const auto rows = out.pages[0].findAll("Name");
        ASSERT_EQ(rows.size(), printIfEmpty ? 1u : 0u);
        if (printIfEmpty) {
            // A row printed without data evaluates its field references to empty text.
            EXPECT_EQ(rows[0]->text, QString());
        }
        // A sum over no rows still prints through its mask as 0.00.
        EXPECT_EQ(out.pages[0].find("Total")->text, "0.00");
    }
}

TEST(ReportLayout, WrappedTextStretchesItsRowAndTheFramesBesideIt)
{
    std::vector<QVariantList> rows = {{QStringLiteral("短")},
                                      {QStringLiteral("这是一段很长的说明文字，需要在窄的格子里换行好几次才能放下全部内容。")}};
    ReportData data;
    data.bind("main", DataSet({"sMemo"}, rows));
    Report r;
    ReportPage &page = r.addPage();
    // The band is 24 high; the long memo needs several wrapped lines in its 80-point width.
    ReportBand &detail = page.addBand(BandKind::Detail, 24); // one line of 9 points fits
    detail.source = "main";
    ReportObject memo = ReportObject::textObject("Memo", QRectF(0, 0, 80, 24), "[sMemo]");
    memo.wordWrap = true;
    memo.stretch = true;
    memo.frame.sides = FrameAll;
    detail.add(memo);
    ReportObject cell = ReportObject::textObject("Cell", QRectF(80, 0, 60, 24), "x");
    cell.frame.sides = FrameAll;
    detail.add(cell);

    const LaidOutReport out = layoutReport(r, data);
    const auto bands = out.pages[0].bandsOf(BandKind::Detail);
    ASSERT_EQ(bands.size(), 2u);
    // The short first row fits on one line and keeps the band's own height.
    EXPECT_EQ(bands[0]->height, 24);
    EXPECT_GT(bands[1]->height, 60); // several lines
    const auto memos = out.pages[0].findAll("Memo");
    const auto cells = out.pages[0].findAll("Cell");
    // Stretching makes the whole row taller, and every frame in it, including the unwrapped cell
    // beside the memo, is drawn to the new height so the borders line up.
    EXPECT_DOUBLE_EQ(memos[1]->rect.height(), bands[1]->height);
    EXPECT_DOUBLE_EQ(cells[1]->rect.height(), bands[1]->height);
    // The second row starts right below the first, whose height stayed 24.
    EXPECT_DOUBLE_EQ(memos[1]->rect.top(), bands[0]->top + 24);
}

// A group header prints each time sDept changes; the group footer sums only that group's rows (100
// + 50 = 150, then 7.5) and the summary sums all of them (157.5). texts() lists the printed texts
// in print order, and numbers without a mask print without trailing zeros.
TEST(ReportLayout, GroupsPrintHeaderAndFooterWithTheGroupSum)
{
    std::vector<QVariantList> rows = {{"财务部", 100.0}, {"财务部", 50.0}, {"销售部", 7.5}};
    ReportData data;
    data.bind("main", DataSet({"sDept", "fTotal"}, rows));
    Report r;
    ReportPage &page = r.addPage();
    ReportBand &gh = page.addBand(BandKind::GroupHeader, 20);
    gh.groupExpression = "[sDept]";
    gh.add(ReportObject::textObject("Dept", QRectF(0, 0, 200, 20), "部门：[sDept]"));
    page.addBand(BandKind::Detail, 20).source = "main";
    page.band(BandKind::Detail)->add(ReportObject::textObject("Row", QRectF(0, 0, 100, 20), "[fTotal]"));
    page.addBand(BandKind::GroupFooter, 20).add(ReportObject::textObject("Sub", QRectF(0, 0, 100, 20), "[Sum(fTotal)]"));
    page.addBand(BandKind::Summary, 20).add(ReportObject::textObject("All", QRectF(0, 0, 100, 20), "[Sum(fTotal)]"));

    const LaidOutPage p = layoutReport(r, data).pages[0];
    QStringList expected = {"部门：财务部", "100", "50", "150", "部门：销售部", "7.5", "7.5", "157.5"};
    EXPECT_EQ(p.texts(), expected);
}

TEST(ReportExpressions, FieldsSumsPlusConstantsAndTheSalaryFunction)
{
    ReportData data;
    DataSet set({"M01", "M03", "sItemName", "fItem1"}, {{100.0, QVariant(), "2006 年", 1234.5}, {20.0, 5.0, "2007 年", 1.005}});
    data.bind("AQMaster", set);
    ExpressionScope scope;
    scope.data = &data;
    scope.current = &data.source("AQMaster");
    // scope.row selects the row that plain field names read; Sum ignores it and adds over
    // aggregateRows instead.
    scope.row = 0;
    // Sum(M01) is 100 + 20 = 120; Sum(M01+M03) treats the empty M03 of row 0 as 0, giving 100 + 0
    // + 20 + 5 = 125.
    scope.aggregateRows = {0, 1};
    struct Case {
        const char *text;
        const char *mask;
        const char *expected;
    } cases[] = {
        {"[sItemName]", "", "2006 年"},
        {"[M01+M03]", "0.00", "100.00"},         // an empty month adds 0
        {"[Sum(M01+M03)]", "0.00", "125.00"},
        {"[Sum(M01)]", "", "120"},
        {"0.00", "", "0.00"},                     // a constant text
        {"[0.00]", "0.00", "0.00"},
        {"[MyFrFormatfloat_f([fItem1])]", "", "1234.50"},
        {"[myfrformatfloat_f(fItem1*2)]", "", "2469.00"},
        {"[sItemName+'合计']", "", "2006 年合计"},
        {"第[_Rm_Page]页", "", "第[_Rm_Page]页"}, // no such name outside a layout: kept as written
        {"[没有这个", "", "[没有这个"},
        {"[AQMaster.M01]", "", "100"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(evaluateText(QString::fromUtf8(c.text), scope, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.text;
    scope.row = 1;
    EXPECT_EQ(evaluateText("[MyFrFormatfloat_f(fItem1)]", scope), "1.01"); // halves away from zero, as 15 digits
}

// The cases show that rounding goes half away from zero (0.125 to 0.13, -0.125 to -0.13, 2.5 to
// 3), a negative value that rounds to zero loses its sign, # digits are optional (0.5 with #.##
// gives .5), a comma turns on thousands grouping and trailing text is kept.
TEST(ReportExpressions, NumberMasksAndTheSalaryMaskHook)
{
    struct Case {
        double value;
        const char *mask;
        const char *expected;
    } cases[] = {
        {1234.5, "0.00", "1234.50"}, {1234.5, "#,##0.00", "1,234.50"}, {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},   {-0.001, "0.00", "0.00"},         {2.5, "0", "3"},
        {1.5, "#0.0000", "1.5000"},  {0.5, "#.##", ".5"},              {12, "0.00元", "12.00元"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(builtinFormatFloat(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " " << c.mask;

    // reportFormatting is shared by every test, so the hook is saved here and put back at the end.
    const auto saved = reportFormatting().salaryNumberMask;
    reportFormatting().salaryNumberMask = [] { return QStringLiteral("0.0"); };
    ExpressionScope scope;
    // With the hook set, MyFrFormatfloat_f uses the mask 0.0 instead of the two places seen in the
    // earlier test, so 1234.56 rounds to 1234.6.
    EXPECT_EQ(evaluateText("[MyFrFormatfloat_f(1234.56)]", scope), "1234.6");
    reportFormatting().salaryNumberMask = saved;
}
