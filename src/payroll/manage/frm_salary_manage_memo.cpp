// The payroll window's salary memos: the memo window beside the window,
// following its list, and the clearing of a department's memos.
#include "payroll/manage/frm_salary_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/memo/fm_edit_salary_memo.h"
#include "payroll/memo/salary_memo_store.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/window_front.h"
#include "platform/widgets/key_move_click.h"

#include <QTreeWidget>

// Card editing needs both edit rights and a selected row. The memo is written for the employee of
// that row.
void TFrmSalaryManage::MMN_ES_MemoClick()
{
    if (!CanEdit) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("您没有被授予编辑录入的权限！"));
        return;
    }
    const QTreeWidgetItem *row = selectedRow();
    if (!row) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请先选择要录入备注说明的员工"));
        return;
    }
    // The memo window is created once and reused by later clicks. It is made without a parent, so
    // the connection below closes it when this window goes.
    if (!FmEditSalaryMemo) {
        FmEditSalaryMemo = new TFmEditSalaryMemo;
        TFmEditSalaryMemo *memo = FmEditSalaryMemo;
        // A selection change in the list makes the memo window follow the list.
        platform::readOnSelection(LVSalaryTable, memo, [memo] { memo->FollowSalaryList(); });
        // It lives no longer than this window.
        connect(this, &QObject::destroyed, memo, &QWidget::close);
    }
    TFmEditSalaryMemo &memo = *FmEditSalaryMemo;
    memo.SetEmployeeId(row->data(0, Qt::UserRole).toInt());
    // A window that is already open reloads the memo at once for the newly chosen employee.
    if (memo.isVisible())
        memo.LoadMemo(memo.EmployeeId());
    platform::showInFront(&memo, this);
}

void TFrmSalaryManage::MMN_ClearMemosClick()
{
    // The department comes from the navigation tree's current node, not from the list.
    const QTreeWidgetItem *node = TViewMain->currentItem();
    if (!node) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请先在左面部门导航树中选择部门"));
        return;
    }
    // The memos are cleared only on Yes; any other answer leaves them as they are.
    if (platform::ask(QStringLiteral("确认"),
                      QStringLiteral("您真的要清除[") + node->text(0) + QStringLiteral("]员工工资的备注吗?确定"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // The result is not used, and the list is not reread here.
    ClearSalaryMemos(TDMhrms::TreeNodeCode(DeptCodes, node));
}

bool TFrmSalaryManage::ClearSalaryMemos(const QString &deptCode)
{
    try {
        // The busy cursor sits inside the try, so it is restored before the error box appears.
        platform::BusyCursor busy;
        payroll::clearSalaryMemos(DMhrms->ADOConnectionHrms, deptCode);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(QStringLiteral("保存数据库出现错误！"));
        // A database error gives false after the box; success gives true.
        return false;
    }
    return true;
}
