// The yearly statistics report of the salary report form, as the payroll
// window's department year report and the data module's per-employee
// summary show it.
#include "core/yearsalary/salary_report_form.h"
#include "payroll/manage/frm_salary_manage.h"
#include "platform/clock.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_renderer.h"
#include "platform/report/text_fit.h"
#include "wages_reports/report/fm_salary_rep.h"
#include "wages_reports/report/year_report_layout.h"
#include "wages_reports/wages_reports_windows.h"

#include "payroll/salary_manage_fixture.h"
#include "support/report_pdf_reading.h"
#include "salary_report_model_reading.h"
#include "report_form_fixture.h"
#include "support/report_wholeness.h"
#include "value_size_reading.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace salary_report_reading;

using namespace report_form_testing;

namespace {

QString monthText(const platform::LaidOutPage &page, int month, int row)
{
    return textsOf(page, QStringLiteral("QRDBText") + QString::number(month + 5)).value(row, QStringLiteral("<none>"));
}

// The objects printing a row's caption and values and the totals.
QStringList yearValueNames()
{
    // QRLabel27 is the row caption; the twelve QRDBText objects are the month values.
    QStringList names{QStringLiteral("QRLabel27")};
    for (int k = 6; k <= 17; ++k)
        names << QStringLiteral("QRDBText%1").arg(k);
    // As the department test reads them, QRExpr0 is each row's total, QRExpr1 to QRExpr12 the
    // month totals and QRExpr13 the grand total.
    for (int k = 0; k <= 13; ++k)
        names << QStringLiteral("QRExpr%1").arg(k);
    return names;
}

// Lays out the yearly report straight from prepared settings and rows, with no window, and checks
// that one ten-digit December keeps every caption, value and total at a single point size no
// smaller than the readable minimum, then repeats the check on the words read back from a written
// PDF.
TEST(YearReportLayout, CaptionsValuesAndTotalsPrintInOneSizeReadBackFromThePdf)
{
    // A department's December of ten digits beside ordinary months, as the
    // department report and the employee's years both print them.
    YearReportSettings settings = YearReportSettings::designed();
    // The report title and the title label get the same text, so both show this caption.
    settings.reportTitle = settings.titleLabel = QStringLiteral("总部2024年工资统计报表");
    QStringList fields{QStringLiteral("sItemName")};
    for (int m = 1; m <= 12; ++m)
        fields << QStringLiteral("Total%1").arg(m);
    // Columns sItemName and Total1 to Total12, with no rows until the two appends below.
    platform::DataSet rows(fields, {});
    QVariantList own{QStringLiteral("总部")};
    QVariantList sales{QStringLiteral("集团公司华东区域销售一部")};
    for (int m = 1; m <= 12; ++m) {
        // The own row grows by month, e.g. month 12 holds 12006.
        own << 1000.5 * m;
        // The sales row holds 2000 in every month but December, whose 1234567890.12 is the widest
        // value on the page.
        sales << (m == 12 ? 1234567890.12 : 2000.0);
    }
    rows.appendRow(own);
    rows.appendRow(sales);
    const wages_reports::PreparedSalaryReport prepared =
        wages_reports::prepareYearReport(settings, rows, QDate(2025, 1, 2));
    const platform::LaidOutReport report = platform::layoutReport(prepared.report, prepared.data);
    ASSERT_EQ(report.pageCount(), 1);
    // Row index 1 is the sales row, so its December must print in full rather than shortened.
    EXPECT_EQ(monthText(report.pages.front(), 12, 1), "1234567890.12");
    // A std::set keeps each distinct point size once, so a single element means every named object
    // shares one size.
    const std::set<double> sizes = value_size_reading::laidOutSizes(report, yearValueNames());
    EXPECT_EQ(sizes.size(), 1u) << "one size for the captions, values and totals";
    EXPECT_GE(*sizes.begin(), platform::kMinimumReadablePointSize);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("year.pdf"));
    ASSERT_TRUE(platform::writeReportPdf(report, file));
    const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
    // An empty word list is taken to mean the PDF text tool is missing, and the PDF half is
    // skipped rather than failed.
    if (words.empty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(report_wholeness::brokenStrings(report, words), QStringList());
    const value_size_reading::ReadSizes read = value_size_reading::read(report, yearValueNames(), words);
    EXPECT_EQ(read.unread, QStringList());
    // The sizes read from the PDF may differ by less than 5% of the tallest one; a tallest of 10
    // pt allows a spread under 0.5 pt.
    EXPECT_LT(read.spread(), 0.05 * read.tallest()) << "the PDF prints the values in more than one size";
}

// What the modal preview showed, read while it was open.
struct SeenPreview {
    // Stays false when no modal preview was answered, which the ASSERT_TRUE checks in the tests
    // rely on.
    bool shown = false;
    QString caption;
    platform::LaidOutReport report;
    // Keeps Idle when FmSalaryRep is null while the preview is open.
    YearReportState state = YearReportState::Idle;
    // Set only when expectPreview is asked to close the preview itself.
    bool closedByItsButton = false;
};

class YearReportTest : public ReportFormFixture {
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        // The fixed clock is what the department report prints as its generation date,
        // "2025-01-20".
        platform::Clock::setFixed(QDateTime(QDate(2025, 1, 20), QTime(8, 0)));
    }

    // Each pay row uses the same two leading keys, 1 and 1, together with the month text and a
    // single item amount.
    void pay(int employee, const QString &date, double total) { addRow(employee, {1, 1, date}, {total}); }

    // Answers the next modal preview: reads it, then closes it with its own
    // button (or leaves that to the dialog's result).
    void expectPreview(SeenPreview &seen, bool closeWithButton = true)
    {
        // The lambda reads the modal dialog while it is still open; QDialog::Accepted is the
        // answer handed to the fixture's dialog queue.
        dialogs.answerModal(QDialog::Accepted, [&seen, closeWithButton](QDialog &d) {
            auto *preview = d.findChild<platform::ReportPreviewWindow *>();
            ASSERT_NE(preview, nullptr);
            seen.shown = true;
            seen.caption = d.windowTitle();
            seen.report = preview->report();
            if (FmSalaryRep)
                seen.state = FmSalaryRep->yearReportState();
            if (closeWithButton) {
                preview->close();
                // True only if closing the preview window left the dialog with an Accepted result.
                seen.closedByItsButton = d.result() == QDialog::Accepted;
            }
        });
    }

    void openPayroll()
    {
        window = std::make_unique<TFrmSalaryManage>();
        // The global FrmSalaryManage is pointed at the fixture-owned window, so code that reaches
        // the payroll window through it finds this one.
        FrmSalaryManage = window.get();
    }
};

// 总部 (01) with its own staff, 财务科 (0101) with a sub-group, 销售科 (0102)
// without pay; 2024's months as the rows carry them.
TEST_F(YearReportTest, TheDepartmentReportCaptionsItsFirstRowAndTotalsRowsAndMonths)
{
    addDept("01", "总部");
    addDept("0101", "财务科");
    addDept("010101", "出纳组");
    addDept("0102", "销售科");
    addEmployee(1, "A1", "甲", "01");
    addEmployee(2, "A2", "乙", "0101");
    addEmployee(3, "A3", "丙", "010101");
    // 总部's own row gets 1000 in January and 1200.5 in March, giving a row total of 2200.50.
    pay(1, "2024-01", 1000);
    pay(1, "2024-03", 1200.5);
    pay(2, "2024-01", 800);
    // 出纳组 sits under 财务科, so its 99.99 is counted in 财务科's row: 800 + 99.99 = 899.99.
    pay(3, "2024-12", 99.99);
    // A 2023 row must enter no 2024 total: January stays 1000 + 800 = 1800.
    pay(2, "2023-01", 5000); // another year

    openPayroll();
    SeenPreview seen;
    expectPreview(seen);
    window->ShowDeptYearReport("01", "总部", "2024");
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.closedByItsButton) << "the preview's close button ends the modal preview";
    EXPECT_EQ(seen.caption, "总部2024年工资统计报表");
    EXPECT_EQ(seen.report.title, "总部2024年工资统计报表");
    EXPECT_EQ(seen.state, YearReportState::Previewing);
    // The form must be released and the master query closed once the modal preview returns.
    EXPECT_TRUE(FmSalaryRep.isNull()) << "released after the preview";
    EXPECT_FALSE(DMhrms->AQMaster.isActive());

    ASSERT_EQ(seen.report.pageCount(), 1);
    const platform::LaidOutPage &page = seen.report.pages.front();
    EXPECT_EQ(page.setup.orientation, platform::Orientation::Landscape);
    EXPECT_EQ(textOf(page, "QRLabel11"), "总部2024年工资统计报表");
    EXPECT_EQ(textOf(page, "QRLabel12"), "部   门");
    EXPECT_EQ(textOf(page, "DateCaption"), "报表生成日期");
    EXPECT_EQ(textOf(page, "ReportDate"), "2025-01-20");
    // The first row's caption is "本部直属" rather than the department's name; 出纳组 has no row of its
    // own, and 销售科 keeps a row although nobody in it was paid.
    EXPECT_EQ(textsOf(page, "QRLabel27"), QStringList({"本部直属", "财务科", "销售科"}));
    EXPECT_EQ(monthText(page, 1, 0), "1000.00");
    EXPECT_EQ(monthText(page, 1, 1), "800.00");
    EXPECT_EQ(monthText(page, 1, 2), "") << "an empty month shows no value";
    EXPECT_EQ(monthText(page, 3, 0), "1200.50");
    EXPECT_EQ(monthText(page, 12, 1), "99.99");
    EXPECT_EQ(textsOf(page, "QRExpr0"), QStringList({"2200.50", "899.99", "0.00"}));
    EXPECT_EQ(textOf(page, "QRExpr1"), "1800.00");
    EXPECT_EQ(textOf(page, "QRExpr2"), "0.00");
    EXPECT_EQ(textOf(page, "QRExpr3"), "1200.50");
    EXPECT_EQ(textOf(page, "QRExpr12"), "99.99");
    // The grand total is the sum of the row totals: 2200.50 + 899.99 + 0.00 = 3100.49.
    EXPECT_EQ(textOf(page, "QRExpr13"), "3100.49");
    EXPECT_EQ(textOf(page, "TotalCaption"), "合   计");
    QStringList headings;
    for (int m = 1; m <= 12; ++m)
        headings << textOf(page, QStringLiteral("MonthHeading") + QString::number(m));
    EXPECT_EQ(headings.first(), "1 月");
    EXPECT_EQ(headings.last(), "12 月");
    EXPECT_EQ(textOf(page, "TotalHeading"), "小    计");
    // The designed places of a month's value and the row total.
    const double left = page.setup.margins.left();
    // Positions are measured from the left margin, so these compare with the designed offsets
    // whatever margin the page setup holds.
    EXPECT_EQ(page.find("QRDBText6")->rect.left() - left, 121);
    EXPECT_EQ(page.find("QRDBText17")->rect.left() - left, 904);
    EXPECT_EQ(page.find("QRExpr0")->rect.left() - left, 977);
    EXPECT_EQ(page.find("QRLabel27")->rect.left() - left, 10);
}

TEST_F(YearReportTest, OnlyTheVeryFirstRowIsTheDepartmentsOwnOverSeveralPagesAndWithoutOwnStaff)
{
    addDept("01", "总部");
    for (int k = 1; k <= 40; ++k) {
        // k is zero-padded to two digits, e.g. k = 7 gives code "0107" and name "科室07".
        const QString code = QStringLiteral("01%1").arg(k, 2, 10, QLatin1Char('0'));
        addDept(code, QStringLiteral("科室%1").arg(k, 2, 10, QLatin1Char('0')));
        addEmployee(k, QStringLiteral("E%1").arg(k), QStringLiteral("员工%1").arg(k), code);
        pay(k, "2024-02", 10);
    }
    openPayroll();
    SeenPreview seen;
    // The preview is not closed by its button here; its end is left to the dialog's result.
    expectPreview(seen, false);
    window->ShowDeptYearReport("01", "总部", "2024");
    ASSERT_GE(seen.report.pageCount(), 2);
    QStringList captions;
    for (const platform::LaidOutPage &page : seen.report.pages) {
        EXPECT_EQ(textOf(page, "QRLabel11"), "总部2024年工资统计报表") << "the title on every page";
        captions << textsOf(page, "QRLabel27");
    }
    // 41 captions are 1 own row plus the 40 sub-departments, counted over every page.
    ASSERT_EQ(captions.size(), 41);
    EXPECT_EQ(captions.first(), "本部直属");
    EXPECT_EQ(captions.count(QStringLiteral("本部直属")), 1);
    // The second page's first caption must be the one right after the last caption of the first
    // page, so no row is repeated or skipped at the page break.
    EXPECT_EQ(textsOf(seen.report.pages[1], "QRLabel27").first(), captions.at(textsOf(seen.report.pages[0], "QRLabel27").size()));
    EXPECT_EQ(captions.at(1), "科室01");
    EXPECT_EQ(monthText(seen.report.pages.front(), 2, 0), "") << "no staff of its own";
    // The February total is 40 × 10 = 400.00, and it prints only on the last page.
    EXPECT_EQ(textOf(seen.report.pages.back(), "QRExpr2"), "400.00");
    EXPECT_EQ(textOf(seen.report.pages.front(), "QRExpr2"), "<none>") << "the totals after the last row";
    EXPECT_TRUE(FmSalaryRep.isNull());
}

TEST_F(YearReportTest, TheEmployeeReportShowsItsYearsAndOnlyThePresentMonths)
{
    addDept("01", "总部");
    addEmployee(5, "A5", "赵六", "01");
    pay(5, "2023-03", 100);
    pay(5, "2023-05", 50.5);
    pay(5, "2024-03", 200);
    pay(5, "2025-12", 10);
    pay(6, "2024-06", 999); // another employee's June

    SeenPreview seen;
    expectPreview(seen);
    DMhrms->ShowYearSalaryPivot("5", "赵六2023年--2025年工资汇总表", "2023", "2025");
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, "赵六2023年--2025年工资汇总表");
    EXPECT_TRUE(FmSalaryRep.isNull());
    ASSERT_EQ(seen.report.pageCount(), 1);
    const platform::LaidOutPage &page = seen.report.pages.front();
    EXPECT_EQ(textOf(page, "QRLabel11"), "赵六2023年--2025年工资汇总表");
    EXPECT_EQ(textOf(page, "QRLabel12"), "时  间");
    EXPECT_EQ(textsOf(page, "QRLabel27"), QStringList({"2023 年", "2024 年", "2025 年"}));
    // QRDBText8 is March (8 − 5 = 3): 100 in 2023 and 200 in 2024.
    EXPECT_EQ(textsOf(page, "QRDBText8"), QStringList({"100.00", "200.00", ""}));
    EXPECT_EQ(textsOf(page, "QRDBText10"), QStringList({"50.50", "", ""}));
    EXPECT_EQ(textsOf(page, "QRDBText17"), QStringList({"", "", "10.00"}));
    EXPECT_EQ(textsOf(page, "QRDBText11"), QStringList({"", "", ""})) << "June has no column";
    // QRExpr6 is the June total, 0.00 because the 999 belongs to employee 6.
    EXPECT_EQ(textOf(page, "QRExpr6"), "0.00");
    EXPECT_EQ(textOf(page, "QRExpr1"), "0.00");
    EXPECT_EQ(textOf(page, "QRExpr3"), "300.00");
    // Row totals per year: 100 + 50.5 = 150.50, then 200, then 10; together they give 360.50.
    EXPECT_EQ(textsOf(page, "QRExpr0"), QStringList({"150.50", "200.00", "10.00"}));
    EXPECT_EQ(textOf(page, "QRExpr13"), "360.50");
}

TEST_F(YearReportTest, ASignOffPreviewLeftOpenRefusesTheEmployeeReportButNotTheDepartmentReport)
{
    standardMonth();
    FmSalaryRep = MakeSalaryReportForm();
    FmSalaryRep->PrintPaySignSheet({QStringLiteral("2024-03"), QStringLiteral("5"), QStringLiteral("1"),
                                    QStringLiteral("总部"), QStringLiteral("01"), QStringLiteral("admin"), QString()},
                                   0);
    platform::ReportPreviewWindow *sheet = openPreview();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(FmSalaryRep->yearReportState(), YearReportState::Idle);

    // One OK is queued for the expected error box; the seen count of 1 shows no other dialog
    // appeared.
    dialogs.answer(platform::Ok);
    DMhrms->ShowYearSalaryPivot("1", "张三", "2024", "2024");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "您一次只能查看一个统计报表");
    EXPECT_EQ(openPreview(), sheet);

    // The department report drops the sign-off form and leaves its preview open.
    openPayroll();
    SeenPreview seen;
    expectPreview(seen);
    window->ShowDeptYearReport("01", "总部", "2024");
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(FmSalaryRep.isNull());
    // flushDeletes runs the deferred deletions, so openPreview cannot still find a window that is
    // only waiting to be deleted.
    flushDeletes();
    EXPECT_EQ(openPreview(), sheet);
    sheet->close();
    flushDeletes();
    EXPECT_EQ(openPreview(), nullptr);
}

TEST_F(YearReportTest, TheYearlyReportSavesAsPdfWithItsChineseTitle)
{
    addDept("01", "总部");
    addEmployee(1, "A1", "甲", "01");
    pay(1, "2024-01", 1000);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("year.pdf"));
    int pages = 0;
    dialogs.answerModal(QDialog::Accepted, [&file, &pages](QDialog &d) {
        auto *preview = d.findChild<platform::ReportPreviewWindow *>();
        ASSERT_NE(preview, nullptr);
        // The PDF is saved from inside the modal preview, while its report is still open.
        ASSERT_TRUE(preview->savePdf(file));
        pages = preview->report().pageCount();
    });
    openPayroll();
    window->ShowDeptYearReport("01", "总部", "2024");
    EXPECT_EQ(report_pdf_reading::pageCount(file), pages);
    const QString text = report_pdf_reading::text(file);
    // Text extraction may give nothing when the tool is missing, in which case only the page count
    // is compared.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("总部2024年工资统计报表"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("本部直属")));
    }
}

TEST(YearReportCaption, TheFirstRowIsTheDepartmentsOwnUnlessTheReportIsAnEmployees)
{
    platform::DataSet rows({"sItemNo", "sItemName"}, {});
    rows.appendRow({"01", "总部"});
    rows.appendRow({"0101", "财务科"});
    // With an empty report kind, row 0 is captioned "本部直属" and any later row by its sItemName.
    EXPECT_EQ(wages_reports::yearRowCaption(rows, 0, QString()), "本部直属");
    EXPECT_EQ(wages_reports::yearRowCaption(rows, 1, QString()), "财务科");
    // For the "Employee" kind, row 0 keeps its own name.
    EXPECT_EQ(wages_reports::yearRowCaption(rows, 0, QStringLiteral("Employee")), "总部");
    TFmSalaryRep form;
    YearReportSettings employee = YearReportSettings::designed();
    employee.ReportKind = QStringLiteral("Employee");
    // setYearReport copies ReportKind onto the form, and QRExpr0Print then captions row 0 by the
    // same rule; no preview is started, so the state stays Idle.
    form.setYearReport(employee);
    EXPECT_EQ(form.ReportKind, "Employee");
    EXPECT_EQ(form.QRExpr0Print(rows, 0), "总部");
    EXPECT_EQ(form.yearReportState(), YearReportState::Idle);
}

} // namespace
