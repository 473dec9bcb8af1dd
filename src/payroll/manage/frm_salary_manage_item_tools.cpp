// The payroll window's item tools: the item logic tool and the insurance
// dues (imports into the month) and the batch item edit beside the window.
#include "payroll/manage/frm_salary_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/tools/fm_edit_salary_group.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_front.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

// The month the tool writes into, and the department whose rows it may tick.
void presetGroupTool(TFmEditSalaryGroup &tool, const payroll::ListedSalaryMonth &month)
{
    tool.Lbl_SuitNo->setText(QString::number(month.suitNo));
    tool.Lbl_BatchNo->setText(QString::number(month.batchNo));
    tool.Lbl_Date->setText(month.date());
    tool.Lbl_DeptNo->setText(month.deptCode);
}

} // namespace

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
    // The window lists the department of the month listed.
    import.presets = [this](ModuleArgs &args, const QList<int> &) {
        args.insert(QStringLiteral("DeptCode"), ListedMonth()->deptCode);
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
    if (!ListedMonth().isShown())
        return;
    ShowRowChecks(true);
    if (!FmEditSalaryGroup)
        FmEditSalaryGroup = new TFmEditSalaryGroup;
    TFmEditSalaryGroup &tool = *FmEditSalaryGroup;
    // The column last sorted preselects the item.
    if (SortColumn > 1 && SortColumn < LVSalaryTable->columnCount())
        tool.CbB_Item->setEditText(LVSalaryTable->headerItem()->text(SortColumn));
    presetGroupTool(tool, *ListedMonth());
    tool.Lbl_Posit->setText(QString::number(SortColumn));
    platform::showInFront(&tool, this);
}

void TFrmSalaryManage::followListedMonthInGroupTool()
{
    if (FmEditSalaryGroup && FmEditSalaryGroup->isVisible())
        presetGroupTool(*FmEditSalaryGroup, *ListedMonth());
}
