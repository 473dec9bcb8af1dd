// The print settings dialog as its openers reach it: the payroll window's
// text prints (through the module registry) and the salary report form.
#include "core/modules/module_placeholder.h"
#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/salary_list_globals.h"
#include "platform/registry.h"
#include "wages_reports/report/fm_salary_print_set.h"
#include "wages_reports/report/fm_salary_rep.h"
#include "wages_reports/wages_reports_windows.h"

#include "payroll/salary_manage_fixture.h"

#include <QAction>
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

namespace {

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class SalaryPrintFlowTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 1}});
        savedMask = SalaryNumberMask;
        RegisterWagesReportsWindows();
    }
    void TearDown() override
    {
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
        window = std::make_unique<TFrmSalaryManage>();
        FrmSalaryManage = window.get();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
        window->TViewMainClick(found.first());
        window->TViewMain->setCurrentItem(found.first());
        window->SBtnViewSalary->click();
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
    QString headerLine() const { return FmLVDatePrint->REM_Date->toPlainText().split(u'\n').value(3).simplified(); }

    std::unique_ptr<TFrmSalaryManage> window;
    QString savedMask;
};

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
        qobject_cast<TFmSalaryPrintSet *>(&d)->ChB_SysSalaryPrint->click();
    });
    trigger(QStringLiteral("4、工资条(文本)"));
    EXPECT_TRUE(headerLine().contains(QStringLiteral("基本工资"))); // cancelled: every column
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "0");
    const size_t asked = dialogs.seen().size();
    trigger(QStringLiteral("3、工资单(文本)"));
    EXPECT_EQ(dialogs.seen().size(), asked);
    EXPECT_TRUE(headerLine().contains(QStringLiteral("部门")));
}

const SalaryReportMonth kMonth{QStringLiteral("2024-03"), QStringLiteral("5"), QStringLiteral("1"),
                               QStringLiteral("总部"),  QStringLiteral("01"), QStringLiteral("admin"),
                               QString()};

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
        dialog->Edt_Point->setEditText(QStringLiteral("0.0"));
        dialog->CbB_PaperSize->setCurrentIndex(1);
        dialog->SE_P_sItemwidth->setValue(40);
        dialog->SBtn_ReSelectAll->click();
        dialog->LV_Main->topLevelItem(1)->setCheckState(0, Qt::Checked);
        dialog->LV_Main->topLevelItem(9)->setCheckState(0, Qt::Checked);
        dialog->BitBtn_SaveClick();
    });
    ModuleArgs shown;
    dialogs.answerModal(QDialog::Accepted, [&shown](QDialog &d) {
        shown = qobject_cast<ModulePlaceholder *>(&d)->args();
    });
    FmSalaryRep->PrintSalarySheet(kMonth);
    flushDeletes();
    EXPECT_TRUE(FmSalaryRep.isNull());
    EXPECT_TRUE(FmSalaryPrintSet.isNull()) << "the dialog is released";
    EXPECT_EQ(shown.value("Layout").toString(), "dialog");
    EXPECT_EQ(shown.value("Paper").toString(), "A3");
    EXPECT_EQ(shown.value("PageWidth").toInt(), 1587);
    EXPECT_EQ(shown.value("ItemWidth").toInt(), 40);
    EXPECT_EQ(shown.value("ColumnOffset").toInt(), 0) << "from the stored width";
    // The rows keep the widths of the preview row, built at the width shown then.
    EXPECT_EQ(shown.value("Columns").toStringList(), QStringList({"部门:sDept:55", "基本工资:fItem1:55"}));
    EXPECT_EQ(shown.value("Title").toString(), "总部2024年03月 工资单");
    EXPECT_EQ(SalaryNumberMask, "0.0");

    // Cancelled: the stored settings and every item.
    FmSalaryRep = MakeSalaryReportForm();
    EXPECT_EQ(SalaryNumberMask, "0.00");
    dialogs.answerModal(QDialog::Rejected);
    dialogs.answerModal(QDialog::Accepted, [&shown](QDialog &d) {
        shown = qobject_cast<ModulePlaceholder *>(&d)->args();
    });
    FmSalaryRep->PrintPaySlips(kMonth);
    flushDeletes();
    EXPECT_TRUE(FmSalaryPrintSet.isNull());
    EXPECT_EQ(shown.value("Layout").toString(), "standard");
    EXPECT_EQ(shown.value("Paper").toString(), "A4");
    EXPECT_EQ(SalaryNumberMask, "0.00");
}

TEST_F(SalaryPrintFlowTest, AMonthWhoseItemsCannotBeReadPrintsNothingAndFreesTheForm)
{
    db().execute(QStringLiteral("DROP TABLE stsyTitle"));
    FmSalaryRep = MakeSalaryReportForm();
    EXPECT_THROW(FmSalaryRep->PrintPaySlips(kMonth), platform::DbError);
    flushDeletes();
    EXPECT_TRUE(FmSalaryRep.isNull());
    EXPECT_TRUE(FmSalaryPrintSet.isNull());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
