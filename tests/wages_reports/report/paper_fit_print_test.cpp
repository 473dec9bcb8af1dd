// The salary sheet and the pay slips of a month with twenty items and the
// widest values a company has, on A4 across and upright: every ticked column
// prints with its caption, every value whole inside the paper and between
// its rules, and the values of a print in one size.
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "platform/report/text_fit.h"
#include "wages_reports/report/pay_slip_layout.h"
#include "wages_reports/report/salary_report_parts.h"
#include "wages_reports/report/salary_sheet_layout.h"

#include "support/report_pdf_reading.h"
#include "support/report_wholeness.h"

#include <QTemporaryDir>
#include <optional>
#include <set>
#include <gtest/gtest.h>

using namespace wages_reports;

namespace {

// Twenty item captions; item k (1-based) reads the field fItemk.
const QStringList kItems = {"基本工资", "岗位工资", "工龄工资", "绩效工资", "加班工资", "交通补贴", "伙食补贴",
                            "通讯补贴", "住房补贴", "高温补贴", "养老保险", "医疗保险", "失业保险", "住房公积金",
                            "病假扣款", "事假扣款", "奖金",     "应发工资", "个人所得税", "实发工资"};
const QString kDept = QStringLiteral("集团公司华东区域销售一部");
const QString kName = QStringLiteral("欧阳司马长孙慕");
const QString kIdCard = QStringLiteral("11010119900101123X");
const QString kBankNo = QStringLiteral("6222020200112233445");
constexpr int kRows = 4;

struct EmployeeField {
    const char *caption;
    const char *field;
};
// The three employee columns serve both as dialog columns and as salary list columns.
const EmployeeField kEmployeeFields[] = {{"身份证号", "sIDCard"}, {"银行账号", "sBankNo"}, {"部门", "sDept"}};

// Alternates on the parity of row + item: row 0 item 1 gives 1234567890.12, row 0 item 2 gives
// -999999999.99, so over four rows each item has two of each value.
double amount(int row, int item) { return (row + item) % 2 ? 1234567890.12 : -999999999.99; }

QString itemField(int k) { return QStringLiteral("fItem%1").arg(k); }

platform::DataSet salaryRows()
{
    QStringList fields{"iEmplyID", "sEmplyNo", "sName", "sSex", "sDept", "sIDCard", "sBankNo"};
    for (int k = 1; k <= kItems.size(); ++k)
        fields << itemField(k);
    platform::DataSet rows(fields, {});
    for (int i = 0; i < kRows; ++i) {
        // Employee numbers are padded to four digits, E0001 to E0004; names are kName followed by
        // the row index.
        QVariantList row{i + 1, QStringLiteral("E%1").arg(i + 1, 4, 10, QLatin1Char('0')), kName + QString::number(i),
                         "男", kDept, kIdCard, kBankNo};
        for (int k = 1; k <= kItems.size(); ++k)
            row << amount(i, k);
        rows.appendRow(row);
    }
    return rows;
}

// The values a print shows: each row's amounts, the employee fields and the totals.
QStringList expectedValues(bool withEmployeeFields, bool withTotals)
{
    // Both amounts appear in every print, so they lead the list.
    QStringList values{"1234567890.12", "-999999999.99"};
    for (int i = 0; i < kRows; ++i) {
        values << QStringLiteral("E%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        if (withEmployeeFields)
            values << kName + QString::number(i);
    }
    if (withEmployeeFields)
        values << kDept << kIdCard << kBankNo;
    if (withTotals) {
        for (int k = 1; k <= kItems.size(); ++k) {
            double total = 0;
            for (int i = 0; i < kRows; ++i)
                total += amount(i, k);
            // With two of each amount per item every total is 2 × (1234567890.12 − 999999999.99) =
            // 469135780.26, the same for all twenty items.
            values << QString::number(total, 'f', 2);
        }
    }
    // The twenty equal totals collapse into one entry here.
    values.removeDuplicates();
    return values;
}

// The dialog's choice: the three employee rows and the twenty items, on A4
// upright (orientation 1) or across (0).
DialogPrintSettings dialogChoice(int orientation, bool customWidths, bool employeeRows)
{
    // Employee columns, when asked for, take indices 0 to 2 and the items follow; each column is
    // 55 wide, and only the items carry a Sum total.
    DialogPrintSettings d;
    d.title = QStringLiteral("总部2024年03月 工资单");
    d.orientationIndex = orientation;
    d.customWidths = customWidths;
    d.signatureColumn = true;
    int index = 0;
    if (employeeRows)
        for (const EmployeeField &e : kEmployeeFields)
            d.columns << PrintColumn{QString::fromUtf8(e.caption), QString::fromLatin1(e.field), QString(), 55, index++};
    for (int k = 1; k <= kItems.size(); ++k)
        d.columns << PrintColumn{kItems.at(k - 1), itemField(k), QStringLiteral("Sum(%1)").arg(itemField(k)), 55,
                                 index++};
    return d;
}

payroll::ListEmColumns listColumns()
{
    // Fills the first three slots of the list columns with the employee fields, in order.
    payroll::ListEmColumns columns;
    int i = 0;
    for (const EmployeeField &e : kEmployeeFields)
        columns[size_t(i++)] = {QString::fromUtf8(e.caption), QString::fromLatin1(e.field)};
    return columns;
}

// Laid out as the salary report form prepares a print: once for its fields,
// then with the widths its values need at the print's size.
template <typename Request, typename Layout>
platform::LaidOutReport laidOutForValues(Request r, Layout layout)
{
    const platform::DataSet rows = salaryRows();
    // The mask and the font size come from the dialog when it was chosen, otherwise from the
    // request, so the widths are measured at the size the print will use.
    const QString mask = r.layout.dialog ? r.layout.dialog->numberMask : r.numberMask;
    const int size = r.layout.dialog ? r.layout.dialog->fontSize : r.fontSize;
    // itemValueWidths measures the bound values under that mask and size, and the layout then
    // sizes its columns from them.
    r.valueWidths = itemValueWidths(rows, rows.fields(), mask, size);
    SalaryReportLayout laid = layout(r);
    // The head count is set from the rows before laying out, so the report is laid out once the
    // count is known.
    setHeadCount(laid, rows.rowCount());
    platform::ReportData data;
    // The layouts read their rows from the data set named "AQMaster".
    data.bind(QStringLiteral("AQMaster"), rows);
    return platform::layoutReport(laid.report, data);
}

platform::LaidOutReport salarySheet(std::optional<DialogPrintSettings> dialog)
{
    SalarySheetRequest r;
    r.month = QStringLiteral("2024-03");
    r.deptName = QStringLiteral("总部");
    r.userName = QStringLiteral("admin");
    r.sheetNo = QStringLiteral("A0012");
    r.today = QDate(2026, 12, 14);
    r.footerText = QStringLiteral("财务部制");
    // The lambda hands choosePrintLayout the dialog choice, or nullopt for the layout without the
    // dialog.
    r.layout = choosePrintLayout(55, [dialog] { return dialog; });
    r.employeeColumns = listColumns();
    r.monthItems = kItems;
    return laidOutForValues(r, layoutSalarySheet);
}

platform::LaidOutReport paySlips(std::optional<DialogPrintSettings> dialog)
{
    PaySlipRequest r;
    r.month = QStringLiteral("2024-03");
    r.title = QStringLiteral("总部");
    r.layout = choosePrintLayout(55, [dialog] { return dialog; });
    r.monthItems = kItems;
    return laidOutForValues(r, layoutPaySlips);
}

bool isPlacedRule(const platform::PlacedObject &o)
{
    // A rectangle framed only on its left side is a vertical rule between two columns.
    return o.kind == platform::ObjectKind::Rectangle && o.frame.sides == platform::FrameLeft;
}

// A line for each value that stands over a rule of its line or closer than a
// clear gap to it, or whose box leaves the frame of its line.
QStringList valuesOutsideTheirCells(const platform::LaidOutReport &report)
{
    // A value must keep at least this distance from every rule of its line.
    constexpr double clearGap = 1;
    QStringList found;
    for (int p = 0; p < report.pageCount(); ++p) {
        const platform::LaidOutPage &page = report.pages[size_t(p)];
        for (const platform::PlacedObject &o : page.objects) {
            // Only visible values of the value fit group are checked; captions and blanks are
            // skipped.
            if (o.kind != platform::ObjectKind::Text || o.fitGroup != kValueFitGroup || o.text.trimmed().isEmpty())
                continue;
            const double width = platform::measureTextWidth(o.text, o.font);
            // The text's left edge comes from the alignment within the padded rect: right-aligned
            // text 40 wide whose inner right is 200 starts at 160.
            const QRectF inner = o.rect.adjusted(o.padding, 0, -o.padding, 0);
            double left = inner.left();
            if (o.alignment & Qt::AlignRight)
                left = inner.right() - width;
            else if (o.alignment & Qt::AlignHCenter)
                left = inner.center().x() - width / 2;
            const double right = left + width;
            const double middle = o.rect.center().y();
            const QString where = QStringLiteral("page %1 \"%2\"").arg(p + 1).arg(o.text);
            bool framed = false;
            for (const platform::PlacedObject &r : page.objects) {
                // Only rectangles that span the value's vertical middle belong to its line.
                if (r.kind != platform::ObjectKind::Rectangle || r.rect.top() > middle || r.rect.bottom() < middle)
                    continue;
                // A rule whose x lies between left − 1 and right + 1 crosses the text or comes
                // closer than the gap.
                if (isPlacedRule(r) && r.rect.left() > left - clearGap && r.rect.left() < right + clearGap)
                    found << where + QStringLiteral(": the rule at %1 stands on it (%2..%3)")
                                         .arg(r.rect.left())
                                         .arg(left)
                                         .arg(right);
                // The line's frame must reach past both ends of the text, strictly.
                if (r.frame.sides == platform::FrameAll && r.rect.left() < left && r.rect.right() > right)
                    framed = true;
            }
            if (!framed)
                found << where + QStringLiteral(": outside the frame of its line");
        }
    }
    return found;
}

std::set<double> valueSizes(const platform::LaidOutReport &report)
{
    std::set<double> sizes;
    for (const platform::LaidOutPage &page : report.pages)
        for (const platform::PlacedObject &o : page.objects)
            if (o.kind == platform::ObjectKind::Text && o.fitGroup == kValueFitGroup && !o.text.isEmpty())
                sizes.insert(o.font.pointSize);
    return sizes;
}

QStringList objectsOffThePaper(const platform::LaidOutReport &report)
{
    QStringList found;
    for (int p = 0; p < report.pageCount(); ++p) {
        const platform::LaidOutPage &page = report.pages[size_t(p)];
        // The paper runs from the origin to the page's paper size, and any object not fully inside
        // it is listed.
        const QRectF paper(QPointF(0, 0), page.setup.paperSize());
        for (const platform::PlacedObject &o : page.objects)
            if (!paper.contains(o.rect))
                found << QStringLiteral("page %1 %2 \"%3\"").arg(p + 1).arg(o.name, o.text);
    }
    return found;
}

QStringList squeezedAll(const QStringList &texts)
{
    QStringList all;
    for (const QString &t : texts)
        all << report_wholeness::squeezed(t);
    return all;
}

struct PrintCase {
    const char *kind;
    platform::LaidOutReport (*print)();
    QStringList captions;
    QStringList values;
    bool sheet;
};

QStringList withEmployeeCaptions(QStringList captions)
{
    for (const EmployeeField &e : kEmployeeFields)
        captions << QString::fromUtf8(e.caption);
    return captions;
}

} // namespace

TEST(PaperFitPrint, EveryTickedColumnPrintsWholeInsideThePaperWithOneValueSize)
{
    // The sheet adds the number, the name and the signature column; the slips show only the items
    // with the number and the name.
    const QStringList sheetCaptions = withEmployeeCaptions(kItems) << "员工编号" << "员工姓名" << "签名";
    const QStringList dialogCaptions = withEmployeeCaptions(kItems) << "员工编号" << "员工姓名";
    const QStringList slipCaptions = QStringList(kItems) << "员工编号" << "员工姓名";
    const PrintCase cases[] = {
        {"salary sheet", [] { return salarySheet(std::nullopt); }, sheetCaptions, expectedValues(true, true), true},
        {"salary sheet in the dialog's layout, across", [] { return salarySheet(dialogChoice(0, false, false)); },
         QStringList(kItems) << "员工编号" << "员工姓名" << "身份证号" << "银行账号" << "部门",
         expectedValues(true, true), true},
        {"salary sheet in the dialog's layout, upright", [] { return salarySheet(dialogChoice(1, false, false)); },
         QStringList(kItems) << "员工编号" << "员工姓名" << "身份证号" << "银行账号" << "部门",
         expectedValues(true, true), true},
        {"salary sheet in the dialog's widths, across", [] { return salarySheet(dialogChoice(0, true, true)); },
         QStringList(dialogCaptions) << "签名", expectedValues(true, true), true},
        {"salary sheet in the dialog's widths, upright", [] { return salarySheet(dialogChoice(1, true, true)); },
         QStringList(dialogCaptions) << "签名", expectedValues(true, true), true},
        {"pay slips", [] { return paySlips(std::nullopt); }, slipCaptions, expectedValues(false, false), false},
        {"pay slips, across", [] { return paySlips(dialogChoice(0, false, false)); }, slipCaptions,
         expectedValues(false, false), false},
        {"pay slips, upright", [] { return paySlips(dialogChoice(1, false, false)); }, slipCaptions,
         expectedValues(false, false), false},
    };
    QTemporaryDir dir;
    for (const PrintCase &c : cases) {
        SCOPED_TRACE(c.kind);
        const platform::LaidOutReport report = c.print();
        ASSERT_GE(report.pageCount(), 1);
        // Every string the report draws, squeezed like the captions and values they are checked
        // against.
        const QStringList drawn = squeezedAll(report_wholeness::drawnStrings(report));
        for (const QString &caption : c.captions)
            EXPECT_TRUE(drawn.contains(report_wholeness::squeezed(caption))) << caption.toStdString();
        for (const QString &value : c.values)
            EXPECT_TRUE(drawn.contains(report_wholeness::squeezed(value))) << value.toStdString();
        // The too-wide mark stands in for a value that could not fit, so it must not be drawn
        // anywhere.
        EXPECT_FALSE(drawn.contains(platform::textTooWideMark()));
        EXPECT_EQ(objectsOffThePaper(report), QStringList());
        EXPECT_EQ(valuesOutsideTheirCells(report), QStringList());
        const std::set<double> sizes = valueSizes(report);
        EXPECT_EQ(sizes.size(), 1u) << "one size for every value of the print";
        if (c.sheet) {
            // The sheet's one value size must not fall below the minimum readable size.
            EXPECT_GE(*sizes.begin(), platform::kMinimumReadablePointSize);
            // A wide sheet continues across pages, and every page must keep the number column and
            // its own page number.
            for (int p = 0; p < report.pageCount(); ++p) {
                SCOPED_TRACE(p + 1);
                const platform::LaidOutPage &page = report.pages[size_t(p)];
                EXPECT_NE(page.findText(QStringLiteral("员工编号")), nullptr) << "every page across has the number";
                EXPECT_NE(page.findText(QStringLiteral("页码:")), nullptr);
                EXPECT_NE(page.findText(QString::number(p + 1)), nullptr) << "the page number";
            }
        }

        // One PDF per case, named after its kind, in a temporary folder.
        const QString file = dir.filePath(QString::fromUtf8(c.kind) + QStringLiteral(".pdf"));
        ASSERT_TRUE(platform::writeReportPdf(report, file));
        const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
        // GTEST_SKIP ends the whole test, so the later cases are not run either when pdftotext is
        // missing.
        if (words.empty())
            GTEST_SKIP() << "pdftotext is not installed";
        // brokenStrings compares the words read back from the PDF with the strings the report
        // draws.
        EXPECT_EQ(report_wholeness::brokenStrings(report, words), QStringList());
    }
}
