// Each salary print with the widest values a company has: ten-digit amounts,
// ID card numbers ending in X, nineteen-digit bank numbers and long names.
// Every string a print draws stands whole in its box on the paper and comes
// out of its PDF as drawn; the pay slip's month and employee number do not
// cover each other.
#include "core/yearsalary/year_report_settings.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "wages_reports/report/pay_sign_sheet_layout.h"
#include "wages_reports/report/pay_slip_layout.h"
#include "wages_reports/report/salary_report_parts.h"
#include "wages_reports/report/salary_sheet_layout.h"
#include "wages_reports/report/year_report_layout.h"

#include "support/report_pdf_reading.h"
#include "support/report_wholeness.h"

#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

using namespace wages_reports;

namespace {

// Eight characters; each row appends its index, so the names run to nine characters and test the
// widest name column.
const QString kLongName = QStringLiteral("欧阳司马长孙慕容");
const QString kIdCard = QStringLiteral("11010119900101123X");
const QString kBankNo = QStringLiteral("6222020200112233445");
// The first employee's number, as the rows build it from "X00%1" with i = 0.
const QString kEmployeeNo = QStringLiteral("X001");
// The rows add their index, so fItem1 holds 2501500000, 2501500001 and 2501500002, and their sum
// 7504500003 prints as "7504500003.00"; ftotal stays 2501500000 in each row, summing to
// 7504500000.
const double kLargeAmount = 2501500000.0;
const double kWideAmount = 5003000.0;

// The employee and salary rows of three employees; fItem1 holds ten-digit amounts.
platform::DataSet salaryRows()
{
    // The field names must match those the layouts and summary expressions look up; the second
    // argument leaves the set without rows.
    platform::DataSet rows({"iEmplyID", "sEmplyNo", "sName", "sSex", "sDept", "sTitle", "sIDCard", "sBankName",
                            "sBankNo", "fItem1", "fItem2", "fItem3", "ftotal"},
                           {});
    // Three rows are enough to fill a sum band and give each pay slip test three slips on the
    // first page.
    for (int i = 0; i < 3; ++i)
        rows.appendRow({i + 1, QStringLiteral("X00%1").arg(i + 1), kLongName + QString::number(i), "男",
                        QStringLiteral("集团公司华东区销售部"), QStringLiteral("高级财务经理"), kIdCard,
                        QStringLiteral("中国工商银行"), kBankNo, kLargeAmount + i, kWideAmount, 12.5, kLargeAmount});
    return rows;
}

platform::LaidOutReport laidOut(const platform::Report &report, const platform::DataSet &rows)
{
    platform::ReportData data;
    // The layouts read their fields from the data bound under "AQMaster".
    data.bind(QStringLiteral("AQMaster"), rows);
    return platform::layoutReport(report, data);
}

// The three employee column slots get the widest fields at hand: an ID number ending in X, a
// nineteen-digit bank number and a long department name.
payroll::ListEmColumns wideEmployeeColumns()
{
    payroll::ListEmColumns columns;
    columns[0] = {QStringLiteral("身份证号"), QStringLiteral("sIDCard")};
    columns[1] = {QStringLiteral("银行账号"), QStringLiteral("sBankNo")};
    columns[2] = {QStringLiteral("部门"), QStringLiteral("sDept")};
    return columns;
}

// These captions name fItem1 to fItem3 in order, both as month items and as the dialog's columns.
const QStringList kMonthItems = {QStringLiteral("基本工资"), QStringLiteral("岗位工资"), QStringLiteral("伙食补贴")};

// The print settings dialog's choice: an employee column with ID numbers and
// the three items, each 55 wide.
DialogPrintSettings dialogChoice(bool customWidths)
{
    DialogPrintSettings d;
    d.title = QStringLiteral("总部2024年03月 工资单");
    d.customWidths = customWidths;
    // The ID column has no sum expression; each item column sums its own field, so the sum band
    // shows 7504500003.00 for fItem1.
    d.columns = {PrintColumn{QStringLiteral("身份证号"), QStringLiteral("sIDCard"), QString(), 55, 0}};
    for (int k = 1; k <= 3; ++k)
        d.columns << PrintColumn{kMonthItems.at(k - 1), QStringLiteral("fItem%1").arg(k),
                                 QStringLiteral("Sum(fItem%1)").arg(k), 55, k};
    return d;
}

// The print laid out as the salary report form prepares it: once for its
// fields, then again with the widths its values need.
template <typename Request, typename Layout>
platform::LaidOutReport laidOutForValues(Request r, Layout layout)
{
    const platform::DataSet rows = salaryRows();
    // With a dialog chosen, its number mask and font size decide the value widths; otherwise the
    // request's own do.
    const QString mask = r.layout.dialog ? r.layout.dialog->numberMask : r.numberMask;
    // The layout is run once only to learn its item fields; the widths measured from the rows are
    // stored before the second run, which is the one kept, so the columns are sized for ten-digit
    // values.
    r.valueWidths = itemValueWidths(rows, layout(r).itemFields, mask, r.layout.dialog ? r.layout.dialog->fontSize : r.fontSize);
    SalaryReportLayout laid = layout(r);
    // The head count comes from the data's row count, three here.
    setHeadCount(laid, rows.rowCount());
    return laidOut(laid.report, rows);
}

platform::LaidOutReport salarySheet(std::optional<DialogPrintSettings> dialog)
{
    SalarySheetRequest r;
    r.month = QStringLiteral("2024-03");
    r.deptName = QStringLiteral("总部");
    r.userName = QStringLiteral("admin");
    r.sheetNo = QStringLiteral("No.A0012");
    r.today = QDate(2026, 12, 14);
    // A lambda returning std::nullopt stands for a run with no dialog choice, so the request's own
    // settings are used.
    r.layout = choosePrintLayout(55, [dialog] { return dialog; });
    r.employeeColumns = wideEmployeeColumns();
    r.monthItems = kMonthItems;
    return laidOutForValues(r, layoutSalarySheet);
}

platform::LaidOutReport paySlips(std::optional<DialogPrintSettings> dialog)
{
    PaySlipRequest r;
    r.month = QStringLiteral("2024-03");
    r.title = QStringLiteral("总部");
    r.layout = choosePrintLayout(55, [dialog] { return dialog; });
    r.monthItems = kMonthItems;
    return laidOutForValues(r, layoutPaySlips);
}

platform::LaidOutReport paySignSheet(PaySignKind kind)
{
    PaySignSheetRequest r;
    r.kind = kind;
    r.month = QStringLiteral("2024-03");
    r.deptName = QStringLiteral("总部");
    r.userName = QStringLiteral("admin");
    r.sheetNo = QStringLiteral("A0012");
    r.today = QDate(2026, 12, 14);
    r.numberMask = QStringLiteral("0.00");
    // The sign-off sheet is laid out once, with no value widths measured, and prints amounts in
    // the "0.00" mask.
    return laidOut(layoutPaySignSheet(r), salaryRows());
}

platform::LaidOutReport yearReport()
{
    // The designed settings with the title set twice, so the printed label and the report title
    // agree.
    YearReportSettings s = YearReportSettings::designed();
    s.reportTitle = QStringLiteral("总部2024年工资统计报表");
    s.titleLabel = s.reportTitle;
    QStringList fields{QStringLiteral("sItemName")};
    for (int m = 1; m <= 12; ++m)
        fields << QStringLiteral("Total%1").arg(m);
    platform::DataSet rows(fields, {});
    for (int i = 0; i < 3; ++i) {
        QVariantList row{QStringLiteral("集团公司华东区销售部%1").arg(i)};
        for (int m = 1; m <= 12; ++m)
            row << kLargeAmount;
        rows.appendRow(row);
    }
    // Each of the 12 months holds 2501500000 in three rows, so a month's total is 7504500000 and
    // the year's total 90054000000.
    const PreparedSalaryReport prepared = prepareYearReport(s, rows, QDate(2026, 12, 14));
    return platform::layoutReport(prepared.report, prepared.data);
}

struct WidePrintCase {
    const char *kind;
    // A plain function pointer; the capture-free lambdas in the cases convert to it.
    platform::LaidOutReport (*print)();
    QStringList wholeValues; // wide values the print must show as they are
};

// Where the glyphs of a text stand on the page, from their outlines, placed
// as the renderer places the text in its box.
QRectF inkOf(const platform::PlacedObject &o)
{
    QRawFont raw = QRawFont::fromFont(o.font.toQFont());
    // Point size times report units per inch over 72 turns points into report units, so the
    // outlines are measured in the same units as the object rects.
    raw.setPixelSize(o.font.pointSize * platform::kReportUnitsPerInch / 72);
    const QList<quint32> glyphs = raw.glyphIndexesForString(o.text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QPainterPath outline;
    double x = 0;
    // Glyph outlines are placed side by side by their advances, starting at x = 0 on a baseline at
    // y = 0; x ends as the text's full advance width.
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        outline.addPath(raw.pathForGlyph(glyphs[i]).translated(x, 0));
        x += advances[i].x();
    }
    // Padding is taken off every side, as the text is set inside the padded box.
    const QRectF inner = o.rect.adjusted(o.padding, o.padding, -o.padding, -o.padding);
    // With neither right nor centre alignment the text starts at the inner left edge.
    double left = inner.left();
    if (o.alignment & Qt::AlignRight)
        left = inner.right() - x;
    else if (o.alignment & Qt::AlignHCenter)
        left = inner.center().x() - x / 2;
    // The ascent-plus-descent box is centred on the inner rect: with ascent 10, descent 2 and
    // centre y 50 the baseline falls at 50 - 6 + 10 = 54.
    const double baseline = inner.center().y() - (raw.ascent() + raw.descent()) / 2 + raw.ascent();
    return outline.boundingRect().translated(left, baseline);
}

} // namespace

TEST(WideValuesPrint, EveryReportKindDrawsEachStringWholeOnThePageAndInItsPdf)
{
    // The first employee's number, fItem2's 5003000, and the lowest and highest fItem1 values must
    // appear whole in every salary print.
    const QStringList amounts{kEmployeeNo, "5003000.00", "2501500000.00", "2501500002.00"};
    const WidePrintCase cases[] = {
        {"salary sheet", [] { return salarySheet(std::nullopt); }, amounts + QStringList{"7504500003.00"}},
        {"salary sheet as the dialog lays it out", [] { return salarySheet(dialogChoice(false)); },
         amounts + QStringList{"7504500003.00"}},
        {"salary sheet in the dialog's column widths", [] { return salarySheet(dialogChoice(true)); },
         amounts + QStringList{"7504500003.00"}},
        {"pay slips", [] { return paySlips(std::nullopt); }, amounts + QStringList{"[2024-03]"}},
        {"pay slips as the dialog lays them out", [] { return paySlips(dialogChoice(false)); },
         amounts + QStringList{"[2024-03]"}},
        {"sign-off sheet with bank numbers", [] { return paySignSheet(PaySignKind::Bank); },
         {kEmployeeNo, kIdCard, kBankNo, "2501500000.00", "7504500000.00"}},
        {"sign-off sheet with departments", [] { return paySignSheet(PaySignKind::Dept); },
         {kEmployeeNo, "2501500000.00", "7504500000.00"}},
        {"yearly report", yearReport, {"2501500000.00", "7504500000.00", "90054000000.00"}},
    };
    // The PDFs live in a temporary directory removed when the test ends.
    QTemporaryDir dir;
    for (const WidePrintCase &c : cases) {
        SCOPED_TRACE(c.kind);
        const platform::LaidOutReport report = c.print();
        ASSERT_GE(report.pageCount(), 1);
        const QStringList drawn = report_wholeness::drawnStrings(report);
        for (const QString &value : c.wholeValues)
            EXPECT_TRUE(drawn.contains(value)) << value.toStdString();
        // The layout's mark for a text too wide for its box must not appear in place of any value.
        EXPECT_FALSE(drawn.contains(platform::textTooWideMark())) << "no value too wide for its column";
        const QString file = dir.filePath(QString::fromLatin1(c.kind) + QStringLiteral(".pdf"));
        ASSERT_TRUE(platform::writeReportPdf(report, file));
        const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
        // An empty word list is taken as pdftotext being absent; the skip ends the whole test, so
        // the remaining cases are not checked either.
        if (words.empty())
            GTEST_SKIP() << "pdftotext is not installed";
        // Each drawn string must be read back from the PDF as a whole, not split or cut.
        EXPECT_EQ(report_wholeness::brokenStrings(report, words), QStringList());
    }
}

TEST(WideValuesPrint, ThePaySlipsMonthAndEmployeeNumberShareTheirCellWithoutCoveringEachOther)
{
    // The month and the employee number share one cell, so the row heights tried include tight
    // ones where they could overlap.
    for (const int rowHeight : {23, 25, 30}) {
        PaySlipRequest r;
        r.month = QStringLiteral("2024-03");
        r.title = QStringLiteral("总部");
        r.rowHeight = rowHeight;
        // An empty dialog callback leaves the pay slips without a dialog choice.
        r.layout = choosePrintLayout(55, {});
        r.monthItems = kMonthItems;
        const platform::LaidOutReport report = laidOutForValues(r, layoutPaySlips);
        const platform::LaidOutPage &page = report.pages.at(0);
        // Each slip has one month label, one employee number and one value cell, so the three
        // slips on the first page give three of each.
        const std::vector<const platform::PlacedObject *> months = page.findAll(QStringLiteral("QRLbl_GztDate"));
        const std::vector<const platform::PlacedObject *> numbers = page.findAll(QStringLiteral("QRDBText3"));
        const std::vector<const platform::PlacedObject *> cells = page.findAll(QStringLiteral("QRShape13"));
        ASSERT_EQ(months.size(), 3u);
        ASSERT_EQ(numbers.size(), 3u);
        ASSERT_EQ(cells.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(rowHeight);
            const QRectF month = inkOf(*months[i]);
            const QRectF number = inkOf(*numbers[i]);
            EXPECT_FALSE(month.intersects(number)) << "the month's glyphs stay clear of the number's";
            // The addresses point into the page's list of objects, so a lower address means the
            // month, with its white ground, is drawn before the number.
            EXPECT_LT(months[i], numbers[i]) << "its white ground is drawn first and hides no digit";
            EXPECT_TRUE(cells[i]->rect.contains(month)) << "the month stands inside the value cell";
            EXPECT_TRUE(cells[i]->rect.contains(number));
            EXPECT_EQ(months[i]->text, "[2024-03]");
            // The numbers follow the rows' order, X001 to X003.
            EXPECT_EQ(numbers[i]->text, QStringLiteral("X00%1").arg(i + 1));
        }
    }
}
