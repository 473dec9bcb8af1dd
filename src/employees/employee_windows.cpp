#include "employees/employee_windows.h"

#include "core/modules/module_registry.h"
#include "employees/browser/frm_human.h"
#include "employees/departments/fm_dept_manage.h"
#include "employees/transfers/fm_redeploy.h"

void RegisterEmployeeWindows()
{
    // The department window.
    RegisterModuleWindow(QStringLiteral("TFmDeptManage"), SingleInstanceFactory<TFmDeptManage>(FmDeptManage));
    // The employee browser.
    RegisterModuleWindow(QStringLiteral("TFrmHuman"), SingleInstanceFactory<TFrmHuman>(FrmHuman));
    // Transfers and post changes.
    RegisterModuleWindow(QStringLiteral("TFmRedeploy"), SingleInstanceFactory<TFmRedeploy>(FmRedeploy));
}
