#include "payroll/payroll_windows.h"

#include "core/module_registry.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/suits/frm_suit.h"

void RegisterPayrollWindows()
{
    RegisterModuleWindow(QStringLiteral("TFrmSuit"), SingleInstanceFactory<TFrmSuit>(FrmSuit));

    // The payroll window.
    RegisterModuleWindow(QStringLiteral("TFrmSalaryManage"), SingleInstanceFactory<TFrmSalaryManage>(FrmSalaryManage));
}
