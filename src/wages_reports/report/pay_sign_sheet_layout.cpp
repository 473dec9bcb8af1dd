/*
 * Builds the pay sign-off sheet as a report and loads its rows. designOf picks the columns and
 * vertical rules for the kind. layoutPaySignSheet adds the page header, detail and summary bands,
 * then fills them through addPageHeader, addColumns and addSummary. loadPaySignSheetRows joins the
 * month's salary detail to the employees of a department subtree, in the print's order.
 * preparePaySignSheet pairs the layout with those rows, bound under the name the detail band
 * reads.
 */
#include "wages_reports/report/pay_sign_sheet_layout.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "wages_reports/report/report_order.h"
#include "wages_reports/report/salary_paper.h"
#include "wages_reports/report/salary_rep_settings.h"
#include "wages_reports/report/salary_report_parts.h"

#include <vector>

namespace wages_reports {

namespace {

using platform::BandKind;
using platform::ReportBand;

// The same name is set as the detail band's source and used as the binding name in
// preparePaySignSheet, so the two must match for the rows to reach the detail band.
const QString kSource = QStringLiteral("AQMaster");

// The designed sheets, in report units relative to each band.
constexpr double PageHeaderHeight = 93;
constexpr double DetailHeight = 24;
constexpr double SummaryHeight = 22;
constexpr double HeadingRowTop = 70;
constexpr double HeadingRowHeight = 23;
// Heading texts start 5 units below the top of the heading row.
constexpr double HeadingTop = 75;
// A row frame runs from -2 to 24, which is DetailHeight, so each row's top edge overlaps the row
// above and the borders print as one line.
constexpr double RowFrameTop = -2;
constexpr double RowFrameHeight = 26;
constexpr double ValueTop = 5;
constexpr quint32 TotalRowColour = 12708095; // Windows colour value: red FF, green E8, blue C1

// A printed column: its heading and, unless it is one of the empty columns,
// the field shown below it.
struct SignColumn {
    QString caption;
    double headingLeft;
    double headingWidth;
    Qt::Alignment headingAlignment;
    QString field; // empty: the cells stay empty
    double valueLeft;
    double valueWidth;
    Qt::Alignment valueAlignment;
    // Only the net pay column sets this flag, and only its value is formatted with the request's
    // number mask.
    bool masked;
};

struct SignSheetDesign {
    std::vector<SignColumn> columns;
    // The x positions of the vertical dividers, drawn both through the heading row and through
    // every detail row.
    std::vector<double> rules;
};

SignSheetDesign designOf(PaySignKind kind)
{
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment left = Qt::AlignLeft;
    // These four columns appear in both kinds. The signature and receipt columns have no field, so
    // only their headings print.
    const SignColumn number{QStringLiteral("员工编号"), 8, 50, right, QStringLiteral("sEmplyNo"), 8, 50, right, false};
    const SignColumn net{QStringLiteral("实发工资"), 508, 69, left, QStringLiteral("ftotal"), 506, 72, right, true};
    const SignColumn signature{QStringLiteral("签字"), 584, 53, left, QString(), 0, 0, right, false};
    const SignColumn received{QStringLiteral("签领日期"), 649, 76, left, QString(), 0, 0, right, false};
    // The bank kind has eight columns divided by seven rules, while the department kind below has
    // seven columns divided by six rules.
    if (kind == PaySignKind::Bank)
        return {{number,
                 {QStringLiteral("员工姓名"), 68, 50, left, QStringLiteral("sName"), 65, 56, Qt::AlignHCenter, false},
                 {QStringLiteral("身份证号"), 129, 121, left, QStringLiteral("sIDCard"), 126, 126, right, false},
                 {QStringLiteral("银行卡名"), 260, 58, left, QStringLiteral("sBankName"), 258, 62, right, false},
                 {QStringLiteral("银行卡号"), 327, 175, left, QStringLiteral("sBankNo"), 324, 179, right, false},
                 net, signature, received},
                {62, 123, 254, 322, 504, 580, 642}};
    return {{number,
             {QStringLiteral("员工姓名"), 98, 50, left, QStringLiteral("sName"), 95, 71, right, false},
             {QStringLiteral("所在部门"), 184, 121, left, QStringLiteral("sDept"), 183, 170, right, false},
             {QStringLiteral("职务"), 389, 61, left, QStringLiteral("sTitle"), 388, 113, right, false},
             net, signature, received},
            {90, 176, 384, 504, 580, 642}};
}

void addPageHeader(ReportBand &header, const PaySignSheetRequest &r, double printableWidth, const QString &title)
{
    const platform::ReportFont ten = songFont(10);
    // The title spans the full printable width and is centred, so it stays centred whatever paper
    // the design uses.
    header.add(fixedLabel(QStringLiteral("Title"), 0, 10, printableWidth, title,
                          platform::ReportFont{platform::FontFace::Hei, 15, true}, Qt::AlignHCenter));
    header.add(fixedLabel(QStringLiteral("SheetNoCaption"), 16, 27, 0, QStringLiteral("编  号："), ten));
    header.add(fixedLabel(QStringLiteral("SheetNo"), 73, 27, 0, QStringLiteral("No.") + r.sheetNo, ten));
    header.add(fixedLabel(QStringLiteral("Maker"), 16, 50, 0,
                          QStringLiteral("制表人：") + r.userName
                              + QStringLiteral("     人事签字：       财务签字：       领导签字："),
                          ten));
    header.add(fixedLabel(QStringLiteral("MadeDate"), 589, 50, 0,
                          QStringLiteral("制表日期：") + r.today.toString(QStringLiteral("yyyy-MM-dd")), ten,
                          Qt::AlignRight));
    // A shaded frame behind the column headings, covering 70 to 93 of the header.
    header.add(frameShape(QStringLiteral("HeadingRow"), 5, HeadingRowTop, 731, HeadingRowHeight, menuColour()));
}

// The values of a row and the total print in one size over the sheet: this
// one, or the largest below it at which each of them fits.
const platform::ReportFont ValueFont = songFont(8);

void addColumns(const SignSheetDesign &design, ReportBand &header, ReportBand &detail, const QString &mask)
{
    const platform::ReportFont &small = ValueFont;
    // One frame per row spans from 4 to 736, and the rules added below divide it into cells.
    detail.add(frameShape(QStringLiteral("RowFrame"), 4, RowFrameTop, 732, RowFrameHeight));
    for (const SignColumn &c : design.columns) {
        header.add(fixedLabel(QString(), c.headingLeft, HeadingTop, c.headingWidth, c.caption, small,
                              c.headingAlignment));
        // Columns without a field still print their heading but add nothing to the detail band.
        if (!c.field.isEmpty())
            detail.add(asValue(dataText(c.field, c.valueLeft, ValueTop, c.valueWidth, c.field, small,
                                        c.valueAlignment, c.masked ? mask : QString())));
    }
    // Every row prints an empty year, month and day form under the 签领日期 heading, ready to be
    // filled in by hand.
    detail.add(fixedLabel(QStringLiteral("ReceiptDate"), 653, ValueTop, 82, QStringLiteral("    年  月  日"), small));
    for (const double left : design.rules) {
        // Each rule is drawn twice, once in the heading row and once in each detail row at the
        // same x, so the dividers line up down the whole page.
        header.add(ruleShape(QString(), left, HeadingRowTop, HeadingRowHeight));
        detail.add(ruleShape(QString(), left, RowFrameTop, RowFrameHeight));
    }
}

// The total prints in the size of the values above it, on the line of its
// caption, where the designed ten-point total stood.
void addSummary(ReportBand &summary, const QString &mask)
{
    const platform::ReportFont ten = songFont(10);
    // The shaded total row runs from -1 to 22, which fills the 22-unit summary band.
    summary.add(frameShape(QStringLiteral("TotalRow"), 4, -1, 732, 23, platform::colourFromExcel(TotalRowColour)));
    summary.add(fixedLabel(QStringLiteral("TotalCaption"), 455, 3, 0, QStringLiteral("合  计"), ten));
    // The 8-point total is centred on the line of the 10-point caption: it sits at 2 plus half the
    // gap between the two line heights. For line heights of 14 and 11, that puts the total at 3.5.
    const double totalTop = 2 + (lineHeight(ten) - lineHeight(ValueFont)) / 2;
    // The total sums ftotal over all detail rows and uses the same mask as the row values.
    summary.add(asValue(dataText(QStringLiteral("Total"), 504, totalTop, 78, QStringLiteral("SUM(ftotal)"), ValueFont,
                                 Qt::AlignRight, mask)));
}

} // namespace

std::optional<PaySignKind> paySignKindOf(int kind)
{
    // The mapping is 0 to Bank and 1 to Dept. Any other number gives nothing, and
    // PrintPaySignSheet then deletes the form without a preview.
    if (kind == 0)
        return PaySignKind::Bank;
    if (kind == 1)
        return PaySignKind::Dept;
    return std::nullopt;
}

QString paySignSheetTitle(PaySignKind kind, const QString &deptName, const QString &month)
{
    // The month must be "yyyy-mm": left(4) takes the year and mid(5, 2) the month. A shorter
    // string gives shorter pieces and does not throw.
    const QString title = deptName + month.left(4) + QStringLiteral("年") + month.mid(5, 2)
                          + QStringLiteral("月 工资发放签领单");
    return kind == PaySignKind::Bank ? title + QStringLiteral("(附银行卡号)") : title;
}

platform::Report layoutPaySignSheet(const PaySignSheetRequest &r)
{
    // The page size, margins and orientation come from the designed model of the chosen kind.
    const platform::PageSetup setup = designedPage(r.kind == PaySignKind::Bank ? SalaryReportModel::PaySignBank
                                                                                : SalaryReportModel::PaySignDept);
    platform::Report report;
    report.title = paySignSheetTitle(r.kind, r.deptName, r.month);
    platform::ReportPage &page = report.addPage(setup);
    page.caption = report.title;
    // Every band first: adding one may move the others.
    page.addBand(BandKind::PageHeader, PageHeaderHeight);
    page.addBand(BandKind::Detail, DetailHeight);
    page.addBand(BandKind::Summary, SummaryHeight);
    // The indices follow the order the bands were added in: 0 is the header, 1 the detail and 2
    // the summary.
    ReportBand &header = page.bands[0];
    ReportBand &detail = page.bands[1];
    ReportBand &summary = page.bands[2];
    // Only the detail band repeats once for each row of the data set.
    detail.source = kSource;

    addPageHeader(header, r, setup.printableRect().width(), report.title);
    addColumns(designOf(r.kind), header, detail, r.numberMask);
    addSummary(summary, r.numberMask);
    return report;
}

platform::DataSet loadPaySignSheetRows(platform::Database &db, const SalaryReportSource &source)
{
    platform::Query q(db);
    // The tables are joined through the WHERE clause on iEmplyID. The query returns every employee
    // column plus the net pay, aliased as ftotal, which the sheet's value and total fields name.
    // It does not filter on employee status.
    q.setSql(QStringLiteral("SELECT b.*, a.fTotal AS ftotal FROM stsySalaryDetail AS a, sthrEmployee AS b WHERE "
                            "a.iBatchNo=:Batch AND a.sDate=:Month AND ")
             + deptSubtreeCondition(QStringLiteral("b.sDeptNo"), QStringLiteral("Dept"))
             + QStringLiteral(" AND a.iSuitNo=:Suit AND b.iEmplyID=a.iEmplyID")
             + orderClause(QStringLiteral("b"), source.orderField) + QStringLiteral(", b.iEmplyID"));
    // Batch, month and suit come from the salary month of the source, and bindDeptSubtree binds
    // the department placeholder used in the subtree condition.
    q.bind(QStringLiteral("Batch"), source.month.BatchNo)
        .bind(QStringLiteral("Month"), source.month.Date)
        .bind(QStringLiteral("Suit"), source.month.SuitNo);
    bindDeptSubtree(q, QStringLiteral("Dept"), source.deptCode);
    q.open();
    // The rows pass through orderedForReport with the same order field before they are returned.
    return orderedForReport(platform::DataSet::fromQuery(q), source.orderField);
}

PreparedSalaryReport preparePaySignSheet(platform::Database &db, const PaySignSheetRequest &request,
                                         const SalaryReportSource &source)
{
    PreparedSalaryReport prepared;
    // The layout uses only the request, so it is built before the rows are read. The row count is
    // kept for the caller.
    prepared.report = layoutPaySignSheet(request);
    const platform::DataSet rows = loadPaySignSheetRows(db, source);
    prepared.rows = rows.rowCount();
    // Binding under kSource is what connects these rows to the detail band's source.
    prepared.data.bind(kSource, rows);
    return prepared;
}

} // namespace wages_reports
