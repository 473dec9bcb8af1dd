/*
 * Registers three windows under their class names, each through SingleInstanceFactory bound to its
 * global QPointer: the product list, the work procedure list and the piece-rate module window.
 */
#include "wages_reports/piecework/piecework_windows.h"

#include "core/modules/module_registry.h"
#include "wages_reports/piecework/frm_count_salary.h"
#include "wages_reports/piecework/frm_product.h"
#include "wages_reports/piecework/frm_work_procedure.h"

void RegisterPieceworkWindows()
{
    RegisterModuleWindow(QStringLiteral("TFrmProduct"), SingleInstanceFactory<TFrmProduct>(FrmProduct));
    RegisterModuleWindow(QStringLiteral("TFrmWorkProcedure"),
                         SingleInstanceFactory<TFrmWorkProcedure>(FrmWorkProcedure));
    RegisterModuleWindow(QStringLiteral("TFrmCountSalary"), SingleInstanceFactory<TFrmCountSalary>(FrmCountSalary));
}
