/*
 * Builds the yearly statistics report as three bands on one designed page and binds its rows, each
 * row extended by a caption column. layoutYearReport adds all bands first and then fills them. The
 * page header gets the title, date and month headings; the detail gets the caption, twelve month
 * fields and a row total; the summary gets thirteen total expressions. prepareYearReport copies
 * the rows into a new data set with sRowCaption appended and binds it under the source name the
 * detail band reads.
 */
#include "wages_reports/report/year_report_layout.h"

#include "platform/spreadsheet/spreadsheet_names.h"
#include "wages_reports/report/salary_paper.h"
#include "wages_reports/report/salary_report_parts.h"

#include <array>

namespace wages_reports {

namespace {

using platform::BandKind;
using platform::ReportBand;

// The detail band's source and the binding in prepareYearReport both use this name; the two must
// match for detail rows to print.
const QString kSource = QStringLiteral("AQMaster");
// The column that carries each row's caption into the report.
const QString kCaptionField = QStringLiteral("sRowCaption");
// Every number in the report prints with this mask, whatever the settings hold.
const QString kMask = QStringLiteral("0.00");

// The designed report, in report units relative to each band.
constexpr double PageHeaderHeight = 110;
constexpr double DetailHeight = 23;
constexpr double SummaryHeight = 40;
constexpr double TableLeft = 4;
constexpr double TableWidth = 1060;
constexpr double HeadingRowTop = 89;
constexpr double RowHeight = 23;
constexpr double TextTop = 5;
// Heading texts sit TextTop below the top of the heading row, just as detail texts sit TextTop
// below their band's top.
constexpr double HeadingTop = HeadingRowTop + TextTop;
constexpr double CaptionLeft = 10;
constexpr double CaptionWidth = 96;
constexpr double MonthWidth = 55;
constexpr double TotalLeft = 977;
constexpr double TotalWidth = 81;
constexpr quint32 HeadingRowColour = 12708095; // Windows colour value: red FF, green E8, blue C1

// Index m holds the position for month m + 1 in both label arrays; RuleLefts has a thirteenth
// entry for the rule before the total column.
constexpr std::array<double, 12> MonthHeadingLefts{115, 186, 257, 328, 398, 469, 541, 612, 683, 754, 825, 897};
constexpr std::array<double, 12> MonthValueLefts{121, 193, 265, 336, 405, 476, 548, 620, 690, 761, 831, 904};
constexpr std::array<double, 13> RuleLefts{110, 181, 252, 323, 394, 464, 535, 607, 678, 749, 820, 891, 963};

// An expression of the settings as a report text: nothing to add up counts 0.
QString expressionText(const QString &expression)
{
    const QString e = expression.trimmed();
    // An empty expression or a bare Sum() prints 0; any other is wrapped in brackets, so "Sum(X)"
    // becomes "[Sum(X)]".
    if (e.isEmpty() || e.compare(QStringLiteral("Sum()"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("[0]");
    return QLatin1Char('[') + e + QLatin1Char(']');
}

platform::ReportObject numberText(const QString &name, double left, double top, double width,
                                  const QString &expression, const platform::ReportFont &font)
{
    // Built as a data text with no field, then given the bracketed expression as its text and
    // turned into a value.
    platform::ReportObject o = dataText(name, left, top, width, QString(), font, Qt::AlignRight, kMask);
    o.text = expressionText(expression);
    return asValue(o);
}

void addRules(ReportBand &band, double top)
{
    // Thirteen vertical rules, each one row high, starting at top: in the header they cross the
    // heading row, in the other bands they start at the band's top.
    for (const double left : RuleLefts)
        band.add(ruleShape(QString(), left, top, RowHeight));
}

void addPageHeader(ReportBand &header, const YearReportSettings &s, const QDate &today, double printableWidth)
{
    const platform::ReportFont small = songFont(8);
    const platform::ReportFont ten = songFont(10);
    // The shaded heading row frame is added first, ahead of the texts placed over it.
    header.add(frameShape(QStringLiteral("HeadingRow"), TableLeft, HeadingRowTop, TableWidth, RowHeight,
                          platform::colourFromExcel(HeadingRowColour)));
    // The title spans the page's whole printable width and is centred within it.
    header.add(fixedLabel(QStringLiteral("QRLabel11"), 0, 27, printableWidth, s.titleLabel,
                          platform::ReportFont{platform::FontFace::Hei, 15, true}, Qt::AlignHCenter));
    header.add(fixedLabel(QStringLiteral("DateCaption"), 873, 70, 0, QStringLiteral("报表生成日期"), ten));
    header.add(fixedLabel(QStringLiteral("ReportDate"), 960, 70, 0, today.toString(QStringLiteral("yyyy-MM-dd")),
                          ten));
    header.add(fixedLabel(QStringLiteral("QRLabel12"), 8, HeadingTop, 99, s.firstColumnLabel, small, Qt::AlignRight));
    // Month headings read "1 月" to "12 月" and are named MonthHeading1 to MonthHeading12.
    for (int m = 0; m < 12; ++m)
        header.add(fixedLabel(QStringLiteral("MonthHeading") + QString::number(m + 1), MonthHeadingLefts[m],
                              HeadingTop, 62, QString::number(m + 1) + QStringLiteral(" 月"), small,
                              Qt::AlignHCenter));
    header.add(fixedLabel(QStringLiteral("TotalHeading"), 969, HeadingTop, 89, QStringLiteral("小    计"), small,
                          Qt::AlignHCenter));
    addRules(header, HeadingRowTop);
}

void addDetail(ReportBand &detail, const YearReportSettings &s)
{
    const platform::ReportFont small = songFont(8);
    detail.add(frameShape(QStringLiteral("RowFrame"), TableLeft, 0, TableWidth, RowHeight));
    detail.add(asValue(dataText(QStringLiteral("QRLabel27"), CaptionLeft, TextTop, CaptionWidth, kCaptionField,
                                small, Qt::AlignRight)));
    for (int m = 0; m < 12; ++m) {
        // value(m) gives an empty string when the list holds fewer than twelve fields, so missing
        // months print as blank labels instead of data texts.
        const QString field = s.monthFields.value(m).trimmed();
        // The month texts are named QRDBText6 to QRDBText17.
        const QString name = QStringLiteral("QRDBText") + QString::number(m + 6);
        if (field.isEmpty())
            detail.add(fixedLabel(name, MonthValueLefts[m], TextTop, MonthWidth, QString(), small, Qt::AlignRight));
        else
            detail.add(
                asValue(dataText(name, MonthValueLefts[m], TextTop, MonthWidth, field, small, Qt::AlignRight, kMask)));
    }
    // The row total uses expressions[0]; the summary uses 1 to 12 for the months and 13 for the
    // grand total. A list shorter than 14 yields empty expressions, which print 0.
    detail.add(numberText(QStringLiteral("QRExpr0"), TotalLeft, TextTop, TotalWidth, s.expressions.value(0), small));
    addRules(detail, 0);
}

void addSummary(ReportBand &summary, const YearReportSettings &s)
{
    const platform::ReportFont small = songFont(8);
    summary.add(frameShape(QStringLiteral("TotalRow"), TableLeft, 0, TableWidth, RowHeight));
    summary.add(fixedLabel(QStringLiteral("TotalCaption"), CaptionLeft, TextTop, CaptionWidth,
                           QStringLiteral("合   计"), songFont(8, true), Qt::AlignRight));
    for (int m = 1; m <= 12; ++m)
        summary.add(numberText(QStringLiteral("QRExpr") + QString::number(m), MonthValueLefts[m - 1], TextTop,
                               MonthWidth, s.expressions.value(m), small));
    summary.add(numberText(QStringLiteral("QRExpr13"), TotalLeft, TextTop, TotalWidth, s.expressions.value(13),
                           small));
    addRules(summary, 0);
}

} // namespace

QString yearRowCaption(const platform::DataSet &rows, int row, const QString &reportKind)
{
    // Only row 0 can be special: for any kind other than "Employee" it gets the fixed caption
    // 本部直属; every other row takes its sItemName.
    if (row == 0 && reportKind != QStringLiteral("Employee"))
        return QStringLiteral("本部直属");
    return rows.value(row, QStringLiteral("sItemName")).toString();
}

platform::Report layoutYearReport(const YearReportSettings &settings, const QDate &today)
{
    const platform::PageSetup setup = designedPage(SalaryReportModel::YearStatistics);
    platform::Report report;
    report.title = settings.reportTitle;
    platform::ReportPage &page = report.addPage(setup);
    page.caption = report.title;
    // Every band first: adding one may move the others.
    page.addBand(BandKind::PageHeader, PageHeaderHeight);
    page.addBand(BandKind::Detail, DetailHeight);
    page.addBand(BandKind::Summary, SummaryHeight);
    // Bands are reached by their index in the order added: 0 header, 1 detail, 2 summary; only the
    // detail band reads the data set.
    page.bands[1].source = kSource;
    // The printable width comes from the designed page setup, so the title centres over the page's
    // usable width.
    addPageHeader(page.bands[0], settings, today, setup.printableRect().width());
    addDetail(page.bands[1], settings);
    addSummary(page.bands[2], settings);
    return report;
}

PreparedSalaryReport prepareYearReport(const YearReportSettings &settings, const platform::DataSet &rows,
                                       const QDate &today)
{
    // The captioned set has every field of rows plus sRowCaption at the end, so field lookups by
    // name still find the original columns.
    QStringList fields = rows.fields();
    fields << kCaptionField;
    platform::DataSet captioned(fields, {});
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values;
        // Values are copied by column index in the original order, then the caption is appended to
        // fill the extra field.
        for (int c = 0; c < rows.fields().size(); ++c)
            values << rows.value(r, c);
        values << yearRowCaption(rows, r, settings.ReportKind);
        captioned.appendRow(values);
    }
    PreparedSalaryReport prepared;
    prepared.report = layoutYearReport(settings, today);
    // The row count is taken from the original rows; the captioned set has the same number.
    prepared.rows = rows.rowCount();
    prepared.data.bind(kSource, captioned);
    return prepared;
}

} // namespace wages_reports
