// The print settings dialog as its openers reach it: the payroll window's
// text prints (through the module registry) and the salary report form.
#include "core/modules/module_placeholder.h"
#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/salary_list_globals.h"
#include "platform/registry.h"
#include "platform/report/report_preview.h"
#include "wages_reports/report/fm_salary_print_set.h"
#include "wages_reports/report/fm_salary_rep.h"
#include "wages_reports/wages_reports_windows.h"

#include "payroll/head_office_month.h"
#include "payroll/salary_manage_fixture.h"
#include "report_form_fixture.h"
#include "support/report_pdf_reading.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using platform::Registry;

using namespace report_form_testing;

namespace {

// Collects the texts of every object with that name on the page. Pay slips repeat the same object
// names once per employee, so the two-employee month gives two entries for each name.
QStringList textsOf(const platform::LaidOutPage &page, const QString &name)
{
    QStringList texts;
    for (const platform::PlacedObject *o : page.findAll(name))
        texts << o->text;
    return texts;
}

// Unlike ReportFormFixture, its TearDown also deletes the text print preview, unregisters the
// settings dialog's module window and restores SalaryNumberMask, which a confirmed dialog changes.
class SalaryPrintFlowTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        // One list column, 部门 from sDept; it is the single employee column counted in the dialog's
        // 1 + 3 rows in mode 0.
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 1}});
        savedMask = SalaryNumberMask;
        RegisterWagesReportsWindows();
    }
    void TearDown() override
    {
        // Previews are closed and their deferred deletes run first; the text preview and report
        // form are deleted and flushed next, so every pending delete has run before the payroll
        // window is reset.
        while (platform::ReportPreviewWindow *preview = openPreview())
            preview->close();
        flushDeletes();
        delete FmLVDatePrint;
        delete FmSalaryRep.data();
        flushDeletes();
        window.reset();
        UnregisterModuleWindow(QStringLiteral("TFmSalaryPrintSet"));
        RegisterSalaryReportForm({});
        SalaryNumberMask = savedMask;
    }

    void openPayroll()
    {
        window = openHeadOfficeMonth();
    }
    void trigger(const QString &text)
    {
        for (QAction *a : window->MenuPrint->actions())
            if (a->text() == text) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << text.toStdString();
    }
    // The fourth line of the text print is its column header; simplified() collapses the padding
    // between columns to single spaces, and value(3) yields an empty string when the text has
    // fewer lines.
    QString headerLine() const { return FmLVDatePrint->REM_Date->toPlainText().split(u'\n').value(3).simplified(); }

    std::unique_ptr<TFrmSalaryManage> window;
    QString savedMask;
};

// No "0" is stored before this first print, so it asks through the dialog. The header then shows
// employee number and name, which print whether ticked or not, and of the items only the ticked
// 实发工资.
TEST_F(SalaryPrintFlowTest, TheTextPrintsAskThroughTheDialogAndPrintTheTickedColumns)
{
    openPayroll();
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *dialog = qobject_cast<TFmSalaryPrintSet *>(&d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(d.windowTitle(), "自定义工资打印");
        // Mode 0: the list's employee column, then the month's three items.
        ASSERT_EQ(dialog->LV_Main->topLevelItemCount(), 1 + 3);
        EXPECT_EQ(dialog->LV_Main->topLevelItem(0)->text(0), "部门");
        EXPECT_EQ(dialog->LV_Main->topLevelItem(3)->text(0), "实发工资");
        dialog->SBtn_ReSelectAll->click();
        dialog->LV_Main->topLevelItem(3)->setCheckState(0, Qt::Checked);
        dialog->BitBtn_SaveClick();
    });
    trigger(QStringLiteral("3、工资单(文本)"));
    EXPECT_EQ(headerLine(), "员工编号 员工姓名 实发工资");
    EXPECT_TRUE(FmSalaryPrintSet.isNull()) << "released by the payroll window";

    // Clearing the switch in the dialog stops the question from the next print on.
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
        // The switch takes effect even though this dialog is cancelled: the registry holds "0"
        // after it.
        qobject_cast<TFmSalaryPrintSet *>(&d)->ChB_SysSalaryPrint->click();
    });
    trigger(QStringLiteral("4、工资条(文本)"));
    EXPECT_TRUE(headerLine().contains(QStringLiteral("基本工资"))); // cancelled: every column
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "0");
    // The unchanged count of seen dialogs proves the next print asked nothing, and without the
    // dialog the standard layout brings the 部门 column back.
    const size_t asked = dialogs.seen().size();
    trigger(QStringLiteral("3、工资单(文本)"));
    EXPECT_EQ(dialogs.seen().size(), asked);
    EXPECT_TRUE(headerLine().contains(QStringLiteral("部门")));
}

// Shared by the form-level tests below. noItems further down differs only in its second field,
// "77" instead of "5", and that alone leaves nothing to print.
const SalaryReportMonth kPrintMonth{QStringLiteral("2024-03"), QStringLiteral("5"), QStringLiteral("1"),
                               QStringLiteral("总部"),  QStringLiteral("01"), QStringLiteral("admin"),
                               QString()};

// A salary sheet opens the dialog in layout mode 1, with nine employee columns plus the three
// items. The confirmed choices apply to this one print: the edited title in the label, A3 paper,
// the "0.0" mask and the ticked rows.
TEST_F(SalaryPrintFlowTest, AConfirmedDialogLaysOutThatPrintAndSetsTheNumberMask)
{
    FmSalaryRep = MakeSalaryReportForm();
    ASSERT_FALSE(FmSalaryRep.isNull());
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *dialog = qobject_cast<TFmSalaryPrintSet *>(&d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->LayoutMode, 1);
        EXPECT_EQ(dialog->LV_Main->topLevelItemCount(), 9 + 3);
        EXPECT_EQ(dialog->Edt_P_Title->text(), "总部2024年03月 工资单");
        dialog->Edt_P_Title->setText(QStringLiteral("三月工资"));
        dialog->Edt_Point->setEditText(QStringLiteral("0.0"));
        dialog->CbB_PaperSize->setCurrentIndex(1);
        dialog->SE_P_sItemwidth->setValue(40);
        dialog->SBtn_ReSelectAll->click();
        dialog->LV_Main->topLevelItem(1)->setCheckState(0, Qt::Checked);
        dialog->LV_Main->topLevelItem(9)->setCheckState(0, Qt::Checked);
        dialog->BitBtn_SaveClick();
    });
    FmSalaryRep->PrintSalarySheet(kPrintMonth);
    EXPECT_TRUE(FmSalaryPrintSet.isNull()) << "the dialog is released";
    platform::ReportPreviewWindow *preview = openPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(SalaryNumberMask, "0.0");
    const platform::LaidOutReport &report = preview->report();
    // The report's own title keeps the computed name; only the printed label QRLabel1 takes the
    // edited "三月工资", followed by the head count.
    EXPECT_EQ(report.title, "总部2024年03月 工资单");
    ASSERT_EQ(report.pageCount(), 1);
    const platform::LaidOutPage &page = report.pages.front();
    EXPECT_EQ(page.setup.paper, platform::PaperSize::A3);
    // 1587 is the A3 landscape width in report units, the same figure salary_print_steps_test
    // gives for PageA3.
    EXPECT_EQ(page.find(QStringLiteral("QRShape2"))->rect.width(), 1587 - 120);
    EXPECT_EQ(page.find(QStringLiteral("QRLabel1"))->text, "三月工资 共 2 人");
    // Custom widths: the rows keep the widths of the preview row, built at the
    // width shown then; the signature column closes the row at the dialog's width.
    const double left = page.setup.margins.left();
    // Worked numbers: the columns start at 177, 231 and 285 from the margin, a step of 54 each
    // even though the dialog chose 40. 部门 spans 51 of its 54, and only the closing signature
    // column is 40 wide.
    const platform::PlacedObject *department = page.findText(QStringLiteral("部门"));
    ASSERT_NE(department, nullptr);
    EXPECT_EQ(department->rect.left() - left, 177);
    EXPECT_EQ(department->rect.width(), 51) << "the caption ends clear of the next rule";
    const platform::PlacedObject *pay = page.findText(QStringLiteral("基本工资"));
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->rect.left() - left, 231);
    const platform::PlacedObject *signature = page.findText(QStringLiteral(" 签  名"));
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->rect.left() - left, 285);
    EXPECT_EQ(signature->rect.width(), 40);
    // With the "0.0" mask the two amounts print with one decimal, and their sum is 2500.5 + 3000.0
    // = 5500.5.
    EXPECT_NE(page.findText(QStringLiteral("2500.5")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral("3000.0")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral("5500.5")), nullptr) << "the total of the item";
    preview->close();
    flushDeletes();
    // FmSalaryRep reads null once the closed preview's form has deleted itself through the flushed
    // deferred delete.
    EXPECT_TRUE(FmSalaryRep.isNull());

    // Cancelled: the stored settings and every item.
    FmSalaryRep = MakeSalaryReportForm();
    // By the time a new form exists the mask is "0.00" again, so the "0.0" held only for the
    // confirmed print.
    EXPECT_EQ(SalaryNumberMask, "0.00");
    dialogs.answerModal(QDialog::Rejected);
    FmSalaryRep->PrintPaySlips(kPrintMonth);
    EXPECT_TRUE(FmSalaryPrintSet.isNull());
    preview = openPreview();
    ASSERT_NE(preview, nullptr);
    // A4 matches the designed page for pay slips, and the amounts show two decimals under the
    // restored mask.
    const platform::LaidOutPage &slips = preview->report().pages.front();
    EXPECT_EQ(slips.setup.paper, platform::PaperSize::A4);
    EXPECT_EQ(textsOf(slips, QStringLiteral("Item3")), QStringList({"实发工资", "实发工资"}));
    EXPECT_EQ(textsOf(slips, QStringLiteral("MyDBText1")), QStringList({"2500.50", "3000.00"}));
    EXPECT_EQ(SalaryNumberMask, "0.00");
    preview->close();
    flushDeletes();
}

// Without stsyTitle the items cannot be read, and PrintPaySlips throws DbError to the caller. Even
// so, after the deferred deletes the form and the dialog are gone and no override cursor is left.
TEST_F(SalaryPrintFlowTest, AMonthWhoseItemsCannotBeReadPrintsNothingAndFreesTheForm)
{
    db().execute(QStringLiteral("DROP TABLE stsyTitle"));
    FmSalaryRep = MakeSalaryReportForm();
    EXPECT_THROW(FmSalaryRep->PrintPaySlips(kPrintMonth), platform::DbError);
    flushDeletes();
    EXPECT_TRUE(FmSalaryRep.isNull());
    EXPECT_TRUE(FmSalaryPrintSet.isNull());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// While the sheet's preview is open the form stays alive and ReportBusy, and no override cursor
// remains while the preview is shown.
TEST_F(SalaryPrintFlowTest, FromThePayrollWindowASecondPrintWaitsForTheOpenPreview)
{
    Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("0"));
    openPayroll();
    trigger(QStringLiteral("1、工资单(表格)"));
    platform::ReportPreviewWindow *sheet = openPreview();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->report().title, "总部2024年03月 工资单");
    EXPECT_EQ(sheet->report().pages.front().find(QStringLiteral("QRLabel1"))->text, "总部2024年03月 工资单 共 2 人");
    ASSERT_FALSE(FmSalaryRep.isNull());
    EXPECT_TRUE(FmSalaryRep->ReportBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A pay-slip print meanwhile is refused and leaves the preview alone.
    dialogs.answer(platform::Ok);
    // The refusal is a message box, so its answer is queued before the print. Each refused print,
    // whether the slips or the sheet again, leaves the same preview open and the form busy.
    trigger(QStringLiteral("2、工资条(表格自动换行)"));
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "您必须先关闭其它的报表后才能打开本报表!");
    flushDeletes();
    EXPECT_EQ(openPreview(), sheet);
    EXPECT_TRUE(FmSalaryRep->ReportBusy());
    dialogs.answer(platform::Ok);
    trigger(QStringLiteral("1、工资单(表格)"));
    EXPECT_EQ(dialogs.last().text, "您必须先关闭其它的报表后才能打开本报表!");

    // Only after the preview is closed and the deletes flushed is the form gone. The slips print
    // then goes through, titled by the department alone, with its head count in QRLabel10.
    sheet->close();
    flushDeletes();
    EXPECT_TRUE(FmSalaryRep.isNull());
    trigger(QStringLiteral("2、工资条(表格自动换行)"));
    platform::ReportPreviewWindow *slips = openPreview();
    ASSERT_NE(slips, nullptr);
    EXPECT_EQ(slips->report().title, "总部");
    EXPECT_EQ(slips->report().pages.front().find(QStringLiteral("QRLabel10"))->text, "总部 共 2 人");
    slips->close();
    flushDeletes();
    EXPECT_TRUE(FmSalaryRep.isNull());
    trigger(QStringLiteral("1、工资单(表格)"));
    EXPECT_NE(openPreview(), nullptr) << "after closing, the next print works";
}

// Both prints run on a fresh form with month field "77". Each answers with an Ok-only notice and
// no preview; the form is not busy yet still exists, and it disappears only when the deferred
// deletes run.
TEST_F(SalaryPrintFlowTest, APrintWithNothingToPrintIsRefusedWithoutAPreview)
{
    Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("0"));
    const SalaryReportMonth noItems{QStringLiteral("2024-03"), QStringLiteral("77"), QStringLiteral("1"),
                                    QStringLiteral("总部"),  QStringLiteral("01"), QStringLiteral("admin"), QString()};
    const std::function<void(SalaryReportForm &)> prints[] = {
        [&noItems](SalaryReportForm &f) { f.PrintSalarySheet(noItems); },
        [&noItems](SalaryReportForm &f) { f.PrintPaySlips(noItems); }};
    for (const auto &print : prints) {
        FmSalaryRep = MakeSalaryReportForm();
        dialogs.answer(platform::Ok);
        print(*FmSalaryRep);
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, "没有可打印的工资项目！");
        EXPECT_EQ(dialogs.last().buttons, platform::DialogButtons(platform::Ok));
        EXPECT_EQ(openPreview(), nullptr);
        ASSERT_FALSE(FmSalaryRep.isNull());
        EXPECT_FALSE(FmSalaryRep->ReportBusy());
        flushDeletes();
        EXPECT_TRUE(FmSalaryRep.isNull()) << "the form is freed";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // An employee column of the salary list that the employee table lacks.
    const payroll::ListEmColumns saved = SalaryListEmCols;
    // This missing column is caught inside the print and reported as a database error, unlike the
    // dropped stsyTitle above, which escapes as DbError.
    SalaryListEmCols[0] = {QStringLiteral("旧列"), QStringLiteral("sGone")};
    FmSalaryRep = MakeSalaryReportForm();
    dialogs.answer(platform::Ok);
    FmSalaryRep->PrintSalarySheet(kPrintMonth);
    // Restored right after the print, before any check, so later code sees the original columns.
    SalaryListEmCols = saved;
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(openPreview(), nullptr);
    flushDeletes();
    EXPECT_TRUE(FmSalaryRep.isNull());
}

// The dialog's choices reach the form's own fields and the page: spacing 12 and 3 items per line,
// and paper index 2 with orientation 1 giving B4 portrait, the same mapping pageForPrint shows.
TEST_F(SalaryPrintFlowTest, APaySlipDialogSetsSpacingWrapAndPaperForThatPrint)
{
    FmSalaryRep = MakeSalaryReportForm();
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *dialog = qobject_cast<TFmSalaryPrintSet *>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->SE_Space->setValue(12);
        dialog->SE_P_sItemNewline->setValue(3);
        dialog->CbB_PaperSize->setCurrentIndex(2);
        dialog->CbB_PageOrie->setCurrentIndex(1);
        dialog->SBtn_ReSelectAll->click();
        for (const int row : {5, 9, 10, 11})
            dialog->LV_Main->topLevelItem(row)->setCheckState(0, Qt::Checked);
        dialog->BitBtn_SaveClick();
    });
    FmSalaryRep->PrintPaySlips(kPrintMonth);
    auto *form = qobject_cast<TFmSalaryRep *>(FmSalaryRep.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SlipSpacing, 12);
    EXPECT_EQ(form->ItemsPerLine, 3);
    platform::ReportPreviewWindow *preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const platform::LaidOutPage &page = preview->report().pages.front();
    EXPECT_EQ(page.setup.paper, platform::PaperSize::B4);
    EXPECT_EQ(page.setup.orientation, platform::Orientation::Portrait);
    // Rows 5 (账号) and 9 (基本工资) on the first line, 10 and 11 wrapped below.
    const auto slipsBands = page.bandsOf(platform::BandKind::Detail);
    ASSERT_EQ(slipsBands.size(), 2u);
    // 23 is the default RowHeight and 12 the dialog's spacing; there are two detail bands, one for
    // each employee of the month.
    EXPECT_EQ(slipsBands.front()->height, 4 * 23 + 12 + 2);
    EXPECT_EQ(textsOf(page, QStringLiteral("Item5")), QStringList({"账号", "账号"}));
    EXPECT_EQ(textsOf(page, QStringLiteral("MyDBText11")), QStringList({"2600.50", "3200.00"}));
    // printsp is the key read into SlipSpacing; it stays empty, so the dialog's 12 applied to this
    // print only.
    EXPECT_EQ(Registry::value(QStringLiteral("printsp")), "") << "nothing stored";
}

// Each case saves its preview as PDF and compares page counts. The text checks run only when text
// can be extracted from the file; otherwise the page count is all that is checked.
TEST_F(SalaryPrintFlowTest, BothPrintsSaveAsPdfWithTheirChineseTexts)
{
    Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("0"));
    QTemporaryDir dir;
    const struct {
        const char *file;
        std::function<void(SalaryReportForm &)> print;
        const char *title;
    } cases[] = {
        {"sheet.pdf", [](SalaryReportForm &f) { f.PrintSalarySheet(kPrintMonth); }, "总部2024年03月 工资单 共 2 人"},
        {"slips.pdf", [](SalaryReportForm &f) { f.PrintPaySlips(kPrintMonth); }, "总部 共 2 人"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        FmSalaryRep = MakeSalaryReportForm();
        c.print(*FmSalaryRep);
        platform::ReportPreviewWindow *preview = openPreview();
        ASSERT_NE(preview, nullptr);
        const QString file = dir.filePath(QLatin1String(c.file));
        ASSERT_TRUE(preview->savePdf(file));
        EXPECT_EQ(report_pdf_reading::pageCount(file), preview->report().pageCount());
        const QString text = report_pdf_reading::text(file);
        if (!text.isEmpty()) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("基本工资")));
        }
        preview->close();
        flushDeletes();
    }
}

} // namespace
