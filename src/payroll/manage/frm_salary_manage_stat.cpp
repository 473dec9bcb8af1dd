// The payroll window's statistics: the department year report through the
// salary report form, and the statistics windows of the salary reports.
#include "payroll/manage/frm_salary_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "core/yearsalary/salary_report_form.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTreeWidget>

void TFrmSalaryManage::MMN_SatDeptYear1Click()
{
    if (!TViewMain->currentItem()) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请选择要统计的部门和年份！"));
        return;
    }
    // The department and year of the month listed; with none listed, the
    // department chosen and the year of the box. The report reads its own rows.
    if (ListedMonth().isShown())
        ShowDeptYearReport(ListedMonth()->deptCode, ListedMonth()->deptName, ListedMonth()->year);
    else
        ShowDeptYearReport(LabelDeptNo->text(), LabelDept->text(), SpinEditYear->text());
}

void TFrmSalaryManage::ShowDeptYearReport(const QString &deptNo, const QString &deptName, const QString &year)
{
    const auto closeData = qScopeGuard([] { DMhrms->AQMaster.close(); });
    YearReportSettings settings = YearReportSettings::designed();
    settings.reportTitle = deptName + year + QStringLiteral("年工资统计报表");
    settings.titleLabel = settings.reportTitle;
    {
        platform::BusyCursor busy;
        DMhrms->OpenDeptYearSalary(deptNo, year);
    }
    // A form held by an earlier print is dropped, not released: its own print releases it.
    FmSalaryRep = nullptr;
    if (!IsSalaryReportFormRegistered()) {
        ShowModuleWindow(QStringLiteral("TFmSalaryRep"), QStringLiteral("报表"), ShowMode::ModalNew,
                         YearReportArgs(settings));
        return;
    }
    FmSalaryRep = MakeSalaryReportForm();
    const QPointer<SalaryReportForm> form = FmSalaryRep;
    const auto release = qScopeGuard([form] { delete form.data(); });
    if (!form)
        return;
    form->setYearReport(settings);
    form->previewYearReport();
}

void TFrmSalaryManage::MMN_SatDeptYear2Click()
{
    ShowModuleWindow(QStringLiteral("TFmStatDeptSalary"), QStringLiteral("部门工资年报统计"), ShowMode::Single);
}

void TFrmSalaryManage::MMN_SumSalaryChartClick()
{
    ShowModuleWindow(QStringLiteral("TFmSalaryChart"), QStringLiteral("工资统计"), ShowMode::SingleMaximised);
}

void TFrmSalaryManage::MMN_SumEmSalaryByYearClick()
{
    ShowModuleWindow(QStringLiteral("TFmSalarySumEmYear"), QStringLiteral("员工收入汇总"), ShowMode::Single);
}

void TFrmSalaryManage::MMN_SumPerSalaryClick()
{
    ModuleArgs args;
    // The total row is no employee's.
    if (const QTreeWidgetItem *row = selectedRow(); row && row->data(0, Qt::UserRole).toInt() > 0) {
        args.insert(QStringLiteral("Lbl_EmID"), QString::number(row->data(0, Qt::UserRole).toInt()));
        args.insert(QStringLiteral("Edt_EmName"), row->text(1));
    }
    runModalModule(QStringLiteral("TFrmSelDateEmSalary"), QStringLiteral("员工收入汇总"), args, true);
}

void TFrmSalaryManage::N16Click()
{
    runModalModule(QStringLiteral("TFmSatSalaryItem"), QStringLiteral("工资台帐统计"), {}, true);
}
