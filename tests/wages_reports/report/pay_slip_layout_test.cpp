// The pay slips as laid out: the slip's frame, where each item stands on its
// line, how a slip wraps, and what the printed pages show.
#include "wages_reports/report/pay_slip_layout.h"
#include "wages_reports/report/salary_paper.h"

#include "salary_report_model_reading.h"

#include <QColor>
#include <gtest/gtest.h>
#include <set>

using namespace wages_reports;
using namespace salary_report_reading;
using platform::BandKind;

namespace {

PaySlipRequest standardRequest(int itemCount, int storedWidth = 55)
{
    PaySlipRequest r;
    // The month string is copied into the value row as a bracketed label, so TheTextsOfTheSlips
    // expects it as "[2024-03]" in QRLbl_GztDate.
    r.month = QStringLiteral("2024-03");
    r.title = QStringLiteral("总部");
    r.itemWidth = storedWidth;
    // With an empty second argument no dialog settings are attached, so layout.standard() holds
    // and items are named by their position, 1 to itemCount, as the first test relies on.
    r.layout = choosePrintLayout(storedWidth, {});
    // The captions carry a space on each side; SlipsWrapOntoASecondAndAThirdLine expects the
    // headings without them, so the layout trims them.
    for (int i = 1; i <= itemCount; ++i)
        r.monthItems << QStringLiteral(" 项目%1 ").arg(i);
    return r;
}

// Builds on an empty standard request and attaches dialog settings whose item width 60 and row
// height 25 override the stored width and the default 23 row height, with a wrap of 4 and the
// salary mask "0".
PaySlipRequest dialogRequest(QList<PrintColumn> columns, int storedWidth = 55)
{
    PaySlipRequest r = standardRequest(0, storedWidth);
    DialogPrintSettings d;
    d.itemWidth = 60;
    d.rowHeight = 25;
    d.fontSize = 10;
    d.slipSpacing = 9;
    d.itemsPerLine = 4;
    d.numberMask = QStringLiteral("0");
    // Each column's last number is its list index, which later names its objects, so {.., 9} gives
    // Item9 and MyDBText9.
    d.columns = std::move(columns);
    r.layout.dialog = d;
    return r;
}

// The unnamed rectangles of the band that frame a line (copies of QRShape7 and QRShape13).
std::vector<QString> frameCopies(const platform::ReportBand &detail)
{
    // Only unnamed rectangles framed on all sides count, so the named frames QRShape7 and
    // QRShape13 of the first line are left out and an unwrapped slip yields an empty list.
    std::vector<QString> copies;
    for (const platform::ReportObject &o : detail.objects)
        if (o.kind == platform::ObjectKind::Rectangle && o.frame.sides == platform::FrameAll && o.name.isEmpty())
            copies.push_back(QStringLiteral("%1,%2 %3x%4%5")
                                 .arg(o.rect.left())
                                 .arg(o.rect.top())
                                 .arg(o.rect.width())
                                 .arg(o.rect.height())
                                 .arg(o.fill.isValid() ? QStringLiteral(" filled") : QString()));
    // Each entry reads "left,top WxH" plus " filled" for a heading frame, so a case can compare
    // all of a slip's extra frames as one list.
    return copies;
}

// Checks the first line's frames, dividers, fixed labels and the first two item headings for the
// default width, a stored width of 40 and a dialog layout.
TEST(PaySlipLayout, TheSlipFrameFollowsTheSettings)
{
    // frameWidth is the width of both first-line frames, h the row height, band the detail band's
    // height and the two headings' left edges are firstHeading and secondHeading.
    const struct {
        const char *what;
        PaySlipRequest request;
        double frameWidth;
        int h;
        double band;
        double firstHeading;
        double secondHeading;
    } cases[] = {
        // The frames end at the last item's rule.
        {"defaults", standardRequest(10), 70 + 10 * 60 + 57 - 4, 23, 50, 130, 190},
        {"stored width 40", standardRequest(10, 40), 70 + 15 + 10 * 45 + 42 - 4, 23, 50, 130, 175},
        {"dialog width 60, stored 40", dialogRequest({{QStringLiteral("基本工资"), QStringLiteral("fItem1"), {}, 55, 9},
                                                      {QStringLiteral("奖金"), QStringLiteral("fItem2"), {}, 55, 10}},
                                                     40),
         70 + 15 + 2 * 65 + 62 - 4, 25, 2 * 25 + 9 - 1, 70 + 15 + 65, 70 + 15 + 130},
    };
    // For the defaults, ten items end at the rule 57 past the tenth heading at 670, x 727, so a
    // frame starting at 4 is 723 wide; with width 40 the items step 45 apart and with dialog width
    // 60 they step 65.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SalaryReportLayout l = layoutPaySlips(c.request);
        platform::ReportBand &detail = band(l.report, BandKind::Detail);
        const int h = c.h;
        EXPECT_EQ(detail.height, c.band);
        EXPECT_EQ(detail.source, "AQMaster");
        const platform::ReportObject &headingLine = named(detail, QStringLiteral("QRShape7"));
        // The heading frame is filled and spans the first row.
        EXPECT_EQ(headingLine.rect, QRectF(4, 0, c.frameWidth, h));
        EXPECT_EQ(headingLine.fill, QColor(0xFF, 0xEE, 0xE6));
        const platform::ReportObject &valueLine = named(detail, QStringLiteral("QRShape13"));
        // The value frame starts at h - 1, so it shares its top edge with the heading frame's
        // bottom edge.
        EXPECT_EQ(valueLine.rect, QRectF(4, h - 1, c.frameWidth, h));
        EXPECT_FALSE(valueLine.fill.isValid());
        // The dividers after the employee number and name columns stand at 67 and 123 whatever the
        // item width.
        EXPECT_EQ(named(detail, QStringLiteral("QRShape11")).rect, QRectF(67, 0, 1, h));
        EXPECT_EQ(named(detail, QStringLiteral("QRShape12")).rect, QRectF(123, 0, 1, h));
        EXPECT_EQ(named(detail, QStringLiteral("QRShape14")).rect, QRectF(67, h - 1, 1, h));
        EXPECT_EQ(named(detail, QStringLiteral("QRShape10")).rect, QRectF(123, h - 1, 1, h));
        EXPECT_EQ(named(detail, QStringLiteral("QRLabel8")).rect.topLeft(), QPointF(12, 2));
        EXPECT_EQ(named(detail, QStringLiteral("QRLabel9")).rect.topLeft(), QPointF(70, 2));
        // The number at the value cell's top, the month below it.
        EXPECT_EQ(named(detail, QStringLiteral("QRDBText3")).rect.topLeft(), QPointF(7, h - 1));
        EXPECT_EQ(named(detail, QStringLiteral("QRDBText4")).rect.topLeft(), QPointF(69, h + 1));
        // Ten items fit on one line, so no extra frames are made.
        EXPECT_EQ(frameCopies(detail), std::vector<QString>()) << "no wrapping";

        // A dialog slip names its items by list index, here 9 and 10, while a standard slip
        // numbers them 1 and 2.
        const QString first = c.request.layout.standard() ? QStringLiteral("1") : QStringLiteral("9");
        const QString second = c.request.layout.standard() ? QStringLiteral("2") : QStringLiteral("10");
        const platform::ReportObject &heading = named(detail, QStringLiteral("Item") + first);
        EXPECT_EQ(heading.rect.topLeft(), QPointF(c.firstHeading, 2));
        EXPECT_EQ(named(detail, QStringLiteral("Item") + second).rect.left(), c.secondHeading);
        const platform::ReportObject &value = named(detail, QStringLiteral("MyDBText") + first);
        // Each value cell sits one unit left of its heading and two units below the row boundary.
        EXPECT_EQ(value.rect.topLeft(), QPointF(c.firstHeading - 1, h + 1));
    }
}

TEST(PaySlipLayout, SlipsWrapOntoASecondAndAThirdLine)
{
    // The wrap position; as the case list shows, the first line takes n - 1 = 15 items.
    const int n = 16;
    const int h = 23;
    // Each line's frames end at its last rule; a slip wider than the paper
    // (the third line of 50 items) is made narrower to fit it as a whole,
    // its rows keeping their height.
    const double printable = designedPage(SalaryReportModel::PaySlips).printableRect().width();
    // band is the detail height; copies lists the unnamed frames of lines two and three; scale is
    // the factor every x position and rule width is multiplied by.
    const struct {
        int items;
        double band;
        std::vector<QString> copies;
        double scale;
    } cases[] = {
        {n - 1, 50, {}, 1},
        {n, 99, {"4,44 183x23 filled", "4,66 183x23"}, 1},
        {2 * n - 2, 99, {"4,44 1023x23 filled", "4,66 1023x23"}, 1},
        {2 * n - 1, 145, {"4,44 1023x23 filled", "4,66 1023x23", "4,88 183x23 filled", "4,110 183x23"}, 1},
        {40, 145, {"4,44 1023x23 filled", "4,66 1023x23", "4,88 723x23 filled", "4,110 723x23"}, 1},
        {50, 145, {}, printable / (70 + 20 * 60 + 57)},
    };
    // Per line: heading top, heading rule top, value top, value rule top.
    const double tops[4][4] = {{}, {2, 0, 24, 21}, {2 + 2 * h, 2 * h, 24 + 2 * h, 22 + 2 * h - 2},
                               {2 + 4 * h - 2, 4 * h - 4, 24 + 4 * h - 2, 22 + 4 * h - 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items");
        // Every case uses the default width 55, so items step 60 apart.
        SalaryReportLayout l = layoutPaySlips(standardRequest(c.items));
        platform::ReportBand &detail = band(l.report, BandKind::Detail);
        const double s = c.scale;
        EXPECT_EQ(detail.height, c.band);
        // The frame list is compared only for unscaled slips.
        if (s == 1) {
            EXPECT_EQ(frameCopies(detail), c.copies);
        }
        // Collects the unnamed rules exactly one row high; the named dividers are left out by
        // their names.
        const std::vector<double> headingRules = [&] {
            std::vector<double> lefts;
            for (const platform::ReportObject &o : detail.objects)
                if (isRule(o) && o.name.isEmpty() && o.rect.height() == h)
                    lefts.push_back(o.rect.left());
            return lefts;
        }();
        // Two such rules per item, one for the heading and one for the value.
        ASSERT_EQ(headingRules.size(), size_t(2 * c.items));
        for (int i = 1; i <= c.items; ++i) {
            SCOPED_TRACE(i);
            // Line 1 holds items 1 .. 15, line 2 items 16 .. 30, line 3 the rest.
            const int line = i < n ? 1 : (i < 2 * n - 1 ? 2 : 3);
            const int slot = line == 1 ? i : (line == 2 ? i - n + 1 : i - 2 * n + 2);
            const platform::ReportObject &heading = named(detail, QStringLiteral("Item%1").arg(i));
            const platform::ReportObject &value = named(detail, QStringLiteral("MyDBText%1").arg(i));
            // Slot 1 gives a heading left of 70 + 60 = 130; with scaling, 130 * s.
            EXPECT_DOUBLE_EQ(heading.rect.left(), (70 + slot * 60) * s);
            EXPECT_EQ(heading.rect.top(), tops[line][0]);
            EXPECT_DOUBLE_EQ(value.rect.left(), (69 + slot * 60) * s);
            EXPECT_EQ(value.rect.top(), tops[line][2]);
            EXPECT_DOUBLE_EQ(value.rect.width(), 50 * s);
            EXPECT_EQ(heading.text, QStringLiteral("项目%1").arg(i));
            EXPECT_EQ(value.text, QStringLiteral("[fItem%1]").arg(i));
            // The item's two rules follow it: heading rule, then value rule.
            const platform::ReportObject *rules[2] = {nullptr, nullptr};
            int found = 0;
            // The value text's rules are its neighbours in the object list: the heading rule just
            // before it and the value rule just after, so this also checks the order the layout
            // adds them in.
            for (size_t k = 0; k < detail.objects.size(); ++k)
                if (&detail.objects[k] == &value) {
                    rules[0] = &detail.objects[k - 1];
                    rules[1] = &detail.objects[k + 1];
                    found = 2;
                }
            ASSERT_EQ(found, 2);
            // Each rule is one unit wide, scaled like the positions; the heading rule is 57 past
            // the heading's left edge.
            EXPECT_EQ(rules[0]->rect, QRectF((70 + slot * 60 + 57) * s, tops[line][1], s, h));
            EXPECT_EQ(rules[1]->rect, QRectF((69 + slot * 60 + 57) * s, tops[line][3], s, h));
        }
    }
    // 20 items: items 16 to 20 make the second line, from the first slot again.
    SalaryReportLayout twenty = layoutPaySlips(standardRequest(20));
    platform::ReportBand &detail = band(twenty.report, BandKind::Detail);
    EXPECT_EQ(named(detail, QStringLiteral("Item16")).rect.topLeft(), QPointF(130, 48));
    EXPECT_EQ(named(detail, QStringLiteral("Item20")).rect.topLeft(), QPointF(370, 48));
}

// Checks that wrap values of 2, 1, 0 and negative all give the layout a wrap of 2.
TEST(PaySlipLayout, AWrapPositionBelowTwoCountsAsTwo)
{
    for (const int wrap : {2, 1, 0, -3}) {
        SCOPED_TRACE(wrap);
        PaySlipRequest r = standardRequest(4);
        // With a wrap of 2 each of the first two lines takes a single item and the third line
        // takes the rest.
        r.itemsPerLine = wrap;
        SalaryReportLayout l = layoutPaySlips(r);
        platform::ReportBand &detail = band(l.report, BandKind::Detail);
        // Three lines give the same 145 height as in SlipsWrapOntoASecondAndAThirdLine.
        EXPECT_EQ(detail.height, 6 * 23 + 5 + 2);
        EXPECT_EQ(named(detail, QStringLiteral("QRShape7")).rect.width(), 70 + 60 + 57 - 4) << "ends at its one item's rule";
        EXPECT_EQ(named(detail, QStringLiteral("Item1")).rect.topLeft(), QPointF(130, 2));
        EXPECT_EQ(named(detail, QStringLiteral("Item2")).rect.topLeft(), QPointF(130, 48));
        EXPECT_EQ(named(detail, QStringLiteral("Item3")).rect.topLeft(), QPointF(130, 92));
        // Items 3 and 4 share the third line, starting at 92 like the third line there.
        EXPECT_EQ(named(detail, QStringLiteral("Item4")).rect.topLeft(), QPointF(190, 92));
        // Every object, frames and rules included, must end at or above the band's height.
        for (const platform::ReportObject &o : detail.objects)
            EXPECT_LE(o.rect.bottom(), detail.height) << o.name.toStdString() << " stays inside the slip";
    }
    EXPECT_EQ(effectiveItemsPerLine(16), 16);
    EXPECT_EQ(effectiveItemsPerLine(1), 2);
}

TEST(PaySlipLayout, TheDialogLayoutTakesTheTickedRowsWithTheirListIndex)
{
    PaySlipRequest r = dialogRequest({{QStringLiteral("部门"), QStringLiteral("sDept"), {}, 55, 1},
                                      {QStringLiteral("账号"), QStringLiteral("sBankNo"), {}, 55, 5},
                                      {QStringLiteral("基本工资"), QStringLiteral("fItem1"), {}, 55, 9},
                                      {QStringLiteral("奖金"), QStringLiteral("fItem2"), {}, 55, 10},
                                      {QStringLiteral("实发工资"), QStringLiteral("fItem3"), {}, 55, 11}});
    // These indexes choose B4 paper and portrait orientation, as the next checks expect.
    r.layout.dialog->paperIndex = 2;
    r.layout.dialog->orientationIndex = 1;
    SalaryReportLayout l = layoutPaySlips(r);
    EXPECT_EQ(l.report.pages.at(0).setup.paper, platform::PaperSize::B4);
    EXPECT_EQ(l.report.pages.at(0).setup.orientation, platform::Orientation::Portrait);
    // itemFields lists every column's field in the order given.
    EXPECT_EQ(l.itemFields, QStringList({"sDept", "sBankNo", "fItem1", "fItem2", "fItem3"}));
    platform::ReportBand &detail = band(l.report, BandKind::Detail);
    // Wrap at 4 with height 25 and spacing 9: rows 4 and 5 make the second line.
    EXPECT_EQ(detail.height, 4 * 25 + 9 + 2);
    // Three rows at a step of 65 end at the rule 62 past the third heading, at 327, so a frame
    // starting at 4 is 323 wide.
    EXPECT_EQ(named(detail, QStringLiteral("QRShape7")).rect.width(), 70 + 3 * 65 + 62 - 4)
        << "the first line's frame ends at its third row's rule";
    const struct {
        const char *index;
        const char *caption;
        const char *field;
        QPointF heading;
        const char *mask;
    } expected[] = {{"1", "部门", "sDept", {135, 2}, ""},
                    {"5", "账号", "sBankNo", {200, 2}, ""},
                    {"9", "基本工资", "fItem1", {265, 2}, "0"},
                    {"10", "奖金", "fItem2", {135, 52}, "0"},
                    {"11", "实发工资", "fItem3", {200, 52}, "0"}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.index);
        const platform::ReportObject &heading = named(detail, QStringLiteral("Item") + QLatin1String(e.index));
        EXPECT_EQ(heading.text, QString::fromUtf8(e.caption));
        EXPECT_EQ(heading.rect.topLeft(), e.heading);
        EXPECT_EQ(heading.rect.width(), 60);
        EXPECT_EQ(heading.font.pointSize, 10);
        const platform::ReportObject &value = named(detail, QStringLiteral("MyDBText") + QLatin1String(e.index));
        EXPECT_EQ(value.text, QStringLiteral("[%1]").arg(QLatin1String(e.field)));
        EXPECT_EQ(value.mask, QLatin1String(e.mask)) << "text columns keep their digits as they are";
    }
    // No index 0 exists, since objects are named by list index, not by position.
    EXPECT_EQ(detail.object(QStringLiteral("Item0")), nullptr);
    // The value rule stands one unit further right than in the standard layout.
    const auto valueRuleAfter = [&detail](const QString &name) {
        for (size_t k = 0; k + 1 < detail.objects.size(); ++k)
            if (detail.objects[k].name == name)
                return detail.objects[k + 1].rect.left();
        return -1.0;
    };
    // The dialog value at 264 with item width 60 has its rule at 264 + 60 + 3 = 327.
    EXPECT_EQ(valueRuleAfter(QStringLiteral("MyDBText9")), 264 + 60 + 3);
    SalaryReportLayout standard = layoutPaySlips(standardRequest(1));
    platform::ReportBand &standardDetail = band(standard.report, BandKind::Detail);
    for (size_t k = 0; k + 1 < standardDetail.objects.size(); ++k)
        if (standardDetail.objects[k].name == QLatin1String("MyDBText1")) {
            // The standard value at 129 with stored width 55 has its rule at 129 + 55 + 2 = 186.
            EXPECT_EQ(standardDetail.objects[k + 1].rect.left(), 129 + 55 + 2);
        }
}

TEST(PaySlipLayout, TheTextsOfTheSlips)
{
    SalaryReportLayout l = layoutPaySlips(standardRequest(3));
    // The head count is added to the page title label only; the report title stays the plain
    // request title.
    setHeadCount(l, 7);
    EXPECT_EQ(l.report.title, "总部");
    platform::ReportBand &header = band(l.report, BandKind::PageHeader);
    EXPECT_EQ(header.height, 55);
    const platform::ReportObject &title = named(header, QStringLiteral("QRLabel10"));
    EXPECT_EQ(title.text, "总部 共 7 人");
    EXPECT_EQ(title.rect.top(), 17);
    EXPECT_EQ(title.font.pointSize, 15);
    EXPECT_TRUE(title.font.bold);
    platform::ReportBand &detail = band(l.report, BandKind::Detail);
    const platform::ReportObject &month = named(detail, QStringLiteral("QRLbl_GztDate"));
    EXPECT_EQ(month.text, "[2024-03]");
    // The month label sits inside the value cell under the employee number and ends at 44, one
    // unit above that cell's bottom edge at 45.
    EXPECT_EQ(month.rect.topLeft(), QPointF(8, 32));
    EXPECT_EQ(month.rect.bottom(), 22 + 23 - 1) << "above the value cell's bottom edge";
    EXPECT_EQ(month.font.pointSize, 7);
    EXPECT_EQ(month.fill, QColor(Qt::white));
    EXPECT_EQ(named(detail, QStringLiteral("QRLabel8")).text, "员工编号");
    EXPECT_EQ(named(detail, QStringLiteral("QRLabel9")).text, "员工姓名");
    EXPECT_EQ(named(detail, QStringLiteral("QRDBText3")).text, "[sEmplyNo]");
    EXPECT_EQ(named(detail, QStringLiteral("QRDBText4")).text, "[sName]");
    // Pay slips carry no summary band and no Sum( expression in any text.
    EXPECT_EQ(l.report.pages.at(0).band(BandKind::Summary), nullptr) << "no totals";
    for (const platform::ReportBand &b : l.report.pages.at(0).bands)
        for (const platform::ReportObject &o : b.objects)
            EXPECT_FALSE(o.text.contains(QStringLiteral("Sum("), Qt::CaseInsensitive));
}

TEST(PaySlipLayout, ALongMonthKeepsEverySlipWhole)
{
    // Forty items give the three-line slip, 145 high, so only a few slips fit on each page.
    SalaryReportLayout l = layoutPaySlips(standardRequest(40));
    std::vector<QVariantList> rows;
    QStringList fields{QStringLiteral("sEmplyNo"), QStringLiteral("sName")};
    for (int k = 1; k <= 40; ++k)
        fields << QStringLiteral("fItem%1").arg(k);
    for (int i = 0; i < 30; ++i) {
        QVariantList row{QStringLiteral("E%1").arg(i), QStringLiteral("员工%1").arg(i)};
        // Item 3 is NULL in every row; item k holds k * 1.005, so item 2 is 2.01.
        for (int k = 1; k <= 40; ++k)
            row << (k == 3 ? QVariant() : QVariant(k * 1.005));
        rows.push_back(row);
    }
    platform::ReportData data;
    data.bind(QStringLiteral("AQMaster"), platform::DataSet(fields, std::move(rows)));
    // Binds 30 rows to the AQMaster source that the detail band reads and lays out the pages.
    const platform::LaidOutReport printed = platform::layoutReport(l.report, data);
    ASSERT_GT(printed.pageCount(), 3);
    std::set<int> seen;
    for (const platform::LaidOutPage &page : printed.pages) {
        const double bottom = page.setup.printableRect().bottom();
        for (const platform::PlacedBand *b : page.bandsOf(BandKind::Detail)) {
            // Each slip must end within the printable area, allowing 0.01 for rounding, so no slip
            // is split across a page break.
            EXPECT_LE(b->top + b->height, bottom + 0.01) << "slip " << b->row;
            // Each row is placed at most once; together with the count of 30 below, every row
            // appears exactly once.
            EXPECT_TRUE(seen.insert(b->row).second);
        }
        // No head count was set here, so the title label shows the plain title on every page.
        EXPECT_EQ(textOf(page, QStringLiteral("QRLabel10")), "总部") << "the title on every page";
    }
    EXPECT_EQ(seen.size(), 30u);
    const platform::LaidOutPage &first = printed.pages.front();
    EXPECT_EQ(textsOf(first, QStringLiteral("MyDBText2")).first(), "2.01") << "values in the salary mask";
    EXPECT_EQ(textsOf(first, QStringLiteral("MyDBText3")).first(), "") << "a NULL shows empty";
    EXPECT_EQ(textsOf(first, QStringLiteral("QRLbl_GztDate")).first(), "[2024-03]");
}

} // namespace
