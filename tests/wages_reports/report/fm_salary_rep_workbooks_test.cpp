// The report form's workbooks as the payroll window starts them: what the
// user is told, what is opened, and that the form goes afterwards.
#include "wages_reports/report/fm_salary_rep.h"

#include "payroll/manage/frm_salary_manage.h"
#include "payroll/salary_list_globals.h"
#include "platform/registry.h"
#include "platform/report/report_preview.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"
#include "wages_reports/wages_reports_windows.h"

#include "payroll/salary_manage_fixture.h"
#include "saved_workbook_reading.h"
#include "report_form_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using platform::Registry;

using namespace report_form_testing;

namespace {

// Gives each test the fixture's standard month, saves the number mask and the salary list columns,
// and clears the columns so no extra employee column shows unless a test sets one; TearDown
// restores both after the base teardown.
class SalaryRepWorkbooksTest : public ReportFormFixture {
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        standardMonth();
        savedMask = SalaryNumberMask;
        savedColumns = SalaryListEmCols;
        SalaryListEmCols = {};
    }
    void TearDown() override
    {
        ReportFormFixture::TearDown();
        SalaryNumberMask = savedMask;
        SalaryListEmCols = savedColumns;
    }

    // Batch "5" is the month with data; the tests pass "9" for a month without items.
    static SalaryReportMonth reportMonth(const QString &batch = QStringLiteral("5"))
    {
        return {QStringLiteral("2024-03"), batch, QStringLiteral("1"), QStringLiteral("总部"), QStringLiteral("01"),
                QStringLiteral("admin"), QString()};
    }
    // Ends in a slash because the exports take the folder and the file name apart, and the tests
    // build the full path as folder() + name + ".xlsx".
    QString folder() const { return env.folder() + QLatin1Char('/'); }
    SalaryReportForm &newForm()
    {
        // The form goes into the global FmSalaryRep, the pointer expectFormClosed watches to see
        // the form free itself.
        FmSalaryRep = MakeSalaryReportForm();
        return *FmSalaryRep;
    }
    // The form went away once the events of its closing ran.
    void expectFormClosed()
    {
        flushDeletes();
        EXPECT_TRUE(FmSalaryRep.isNull());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    QString savedMask;
    payroll::ListEmColumns savedColumns;
};

TEST_F(SalaryRepWorkbooksTest, ColumnLettersNameTheSpreadsheetColumns)
{
    // Bijective base 26 with no zero digit: 27 = 1×26 + 1 gives "AA", 53 = 2×26 + 1 gives "BA",
    // 702 = 26×26 + 26 gives "ZZ", and 703 is the first three-letter column.
    for (const auto &[n, letters] : std::vector<std::pair<int, QString>>{
             {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}})
        EXPECT_EQ(TFmSalaryRep::ColumnLetters(n), letters) << n;
}

TEST_F(SalaryRepWorkbooksTest, ModeZeroSavesAndSaysWhereModeOneOpensTheWorkbook)
{
    struct Case {
        bool paySlips;
        int mode;
    };
    // Each export in each mode: mode 0 saves and tells the user, mode 1 opens the workbook.
    for (const Case &c : {Case{true, 0}, Case{false, 0}, Case{true, 1}, Case{false, 1}}) {
        // The trace reads 11 for the slips in mode 1, 10 for the slips in mode 0, 1 for the sheet
        // in mode 1 and 0 for the sheet in mode 0.
        SCOPED_TRACE(c.paySlips * 10 + c.mode);
        // The mode is part of the name, so each case writes its own file and the exists check
        // cannot pass on a file left by an earlier case.
        const QString name = QStringLiteral("总部2024-03工资%1%2").arg(c.paySlips ? QStringLiteral("条") : QStringLiteral("单")).arg(c.mode);
        const QString full = folder() + name + QStringLiteral(".xlsx");
        // A fresh opener per case, so opened() lists only what this case opened.
        const platform::RecordingWorkbookOpener opener;
        // Counting the dialogs seen so far lets the check below count only this case's notice.
        const size_t before = dialogs.seen().size();
        // Only mode 0 shows the information notice, so only then is an Ok queued for it.
        if (c.mode == 0)
            dialogs.answer(platform::Ok);
        SalaryReportForm &form = newForm();
        if (c.paySlips)
            form.ExportPaySlipsToExcel(reportMonth(), name, folder(), c.mode);
        else
            form.ExportSalarySheetToExcel(reportMonth(), name, folder(), c.mode);
        EXPECT_TRUE(QFile::exists(full));
        if (c.mode == 0) {
            ASSERT_EQ(dialogs.seen().size(), before + 1);
            EXPECT_EQ(dialogs.last().caption, "提示！");
            EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已经写入") + full);
            EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);
            EXPECT_TRUE(opener.opened().isEmpty());
        } else {
            EXPECT_EQ(dialogs.seen().size(), before) << "no notice";
            EXPECT_EQ(opener.opened(), QStringList{full});
        }
        // Both modes free the form after the export.
        expectFormClosed();
    }
}

TEST_F(SalaryRepWorkbooksTest, TheWorkbooksUseTheFormsOrderAndTheSalaryListColumns)
{
    // Order by name descending, and SSPPoint "0" makes the mask "0", so amounts print with no
    // decimals.
    Registry::setValue(QStringLiteral("pritorder"), QStringLiteral("0"));
    Registry::setValue(QStringLiteral("pritdesc"), QStringLiteral("1"));
    Registry::setValue(QStringLiteral("SSPPoint"), QStringLiteral("0"));
    // The first salary list column adds the employee's post after the number and the name.
    SalaryListEmCols[0] = {QStringLiteral("职务"), QStringLiteral("sTitle")};
    const platform::RecordingWorkbookOpener opener;
    newForm().ExportSalarySheetToExcel(reportMonth(), QStringLiteral("sheet"), folder(), 1);
    ASSERT_EQ(opener.opened().size(), 1);
    const QList<QStringList> rows = saved_workbook::rowTexts(opener.opened().front());
    // Row 3 holds the headings and rows 4 and 5 the two employees.
    ASSERT_EQ(rows.size(), 6);
    // By name descending (张 after 李), amounts without decimals under the mask "0".
    EXPECT_EQ(rows.at(3).mid(0, 4), QStringList({"员工编号", "员工姓名", "职务", "基本工资"}));
    EXPECT_EQ(rows.at(4).mid(0, 4), QStringList({"A002", "张三", "科长", "3000"}));
    EXPECT_EQ(rows.at(5).mid(0, 4), QStringList({"A001", "李四", "经理", "2501"}));
    expectFormClosed();
}

TEST_F(SalaryRepWorkbooksTest, FailuresAreToldAndTheFormGoesAllTheSame)
{
    // Every failure is an error dialog with this caption and the given text.
    const auto expectFailure = [this](const QString &text) {
        EXPECT_EQ(dialogs.last().caption, "错误！");
        EXPECT_EQ(dialogs.last().text, text);
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    };
    const platform::RecordingWorkbookOpener opener;

    // A month without items: the sheet saves nothing and tells only the failure ...
    dialogs.answer(platform::Ok);
    newForm().ExportSalarySheetToExcel(reportMonth(QStringLiteral("9")), QStringLiteral("sheet"), folder(), 0);
    expectFailure(QStringLiteral("创建Excel报表失败！"));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("sheet.xlsx")));
    expectFormClosed();

    // ... the slips save the almost empty workbook and say so, or open it.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    newForm().ExportPaySlipsToExcel(reportMonth(QStringLiteral("9")), QStringLiteral("slips"), folder(), 0);
    ASSERT_GE(dialogs.seen().size(), 2u);
    // The failure comes first, the written notice last.
    EXPECT_EQ(dialogs.seen().at(dialogs.seen().size() - 2).text, "创建Excel报表失败！");
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已经写入") + folder() + QStringLiteral("slips.xlsx"));
    expectFormClosed();
    dialogs.answer(platform::Ok);
    // In mode 1 the slips still open the workbook they reported as failed.
    newForm().ExportPaySlipsToExcel(reportMonth(QStringLiteral("9")), QStringLiteral("slips"), folder(), 1);
    expectFailure(QStringLiteral("创建Excel报表失败！"));
    EXPECT_EQ(opener.opened(), QStringList{folder() + QStringLiteral("slips.xlsx")});
    expectFormClosed();

    // A folder that cannot be written: the failure with its reason, nothing opened.
    dialogs.answer(platform::Ok);
    // The "gone/" subfolder is never made, so writing fails; the message starts with the failure,
    // adds the reason and names the file, and the opener count stays at 1 from the case above.
    newForm().ExportPaySlipsToExcel(reportMonth(), QStringLiteral("slips"), folder() + QStringLiteral("gone/"), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("创建Excel报表失败！\n无法写入Excel文件")))
        << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("slips.xlsx")));
    EXPECT_EQ(opener.opened().size(), 1);
    expectFormClosed();

    // A salary list column that the employee table lacks fails the sheet.
    SalaryListEmCols[0] = {QStringLiteral("旧字段"), QStringLiteral("sRetired")};
    dialogs.answer(platform::Ok);
    newForm().ExportSalarySheetToExcel(reportMonth(), QStringLiteral("sheet"), folder(), 1);
    expectFailure(QStringLiteral("创建Excel报表失败！"));
    EXPECT_EQ(opener.opened().size(), 1);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("sheet.xlsx")));
    expectFormClosed();
}

TEST_F(SalaryRepWorkbooksTest, AnExportOnAFormWithAnOpenPreviewLeavesBoth)
{
    Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("0"));
    // PrintPaySlips opens a preview, which keeps the form busy.
    newForm().PrintPaySlips(reportMonth());
    platform::ReportPreviewWindow *preview = openPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(FmSalaryRep->ReportBusy());

    dialogs.answer(platform::Ok);
    // An export on a busy form writes its workbook but does not free the form or touch the open
    // preview.
    FmSalaryRep->ExportSalarySheetToExcel(reportMonth(), QStringLiteral("sheet"), folder(), 0);
    flushDeletes();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("sheet.xlsx")));
    ASSERT_FALSE(FmSalaryRep.isNull());
    EXPECT_TRUE(FmSalaryRep->ReportBusy());
    EXPECT_EQ(openPreview(), preview);

    // Only closing the preview frees the form.
    preview->close();
    expectFormClosed();
}

TEST_F(SalaryRepWorkbooksTest, ThePayrollWindowsExportMenuWritesTheChosenWorkbook)
{
    // The fixture's window member owns the window; the global FrmSalaryManage points to it so the
    // export can reach it.
    window = std::make_unique<TFrmSalaryManage>();
    FrmSalaryManage = window.get();
    window->FormShow();
    window->SpinEditYear->setValue(2024);
    // The department node is found at any depth; clicking it and making it current selects that
    // department's month before the salary view opens.
    const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    window->TViewMainClick(found.first());
    window->TViewMain->setCurrentItem(found.first());
    window->SBtnViewSalary->click();

    // The file dialog answers with an ".xls" name, yet the workbook is saved as ".xlsx" with the
    // same base name (see full below); the Ok answers the written notice.
    dialogs.answerFile(folder() + QStringLiteral("三月工资条.xls")).answer(platform::Ok);
    // The export is triggered by the menu text, as the user would choose it.
    for (QAction *a : window->MenuExport->actions())
        if (a->text() == QStringLiteral("工资条导为Excel"))
            a->trigger();
    const QString full = folder() + QStringLiteral("三月工资条.xlsx");
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已经写入") + full);
    const QList<QStringList> rows = saved_workbook::rowTexts(full);
    ASSERT_EQ(rows.size(), 6);
    // The first row carries the file's base name as the title.
    EXPECT_EQ(rows.at(0).value(0), "三月工资条");
    EXPECT_EQ(rows.at(2).mid(0, 2), QStringList({"A001", "李四"}));
    EXPECT_EQ(rows.at(5).mid(0, 2), QStringList({"A002", "张三"}));
    expectFormClosed();
}

} // namespace
