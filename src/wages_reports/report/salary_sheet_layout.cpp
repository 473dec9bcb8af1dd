#include "wages_reports/report/salary_sheet_layout.h"

#include "payroll/month/salary_month.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "wages_reports/report/salary_paper.h"
#include "wages_reports/report/salary_report_parts.h"

#include <algorithm>

namespace wages_reports {

namespace {

using platform::BandKind;
using platform::ReportBand;

// The designed report (QuickRep3), in report units relative to each band.
constexpr double PageHeaderHeight = 69;
constexpr double SummaryHeight = 24;
constexpr double PageFooterHeight = 23;
constexpr double FrameLeft = 54;
constexpr double DesignedFrameWidth = 1016;
constexpr double NumberCaptionLeft = 60;  // QRLabel6
constexpr double NameCaptionLeft = 122;   // QRLabel7
constexpr double NumberRuleLeft = 115;    // QRShape4, QRShape8
constexpr double NameRuleLeft = 176;      // QRShape5, QRShape6
constexpr double NumberValueLeft = 60;    // QRDBText1
constexpr double NameValueLeft = 120;     // QRDBText2
constexpr double ValueTop = 4;            // QRDBText1
constexpr double ValueRuleTop = 1;        // QRShape6, QRShape8
constexpr double TotalTop = 4;            // QRLbl_Sum
constexpr double TotalRuleTop = -2;       // QRShape55
constexpr double TotalRuleHeight = 26;
constexpr quint32 TotalRowColour = 12708095; // Windows colour value: red FF, green E8, blue C1

const QString kSource = QStringLiteral("AQMaster");

// The sizes and places of one print, after the settings decision.
struct SheetGeometry {
    int w = 55;
    int h = 23;
    int d = 0;                          // shift of narrow columns
    double frameWidth = DesignedFrameWidth;
    double headingRowTop = 46;          // QRShape2
    double headingRuleTop = 47;         // QRShape4, QRShape5
    double headingTop = 50;             // QRLabel6, QRLabel7

    std::vector<double> extra;          // widening of each slot for its values

    double extraAt(int slot) const { return slot < int(extra.size()) ? extra[size_t(slot)] : 0; }
    double shiftBefore(int slot) const
    {
        double shift = 0;
        for (int s = 0; s < slot && s < int(extra.size()); ++s)
            shift += extra[size_t(s)];
        return shift;
    }
    double width(int slot) const { return w + extraAt(slot); }
    double headingLeft(int slot) const { return NameCaptionLeft + d + slot * (w + 5) + shiftBefore(slot); }
    double valueLeft(int slot) const { return NameValueLeft + d + slot * (w + 5) + shiftBefore(slot); }
};

// The widening of a column in the dialog's widths for its values. Its value
// box reaches a unit over the next column's rule, and a value made to fit
// keeps a unit clear of both rules.
double customColumnExtra(const QHash<QString, double> &valueWidths, const PrintColumn &column)
{
    constexpr double ruleClearance = 3;
    return extraWidthFor(valueWidths, column.field, std::max(column.width - 1, 0) - ruleClearance);
}

struct SheetBands {
    ReportBand *header;
    ReportBand *detail;
    ReportBand *summary;
    ReportBand *footer;
};

class SheetBuilder {
public:
    SheetBuilder(const SheetGeometry &g, const ColumnObjects &make, const SheetBands &bands, QStringList &itemFields,
                 const QHash<QString, double> &valueWidths)
        : g(g), make(make), b(bands), itemFields(itemFields), valueWidths(valueWidths)
    {
    }

    // An employee column at slot j: heading and value with their rules, no total.
    void employeeColumn(int slot, const payroll::ListEmColumn &column)
    {
        const double head = g.headingLeft(slot);
        const double value = g.valueLeft(slot);
        b.header->add(make.heading(QString(), head, g.headingTop, g.w, column.Caption.trimmed()));
        b.header->add(make.rule(head + g.w + 2, g.headingRuleTop, g.h));
        b.detail->add(make.value(QString(), value, ValueTop, g.w - 5, column.Field.trimmed(), false));
        b.detail->add(make.rule(value + g.w + 2, ValueRuleTop, g.h));
    }

    // Item column n at slot p, with its total.
    void itemColumn(int n, int slot, const QString &caption, const QString &field)
    {
        const QString number = QString::number(n);
        const double head = g.headingLeft(slot);
        const double value = g.valueLeft(slot);
        const double w = g.width(slot);
        b.header->add(make.heading(QStringLiteral("Item") + number, head, g.headingTop, w, caption));
        b.header->add(make.rule(head + w + 2, g.headingRuleTop, g.h));
        b.detail->add(make.value(QStringLiteral("MyDBText") + number, value, ValueTop, w - 5, field, true));
        b.detail->add(make.rule(value + w + 2, ValueRuleTop, g.h));
        b.summary->add(make.total(QStringLiteral("MyDBTextQrExpr") + number, value, TotalTop, w, field));
        b.summary->add(make.rule(value + w + 2, TotalRuleTop, TotalRuleHeight));
        itemFields << field;
    }

    // The dialog's rows at the widths dragged in its preview, from the name column's rule on.
    void customWidthColumns(const QList<PrintColumn> &rows, bool signature)
    {
        double x = NameRuleLeft;
        for (const PrintColumn &row : rows) {
            const bool item = isItemField(row.field);
            const double extra = item ? customColumnExtra(valueWidths, row) : 0;
            const double inner = std::max(row.width - 1, 0) + extra;
            b.header->add(make.heading(QString(), x + 1, g.headingTop, inner, row.caption));
            b.header->add(make.rule(x, g.headingRuleTop, g.h));
            b.detail->add(make.value(QString(), x + 1, ValueTop, inner, row.field, item));
            b.detail->add(make.rule(x, ValueRuleTop, g.h));
            if (item) {
                b.summary->add(make.total(QString(), x, TotalTop, inner, row.field));
                itemFields << row.field;
            }
            b.summary->add(make.rule(x, TotalRuleTop, TotalRuleHeight));
            x += row.width - 1 + extra;
        }
        if (signature) {
            b.detail->add(make.rule(x, ValueRuleTop, g.h));
            b.header->add(make.rule(x, g.headingRuleTop, g.h));
            b.summary->add(make.rule(x, TotalRuleTop, TotalRuleHeight));
            b.header->add(make.heading(QString(), x + 1, g.headingTop, g.w, QStringLiteral(" 签  名"), Qt::AlignLeft));
        }
    }

    void signatureHeading(int slot)
    {
        b.header->add(make.heading(QString(), g.headingLeft(slot), g.headingTop, g.w, QStringLiteral("签  名"),
                                   Qt::AlignLeft));
    }

private:
    const SheetGeometry &g;
    const ColumnObjects &make;
    SheetBands b;
    QStringList &itemFields;
    const QHash<QString, double> &valueWidths;
};

// The widening of each item slot for the values it prints, and the frame
// made as much wider as its columns.
void widenForValues(SheetGeometry &g, const SalarySheetRequest &r, const DialogPrintSettings *dialog)
{
    if (r.valueWidths.isEmpty())
        return;
    double total = 0;
    if (dialog && dialog->customWidths) {
        for (const PrintColumn &row : dialog->columns)
            if (isItemField(row.field))
                total += customColumnExtra(r.valueWidths, row);
        g.frameWidth += total;
        return;
    }
    const int e = int(chosenEmployeeColumns(r.employeeColumns).size());
    QStringList fields;
    if (dialog) {
        for (const PrintColumn &row : dialog->columns)
            if (isItemField(row.field))
                fields << row.field;
    } else {
        const int k = int(std::min<qsizetype>(r.monthItems.size(), payroll::MaxSalaryItems));
        for (int n = 1; n <= k; ++n)
            fields << payroll::itemColumnName(n);
    }
    g.extra.assign(size_t(e + fields.size() + 1), 0.0);
    for (int n = 1; n <= int(fields.size()); ++n) {
        const double extra = extraWidthFor(r.valueWidths, fields.at(n - 1), g.w - 5);
        g.extra[size_t(e + n)] = extra;
        total += extra;
    }
    g.frameWidth += total;
}

void addPageHeader(ReportBand &header, const SheetGeometry &g, double printableWidth, const QString &title,
                   const QString &sheetNo, const QString &dateLine, const QString &makerLine)
{
    const platform::ReportFont small = songFont(8);
    const platform::ReportFont ten = songFont(10);
    header.add(frameShape(QStringLiteral("QRShape2"), FrameLeft, g.headingRowTop, g.frameWidth, g.h, menuColour()));
    header.add(fixedLabel(QStringLiteral("QRLabel1"), 0, 0, printableWidth, title, songFont(15, true),
                          Qt::AlignHCenter));
    header.add(fixedLabel(QStringLiteral("QRLabel2"), 56, 21, 0, QStringLiteral("编  号："), ten));
    header.add(fixedLabel(QStringLiteral("QRLabel3"), 113, 22, 0, sheetNo, ten));
    header.add(fixedLabel(QStringLiteral("QRLabel5"), 273, 22, 0, dateLine, ten, Qt::AlignRight));
    header.add(fixedLabel(QStringLiteral("QRLabel4"), 427, 23, 0, makerLine, ten));
    header.add(fixedLabel(QStringLiteral("QRLabel6"), NumberCaptionLeft, g.headingTop, 50, QStringLiteral("员工编号"),
                          small, Qt::AlignRight));
    header.add(ruleShape(QStringLiteral("QRShape4"), NumberRuleLeft, g.headingRuleTop, g.h));
    header.add(fixedLabel(QStringLiteral("QRLabel7"), NameCaptionLeft, g.headingTop, 50, QStringLiteral("员工姓名"),
                          small));
    header.add(ruleShape(QStringLiteral("QRShape5"), NameRuleLeft, g.headingRuleTop, g.h));
    // The binding margin mark.
    header.add(fixedLabel(QString(), -1, 4, 0, QStringLiteral("装订线"), songFont(9)));
    header.add(fixedLabel(QString(), 18, 22, 0, QStringLiteral("->|"), songFont(9)));
}

void addDetail(ReportBand &detail, const SheetGeometry &g)
{
    const platform::ReportFont small = songFont(8);
    detail.add(frameShape(QStringLiteral("QRShape3"), FrameLeft, 0, g.frameWidth, g.h));
    detail.add(dataText(QStringLiteral("QRDBText1"), NumberValueLeft, ValueTop, 50, QStringLiteral("sEmplyNo"), small,
                        Qt::AlignRight));
    detail.add(ruleShape(QStringLiteral("QRShape8"), NumberRuleLeft, ValueRuleTop, g.h));
    detail.add(dataText(QStringLiteral("QRDBText2"), NameValueLeft, 5, 55, QStringLiteral("sName"), small,
                        Qt::AlignHCenter));
    detail.add(ruleShape(QStringLiteral("QRShape6"), NameRuleLeft, ValueRuleTop, g.h));
}

void addSummary(ReportBand &summary, const SheetGeometry &g)
{
    summary.add(frameShape(QStringLiteral("QRShape55"), FrameLeft, TotalRuleTop, g.frameWidth, TotalRuleHeight,
                           platform::colourFromExcel(TotalRowColour)));
    summary.add(fixedLabel(QStringLiteral("QRLbl_Sum"), 61, TotalTop, 0, QStringLiteral("合  计"), songFont(10)));
}

void addPageFooter(ReportBand &footer, const QString &footerText)
{
    const platform::ReportFont ten = songFont(10);
    footer.add(fixedLabel(QStringLiteral("QRLbl_SalaryBill_foot"), 70, 4, 864, footerText, ten));
    footer.add(fixedLabel(QString(), 945, 5, 0, QStringLiteral("页码:"), ten));
    footer.add(fixedLabel(QString(), 985, 5, 0, QStringLiteral("[_Rm_Page]"), ten));
}

} // namespace

QString salarySheetTitle(const QString &deptName, const QString &month)
{
    return deptName + month.left(4) + QStringLiteral("年") + month.mid(5, 2) + QStringLiteral("月 工资单");
}

QList<payroll::ListEmColumn> chosenEmployeeColumns(const payroll::ListEmColumns &columns)
{
    QList<payroll::ListEmColumn> chosen;
    for (const payroll::ListEmColumn &c : columns)
        if (!c.Caption.trimmed().isEmpty())
            chosen << c;
    return chosen;
}

SalaryReportLayout layoutSalarySheet(const SalarySheetRequest &r)
{
    const DialogPrintSettings *dialog = r.layout.dialog ? &*r.layout.dialog : nullptr;
    SheetGeometry g;
    g.d = r.layout.columnOffset;
    platform::PageSetup page = designedPage(SalaryReportModel::SalarySheet);
    QString title = salarySheetTitle(r.deptName, r.month);
    QString signOff = r.signOffText;
    QString footer = r.footerText;
    QString mask = r.numberMask;
    if (dialog) {
        g.w = dialog->itemWidth;
        g.h = dialog->rowHeight;
        page = pageForPrint(page, dialog->paperIndex, dialog->orientationIndex);
        g.frameWidth = pageWidthUnits(page) - 120;
        g.headingRowTop = PageHeaderHeight - g.h;
        g.headingRuleTop = g.headingRowTop;
        g.headingTop = g.headingRowTop + 3;
        title = dialog->title;
        signOff = dialog->signOffText;
        footer = dialog->footerText;
        mask = dialog->numberMask;
    } else {
        g.w = r.itemWidth;
        g.h = r.rowHeight;
    }
    const int fontSize = dialog ? dialog->fontSize : r.fontSize;
    widenForValues(g, r, dialog);

    SalaryReportLayout out;
    out.report.title = salarySheetTitle(r.deptName, r.month);
    out.titleObject = QStringLiteral("QRLabel1");
    out.titleText = title;
    platform::ReportPage &reportPage = out.report.addPage(page);
    reportPage.caption = out.report.title;
    // Every band first: adding one may move the others.
    reportPage.addBand(BandKind::PageHeader, PageHeaderHeight);
    reportPage.addBand(BandKind::Detail, g.h - 1);
    reportPage.addBand(BandKind::Summary, SummaryHeight);
    reportPage.addBand(BandKind::PageFooter, PageFooterHeight);
    const SheetBands bands{&reportPage.bands[0], &reportPage.bands[1], &reportPage.bands[2], &reportPage.bands[3]};
    bands.detail->source = kSource;

    addPageHeader(*bands.header, g, page.printableRect().width(), title, r.sheetNo,
                  QStringLiteral("制表日期：") + r.today.toString(QStringLiteral("yyyy-MM-dd")),
                  QStringLiteral("制表人：") + r.userName + signOff);
    addDetail(*bands.detail, g);
    addSummary(*bands.summary, g);
    addPageFooter(*bands.footer, footer);

    const ColumnObjects make(fontSize, mask);
    SheetBuilder build(g, make, bands, out.itemFields, r.valueWidths);
    if (dialog && dialog->customWidths) {
        build.customWidthColumns(dialog->columns, dialog->signatureColumn);
        return out;
    }
    const QList<payroll::ListEmColumn> employees = chosenEmployeeColumns(r.employeeColumns);
    const int e = int(employees.size());
    for (int j = 1; j <= e; ++j)
        build.employeeColumn(j, employees.at(j - 1));
    if (dialog) {
        int n = 0;
        for (const PrintColumn &row : dialog->columns)
            if (isItemField(row.field)) {
                ++n;
                build.itemColumn(n, e + n, row.caption, row.field);
            }
        return out;
    }
    const int k = int(std::min<qsizetype>(r.monthItems.size(), payroll::MaxSalaryItems));
    for (int n = 1; n <= k; ++n)
        build.itemColumn(n, e + n, r.monthItems.at(n - 1).trimmed(), payroll::itemColumnName(n));
    build.signatureHeading(e + k + 1);
    return out;
}

void setHeadCount(SalaryReportLayout &layout, int rows)
{
    layout.report.setText(layout.titleObject,
                          layout.titleText + QStringLiteral(" 共 ") + QString::number(rows) + QStringLiteral(" 人"));
}

} // namespace wages_reports
