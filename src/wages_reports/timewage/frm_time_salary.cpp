/*
 * Provides the time-wage management window: a WageModuleWindow set up by timeSalaryConfig with its
 * captions, messages and column settings. It adds a work-type toolbar button through the
 * addModuleButtons hook. Through the runCard hook it opens the record card with runCardOf and
 * FrmEditTimeSalary. The work-type button shows the work-type list modally, with its select button
 * disabled.
 */
#include "wages_reports/timewage/frm_time_salary.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "wages_reports/timewage/frm_edit_time_salary.h"
#include "wages_reports/timewage/frm_time_salary_type.h"

#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

WageWindowConfig timeSalaryConfig()
{
    WageWindowConfig c;
    c.table = &wagelist::timeSalaryTable();
    c.objectName = QStringLiteral("FrmTimeSalary");
    c.caption = QStringLiteral("计时工资管理");
    c.dateLabel = QStringLiteral("统计日期：");
    c.statName = QStringLiteral("ToolButton1");
    c.hintText = QStringLiteral("提示信息");
    c.menuNew = QStringLiteral("新增计时工资");
    c.menuEdit = QStringLiteral("编辑计时工资");
    c.menuDelete = QStringLiteral("删除计时工资");
    c.menuPrint = QStringLiteral("计时工资文本报表打印");
    c.menuExcel = QStringLiteral("计时工资导为Excel");
    c.separatorBeforeExcel = false;
    c.noDepartment = QStringLiteral("您还没有新建任何【部门】!\r请先设置部门机构信息");
    c.beepOnListError = true;
    c.refuseEmptySearch = false;
    c.deleteRefusal = QStringLiteral("请选择要删除的计时工资！");
    c.deleteQuestion = QStringLiteral("是否真要删除?单据编号[");
    c.numberColumn = 3;
    c.newCaption = QStringLiteral("新增计时工资");
    c.editCaption = QStringLiteral("编辑计时工资");
    c.exportRefusal = QStringLiteral("列表中没有计时工资数据！");
    c.printMiddle = QStringLiteral("人员");
    c.printKind = QStringLiteral(" 计时工资 共计");
    c.exportKind = QStringLiteral(" 计时工资");
    c.statisticsKind = 13;
    c.sumRowKey = 0;
    return c;
}

} // namespace

TFrmTimeSalary::TFrmTimeSalary(QWidget *parent) : WageModuleWindow(timeSalaryConfig(), parent)
{
    buildWindow();
    // The connect relies on TBtn_WorkType, which is null until addModuleButtons creates it, having
    // been made by buildWindow.
    connect(TBtn_WorkType, &QToolButton::clicked, this, GuardedSlot(this, &TFrmTimeSalary::TBtn_WorkTypeClick));
}

void TFrmTimeSalary::addModuleButtons(QToolBar *bar)
{
    TBtn_WorkType = toolButton(bar, QStringLiteral("TBtn_WorkType"), QStringLiteral(" 工种维护"));
}

WageModuleWindow::CardWrites TFrmTimeSalary::runCard(const QString &caption, int id)
{
    // The card is run through the shared FrmEditTimeSalary pointer; the caption and id come from
    // the base window.
    return runCardOf(FrmEditTimeSalary, caption, id);
}

void TFrmTimeSalary::TBtn_WorkTypeClick()
{
    // The unique_ptr destroys the list when this method returns, and its destructor then clears
    // FrmTimeSalaryType.
    auto types = std::make_unique<TFrmTimeSalaryType>(this);
    FrmTimeSalaryType = types.get();
    // Opened from here, the list can maintain work types but cannot be closed with a selection.
    // Double click goes to edit or new and never accepts.
    types->BBtn_OK->setEnabled(false);
    platform::dialogs().runModal(*types);
}
