#include "wages_reports/report/pay_slip_layout.h"

#include "payroll/month/salary_month.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "wages_reports/report/salary_paper.h"
#include "wages_reports/report/salary_report_parts.h"

#include <algorithm>

namespace wages_reports {

namespace {

using platform::BandKind;
using platform::ReportBand;

// The designed report (QuickRep1), in report units relative to each band.
constexpr double PageHeaderHeight = 55;
constexpr double FrameLeft = 4;
constexpr double NumberRuleLeft = 67;   // QRShape11, QRShape14
constexpr double NameRuleLeft = 123;    // QRShape12, QRShape10
constexpr double NameCaptionLeft = 70;  // QRLabel9
constexpr double NameValueLeft = 69;    // QRDBText4
constexpr quint32 HeadingLineColour = 15134463; // Windows colour value: red FF, green EE, blue E6

const QString kSource = QStringLiteral("AQMaster");

struct SlipGeometry {
    int w = 55;
    int h = 23;
    int s = 5;
    int n = 16; // wrap position
    int b = 0;  // shift of narrow columns
    double frameWidth() const { return b + 119 + (n + 1) * w; }
    // Designed elements after the frame is laid out.
    double captionTop() const { return 2; }       // QRLabel8, QRLabel9
    double valueTop() const { return h + 1; }     // QRDBText3, QRDBText4
    double headingRuleTop() const { return 0; }   // QRShape11, QRShape12
    double valueLineTop() const { return h - 1; } // QRShape13, QRShape14, QRShape10
};

// One item of a slip: its caption, field and the number in its names.
struct SlipItem {
    QString caption;
    QString field;
    int number = 0;
};

void addPageHeader(ReportBand &header, double printableWidth, const QString &title)
{
    header.add(fixedLabel(QStringLiteral("QRLabel10"), 0, 17, printableWidth, title, songFont(15, true),
                          Qt::AlignHCenter));
}

void addSlipFrame(ReportBand &detail, const SlipGeometry &g, const QString &monthText)
{
    const platform::ReportFont small = songFont(8);
    detail.height = 2 * g.h + g.s - 1;
    detail.add(frameShape(QStringLiteral("QRShape7"), FrameLeft, 0, g.frameWidth(), g.h,
                          platform::colourFromExcel(HeadingLineColour)));
    detail.add(frameShape(QStringLiteral("QRShape13"), FrameLeft, g.valueLineTop(), g.frameWidth(), g.h));
    detail.add(ruleShape(QStringLiteral("QRShape11"), NumberRuleLeft, g.headingRuleTop(), g.h));
    detail.add(ruleShape(QStringLiteral("QRShape12"), NameRuleLeft, g.headingRuleTop(), g.h));
    detail.add(ruleShape(QStringLiteral("QRShape14"), NumberRuleLeft, g.valueLineTop(), g.h));
    detail.add(ruleShape(QStringLiteral("QRShape10"), NameRuleLeft, g.valueLineTop(), g.h));
    detail.add(fixedLabel(QStringLiteral("QRLabel8"), 12, g.captionTop(), 46, QStringLiteral("员工编号"), small,
                          Qt::AlignRight));
    detail.add(fixedLabel(QStringLiteral("QRLabel9"), NameCaptionLeft, g.captionTop(), 50, QStringLiteral("员工姓名"),
                          small));
    // The employee number and the month share the value cell, one above the
    // other: the number at the cell's top, the month a size smaller at its
    // bottom, its white ground ending above the cell's bottom edge.
    const platform::ReportFont monthFont = songFont(7);
    const double monthTop = g.valueLineTop() + g.h - 1 - lineHeight(monthFont);
    platform::ReportObject month = fixedLabel(QStringLiteral("QRLbl_GztDate"), 8, monthTop, 57, monthText, monthFont,
                                              Qt::AlignRight);
    month.fill = Qt::white;
    detail.add(month);
    detail.add(dataText(QStringLiteral("QRDBText3"), 7, g.valueLineTop(), 58, QStringLiteral("sEmplyNo"), small,
                        Qt::AlignRight));
    detail.add(dataText(QStringLiteral("QRDBText4"), NameValueLeft, g.valueTop(), 51, QStringLiteral("sName"), small,
                        Qt::AlignHCenter));
}

// Copies of the two line frames `offset` lower, for a further line of the slip.
void addLineFrames(ReportBand &detail, double offset)
{
    // Behind everything else of the slip: right after the frames they copy.
    std::vector<platform::ReportObject> copies;
    for (const platform::ReportObject &o : detail.objects)
        if (o.name == QLatin1String("QRShape7") || o.name == QLatin1String("QRShape13")) {
            platform::ReportObject copy = o;
            copy.name.clear();
            copy.rect.translate(0, offset);
            copies.push_back(copy);
        }
    auto at = detail.objects.begin();
    while (at != detail.objects.end() && at->kind == platform::ObjectKind::Rectangle && at->frame.sides == platform::FrameAll)
        ++at;
    detail.objects.insert(at, copies.begin(), copies.end());
}

// A slip wider than the printable width is scaled down to it, every text
// alike; its lines wrap where they are set to.
void fitSlipToPaper(platform::ReportPage &page, double slipRight)
{
    const double printable = page.setup.printableRect().width();
    if (slipRight <= printable)
        return;
    const double scale = printable / slipRight;
    if (platform::ReportObject *title = page.object(QStringLiteral("QRLabel10")))
        title->rect.setWidth(slipRight);
    scaleReportPage(page, scale);
}

} // namespace

int effectiveItemsPerLine(int itemsPerLine) { return std::max(itemsPerLine, 2); }

QString slipMonthText(const QString &month)
{
    return QLatin1Char('[') + month.left(4) + QLatin1Char('-') + month.mid(5, 2) + QLatin1Char(']');
}

SalaryReportLayout layoutPaySlips(const PaySlipRequest &r)
{
    const DialogPrintSettings *dialog = r.layout.dialog ? &*r.layout.dialog : nullptr;
    SlipGeometry g;
    g.b = r.layout.columnOffset;
    platform::PageSetup page = designedPage(SalaryReportModel::PaySlips);
    QString mask = r.numberMask;
    int fontSize = r.fontSize;
    QList<SlipItem> items;
    if (dialog) {
        g.w = dialog->itemWidth;
        g.h = dialog->rowHeight;
        g.s = dialog->slipSpacing;
        g.n = effectiveItemsPerLine(dialog->itemsPerLine);
        page = pageForPrint(page, dialog->paperIndex, dialog->orientationIndex);
        mask = dialog->numberMask;
        fontSize = dialog->fontSize;
        for (const PrintColumn &row : dialog->columns)
            items << SlipItem{row.caption, row.field, row.listIndex};
    } else {
        g.w = r.itemWidth;
        g.h = r.rowHeight;
        g.s = r.slipSpacing;
        g.n = effectiveItemsPerLine(r.itemsPerLine);
        const int k = int(std::min<qsizetype>(r.monthItems.size(), payroll::MaxSalaryItems));
        for (int i = 1; i <= k; ++i)
            items << SlipItem{r.monthItems.at(i - 1).trimmed(), payroll::itemColumnName(i), i};
    }
    // The value rules stand one unit further right in the dialog's layout.
    const int valueRuleGap = dialog ? 3 : 2;

    SalaryReportLayout out;
    out.report.title = r.title;
    out.titleObject = QStringLiteral("QRLabel10");
    out.titleText = r.title;
    platform::ReportPage &reportPage = out.report.addPage(page);
    reportPage.caption = r.title;
    reportPage.addBand(BandKind::PageHeader, PageHeaderHeight);
    reportPage.addBand(BandKind::Detail, 0);
    ReportBand &header = reportPage.bands[0];
    ReportBand &detail = reportPage.bands[1];
    detail.source = kSource;
    addPageHeader(header, page.printableRect().width(), r.title);
    addSlipFrame(detail, g, slipMonthText(r.month));

    const ColumnObjects make(fontSize, mask);
    int slot = 0;
    double lineShift = 0;  // widening of the items placed before on this line
    double lineRight[4] = {NameRuleLeft, NameRuleLeft, NameRuleLeft, NameRuleLeft}; // the last rule of each line
    for (int i = 1; i <= int(items.size()); ++i) {
        const SlipItem &item = items.at(i - 1);
        // Line 1 holds items 1 .. N-1, line 2 items N .. 2N-2, line 3 the rest.
        int line = 1;
        if (i >= 2 * g.n - 1)
            line = 3;
        else if (i >= g.n)
            line = 2;
        if (i == g.n) {
            detail.height = 4 * g.h + g.s + 2;
            addLineFrames(detail, 2 * g.h - 2);
        } else if (i == 2 * g.n - 1) {
            detail.height = 6 * g.h + g.s + 2;
            addLineFrames(detail, 4 * g.h - 4);
        }
        slot = (i == g.n || i == 2 * g.n - 1) ? 1 : slot + 1;
        if (slot == 1)
            lineShift = 0;

        double headingDown = 0;
        double headingRuleDown = 0;
        double valueRuleDown = -1;
        if (line == 2) {
            headingDown = 2 * g.h;
            headingRuleDown = 2 * g.h;
            valueRuleDown = 2 * g.h - 2;
        } else if (line == 3) {
            headingDown = 4 * g.h - 2;
            headingRuleDown = 4 * g.h - 4;
            valueRuleDown = 4 * g.h - 6;
        }
        const QString number = QString::number(item.number);
        const double headingLeft = NameCaptionLeft + g.b + slot * (g.w + 5) + lineShift;
        const double valueLeft = NameValueLeft + g.b + slot * (g.w + 5) + lineShift;
        const double extra = extraWidthFor(r.valueWidths, item.field, g.w - 5);
        const double w = g.w + extra;
        detail.add(make.heading(QStringLiteral("Item") + number, headingLeft, g.captionTop() + headingDown, w,
                                item.caption));
        detail.add(make.rule(headingLeft + w + 2, g.headingRuleTop() + headingRuleDown, g.h));
        detail.add(make.value(QStringLiteral("MyDBText") + number, valueLeft, g.valueTop() + headingDown, w - 5,
                              item.field, isItemField(item.field)));
        detail.add(make.rule(valueLeft + w + valueRuleGap, g.valueLineTop() + valueRuleDown, g.h));
        out.itemFields << item.field;
        lineShift += extra;
        lineRight[line] = std::max(headingLeft + w + 2, valueLeft + w + valueRuleGap);
    }
    // Each line's frames end at its last rule: no column without a caption.
    double slipRight = 0;
    for (platform::ReportObject &o : detail.objects)
        if (o.kind == platform::ObjectKind::Rectangle && o.frame.sides == platform::FrameAll) {
            const int line = o.rect.top() < 2 * g.h - 2.5 ? 1 : (o.rect.top() < 4 * g.h - 4.5 ? 2 : 3);
            o.rect.setRight(lineRight[line]);
            slipRight = std::max(slipRight, o.rect.right());
        }
    fitSlipToPaper(reportPage, slipRight);
    return out;
}

} // namespace wages_reports
