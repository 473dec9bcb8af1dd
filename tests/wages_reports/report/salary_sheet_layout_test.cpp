// The salary sheet as laid out for each settings decision: where its columns
// stand, what its bands hold and what the printed pages show.
#include "wages_reports/report/salary_sheet_layout.h"

#include "salary_report_model_reading.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace wages_reports;
using namespace salary_report_reading;
using platform::BandKind;

namespace {

// Fills the fixed-size list of employee columns from the front with at most six entries; slots
// past the given list keep their default value.
payroll::ListEmColumns employeeColumns(const QList<payroll::ListEmColumn> &chosen)
{
    payroll::ListEmColumns columns;
    for (int i = 0; i < chosen.size() && i < 6; ++i)
        columns[size_t(i)] = chosen.at(i);
    return columns;
}

// Each name carries a space on both sides; the layout trims them, as the heading 项目2 in the
// captions test shows.
QStringList items(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral(" 项目%1 ").arg(i);
    return names;
}

// No dialog settings: choosePrintLayout gets the stored item width and an empty second argument,
// so the sheet keeps the designed A4 landscape frame. The first employeeCount of the six employee
// columns are chosen, then itemCount items named 项目1 onward.
SalarySheetRequest standardRequest(int employeeCount, int itemCount, int storedWidth = 55)
{
    SalarySheetRequest r;
    r.month = QStringLiteral("2006-03");
    r.deptName = QStringLiteral("销售部");
    r.userName = QStringLiteral("admin");
    r.today = QDate(2026, 12, 14);
    r.itemWidth = storedWidth;
    r.signOffText = QStringLiteral("  签字：人事");
    r.footerText = QStringLiteral("页脚文字");
    r.layout = choosePrintLayout(storedWidth, {});
    const QList<payroll::ListEmColumn> all = {
        {QStringLiteral("部门"), QStringLiteral("sDept")},     {QStringLiteral("职务"), QStringLiteral("sTitle")},
        {QStringLiteral("性别"), QStringLiteral("sSex")},      {QStringLiteral("银行"), QStringLiteral("sBankName")},
        {QStringLiteral("账号"), QStringLiteral("sBankNo")},   {QStringLiteral("职称"), QStringLiteral("sTechTitle")}};
    r.employeeColumns = employeeColumns(all.mid(0, employeeCount));
    r.monthItems = items(itemCount);
    return r;
}

// Every value differs from standardRequest's (width 60, row height 30, font 11, mask 0.0, own
// title, sign-off and footer), and the tests check that the layout takes these.
DialogPrintSettings dialogSettings(QList<PrintColumn> columns)
{
    DialogPrintSettings d;
    d.itemWidth = 60;
    d.rowHeight = 30;
    d.fontSize = 11;
    d.numberMask = QStringLiteral("0.0");
    d.title = QStringLiteral("自定义标题");
    d.signOffText = QStringLiteral(" 审核：");
    d.footerText = QStringLiteral("自定义页脚");
    d.customWidths = false;
    d.columns = std::move(columns);
    return d;
}

// Employee rows have no total expression, and the sheet's summary band gets nothing for them.
PrintColumn employeeRow(const QString &caption, const QString &field, int width, int index)
{
    return {caption, field, QString(), width, index};
}

// Item k reads fItemk and totals with Sum(fItemk); k = 2 gives fItem2 and Sum(fItem2).
PrintColumn itemRow(const QString &caption, int k, int width, int index)
{
    const QString field = QStringLiteral("fItem%1").arg(k);
    return {caption, field, QStringLiteral("Sum(") + field + QLatin1Char(')'), width, index};
}

// Keeps the salary list's first two employee columns (部门, 职务) and no month items, so any item on
// the sheet comes from the dialog.
SalarySheetRequest dialogRequest(const DialogPrintSettings &d, int storedWidth = 55)
{
    SalarySheetRequest r = standardRequest(2, 0, storedWidth);
    r.layout.dialog = d;
    return r;
}

// Standard slots are numbered from 1 across the employee columns and then the items, with the
// signature in the slot after the last item. A heading stands at 122 + d + slot × (w + 5) and its
// value 2 to the left, where d = max(0, 55 − w). A narrower width shifts the columns right so the
// first slot stays at 182. Example: 2 columns, 2 items, width 50 gives d = 5, the first item in
// slot 3 at 122 + 5 + 3 × 55 = 292, and the signature in slot 5 at 402.
TEST(SalarySheetLayout, StandardSlotsFollowTheEmployeeColumnsAndTheItems)
{
    const struct {
        int employees;
        int items;
        int storedWidth;
        double firstHeading;
        double firstValue;
        // A value of −1 marks a case with one item, where no Item2 exists.
        double secondHeading;
        double signature;
    } cases[] = {
        {0, 1, 55, 182, 180, -1, 242},    {2, 10, 55, 302, 300, 362, 902}, {6, 3, 55, 542, 540, 602, 722},
        {2, 2, 50, 292, 290, 347, 402},   {0, 2, 40, 182, 180, 227, 272},  {1, 1, 70, 272, 270, -1, 347},
    };
    for (const auto &c : cases) {
        SalaryReportLayout l = layoutSalarySheet(standardRequest(c.employees, c.items, c.storedWidth));
        SCOPED_TRACE(testing::Message() << c.employees << " columns, " << c.items << " items, width " << c.storedWidth);
        platform::ReportBand &header = band(l.report, BandKind::PageHeader);
        platform::ReportBand &detail = band(l.report, BandKind::Detail);
        platform::ReportBand &summary = band(l.report, BandKind::Summary);
        const int w = c.storedWidth;
        EXPECT_EQ(named(header, QStringLiteral("Item1")).rect.left(), c.firstHeading);
        EXPECT_EQ(named(header, QStringLiteral("Item1")).rect.width(), w);
        EXPECT_EQ(named(header, QStringLiteral("Item1")).rect.top(), 50);
        EXPECT_EQ(named(detail, QStringLiteral("MyDBText1")).rect.left(), c.firstValue);
        EXPECT_EQ(named(detail, QStringLiteral("MyDBText1")).rect.width(), w - 5);
        EXPECT_EQ(named(detail, QStringLiteral("MyDBText1")).rect.top(), 4);
        EXPECT_EQ(named(summary, QStringLiteral("MyDBTextQrExpr1")).rect.left(), c.firstValue);
        EXPECT_EQ(named(summary, QStringLiteral("MyDBTextQrExpr1")).rect.width(), w - 1) << "clear of its rule";
        if (c.secondHeading > 0) {
            EXPECT_EQ(named(header, QStringLiteral("Item2")).rect.left(), c.secondHeading);
        }
        // Nothing stands past the last item: with 10 items, Item11 must be absent.
        EXPECT_EQ(header.object(QStringLiteral("Item%1").arg(c.items + 1)), nullptr);

        // Every column has its rule w + 2 right of its heading, value and total.
        std::vector<double> headingRules;
        std::vector<double> valueRules;
        // Rules cover every slot, employee columns and items alike, but not the signature slot.
        for (int slot = 1; slot <= c.employees + c.items; ++slot) {
            const int d = std::max(0, 55 - w);
            headingRules.push_back(122 + d + slot * (w + 5) + w + 2);
            valueRules.push_back(120 + d + slot * (w + 5) + w + 2);
        }
        EXPECT_EQ(ruleLefts(header), headingRules);
        EXPECT_EQ(ruleLefts(detail), valueRules);
        // Items follow the employee columns, so the summary's rules are the last c.items of the
        // value rules.
        const std::vector<double> totalRules(valueRules.end() - c.items, valueRules.end());
        EXPECT_EQ(ruleLefts(summary), totalRules) << "employee columns have no total";

        // The signature heading follows the last item, without rules.
        const platform::ReportObject *signature = nullptr;
        // The signature heading has no name, so it is found by its text.
        for (const platform::ReportObject *o : unnamedTexts(header))
            if (o->text == QStringLiteral("签  名"))
                signature = o;
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(signature->rect.left(), c.signature);
        EXPECT_EQ(signature->rect.width(), w);
        EXPECT_TRUE(signature->alignment & Qt::AlignLeft);
        EXPECT_EQ(l.itemFields.size(), c.items);
    }
}

// Captions and fields are trimmed, and an entry with a blank caption takes no slot. The
// blank-captioned sTitle is dropped, 职务 takes slot 2 at 242, the items take slots 3 and 4, and the
// signature takes slot 5 at 122 + 5 × 60 = 422. Employee values get no mask; item values and
// totals use the request's mask.
TEST(SalarySheetLayout, StandardColumnsShowCaptionsFieldsMaskAndTotals)
{
    SalarySheetRequest r = standardRequest(0, 2);
    r.employeeColumns = employeeColumns({{QStringLiteral(" 部门 "), QStringLiteral("sDept")},
                                         {QStringLiteral("  "), QStringLiteral("sTitle")},
                                         {QStringLiteral("职务"), QStringLiteral(" sTitle ")}});
    r.numberMask = QStringLiteral("0.000");
    r.fontSize = 9;
    SalaryReportLayout l = layoutSalarySheet(r);
    platform::ReportBand &header = band(l.report, BandKind::PageHeader);
    platform::ReportBand &detail = band(l.report, BandKind::Detail);
    platform::ReportBand &summary = band(l.report, BandKind::Summary);

    // An entry without a caption takes no slot.
    std::vector<QString> captions;
    for (const platform::ReportObject *o : unnamedTexts(header))
        if (o->rect.top() == 50)
            captions.push_back(o->text + QLatin1Char('@') + QString::number(o->rect.left()));
    EXPECT_EQ(captions, (std::vector<QString>{"部门@182", "职务@242", "签  名@422"}));
    std::vector<QString> employeeValues;
    for (const platform::ReportObject *o : unnamedTexts(detail))
        employeeValues.push_back(o->text + QLatin1Char('@') + QString::number(o->rect.left()) + QLatin1Char('/')
                                 + o->mask);
    EXPECT_EQ(employeeValues, (std::vector<QString>{"[sDept]@180/", "[sTitle]@240/"}));

    const platform::ReportObject &item = named(header, QStringLiteral("Item2"));
    EXPECT_EQ(item.text, "项目2");
    EXPECT_EQ(item.font.pointSize, 9);
    EXPECT_TRUE(item.alignment & Qt::AlignRight);
    EXPECT_TRUE(item.literal);
    const platform::ReportObject &value = named(detail, QStringLiteral("MyDBText2"));
    EXPECT_EQ(value.text, "[fItem2]");
    EXPECT_EQ(value.mask, "0.000");
    EXPECT_TRUE(value.alignment & Qt::AlignRight);
    const platform::ReportObject &total = named(summary, QStringLiteral("MyDBTextQrExpr2"));
    EXPECT_EQ(total.text, "[Sum(fItem2)]");
    EXPECT_EQ(total.mask, "0.000");
    EXPECT_EQ(total.rect.top(), 4);
    EXPECT_EQ(l.itemFields, QStringList({"fItem1", "fItem2"}));
}

TEST(SalarySheetLayout, StandardBandsKeepTheDesignedFramesAndPaper)
{
    SalarySheetRequest r = standardRequest(2, 10); // columns within the designed frame
    // Row height 25 becomes the height of the frames and rules, while the detail band is one less,
    // 24; the dialog test shows the same with 30 and 29.
    r.rowHeight = 25;
    SalaryReportLayout l = layoutSalarySheet(r);
    const platform::ReportPage &page = l.report.pages.at(0);
    EXPECT_EQ(page.setup.paper, platform::PaperSize::A4);
    EXPECT_EQ(page.setup.orientation, platform::Orientation::Landscape);
    platform::ReportBand &header = band(l.report, BandKind::PageHeader);
    platform::ReportBand &detail = band(l.report, BandKind::Detail);
    platform::ReportBand &summary = band(l.report, BandKind::Summary);
    EXPECT_EQ(header.height, 69);
    EXPECT_EQ(detail.height, 24);
    EXPECT_EQ(detail.source, "AQMaster");
    EXPECT_EQ(summary.height, 24);
    EXPECT_EQ(band(l.report, BandKind::PageFooter).height, 23);

    // QRShape2 is the grey heading row behind the captions. The fixed rules at 115 and 176 bound
    // the first two columns, whose labels start at 60 and 122, so the first slot begins at 182.
    const platform::ReportObject &headingRow = named(header, QStringLiteral("QRShape2"));
    EXPECT_EQ(headingRow.rect, QRectF(54, 46, 1016, 25));
    EXPECT_EQ(headingRow.fill, QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(named(header, QStringLiteral("QRShape4")).rect, QRectF(115, 47, 1, 25));
    EXPECT_EQ(named(header, QStringLiteral("QRShape5")).rect, QRectF(176, 47, 1, 25));
    EXPECT_EQ(named(header, QStringLiteral("QRLabel6")).rect.topLeft(), QPointF(60, 50));
    EXPECT_EQ(named(header, QStringLiteral("QRLabel7")).rect.topLeft(), QPointF(122, 50));
    // The detail frame QRShape3 has no fill, unlike the grey heading row and the shaded total row
    // QRShape55, which runs from −2 and is 26 high.
    EXPECT_EQ(named(detail, QStringLiteral("QRShape3")).rect, QRectF(54, 0, 1016, 25));
    EXPECT_FALSE(named(detail, QStringLiteral("QRShape3")).fill.isValid());
    EXPECT_EQ(named(detail, QStringLiteral("QRShape8")).rect, QRectF(115, 1, 1, 25));
    EXPECT_EQ(named(detail, QStringLiteral("QRShape6")).rect, QRectF(176, 1, 1, 25));
    EXPECT_EQ(named(detail, QStringLiteral("QRDBText1")).text, "[sEmplyNo]");
    EXPECT_EQ(named(detail, QStringLiteral("QRDBText2")).text, "[sName]");
    const platform::ReportObject &totalRow = named(summary, QStringLiteral("QRShape55"));
    EXPECT_EQ(totalRow.rect, QRectF(54, -2, 1016, 26));
    EXPECT_EQ(totalRow.fill, QColor(0xFF, 0xE8, 0xC1));
    EXPECT_EQ(named(summary, QStringLiteral("QRLbl_Sum")).text, "合  计");
    // Every unnamed header rule spans the 25-high heading row, and every summary rule spans −2 to
    // 24 like the total row.
    for (const platform::ReportObject &o : header.objects)
        if (isRule(o) && o.name.isEmpty()) {
            EXPECT_EQ(o.rect.height(), 25);
        }
    for (const platform::ReportObject &o : summary.objects)
        if (isRule(o) && o.name.isEmpty()) {
            EXPECT_EQ(o.rect, QRectF(o.rect.left(), -2, 1, 26));
        }
}

// The title is the department, the month as 2006年03月, and 工资单; setHeadCount adds 共 N 人 to the
// printed QRLabel1 only. The maker label joins 制表人：, the user name and the sign-off text
// unchanged, its leading spaces included.
TEST(SalarySheetLayout, TheTextsOfTheSheet)
{
    SalaryReportLayout l = layoutSalarySheet(standardRequest(0, 1));
    EXPECT_EQ(l.report.title, "销售部2006年03月 工资单");
    setHeadCount(l, 12);
    EXPECT_EQ(l.report.title, "销售部2006年03月 工资单") << "the preview's caption has no count";
    platform::ReportBand &header = band(l.report, BandKind::PageHeader);
    const platform::ReportObject &title = named(header, QStringLiteral("QRLabel1"));
    EXPECT_EQ(title.text, "销售部2006年03月 工资单 共 12 人");
    EXPECT_EQ(title.font.pointSize, 15);
    EXPECT_TRUE(title.font.bold);
    EXPECT_EQ(title.font.face, platform::FontFace::Song);
    EXPECT_TRUE(title.alignment & Qt::AlignHCenter);
    EXPECT_EQ(named(header, QStringLiteral("QRLabel2")).text, "编  号：");
    EXPECT_EQ(named(header, QStringLiteral("QRLabel3")).text, "") << "an empty sheet number";
    EXPECT_EQ(named(header, QStringLiteral("QRLabel4")).text, "制表人：admin  签字：人事");
    EXPECT_EQ(named(header, QStringLiteral("QRLabel4")).rect.topLeft(), QPointF(427, 23));
    EXPECT_EQ(named(header, QStringLiteral("QRLabel5")).text, "制表日期：2026-12-14");
    EXPECT_EQ(named(header, QStringLiteral("QRLabel5")).rect.topLeft(), QPointF(273, 22));
    EXPECT_LE(named(header, QStringLiteral("QRLabel5")).rect.right(), 427) << "the date ends before the maker";
    std::vector<QString> marks;
    for (const platform::ReportObject *o : unnamedTexts(header))
        if (o->font.pointSize == 9)
            marks.push_back(o->text + QLatin1Char('@') + QString::number(o->rect.left()) + QLatin1Char(',')
                            + QString::number(o->rect.top()));
    // The 9-point filter picks out the two binding marks; 装订线 starts at −1, left of the band's
    // origin.
    EXPECT_EQ(marks, (std::vector<QString>{"装订线@-1,4", "->|@18,22"}));
    platform::ReportBand &footer = band(l.report, BandKind::PageFooter);
    EXPECT_EQ(named(footer, QStringLiteral("QRLbl_SalaryBill_foot")).text, "页脚文字");
    EXPECT_EQ(named(footer, QStringLiteral("QRLbl_SalaryBill_foot")).rect.topLeft(), QPointF(70, 4));
    EXPECT_EQ(named(footer, QStringLiteral("QRLbl_SalaryBill_foot")).rect.width(), 864);
}

// Without custom widths the dialog sets width 60, row height 30 (detail band 29), font 11 and the
// mask, while the shift d still comes from the stored width 50. Ticked items keep their list
// order, not their index order, and are named Item1..3 by position, so Item1 is 奖金 reading fItem2.
// The dialog's employee row is dropped, and the salary list's two columns take slots 1 and 2. Slot
// 3 is 122 + 5 + 3 × 65 = 322, with its value at 320.
TEST(SalarySheetLayout, DialogWithoutCustomWidthsTakesItsSizesAndTickedItems)
{
    DialogPrintSettings d = dialogSettings({employeeRow(QStringLiteral("银行卡"), QStringLiteral("sBankName"), 55, 4),
                                            itemRow(QStringLiteral("奖金"), 2, 55, 10),
                                            itemRow(QStringLiteral("基本工资"), 1, 55, 9),
                                            itemRow(QStringLiteral("实发工资"), 3, 55, 11)});
    SalaryReportLayout l = layoutSalarySheet(dialogRequest(d, 50)); // d = 5 from the stored width
    platform::ReportBand &header = band(l.report, BandKind::PageHeader);
    platform::ReportBand &detail = band(l.report, BandKind::Detail);
    platform::ReportBand &summary = band(l.report, BandKind::Summary);
    EXPECT_EQ(detail.height, 29);
    // The page width less the margin gives 1003 for A4 landscape instead of the designed 1016; the
    // heading row moves up to 39 and takes the row height 30.
    EXPECT_EQ(named(header, QStringLiteral("QRShape2")).rect, QRectF(54, 39, 1003, 30));
    EXPECT_EQ(named(header, QStringLiteral("QRShape4")).rect, QRectF(115, 39, 1, 30));
    EXPECT_EQ(named(header, QStringLiteral("QRShape5")).rect, QRectF(176, 39, 1, 30));
    EXPECT_EQ(named(header, QStringLiteral("QRLabel6")).rect.top(), 42);
    EXPECT_EQ(named(header, QStringLiteral("QRLabel7")).rect.top(), 42);
    EXPECT_EQ(named(detail, QStringLiteral("QRShape3")).rect, QRectF(54, 0, 1003, 30));
    EXPECT_EQ(named(detail, QStringLiteral("QRShape8")).rect, QRectF(115, 1, 1, 30));
    EXPECT_EQ(named(summary, QStringLiteral("QRShape55")).rect.width(), 1003);

    // The salary list's two employee columns, then the ticked items in list
    // order, each heading over its values; the dialog's employee row is left out.
    const struct {
        const char *name;
        const char *caption;
        const char *field;
        int slot;
    } expected[] = {{"1", "奖金", "fItem2", 3}, {"2", "基本工资", "fItem1", 4}, {"3", "实发工资", "fItem3", 5}};
    for (const auto &e : expected) {
        const double left = 122 + 5 + e.slot * 65;
        const platform::ReportObject &heading = named(header, QStringLiteral("Item") + QLatin1String(e.name));
        EXPECT_EQ(heading.text, QString::fromUtf8(e.caption));
        EXPECT_EQ(heading.rect.topLeft(), QPointF(left, 42));
        EXPECT_EQ(heading.rect.width(), 60);
        EXPECT_EQ(heading.font.pointSize, 11);
        const platform::ReportObject &value = named(detail, QStringLiteral("MyDBText") + QLatin1String(e.name));
        EXPECT_EQ(value.text, QStringLiteral("[%1]").arg(QLatin1String(e.field)));
        EXPECT_EQ(value.rect.left(), left - 2);
        EXPECT_EQ(value.mask, "0.0");
        EXPECT_EQ(named(summary, QStringLiteral("MyDBTextQrExpr") + QLatin1String(e.name)).text,
                  QStringLiteral("[Sum(%1)]").arg(QLatin1String(e.field)));
    }
    EXPECT_EQ(l.itemFields, QStringList({"fItem2", "fItem1", "fItem3"}));
    for (const platform::ReportObject *o : unnamedTexts(header))
        EXPECT_FALSE(o->text.contains(QStringLiteral("签"))) << "no signature column";
    for (const platform::ReportObject *o : unnamedTexts(detail))
        EXPECT_NE(o->text, "[sBankName]");
    // The first rule follows slot 1: the heading at 122 + 5 + 65 = 192, plus width 60, plus 2
    // gives 254.
    EXPECT_EQ(ruleLefts(header).front(), 122 + 5 + 65 + 60 + 2) << "heading rules at the rows' top";
    for (const platform::ReportObject &o : header.objects)
        if (isRule(o) && o.name.isEmpty()) {
            EXPECT_EQ(o.rect.top(), 39);
        }

    // The dialog's texts; the preview keeps the designed title.
    setHeadCount(l, 3);
    EXPECT_EQ(named(header, QStringLiteral("QRLabel1")).text, "自定义标题 共 3 人");
    EXPECT_EQ(l.report.title, "销售部2006年03月 工资单");
    EXPECT_EQ(named(header, QStringLiteral("QRLabel4")).text, "制表人：admin 审核：");
    EXPECT_EQ(named(band(l.report, BandKind::PageFooter), QStringLiteral("QRLbl_SalaryBill_foot")).text, "自定义页脚");
}

// Paper index 0, 1, 2 selects A4, A3, B4, and orientation index 0, 1 selects landscape or
// portrait. The three frames take the same width with and without custom widths, and A3 portrait
// shares 1003 with A4 landscape.
TEST(SalarySheetLayout, DialogFramesAreThePageWidthLessTheMargin)
{
    const struct {
        int paper;
        int orientation;
        platform::PaperSize expectedPaper;
        platform::Orientation expectedOrientation;
        double frame;
    } cases[] = {
        {0, 0, platform::PaperSize::A4, platform::Orientation::Landscape, 1003},
        {0, 1, platform::PaperSize::A4, platform::Orientation::Portrait, 674},
        {1, 0, platform::PaperSize::A3, platform::Orientation::Landscape, 1467},
        {1, 1, platform::PaperSize::A3, platform::Orientation::Portrait, 1003},
        {2, 0, platform::PaperSize::B4, platform::Orientation::Landscape, 1214},
        {2, 1, platform::PaperSize::B4, platform::Orientation::Portrait, 825},
    };
    for (const auto &c : cases) {
        DialogPrintSettings d = dialogSettings({itemRow(QStringLiteral("基本工资"), 1, 55, 9)});
        d.paperIndex = c.paper;
        d.orientationIndex = c.orientation;
        for (const bool custom : {false, true}) {
            d.customWidths = custom;
            SalaryReportLayout l = layoutSalarySheet(dialogRequest(d));
            SCOPED_TRACE(testing::Message() << c.paper << "/" << c.orientation << (custom ? " custom" : ""));
            EXPECT_EQ(l.report.pages.at(0).setup.paper, c.expectedPaper);
            EXPECT_EQ(l.report.pages.at(0).setup.orientation, c.expectedOrientation);
            EXPECT_EQ(named(band(l.report, BandKind::PageHeader), QStringLiteral("QRShape2")).rect.width(), c.frame);
            EXPECT_EQ(named(band(l.report, BandKind::Detail), QStringLiteral("QRShape3")).rect.width(), c.frame);
            EXPECT_EQ(named(band(l.report, BandKind::Summary), QStringLiteral("QRShape55")).rect.width(), c.frame);
        }
    }
}

// With custom widths the columns come from the dialog rows at their own widths, starting at the
// name rule at 176 and ignoring the stored width. Each rule stands one less than the previous
// column's width further on: 176 + 80 − 1 = 255 and 255 + 60 − 1 = 314. Headings and values start
// 1 past their rule and are 4 narrower than the column (80 gives 177/76), while totals start at
// the rule itself. The rule at 314 appears only with the signature column.
TEST(SalarySheetLayout, CustomWidthsRunFromTheNameRuleWithTheDraggedWidths)
{
    for (const bool signature : {true, false}) {
        SCOPED_TRACE(signature ? "signature column" : "no signature column");
        DialogPrintSettings d = dialogSettings({employeeRow(QStringLiteral("部门"), QStringLiteral("sDept"), 80, 1),
                                                itemRow(QStringLiteral("奖金"), 2, 60, 10)});
        d.customWidths = true;
        d.signatureColumn = signature;
        SalaryReportLayout l = layoutSalarySheet(dialogRequest(d, 40)); // no shift here
        platform::ReportBand &header = band(l.report, BandKind::PageHeader);
        platform::ReportBand &detail = band(l.report, BandKind::Detail);
        platform::ReportBand &summary = band(l.report, BandKind::Summary);

        std::vector<QString> headings;
        for (const platform::ReportObject *o : unnamedTexts(header))
            if (o->rect.top() == 42)
                headings.push_back(o->text + QLatin1Char('@') + QString::number(o->rect.left()) + QLatin1Char('/')
                                   + QString::number(o->rect.width()));
        std::vector<QString> expectedHeadings{"部门@177/76", "奖金@256/56"}; // clear of the next rule
        if (signature)
            expectedHeadings.push_back(" 签  名@315/60");
        EXPECT_EQ(headings, expectedHeadings);

        std::vector<QString> values;
        for (const platform::ReportObject *o : unnamedTexts(detail))
            values.push_back(o->text + QLatin1Char('@') + QString::number(o->rect.left()) + QLatin1Char('/')
                             + QString::number(o->rect.width()) + QLatin1Char('/') + o->mask);
        // Values end clear of the rule after them.
        EXPECT_EQ(values, (std::vector<QString>{"[sDept]@177/76/", "[fItem2]@256/56/0.0"}));

        std::vector<QString> totals;
        for (const platform::ReportObject *o : unnamedTexts(summary))
            totals.push_back(o->text + QLatin1Char('@') + QString::number(o->rect.left()) + QLatin1Char('/')
                             + QString::number(o->rect.width()));
        EXPECT_EQ(totals, (std::vector<QString>{"[Sum(fItem2)]@255/56"})) << "totals for items only";

        std::vector<double> rules{176, 255};
        if (signature)
            rules.push_back(314);
        EXPECT_EQ(ruleLefts(header), rules);
        EXPECT_EQ(ruleLefts(detail), rules);
        EXPECT_EQ(ruleLefts(summary), rules);
        EXPECT_EQ(header.object(QStringLiteral("Item1")), nullptr) << "these objects carry no names";
        EXPECT_EQ(l.itemFields, QStringList({"fItem2"}));
    }

    // Only employee rows: nothing for the statement.
    DialogPrintSettings d = dialogSettings({employeeRow(QStringLiteral("部门"), QStringLiteral("sDept"), 80, 1)});
    d.customWidths = true;
    EXPECT_TRUE(layoutSalarySheet(dialogRequest(d)).itemFields.isEmpty());
}

// Sixty rows make at least three pages. Each page repeats the header with the full head count and
// the heading row, and carries its own footer and page number; only the last page holds the
// summary. No mask is set, so values print with two decimals. Row 7's NULL fItem2 prints empty and
// adds nothing, giving 59 × 1.5 = 88.50, while fItem1 sums to 60 × 100 = 6000.00.
TEST(SalarySheetLayout, PrintedPagesRepeatTheHeaderAndNumberEveryPage)
{
    SalaryReportLayout l = layoutSalarySheet(standardRequest(1, 2));
    std::vector<QVariantList> rows;
    // Values follow the DataSet's field order: number E001 to E060, name, department for the one
    // employee column, then fItem1 and fItem2.
    for (int i = 1; i <= 60; ++i)
        rows.push_back({QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i),
                        QStringLiteral("部门"), 100.0, i == 7 ? QVariant() : QVariant(1.5)});
    platform::ReportData data;
    data.bind(QStringLiteral("AQMaster"),
              platform::DataSet({QStringLiteral("sEmplyNo"), QStringLiteral("sName"), QStringLiteral("sDept"),
                                 QStringLiteral("fItem1"), QStringLiteral("fItem2")},
                                std::move(rows)));
    setHeadCount(l, 60);
    const platform::LaidOutReport printed = platform::layoutReport(l.report, data);
    ASSERT_GE(printed.pageCount(), 3);
    int detailRows = 0;
    for (int p = 0; p < printed.pageCount(); ++p) {
        const platform::LaidOutPage &page = printed.pages[size_t(p)];
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(textOf(page, QStringLiteral("QRLabel1")), "销售部2006年03月 工资单 共 60 人");
        EXPECT_NE(page.find(QStringLiteral("Item2")), nullptr) << "the heading row on every page";
        const platform::PlacedObject *pageLabel = page.findText(QStringLiteral("页码:"));
        ASSERT_NE(pageLabel, nullptr);
        EXPECT_NE(page.findText(QString::number(p + 1)), nullptr);
        EXPECT_EQ(page.bandsOf(BandKind::PageFooter).size(), 1u);
        detailRows += int(page.bandsOf(BandKind::Detail).size());
        EXPECT_EQ(page.bandsOf(BandKind::Summary).size(), p + 1 == printed.pageCount() ? 1u : 0u);
    }
    EXPECT_EQ(detailRows, 60);
    const platform::LaidOutPage &first = printed.pages.front();
    EXPECT_EQ(textsOf(first, QStringLiteral("MyDBText1")).first(), "100.00");
    EXPECT_EQ(textsOf(first, QStringLiteral("MyDBText2")).at(6), "") << "a NULL item shows empty";
    const platform::LaidOutPage &last = printed.pages.back();
    EXPECT_EQ(textOf(last, QStringLiteral("MyDBTextQrExpr1")), "6000.00") << "totals over every page";
    EXPECT_EQ(textOf(last, QStringLiteral("MyDBTextQrExpr2")), "88.50") << "a NULL counts as 0";
}

} // namespace
