// The pay sign-off sheets: their layout, their rows and their print from
// the salary report form and the payroll window.
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_renderer.h"
#include "platform/report/text_fit.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "wages_reports/report/fm_salary_rep.h"
#include "wages_reports/report/pay_sign_sheet_layout.h"
#include "wages_reports/report/salary_report_parts.h"
#include "wages_reports/wages_reports_windows.h"

#include "payroll/head_office_month.h"
#include "payroll/salary_manage_fixture.h"
#include "support/report_pdf_reading.h"
#include "salary_report_model_reading.h"
#include "report_form_fixture.h"
#include "support/report_wholeness.h"
#include "value_size_reading.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace salary_report_reading;
using platform::BandKind;
using wages_reports::PaySignKind;

using namespace report_form_testing;

namespace {

// The mask "#,##0.0" adds thousands separators and one decimal: 12345.25 prints as "12,345.3". The
// sheet number is empty unless given.
wages_reports::PaySignSheetRequest request(PaySignKind kind, const QString &sheetNo = QString())
{
    wages_reports::PaySignSheetRequest r;
    r.kind = kind;
    r.month = QStringLiteral("2006-05");
    r.deptName = QStringLiteral("财务部");
    r.userName = QStringLiteral("admin");
    r.sheetNo = sheetNo;
    r.today = QDate(2026, 12, 14);
    r.numberMask = QStringLiteral("#,##0.0");
    return r;
}

// The second employee has a null ID card and net pay and empty bank fields, so the tests can check
// that empties print blank and that a null net pay counts 0 in the total.
platform::DataSet twoEmployees()
{
    platform::DataSet rows({"sEmplyNo", "sName", "sIDCard", "sBankName", "sBankNo", "sDept", "sTitle", "ftotal"}, {});
    rows.appendRow({"A001", "李四", "110101199001011234", "工行", "6222000011112222", "财务部", "经理", 12345.25});
    rows.appendRow({"A002", "张三", QVariant(), "", "", "财务部", "会计", QVariant()});
    return rows;
}

platform::LaidOutPage laidOut(const platform::Report &report, const platform::DataSet &rows)
{
    platform::ReportData data;
    data.bind(QStringLiteral("AQMaster"), rows);
    // The layout reads its rows from the data set named "AQMaster".
    const platform::LaidOutReport laid = platform::layoutReport(report, data);
    EXPECT_EQ(laid.pageCount(), 1);
    return laid.pages.front();
}

// Lefts are measured from the page's left margin; a column without a field has only a heading.
struct ColumnCase {
    QString caption;
    double headingLeft, headingWidth;
    QString field; // empty: an empty column
    double valueLeft, valueWidth;
    Qt::Alignment valueAlignment;
    QStringList values; // the two rows
};

TEST(PaySignSheetLayout, BothKindsCarryTheirTitlesNumbersMakerLineAndDate)
{
    struct Case {
        PaySignKind kind;
        const char *title;
        platform::Orientation orientation;
    } cases[] = {
        {PaySignKind::Bank, "财务部2006年05月 工资发放签领单(附银行卡号)", platform::Orientation::Portrait},
        {PaySignKind::Dept, "财务部2006年05月 工资发放签领单", platform::Orientation::Portrait},
    };
    for (const Case &c : cases) {
        // The sheet number prints after "No.", so an empty one leaves just "No.".
        for (const QString &sheetNo : {QString(), QStringLiteral("0012")}) {
            const platform::Report report = wages_reports::layoutPaySignSheet(request(c.kind, sheetNo));
            EXPECT_EQ(report.title, QString::fromUtf8(c.title));
            const platform::LaidOutPage page = laidOut(report, twoEmployees());
            EXPECT_EQ(page.setup.paper, platform::PaperSize::A4);
            EXPECT_EQ(page.setup.orientation, c.orientation);
            EXPECT_EQ(textOf(page, "Title"), QString::fromUtf8(c.title));
            EXPECT_TRUE(page.find("Title")->font.bold);
            EXPECT_EQ(page.find("Title")->font.pointSize, 15);
            EXPECT_EQ(page.find("Title")->alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            EXPECT_EQ(textOf(page, "SheetNoCaption"), "编  号：");
            EXPECT_EQ(textOf(page, "SheetNo"), "No." + sheetNo);
            EXPECT_EQ(textOf(page, "Maker"), "制表人：admin     人事签字：       财务签字：       领导签字：");
            EXPECT_EQ(textOf(page, "MadeDate"), "制表日期：2026-12-14");
            // The positions below are measured from the margins, not from the paper's edge.
            const double left = page.setup.margins.left();
            const double top = page.setup.margins.top();
            EXPECT_EQ(page.find("SheetNo")->rect.topLeft(), QPointF(left + 73, top + 27));
            EXPECT_EQ(page.find("MadeDate")->rect.left(), left + 589);
            EXPECT_EQ(page.find("Maker")->rect.topLeft(), QPointF(left + 16, top + 50));
            const platform::PlacedObject *heading = page.find("HeadingRow");
            EXPECT_EQ(heading->rect, QRectF(left + 5, top + 70, 731, 23));
            EXPECT_EQ(heading->fill, wages_reports::menuColour());
        }
    }
}

TEST(PaySignSheetLayout, TheColumnsStandWhereDesignedWithTheirFieldsRulesAndBlankDates)
{
    const Qt::Alignment right = Qt::AlignRight;
    const QStringList noValues;
    // Columns both kinds share: number, net pay, and the signature and date columns, which have no
    // field.
    const QList<ColumnCase> shared = {
        {"员工编号", 8, 50, "sEmplyNo", 8, 50, right, {"A001", "A002"}},
        {"实发工资", 508, 69, "ftotal", 506, 72, right, {"12,345.3", ""}},
        {"签字", 584, 53, "", 0, 0, right, noValues},
        {"签领日期", 649, 76, "", 0, 0, right, noValues},
    };
    struct Case {
        PaySignKind kind;
        QList<ColumnCase> columns;
        // The x of each vertical rule, which must be the same in the heading band and the detail
        // band so the rules line up.
        std::vector<double> rules;
    } cases[] = {
        {PaySignKind::Bank,
         {{"员工姓名", 68, 50, "sName", 65, 56, Qt::AlignHCenter, {"李四", "张三"}},
          {"身份证号", 129, 121, "sIDCard", 126, 126, right, {"110101199001011234", ""}},
          {"银行卡名", 260, 58, "sBankName", 258, 62, right, {"工行", ""}},
          {"银行卡号", 327, 175, "sBankNo", 324, 179, right, {"6222000011112222", ""}}},
         {62, 123, 254, 322, 504, 580, 642}},
        {PaySignKind::Dept,
         {{"员工姓名", 98, 50, "sName", 95, 71, right, {"李四", "张三"}},
          {"所在部门", 184, 121, "sDept", 183, 170, right, {"财务部", "财务部"}},
          {"职务", 389, 61, "sTitle", 388, 113, right, {"经理", "会计"}}},
         {90, 176, 384, 504, 580, 642}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        platform::Report report = wages_reports::layoutPaySignSheet(request(c.kind));
        EXPECT_EQ(ruleLefts(band(report, BandKind::PageHeader)), c.rules);
        EXPECT_EQ(ruleLefts(band(report, BandKind::Detail)), c.rules);
        const platform::LaidOutPage page = laidOut(report, twoEmployees());
        const double left = page.setup.margins.left();
        QStringList captions;
        for (const ColumnCase &column : c.columns + shared) {
            SCOPED_TRACE(column.caption.toStdString());
            const platform::PlacedObject *heading = page.findText(column.caption);
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->rect.left() - left, column.headingLeft);
            EXPECT_EQ(heading->rect.width(), column.headingWidth);
            if (column.field.isEmpty())
                continue;
            const auto values = page.findAll(column.field);
            ASSERT_EQ(values.size(), 2u);
            EXPECT_EQ(values[0]->rect.left() - left, column.valueLeft);
            EXPECT_EQ(values[0]->rect.width(), column.valueWidth);
            EXPECT_EQ(values[0]->alignment & Qt::AlignHorizontal_Mask, column.valueAlignment);
            EXPECT_EQ(textsOf(page, column.field), column.values);
        }
        // The other kind's columns are not there.
        const char *other = c.kind == PaySignKind::Bank ? "sDept" : "sBankNo";
        EXPECT_EQ(page.find(QString::fromLatin1(other)), nullptr);
        // The receipt date is a blank date for each employee to fill in by hand.
        EXPECT_EQ(textsOf(page, "ReceiptDate"), QStringList({"    年  月  日", "    年  月  日"}));
        EXPECT_EQ(page.find("ReceiptDate")->rect.left() - left, 653);
        EXPECT_EQ(page.findAll("RowFrame").size(), 2u);
        EXPECT_EQ(page.find("RowFrame")->rect.width(), 732);
        // The total row: an empty net pay counts 0, in the sheet's mask.
        EXPECT_EQ(textOf(page, "TotalCaption"), "合  计");
        // 12345.25 + 0 for the null net pay gives "12,345.3" in the sheet's mask.
        EXPECT_EQ(textOf(page, "Total"), "12,345.3");
        EXPECT_EQ(page.find("Total")->rect.left() - left, 504);
        EXPECT_EQ(page.find("TotalRow")->fill, platform::colourFromExcel(12708095));
    }
    // Only 0 and 1 name a kind; any other number gives no value.
    EXPECT_EQ(wages_reports::paySignKindOf(0), PaySignKind::Bank);
    EXPECT_EQ(wages_reports::paySignKindOf(1), PaySignKind::Dept);
    EXPECT_FALSE(wages_reports::paySignKindOf(2).has_value());
    EXPECT_FALSE(wages_reports::paySignKindOf(-1).has_value());
}

// The widest values a company has: a ten-digit net pay, a long bank name,
// department and post, an ID card ending in X, a 19-digit bank account.
platform::DataSet wideEmployees()
{
    platform::DataSet rows({"sEmplyNo", "sName", "sIDCard", "sBankName", "sBankNo", "sDept", "sTitle", "ftotal"}, {});
    // The widest values: a ten-digit net pay, a long bank name, department and post, an ID card
    // ending in X and a 19-digit account.
    rows.appendRow({"A001", "欧阳修文", "11010119900101123X", "中国工商银行", "6222020200112233445",
                    "集团公司华东区域销售一部", "销售部经理助理", 1234567890.12});
    rows.appendRow({"A002", "张三", "110101199001011234", "工行", "6222000011112222", "财务部", "会计", 12345.25});
    return rows;
}

TEST(PaySignSheetLayout, EveryValueAndTheTotalPrintInOneSizeReadBackFromThePdf)
{
    // "Total" is the total's object name, checked along with the value fields.
    const QStringList values{"sEmplyNo", "sName", "sIDCard", "sBankName", "sBankNo", "sDept", "sTitle", "ftotal", "Total"};
    QTemporaryDir dir;
    for (const PaySignKind kind : {PaySignKind::Bank, PaySignKind::Dept}) {
        SCOPED_TRACE(int(kind));
        wages_reports::PaySignSheetRequest r = request(kind);
        r.numberMask = QStringLiteral("0.00");
        platform::ReportData data;
        data.bind(QStringLiteral("AQMaster"), wideEmployees());
        const platform::LaidOutReport report = platform::layoutReport(wages_reports::layoutPaySignSheet(r), data);
        ASSERT_EQ(report.pageCount(), 1);
        // 1234567890.12 + 12345.25 = 1234580235.37 under the mask "0.00".
        EXPECT_EQ(textOf(report.pages.front(), "Total"), "1234580235.37");
        const std::set<double> sizes = value_size_reading::laidOutSizes(report, values);
        EXPECT_EQ(sizes.size(), 1u) << "one size for the values and the total";
        EXPECT_GE(*sizes.begin(), platform::kMinimumReadablePointSize);

        const QString file = dir.filePath(QStringLiteral("sign%1.pdf").arg(int(kind)));
        ASSERT_TRUE(platform::writeReportPdf(report, file));
        const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
        if (words.empty())
            GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_EQ(report_wholeness::brokenStrings(report, words), QStringList());
        const value_size_reading::ReadSizes read = value_size_reading::read(report, values, words);
        EXPECT_EQ(read.unread, QStringList());
        // The sizes read back from the PDF may differ by less than 5% of the tallest.
        EXPECT_LT(read.spread(), 0.05 * read.tallest()) << "the PDF prints the values in more than one size";
    }
}

// The same month as the workbook tests: batch "5" of "2024-03" for the department "总部".
const SalaryReportMonth kMonth{QStringLiteral("2024-03"), QStringLiteral("5"), QStringLiteral("1"),
                               QStringLiteral("总部"),  QStringLiteral("01"), QStringLiteral("admin"),
                               QString()};

class PaySignSheetPrintTest : public ReportFormFixture {
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        standardMonth();
        // Rows of the same employees that the sheet leaves out.
        addRow(1, {6, 1, QStringLiteral("2024-03")}, {1, 1, 111});
        addRow(1, {5, 2, QStringLiteral("2024-03")}, {1, 1, 222});
        addRow(2, {5, 1, QStringLiteral("2024-02")}, {1, 1, 333});
        // A fixed clock makes the made date read 2024-04-02.
        platform::Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
    }

    TFmSalaryRep *newForm()
    {
        FmSalaryRep = MakeSalaryReportForm();
        // qobject_cast gives null when the registered factory made another form type, which the
        // test checks.
        return qobject_cast<TFmSalaryRep *>(FmSalaryRep.data());
    }
};

TEST_F(PaySignSheetPrintTest, TheSheetListsTheSubtreesMonthInOrderWithItsTotalAndFreesTheFormWhenClosed)
{
    TFmSalaryRep *form = newForm();
    ASSERT_NE(form, nullptr);
    // Number descending puts A002 (张三) before A001 (李四).
    form->OrderField = QStringLiteral("sEmplyNo DESC");
    form->PrintPaySignSheet(kMonth, 1);
    platform::ReportPreviewWindow *preview = openPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "总部2024年03月 工资发放签领单");
    EXPECT_EQ(preview->report().title, "总部2024年03月 工资发放签领单");
    // Although the sheet leaves the form idle, closing its preview still frees the form.
    EXPECT_FALSE(FmSalaryRep->ReportBusy()) << "the sheet does not set the busy flag";
    const platform::LaidOutPage &page = preview->report().pages.front();
    EXPECT_EQ(textsOf(page, "sName"), QStringList({"张三", "李四"})); // 王五 of 02 is not in the subtree
    EXPECT_EQ(textsOf(page, "sDept"), QStringList({"部门0101", "部门01"}));
    // Two decimals under the default mask, and 3200 + 2600.50 = 5800.50.
    EXPECT_EQ(textsOf(page, "ftotal"), QStringList({"3200.00", "2600.50"}));
    EXPECT_EQ(textOf(page, "Total"), "5800.50");
    EXPECT_EQ(textOf(page, "MadeDate"), "制表日期：2024-04-02");
    EXPECT_EQ(textOf(page, "SheetNo"), "No.");
    preview->close();
    flushDeletes();
    EXPECT_TRUE(FmSalaryRep.isNull());
}

TEST_F(PaySignSheetPrintTest, TheTotalCoversEveryPageAndTheSheetSavesAsPdf)
{
    // Sixty more employees in the sub-department "0101", each paid 10.25 in the shown month, so
    // the sheet lists 2 + 60 = 62 rows across several pages.
    for (int id = 100; id < 160; ++id) {
        addEmployee(id, QStringLiteral("C%1").arg(id), QStringLiteral("员工%1").arg(id), QStringLiteral("0101"));
        addRow(id, month, {1, 1, 10.25});
    }
    TFmSalaryRep *form = newForm();
    const QString savedMask = SalaryNumberMask;
    // The print reads the global mask when it runs, so it is swapped only around this call.
    SalaryNumberMask = QStringLiteral("0.0"); // as a confirmed print settings dialog leaves it
    form->PrintPaySignSheet(kMonth, 0);
    SalaryNumberMask = savedMask;
    platform::ReportPreviewWindow *preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const platform::LaidOutReport &report = preview->report();
    ASSERT_GE(report.pageCount(), 2);
    int rows = 0;
    for (const platform::LaidOutPage &page : report.pages) {
        rows += int(page.findAll("sName").size());
        EXPECT_EQ(textOf(page, "Title"), "总部2024年03月 工资发放签领单(附银行卡号)");
        EXPECT_NE(page.findText("身份证号"), nullptr) << "the heading on every page";
    }
    EXPECT_EQ(rows, 62);
    // The total shows only on the last page.
    EXPECT_EQ(textOf(report.pages.front(), "Total"), "<none>");
    // 60 × 10.25 = 615 is added to 5800.5, and the mask "0.0" keeps one decimal.
    EXPECT_EQ(textOf(report.pages.back(), "Total"), "6415.5"); // 3200 + 2600.5 + 60 × 10.25

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sign.pdf"));
    ASSERT_TRUE(preview->savePdf(file));
    EXPECT_EQ(report_pdf_reading::pageCount(file), report.pageCount());
    const QString text = report_pdf_reading::text(file);
    // The text is empty when pdftotext is missing, so the title is checked only when it can be
    // read.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("总部2024年03月 工资发放签领单(附银行卡号)"))) << text.toStdString();
    }
}

TEST_F(PaySignSheetPrintTest, AnUnknownKindShowsNothingAndFreesTheForm)
{
    // Neither number names a kind: no preview, no dialog, and the form still frees itself.
    for (const int kind : {2, -1}) {
        newForm()->PrintPaySignSheet(kMonth, kind);
        EXPECT_EQ(openPreview(), nullptr);
        flushDeletes();
        EXPECT_TRUE(FmSalaryRep.isNull());
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PaySignSheetPrintTest, ThePayrollWindowPrintsBothSheetsOfTheShownMonth)
{
    window = openHeadOfficeMonth();
    // Triggers the print menu action with this text after checking it is enabled, and fails the
    // test if no action has that text.
    const auto trigger = [this](const QString &text) {
        for (QAction *a : window->MenuPrint->actions())
            if (a->text() == text) {
                EXPECT_TRUE(a->isEnabled());
                a->trigger();
                return;
            }
        ADD_FAILURE() << text.toStdString();
    };
    const struct {
        const char *menu;
        const char *title;
        const char *column;
    } cases[] = {
        {"7、工资发放签领表(附银行卡号)", "总部2024年03月 工资发放签领单(附银行卡号)", "sBankNo"},
        {"8、工资发放签领表(附部门信息)", "总部2024年03月 工资发放签领单", "sTitle"},
    };
    for (const auto &c : cases) {
        trigger(QString::fromUtf8(c.menu));
        platform::ReportPreviewWindow *preview = openPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), QString::fromUtf8(c.title));
        // The kind's own column holds one value for each of the month's two employees.
        EXPECT_EQ(preview->report().pages.front().findAll(QString::fromLatin1(c.column)).size(), 2u);
        preview->close();
        flushDeletes();
        EXPECT_TRUE(FmSalaryRep.isNull());
    }
}

} // namespace
