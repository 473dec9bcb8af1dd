// The payroll window's menu bar, tool bar and the pop-up menu of its list:
// every payroll command, in the order the users know. Commands whose windows
// come later stay in their place, disabled.
#include "payroll/manage/frm_salary_manage.h"

#include "platform/ui/guarded_slot.h"
#include "platform/ui/tool_bar_button.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

// The menus are built before the tool bar, because several tool bar buttons open these same QMenu
// objects, so one action serves both places.
void TFrmSalaryManage::buildMenus()
{
    // Each action is connected through GuardedSlot. The action is returned so a caller can add
    // shortcuts or keep it in a member.
    const auto item = [this](QMenu *menu, const QString &caption, void (TFrmSalaryManage::*handler)()) {
        QAction *action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, GuardedSlot(this, handler));
        return action;
    };

    QMenuBar *bar = menuBar();
    // Exit and refresh are plain actions on the bar itself, not menus.
    QAction *exitAction = bar->addAction(QStringLiteral("退出&E"));
    connect(exitAction, &QAction::triggered, this, GuardedSlot(this, &QWidget::close));
    QAction *refreshAction = bar->addAction(QStringLiteral("刷新&R"));
    connect(refreshAction, &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryManage::TBtn_RefreshClick));
    // These two actions have no handler connected, so triggering them does nothing.
    bar->addAction(QStringLiteral("新建&N"));
    bar->addAction(QStringLiteral("查看&V"));

    MenuInput = bar->addMenu(QStringLiteral("录入&I"));
    QAction *cardEntry = item(MenuInput, QStringLiteral("卡片式录入工资"), &TFrmSalaryManage::MMN_ES_CARDClick);
    // Each of the two entry commands answers to two shortcuts: Ctrl with a letter, and Ctrl with a
    // keypad key.
    cardEntry->setShortcuts(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_K),
                                                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)});
    QAction *gridEntry = item(MenuInput, QStringLiteral("表格式录入工资"), &TFrmSalaryManage::MMN_ES_GridClick);
    gridEntry->setShortcuts(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_B),
                                                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_2)});
    item(MenuInput, QStringLiteral("批量录入(修改)工资"), &TFrmSalaryManage::MMN_ES_GroupClick);
    item(MenuInput, QStringLiteral("录入员工工资备注(仅限当月使用后请清空)"), &TFrmSalaryManage::MMN_ES_MemoClick);

    // The caption starts with a space, the same as the import tool bar button's caption.
    MenuImport = bar->addMenu(QStringLiteral(" 导入&L"));
    item(MenuImport, QStringLiteral("导入->个人所得税"), &TFrmSalaryManage::MMN_IS_PerTaxClick);
    item(MenuImport, QStringLiteral("导入->计件工资"), &TFrmSalaryManage::PM_InportEMCountSalaryClick);
    item(MenuImport, QStringLiteral("导入->计时工资"), &TFrmSalaryManage::PM_InportEmTimeSalaryClick);
    item(MenuImport, QStringLiteral("导入->工资项目逻辑处理"), &TFrmSalaryManage::MMN_IS_SalaryLogicClick);
    item(MenuImport, QStringLiteral("导入->特殊税或业绩工资(用户自定义)"), &TFrmSalaryManage::MMN_IS_ExtraTaxClick);
    item(MenuImport, QStringLiteral("导入->工龄(从人事档中导入,工资中需含有[工龄]或[本单位工龄])"),
         &TFrmSalaryManage::MMN_IS_WorkAgeClick);
    item(MenuImport, QStringLiteral("导入->员工生日补贴"), &TFrmSalaryManage::MMN_IS_BirthdayAClick);
    item(MenuImport, QStringLiteral("导入->等级工资与*批量修改工资"), &TFrmSalaryManage::MMN_IS_RankSalaryClick);
    item(MenuImport, QStringLiteral("导入->员工应交社保"), &TFrmSalaryManage::MMN_IS_InsuranceClick);
    item(MenuImport, QStringLiteral("导入->工资项目数据导入(Excel导入)"), &TFrmSalaryManage::MMN_IS_SalaryItemClick);
    item(MenuImport, QStringLiteral("导入->年终奖个税"), &TFrmSalaryManage::MMN_IS_YearBonusTaxClick);

    MenuStat = bar->addMenu(QStringLiteral("统计&A"));
    // The two yearly department report styles sit in a submenu of their own inside the statistics
    // menu.
    QMenu *deptYear = MenuStat->addMenu(QStringLiteral("部门工资年报&Y"));
    item(deptYear, QStringLiteral("统计样式1"), &TFrmSalaryManage::MMN_SatDeptYear1Click);
    item(deptYear, QStringLiteral("统计样式2"), &TFrmSalaryManage::MMN_SatDeptYear2Click);
    item(MenuStat, QStringLiteral("部门工资年统计图&C"), &TFrmSalaryManage::MMN_SumSalaryChartClick);
    item(MenuStat, QStringLiteral("员工个人收入汇总表(单年多人)"), &TFrmSalaryManage::MMN_SumEmSalaryByYearClick);
    item(MenuStat, QStringLiteral("员工个人收入汇总表(单人多年)&E"), &TFrmSalaryManage::MMN_SumPerSalaryClick);
    item(MenuStat, QStringLiteral("工资台账统计(部门和个人)"), &TFrmSalaryManage::N16Click);

    MenuTools = bar->addMenu(QStringLiteral("工具&T"));
    item(MenuTools, QStringLiteral("个人所得税计算器"), &TFrmSalaryManage::MMN_TaxCalculatorClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    item(MenuTools, QStringLiteral("特殊税或业绩工资计算器(用户自定义)"), &TFrmSalaryManage::MMN_ExtraTaxCalculatorClick);
    item(MenuTools, QStringLiteral("编辑工资数据导出格式"), &TFrmSalaryManage::MMN_EditExportFormatClick);
    item(MenuTools, QStringLiteral("清除选中部门员工工资备注说明"), &TFrmSalaryManage::MMN_ClearMemosClick);
    // The recount action is kept in a member, unlike most of the actions here.
    N_Recount = item(MenuTools, QStringLiteral("重新计算当前工资"), &TFrmSalaryManage::N_RecountClick);
    item(MenuTools, QStringLiteral("选项设置"), &TFrmSalaryManage::MMN_SetSalaryClick);

    MenuPrint = bar->addMenu(QStringLiteral("打印&P"));
    item(MenuPrint, QStringLiteral("1、工资单(表格)"), &TFrmSalaryManage::MMN_PrintSalarySheetClick);
    item(MenuPrint, QStringLiteral("2、工资条(表格自动换行)"), &TFrmSalaryManage::MMN_PrintPaySlipsClick);
    item(MenuPrint, QStringLiteral("设置->打印设置(表格)"), &TFrmSalaryManage::MMN_PrintSetClick);
    MenuPrint->addSeparator();
    item(MenuPrint, QStringLiteral("3、工资单(文本)"), &TFrmSalaryManage::MMN_PrintSalarySheetTextClick);
    item(MenuPrint, QStringLiteral("4、工资条(文本)"), &TFrmSalaryManage::MMN_PrintPaySlipsTextClick);
    item(MenuPrint, QStringLiteral("5、工资单(Excel)"), &TFrmSalaryManage::MMN_PrintSalarySheetExcelClick);
    item(MenuPrint, QStringLiteral("6、工资条(Excel)"), &TFrmSalaryManage::MMN_PrintPaySlipsExcelClick);
    item(MenuPrint, QStringLiteral("7、工资发放签领表(附银行卡号)"), &TFrmSalaryManage::MMN_PrintPaySignBankClick);
    item(MenuPrint, QStringLiteral("8、工资发放签领表(附部门信息)"), &TFrmSalaryManage::MMN_PrintPaySignDeptClick);
    item(MenuPrint, QStringLiteral("9、直接打印当前列表"), &TFrmSalaryManage::PrintShownList);

    // MenuExport must exist before buildBankFileMenu runs, because that function adds its submenu
    // to it.
    MenuExport = bar->addMenu(QStringLiteral("导出&E"));
    item(MenuExport, QStringLiteral("工资单导为Excel"), &TFrmSalaryManage::MMN_ExportSalarySheetClick);
    item(MenuExport, QStringLiteral("工资条导为Excel"), &TFrmSalaryManage::MMN_ExportPaySlipsClick);
    buildBankFileMenu();

    // The new-salary menu has no bar shortcut letter; the tool bar button made from it opens it.
    MenuNewSalary = bar->addMenu(QStringLiteral("建工资"));
    item(MenuNewSalary, QStringLiteral("新建工资"), &TFrmSalaryManage::N_NewSalaryClick);
    item(MenuNewSalary, QStringLiteral("补建某些人工资"), &TFrmSalaryManage::N_MakeUpSalaryClick);

    // The tool bar is fixed in place and shows text only.
    QToolBar *tools = addToolBar(QStringLiteral("tools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each button gets an object name along with its caption.
    TBtn_Exit = platform::addToolBarButton(tools, QStringLiteral("TBtn_Exit"), QStringLiteral("退出"));
    connect(TBtn_Exit, &QToolButton::clicked, this, GuardedSlot(this, &QWidget::close));
    TBtn_Refresh = platform::addToolBarButton(tools, QStringLiteral("TBtn_Refresh"), QStringLiteral("刷新"));
    connect(TBtn_Refresh, &QToolButton::clicked, this, GuardedSlot(this, &TFrmSalaryManage::TBtn_RefreshClick));
    // Buttons given a menu open that menu and have no clicked connection. Only exit, refresh and
    // delete connect clicked.
    TBtn_NewSalary = platform::addToolBarButton(
        tools, QStringLiteral("TBtn_NewSalary"), QStringLiteral("建工资"), MenuNewSalary);
    TBtn_Delete = platform::addToolBarButton(tools, QStringLiteral("TBtn_Delete"), QStringLiteral("删除"));
    // Deleting is reached from this button; no menu built here has a delete action.
    connect(TBtn_Delete, &QToolButton::clicked, this, GuardedSlot(this, &TFrmSalaryManage::N_DeleteClick));
    TBtn_EditSalary = platform::addToolBarButton(
        tools, QStringLiteral("TBtn_EditSalary"), QStringLiteral("录入&I"), MenuInput);
    TBtn_Inport = platform::addToolBarButton(tools, QStringLiteral("TBtn_Inport"), QStringLiteral(" 导入&L"), MenuImport);
    TBtn_Tools = platform::addToolBarButton(tools, QStringLiteral("TBtn_Tools"), QStringLiteral("工具&T"), MenuTools);
    TBtn_Stat = platform::addToolBarButton(tools, QStringLiteral("TBtn_Stat"), QStringLiteral("统计&A"), MenuStat);
    TBtn_SalaryBillPrint = platform::addToolBarButton(
        tools, QStringLiteral("TBtn_SalaryBillPrint"), QStringLiteral("打印&P"), MenuPrint);
    TBtn_SalaryExport = platform::addToolBarButton(
        tools, QStringLiteral("TBtn_SalaryExport"), QStringLiteral("导出&E"), MenuExport);
}

// The helper reads PMenuSalary when it is called, not when it is made, so the menu must be created
// before the first item is added.
void TFrmSalaryManage::buildPopupMenu()
{
    const auto item = [this](const QString &caption, void (TFrmSalaryManage::*handler)()) {
        QAction *action = PMenuSalary->addAction(caption);
        connect(action, &QAction::triggered, this, GuardedSlot(this, handler));
        return action;
    };
    PMenuSalary = new QMenu(this);
    // The card and grid entries repeat the Ctrl+K and Ctrl+B shortcuts of the menu bar, for the
    // same handlers.
    item(QStringLiteral("卡片式录入工资"), &TFrmSalaryManage::MMN_ES_CARDClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    item(QStringLiteral("表格式录入工资"), &TFrmSalaryManage::MMN_ES_GridClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    item(QStringLiteral("批量录入(修改)工资"), &TFrmSalaryManage::MMN_ES_GroupClick);
    item(QStringLiteral("录入员工工资备注(仅限当月使用,打印后请清空)"), &TFrmSalaryManage::MMN_ES_MemoClick);
    item(QStringLiteral("清除选中部门员工工资备注说明"), &TFrmSalaryManage::MMN_ClearMemosClick);
    PMenuSalary->addSeparator();
    item(QStringLiteral("导入个人所得税"), &TFrmSalaryManage::MMN_IS_PerTaxClick);
    item(QStringLiteral("导入计件工资"), &TFrmSalaryManage::PM_InportEMCountSalaryClick);
    item(QStringLiteral("导入计时工资"), &TFrmSalaryManage::PM_InportEmTimeSalaryClick);
    PMenuSalary->addSeparator();
    item(QStringLiteral("员工工资统计汇总"), &TFrmSalaryManage::MMN_SumPerSalaryClick);
    item(QStringLiteral("个人所得税计算器"), &TFrmSalaryManage::PM_TaxCalculatorClick);
    PMenuSalary->addSeparator();
    // The grid line action is kept in a member.
    N_showGrind = item(QStringLiteral("显示表格线"), &TFrmSalaryManage::N_showGrindClick);
    item(QStringLiteral("设置"), &TFrmSalaryManage::MMN_SetSalaryClick);

    // A double-click on any row runs card entry with all its checks, so a double-click on the
    // total row brings the refusal notice.
    connect(LVSalaryTable, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { MMN_ES_CARDClick(); }));
    // The tree sends this signal only when its context menu policy is Qt::CustomContextMenu. For a
    // scroll area the point is in viewport coordinates, so it is mapped from the viewport.
    connect(LVSalaryTable, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &at) { PMenuSalary->popup(LVSalaryTable->viewport()->mapToGlobal(at)); }));
}
