#include "wages_reports/report/salary_sheet_layout.h"

#include "payroll/month/salary_month.h"
#include "platform/report/column_plan.h"
#include "platform/report/text_fit.h"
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
constexpr double DesignedFrameRight = FrameLeft + DesignedFrameWidth;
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

// The printed columns of a sheet from the paper's left edge: the employee
// number (with the binding margin before it), the name, then each generated
// column, each with the objects laid out for it.
struct SheetColumns {
    struct Column {
        double left;
        double right;
    };
    struct Placed {
        int band; // index of the band in the page
        size_t object;
        int column;
    };
    std::vector<Column> columns{{0, NumberRuleLeft}, {NumberRuleLeft, NameRuleLeft}};
    std::vector<Placed> placed;

    double right() const { return columns.back().right; }
    // Starts the next column, ending at `right`.
    int add(double right)
    {
        columns.push_back({this->right(), right});
        return int(columns.size()) - 1;
    }
};

// The columns that always print: the employee's number and name.
const QList<int> kRepeatedColumns{0, 1};
// Clear space between a value and the rule right of it.
constexpr double ValueRuleGap = 3;

class SheetBuilder {
public:
    SheetBuilder(const SheetGeometry &g, const ColumnObjects &make, const SheetBands &bands, QStringList &itemFields,
                 const QHash<QString, double> &valueWidths, SheetColumns &columns)
        : g(g), make(make), b(bands), itemFields(itemFields), valueWidths(valueWidths), columns(columns)
    {
    }

    // An employee column at slot j: heading and value with their rules, no total.
    void employeeColumn(int slot, const payroll::ListEmColumn &column)
    {
        const double head = g.headingLeft(slot);
        const double value = g.valueLeft(slot);
        const double w = g.width(slot);
        const int c = columns.add(value + w + 2);
        add(b.header, make.heading(QString(), head, g.headingTop, w, column.Caption.trimmed()), c);
        add(b.header, make.rule(head + w + 2, g.headingRuleTop, g.h), c);
        add(b.detail, make.value(QString(), value, ValueTop, w - 5, column.Field.trimmed(), false), c);
        add(b.detail, make.rule(value + w + 2, ValueRuleTop, g.h), c);
    }

    // Item column n at slot p, with its total.
    void itemColumn(int n, int slot, const QString &caption, const QString &field)
    {
        const QString number = QString::number(n);
        const double head = g.headingLeft(slot);
        const double value = g.valueLeft(slot);
        const double w = g.width(slot);
        const int c = columns.add(value + w + 2);
        add(b.header, make.heading(QStringLiteral("Item") + number, head, g.headingTop, w, caption), c);
        add(b.header, make.rule(head + w + 2, g.headingRuleTop, g.h), c);
        add(b.detail, make.value(QStringLiteral("MyDBText") + number, value, ValueTop, w - 5, field, true), c);
        add(b.detail, make.rule(value + w + 2, ValueRuleTop, g.h), c);
        add(b.summary,
            make.total(QStringLiteral("MyDBTextQrExpr") + number, value, TotalTop, w + 2 - ValueRuleGap, field), c);
        add(b.summary, make.rule(value + w + 2, TotalRuleTop, TotalRuleHeight), c);
        itemFields << field;
    }

    // The dialog's rows at the widths dragged in its preview, from the name
    // column's rule on. Captions, values and totals end clear of the next rule.
    void customWidthColumns(const QList<PrintColumn> &rows, bool signature)
    {
        double x = NameRuleLeft;
        for (const PrintColumn &row : rows) {
            const bool item = isItemField(row.field);
            const double extra = customColumnExtra(valueWidths, row);
            const double inner = std::max(row.width - 1, 0) + extra;
            const double valueWidth = std::max(inner - ValueRuleGap, 1.0);
            const int c = columns.add(x + inner);
            add(b.header, make.heading(QString(), x + 1, g.headingTop, valueWidth, row.caption), c);
            add(b.header, make.rule(x, g.headingRuleTop, g.h), c);
            add(b.detail, make.value(QString(), x + 1, ValueTop, valueWidth, row.field, item), c);
            add(b.detail, make.rule(x, ValueRuleTop, g.h), c);
            if (item) {
                add(b.summary, make.total(QString(), x, TotalTop, valueWidth, row.field), c);
                itemFields << row.field;
            }
            add(b.summary, make.rule(x, TotalRuleTop, TotalRuleHeight), c);
            x += inner;
        }
        if (signature) {
            const int c = columns.add(x + g.w + 1);
            add(b.detail, make.rule(x, ValueRuleTop, g.h), c);
            add(b.header, make.rule(x, g.headingRuleTop, g.h), c);
            add(b.summary, make.rule(x, TotalRuleTop, TotalRuleHeight), c);
            add(b.header, make.heading(QString(), x + 1, g.headingTop, g.w, QStringLiteral(" 签  名"), Qt::AlignLeft),
                c);
        }
    }

    void signatureHeading(int slot)
    {
        const int c = columns.add(g.valueLeft(slot) + g.w + 2);
        add(b.header,
            make.heading(QString(), g.headingLeft(slot), g.headingTop, g.w, QStringLiteral("签  名"), Qt::AlignLeft), c);
    }

private:
    void add(ReportBand *band, const platform::ReportObject &object, int column)
    {
        band->add(object);
        const int index = band == b.header ? 0 : band == b.detail ? 1 : band == b.summary ? 2 : 3;
        columns.placed.push_back({index, band->objects.size() - 1, column});
    }

    const SheetGeometry &g;
    const ColumnObjects &make;
    SheetBands b;
    QStringList &itemFields;
    const QHash<QString, double> &valueWidths;
    SheetColumns &columns;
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
    const QList<payroll::ListEmColumn> employees = chosenEmployeeColumns(r.employeeColumns);
    for (int j = 1; j <= e; ++j) {
        const double extra = extraWidthFor(r.valueWidths, employees.at(j - 1).Field, g.w - 5);
        g.extra[size_t(j)] = extra;
        total += extra;
    }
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

// The number and the name print in the size of the other values of the row.
void addDetail(ReportBand &detail, const SheetGeometry &g, const platform::ReportFont &valueFont)
{
    detail.add(frameShape(QStringLiteral("QRShape3"), FrameLeft, 0, g.frameWidth, g.h));
    detail.add(asValue(dataText(QStringLiteral("QRDBText1"), NumberValueLeft, ValueTop, 50, QStringLiteral("sEmplyNo"),
                                valueFont, Qt::AlignRight)));
    detail.add(ruleShape(QStringLiteral("QRShape8"), NumberRuleLeft, ValueRuleTop, g.h));
    detail.add(asValue(
        dataText(QStringLiteral("QRDBText2"), NameValueLeft, 5, 55, QStringLiteral("sName"), valueFont, Qt::AlignHCenter)));
    detail.add(ruleShape(QStringLiteral("QRShape6"), NameRuleLeft, ValueRuleTop, g.h));
}

void addSummary(ReportBand &summary, const SheetGeometry &g)
{
    summary.add(frameShape(QStringLiteral("QRShape55"), FrameLeft, TotalRuleTop, g.frameWidth, TotalRuleHeight,
                           platform::colourFromExcel(TotalRowColour)));
    summary.add(fixedLabel(QStringLiteral("QRLbl_Sum"), 61, TotalTop, 0, QStringLiteral("合  计"), songFont(10)));
}

// The footer text and the page number, which ends the line at `right`
// (the designed frame's right edge, or the paper's when that is narrower).
void addPageFooter(ReportBand &footer, const QString &footerText, double right)
{
    const platform::ReportFont ten = songFont(10);
    const double shift = std::min(right - DesignedFrameRight, 0.0);
    footer.add(fixedLabel(QStringLiteral("QRLbl_SalaryBill_foot"), 70, 4, 864 + shift, footerText, ten));
    footer.add(fixedLabel(QString(), 945 + shift, 5, 0, QStringLiteral("页码:"), ten));
    footer.add(fixedLabel(QString(), 985 + shift, 5, 0, QStringLiteral("[_Rm_Page]"), ten));
}

void setFrameRight(platform::ReportPage &page, double right)
{
    for (ReportBand &band : page.bands)
        for (platform::ReportObject &o : band.objects)
            if (o.name == QLatin1String("QRShape2") || o.name == QLatin1String("QRShape3")
                || o.name == QLatin1String("QRShape55"))
                o.rect.setRight(right);
}

// The page with only the columns listed (in order), each moved left over the
// columns left out before it; gives the right edge of the last one.
double keepColumns(platform::ReportPage &page, const SheetColumns &columns, const QList<int> &kept)
{
    std::vector<double> shift(columns.columns.size(), 0);
    double removed = 0;
    for (size_t c = 0; c < columns.columns.size(); ++c) {
        shift[c] = removed;
        if (!kept.contains(int(c)))
            removed += columns.columns[c].right - columns.columns[c].left;
    }
    std::vector<std::vector<int>> columnOf(page.bands.size());
    for (size_t b = 0; b < page.bands.size(); ++b)
        columnOf[b].assign(page.bands[b].objects.size(), -1);
    for (const SheetColumns::Placed &p : columns.placed)
        columnOf[size_t(p.band)][p.object] = p.column;
    for (size_t b = 0; b < page.bands.size(); ++b) {
        std::vector<platform::ReportObject> objects;
        for (size_t i = 0; i < page.bands[b].objects.size(); ++i) {
            const int c = columnOf[b][i];
            if (c >= 0 && !kept.contains(c))
                continue;
            platform::ReportObject o = page.bands[b].objects[i];
            if (c >= 0)
                o.rect.translate(-shift[size_t(c)], 0);
            objects.push_back(std::move(o));
        }
        page.bands[b].objects = std::move(objects);
    }
    const int last = kept.isEmpty() ? 1 : kept.back();
    return columns.columns[size_t(last)].right - shift[size_t(last)];
}

// The sheet on its paper. As laid out when its columns fit the printable
// width (the frames reaching over every column); otherwise scaled down to
// that width, every column and text alike, or, where the texts would get
// smaller than the readable minimum, at that size over pages across, each
// starting with the employee's number and name.
void fitSheetToPaper(platform::Report &report, const SheetColumns &columns, double frameRight, double smallestText,
                     const QString &footerText)
{
    const platform::ReportPage natural = report.pages.front();
    const double printable = natural.setup.printableRect().width();
    constexpr int footerBand = 3;
    auto placeFooter = [&footerText](platform::ReportPage &page, double right) {
        page.bands[footerBand].objects.clear();
        addPageFooter(page.bands[footerBand], footerText, right);
    };
    frameRight = std::max(frameRight, columns.right());
    if (frameRight <= printable) {
        setFrameRight(report.pages.front(), frameRight);
        placeFooter(report.pages.front(), std::min(DesignedFrameRight, printable));
        return;
    }
    QList<double> widths;
    for (const SheetColumns::Column &c : columns.columns)
        widths << c.right - c.left;
    const platform::ColumnPlan plan = platform::planColumns(
        widths, printable, platform::kMinimumReadablePointSize / smallestText, kRepeatedColumns);
    const double natureWidth = printable / plan.scale;
    report.pages.clear();
    for (const QList<int> &across : plan.pages) {
        platform::ReportPage page = natural;
        setFrameRight(page, keepColumns(page, columns, across));
        placeFooter(page, std::min(DesignedFrameRight, natureWidth));
        if (platform::ReportObject *title = page.object(QStringLiteral("QRLabel1")))
            title->rect.setWidth(natureWidth);
        scaleReportPage(page, plan.scale);
        report.pages.push_back(std::move(page));
    }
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
    addDetail(*bands.detail, g, songFont(fontSize));
    addSummary(*bands.summary, g);
    addPageFooter(*bands.footer, footer, DesignedFrameRight);

    const ColumnObjects make(fontSize, mask);
    SheetColumns columns;
    SheetBuilder build(g, make, bands, out.itemFields, r.valueWidths, columns);
    if (dialog && dialog->customWidths) {
        build.customWidthColumns(dialog->columns, dialog->signatureColumn);
    } else {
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
        } else {
            const int k = int(std::min<qsizetype>(r.monthItems.size(), payroll::MaxSalaryItems));
            for (int n = 1; n <= k; ++n)
                build.itemColumn(n, e + n, r.monthItems.at(n - 1).trimmed(), payroll::itemColumnName(n));
            build.signatureHeading(e + k + 1);
        }
    }
    // The smallest text the sheet prints: the values' or the captions' of the number and name.
    const double smallestText = std::min(double(fontSize), 8.0);
    fitSheetToPaper(out.report, columns, FrameLeft + g.frameWidth, smallestText, footer);
    return out;
}

void setHeadCount(SalaryReportLayout &layout, int rows)
{
    layout.report.setText(layout.titleObject,
                          layout.titleText + QStringLiteral(" 共 ") + QString::number(rows) + QStringLiteral(" 人"));
}

} // namespace wages_reports
