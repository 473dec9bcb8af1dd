#include "employees/employee_windows.h"

#include "core/modules/module_registry.h"
#include "employees/departments/fm_dept_manage.h"

void RegisterEmployeeWindows()
{
    // The department window.
    RegisterModuleWindow(QStringLiteral("TFmDeptManage"), SingleInstanceFactory<TFmDeptManage>(FmDeptManage));
}
