// The payroll window's entry commands: they open the entry windows on the
// month listed and reload its rows afterwards.
#include "payroll/entry/fm_salary_grid.h"
#include "payroll/entry/frm_salary_input.h"
#include "payroll/manage/frm_salary_manage.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

// When the window may not edit, this tells the user and returns false, so each caller only has to
// return.
bool mayEdit(const TFrmSalaryManage &window)
{
    if (window.CanEdit)
        return true;
    platform::notice(QStringLiteral("提示"), QStringLiteral("您没有被授予编辑录入的权限！"));
    return false;
}

} // namespace

void TFrmSalaryManage::MMN_ES_CARDClick()
{
    if (!mayEdit(*this))
        return;
    QTreeWidgetItem *row = LVSalaryTable->currentItem();
    // The current item can be a row that is not selected; that counts as no selection.
    if (row && !row->isSelected())
        row = nullptr;
    if (!row) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请您选择要编辑的工资数据！"));
        return;
    }
    // Only employee rows carry a positive id in column 0's UserRole. The total row, or any row
    // with id 0 or less, is refused.
    if (row->data(0, Qt::UserRole).toInt() <= 0) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("合计不能编辑，请选择工资记录！"));
        return;
    }
    // The command also stops without a notice when the list has two columns or fewer, or when no
    // month is listed.
    if (LVSalaryTable->columnCount() <= 2 || !ListedMonth().isShown())
        return;
    const payroll::ListedSalaryMonth month = *ListedMonth();
    TFrmSalaryInput input(this);
    FrmSalaryInput = &input;
    input.LabelSuitNo->setText(QString::number(month.suitNo));
    input.LabelbatchNo->setText(QString::number(month.batchNo));
    input.LblDeptNo->setText(month.deptCode);
    input.LabelsDate->setText(month.date());
    input.setWindowTitle(QStringLiteral("录入 ") + month.date() + QStringLiteral(" 工资"));
    input.LabelIEmplyID->setText(QString::number(row->data(0, Qt::UserRole).toInt()));
    input.Lbl_EmNo->setText(row->text(0));
    input.Lbl_EmName->setText(row->text(1));
    // The list is reread whatever the card window returns. Mode 2 keeps the month listed and
    // reselects the same employee.
    platform::dialogs().runModal(input);
    RefreshSalaryView(2);
}

void TFrmSalaryManage::MMN_ES_GridClick()
{
    if (!mayEdit(*this))
        return;
    // With no month listed there is nothing to hand to the grid.
    if (!ListedMonth().isShown())
        return;
    const payroll::ListedSalaryMonth month = *ListedMonth();
    TFmSalaryGrid grid;
    FmSalaryGrid = &grid;
    grid.SuitNo = QString::number(month.suitNo);
    grid.DeptNo = month.deptCode;
    grid.DeptName = month.deptName;
    grid.SalaryDate = month.date();
    grid.BatchNo = QString::number(month.batchNo);
    platform::dialogs().runModal(grid);
    // As with the card window, the month is reread whether or not anything changed, and the
    // selected employee stays selected.
    RefreshSalaryView(2);
}
