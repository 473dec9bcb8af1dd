#include "employees/employee_windows.h"

#include "core/modules/module_registry.h"
#include "employees/batch/fm_mod_all_eminfo.h"
#include "employees/browser/frm_human.h"
#include "employees/departments/fm_dept_manage.h"
#include "employees/settings/fm_human_set.h"
#include "employees/transfers/fm_redeploy.h"
#include "employees/workage/fm_workage_manage.h"

void RegisterEmployeeWindows()
{
    // The department window.
    RegisterModuleWindow(QStringLiteral("TFmDeptManage"), SingleInstanceFactory<TFmDeptManage>(FmDeptManage));
    // The employee browser.
    RegisterModuleWindow(QStringLiteral("TFrmHuman"), SingleInstanceFactory<TFrmHuman>(FrmHuman));
    // Transfers and post changes.
    RegisterModuleWindow(QStringLiteral("TFmRedeploy"), SingleInstanceFactory<TFmRedeploy>(FmRedeploy));
    // The work-age window, opened by the browser's "工龄管理-重新核算与修改".
    RegisterModuleWindow(QStringLiteral("TFmworkagemanage"),
                         SingleInstanceFactory<TFmworkagemanage>(Fmworkagemanage));
    // The employee-file settings, on the page the opener asks for ("Page").
    RegisterModuleWindow(QStringLiteral("TFmHumanSet"),
                         SingleInstanceFactory<TFmHumanSet>(FmHumanSet, [](TFmHumanSet *w, const ModuleArgs &args) {
                             w->PC_Main->setCurrentIndex(args.value(QStringLiteral("Page")).toInt());
                         }));
    // The batch change of one employee column.
    RegisterModuleWindow(QStringLiteral("TFmModAllEminfo"), SingleInstanceFactory<TFmModAllEminfo>(FmModAllEminfo));
}
