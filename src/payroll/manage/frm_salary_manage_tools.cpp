// The payroll window's calculators, options and export templates: openers
// that need no right.
#include "payroll/manage/frm_salary_manage.h"

#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>
#include <stdexcept>

namespace {

// The caption FindTaxableColumn must match exactly in the list header.
const QString kTaxableIncome = QStringLiteral("应纳税收入");

// The calculator's look: narrow, without the list of the month, with the
// line under the boxes shown. "0" as position: nothing is loaded on show.
ModuleArgs calculatorArgs()
{
    return {{QStringLiteral("Width"), 329},
            {QStringLiteral("Pnl_Right.Width"), 0},
            {QStringLiteral("Lbl_EmName.Visible"), true},
            {payroll::handover::Posit, QStringLiteral("0")}};
}

} // namespace

// The window is owned by this window only when asked. It is deleted on every exit, including the
// throw below, because the guard is declared first.
int TFrmSalaryManage::runModalModule(const QString &className, const QString &caption, const ModuleArgs &args,
                                     bool ownedByThis)
{
    QPointer<QWidget> window(CreateModuleWindow(className, caption, args, ownedByThis ? this : nullptr));
    const auto release = qScopeGuard([&window] { delete window.data(); });
    auto *dialog = qobject_cast<QDialog *>(window.data());
    // A window that is not a QDialog is treated as a program error: it throws instead of being
    // shown.
    if (!dialog)
        throw std::logic_error(QString(QStringLiteral("modal window is not a dialog: ") + className).toStdString());
    return platform::dialogs().runModal(*dialog);
}

// The current item can remain after the selection is cleared. It counts only while it is also
// selected.
QTreeWidgetItem *TFrmSalaryManage::selectedRow() const
{
    QTreeWidgetItem *row = LVSalaryTable->currentItem();
    return row && row->isSelected() ? row : nullptr;
}

void TFrmSalaryManage::MMN_TaxCalculatorClick()
{
    // The menu calculator opens unowned, with no salary filled in.
    ModuleArgs args = calculatorArgs();
    args.insert(payroll::handover::TaxMode, 0);
    runModalModule(QStringLiteral("TFrmPerTax"), QStringLiteral("个人所得税计算"), args, false);
}

void TFrmSalaryManage::PM_TaxCalculatorClick()
{
    // The employee label is cleared. The salary is filled only from a selected row when the list
    // has more than two columns and a taxable column is found.
    ModuleArgs args = calculatorArgs();
    args.insert(payroll::handover::TaxMode, 0);
    args.insert(QStringLiteral("Lbl_EmName"), QString());
    const QTreeWidgetItem *row = selectedRow();
    if (row && LVSalaryTable->columnCount() > 2) {
        const int column = FindTaxableColumn();
        // Zero means no column was found, so a caption in column 0 is never used.
        if (column > 0)
            args.insert(QStringLiteral("Edt_Salary"), row->text(column));
    }
    runModalModule(QStringLiteral("TFrmPerTax"), QStringLiteral("个人所得税计算"), args, true);
}

// Returns the first column whose caption equals the taxable-income text, or 0 when none does.
int TFrmSalaryManage::FindTaxableColumn() const
{
    const QTreeWidgetItem *header = LVSalaryTable->headerItem();
    for (int c = 0; c < LVSalaryTable->columnCount(); ++c)
        if (header->text(c) == kTaxableIncome)
            return c;
    return 0;
}

void TFrmSalaryManage::MMN_ExtraTaxCalculatorClick()
{
    runModalModule(QStringLiteral("TFrmPerTaxExtra"), QStringLiteral("特殊税或业绩工资计算器（用户可自定义）"),
                   calculatorArgs(), true);
}

void TFrmSalaryManage::MMN_SetSalaryClick()
{
    // Opens the salary settings on page 0. The print-settings item opens the same window on page
    // 1.
    ShowModuleWindow(QStringLiteral("TFrmSetSalary"), QStringLiteral("工资设置"), ShowMode::ModalNew,
                     {{QStringLiteral("PC_Main.ActivePageIndex"), 0}});
}

void TFrmSalaryManage::MMN_PrintSetClick()
{
    ShowModuleWindow(QStringLiteral("TFrmSetSalary"), QStringLiteral("工资设置"), ShowMode::ModalNew,
                     {{QStringLiteral("PC_Main.ActivePageIndex"), 1}});
}

void TFrmSalaryManage::MMN_EditExportFormatClick()
{
    // Editing mode: only the templates, filling the window.
    const ModuleArgs editing{{QStringLiteral("TB_DateExport.Visible"), false},
                             {QStringLiteral("RE_DateExport.Visible"), false},
                             {QStringLiteral("Splitter_bottom.Visible"), false},
                             {QStringLiteral("Pnl_Bottom.Align"), QStringLiteral("alClient")}};
    // If the call returns a window that is already connected, Qt::UniqueConnection below keeps
    // only one close connection.
    QWidget *window = ShowModuleWindow(QStringLiteral("TFrmSalaryDateFormat"), QStringLiteral("格式化工资数据"),
                                       ShowMode::SingleMaximised, editing);
    // It lives no longer than this window, which owns it.
    if (window)
        connect(this, &QObject::destroyed, window, &QWidget::close, Qt::UniqueConnection);
}
