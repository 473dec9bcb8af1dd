/*
 * Drives the item import through the payroll window's menu command, twice: once closing the dialog
 * and once importing. Each pass builds a fresh window, chooses 2024 and the 总部 node, then reads
 * the labels the dialog got and the month's third item afterwards.
 */
#include "payroll/manage/frm_salary_manage.h"

#include "salary_item_import_fixture.h"

#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace salary_import_testing;

namespace salary_import_testing {

void destroyPayroll(TFrmSalaryManage *&window)
{
    // The global is cleared before the delete so nothing reaches a destroyed window; deleting a
    // null pointer does nothing, so this may run before any window exists.
    FrmSalaryManage = nullptr;
    delete window;
    window = nullptr;
}

} // namespace salary_import_testing

namespace {

// Through the payroll window: the registered dialog gets the month, and an
// import makes the month be recomputed.
TEST_F(SalaryItemImportTest, ThePayrollCommandOpensTheImportAndRecomputesAfterIt)
{
    RegisterSalaryInputWindow();
    CurrentGroup = QStringLiteral("财务");
    db().execute(QStringLiteral("DELETE FROM tUserPower"));
    // The group gets only this permission row: iEdit set, iNew and iDelete cleared, on resource
    // 0201.
    db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                "(:g, '0201', 0, 1, 0)"),
                 {{"g", CurrentGroup}});
    const QString file = book("items.xlsx", {{"员工姓名", "奖金"}, {"张三", 11.0}});
    for (const bool import : {false, true}) {
        SCOPED_TRACE(import ? "import" : "close");
        destroyPayroll(manage);
        manage = new TFrmSalaryManage;
        FrmSalaryManage = manage;
        manage->FormShow();
        manage->SpinEditYear->setValue(2024);
        manage->TViewMainClick(manage->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive).first());
        manage->SBtnViewSalary->click();
        QStringList labels;
        dialogs.answerModal(import ? QDialog::Accepted : QDialog::Rejected, [&](QDialog &d) {
            auto &w = dynamic_cast<TFmSalaryInput &>(d);
            for (QLabel *l : {w.Lbl_SuitNo, w.Lbl_BatchNo, w.Lbl_Date, w.Lbl_DeptNo})
                labels << l->text();
            w.Edt_FileName->setText(file);
            dialogs.answerFile(QString());
            w.BitBtn_FileClick();
            if (import)
                w.BitBtn_InputClick();
        });
        manage->MMN_IS_SalaryItemClick();
        EXPECT_EQ(labels, QStringList({"1", "5", "2024-03", "01"}));
        // After an import, item 3 is recomputed as the sum with 奖金 now 11, giving 3011; after a
        // close it keeps the month's 3200.
        EXPECT_DOUBLE_EQ(item(1, month.Date, 3), import ? 3011 : 3200);
    }
}

} // namespace
