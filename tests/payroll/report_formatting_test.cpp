/*
 * Checks that, once RegisterPayrollWindows has run, report templates calling MyFrFormatFloat_F in
 * any letter case format amounts with the current SalaryNumberMask. It also checks that
 * formatReportNumber gives the same text as formatFloat for other masks. The global report
 * formatting and mask are saved first and put back at the end, so later tests see them unchanged.
 */
#include "payroll/payroll_windows.h"
#include "payroll/salary_list_globals.h"
#include "platform/report/report_expression.h"
#include "platform/text/number_format.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ReportFormattingWiring, TemplatesFormatAmountsWithTheSalaryMaskOnceThePayrollWindowsAreRegistered)
{
    const ReportFormatting saved = reportFormatting();
    const QString savedMask = SalaryNumberMask;
    RegisterPayrollWindows();

    ReportData data;
    // Row 0 holds 1234.5 and row 1 holds -2.345. The row a case reads is picked through scope.row.
    data.bind("frDBDataSet1", DataSet({"fItem1"}, {{1234.5}, {-2.345}}));
    ExpressionScope scope;
    scope.data = &data;
    scope.current = &data.source("frDBDataSet1");
    scope.row = 0;

    struct Case {
        const char *mask;
        int row;
        const char *text;
        const char *expected;
    } cases[] = {
        {"0.00", 0, "[MyFrFormatfloat_f([fItem1])]", "1234.50"},
        {"0.00", 1, "[MYFRFORMATFLOAT_F(fItem1)]", "-2.35"}, // halves away from zero
        {"#,##0.0", 0, "[myfrformatfloat_f(fItem1*2)]", "2,469.0"},
        {"#,##0.0", 1, "[MyFrFormatFloat_F(fItem1)]", "-2.3"},
    };
    // The mask is set again before each case. Under "0.00", -2.345 becomes -2.35, and under
    // "#,##0.0" it becomes -2.3.
    for (const Case &c : cases) {
        SalaryNumberMask = QString::fromUtf8(c.mask);
        scope.row = c.row;
        EXPECT_EQ(evaluateText(QString::fromUtf8(c.text), scope), QString::fromUtf8(c.expected)) << c.text;
    }
    // Other masks in templates go through the program's one number formatter.
    for (const double value : {0.125, -0.001, 1e16, 12.5})
        for (const char *mask : {"0.00", "#,##0.00", "0"})
            EXPECT_EQ(formatReportNumber(value, QString::fromUtf8(mask)), formatFloat(QString::fromUtf8(mask), value))
                << value << " " << mask;

    // These restores run even when an EXPECT fails, because EXPECT does not leave the test.
    SalaryNumberMask = savedMask;
    reportFormatting() = saved;
}
