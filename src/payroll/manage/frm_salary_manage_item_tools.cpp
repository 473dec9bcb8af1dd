// The payroll window's item tools: the item logic tool and the insurance
// dues (imports into the month) and the batch item edit beside the window.
#include "payroll/manage/frm_salary_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/tools/fm_edit_salary_group.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_front.h"

#include <QLabel>
#include <QTreeWidget>
#include <QComboBox>

void TFrmSalaryManage::MMN_IS_SalaryLogicClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFmlogicSalary");
    import.caption = QStringLiteral("工资项目逻辑处理工具");
    RunMonthImport(import);
}

void TFrmSalaryManage::MMN_IS_InsuranceClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFmInsDataInputSalary");
    import.caption = QStringLiteral("导入社保");
    // The window lists the department chosen in this window's tree.
    import.presets = [this](ModuleArgs &args, const QList<int> &) {
        if (const QTreeWidgetItem *node = TViewMain->currentItem())
            args.insert(QStringLiteral("DeptCode"), TDMhrms::TreeNodeCode(DeptCodes, node));
    };
    RunMonthImport(import);
}

void TFrmSalaryManage::MMN_ES_GroupClick()
{
    if (!CanEdit) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("您没有被授予编辑录入的权限！"));
        return;
    }
    platform::BusyCursor busy;
    int suitNo = 0;
    int batchNo = 0;
    QString month;
    if (!SelectedMonth(suitNo, batchNo, month))
        return;
    ShowRowChecks(true);
    if (!FmEditSalaryGroup)
        FmEditSalaryGroup = new TFmEditSalaryGroup;
    TFmEditSalaryGroup &tool = *FmEditSalaryGroup;
    // The column last sorted preselects the item.
    if (SortColumn > 1 && SortColumn < LVSalaryTable->columnCount())
        tool.CbB_Item->setEditText(LVSalaryTable->headerItem()->text(SortColumn));
    tool.Lbl_SuitNo->setText(QString::number(suitNo));
    tool.Lbl_BatchNo->setText(QString::number(batchNo));
    tool.Lbl_Date->setText(month);
    tool.Lbl_Posit->setText(QString::number(SortColumn));
    tool.Lbl_DeptNo->setText(LabelDeptNo->text());
    platform::showInFront(&tool, this);
}
