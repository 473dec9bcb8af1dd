/*
 * Registers the four time-wage windows by class name, each through a single-instance factory bound
 * to its global pointer; three of them also get a setup step that reads the module arguments.
 */
#include "wages_reports/timewage/time_wage_windows.h"

#include "core/modules/module_registry.h"
#include "wages_reports/timewage/frm_edit_time_salary.h"
#include "wages_reports/timewage/frm_edit_time_salary_type.h"
#include "wages_reports/timewage/frm_time_salary.h"
#include "wages_reports/timewage/frm_time_salary_type.h"

#include <QLabel>
#include <QPushButton>

namespace {

// RecId goes through toInt, so a missing or non-numeric value shows as "0".
QString recIdText(const ModuleArgs &args) { return QString::number(args.value(QStringLiteral("RecId")).toInt()); }

} // namespace

void RegisterTimeWageWindows()
{
    RegisterModuleWindow(QStringLiteral("TFrmTimeSalaryType"),
                         SingleInstanceFactory<TFrmTimeSalaryType>(
                             FrmTimeSalaryType, [](TFrmTimeSalaryType *w, const ModuleArgs &args) {
                                 // A true Maintenance argument disables "选中", leaving the list for
                                 // upkeep; without the argument OK stays enabled and the window
                                 // works as a picker.
                                 w->BBtn_OK->setEnabled(!args.value(QStringLiteral("Maintenance")).toBool());
                             }));
    RegisterModuleWindow(QStringLiteral("TFrmEditTimeSalaryType"),
                         SingleInstanceFactory<TFrmEditTimeSalaryType>(
                             FrmEditTimeSalaryType, [](TFrmEditTimeSalaryType *w, const ModuleArgs &args) {
                                 w->Lbl_ID->setText(recIdText(args));
                             }));
    RegisterModuleWindow(QStringLiteral("TFrmEditTimeSalary"),
                         SingleInstanceFactory<TFrmEditTimeSalary>(
                             FrmEditTimeSalary, [](TFrmEditTimeSalary *w, const ModuleArgs &args) {
                                 w->Lbl_ID->setText(recIdText(args));
                             }));
    // No arguments are read for this window.
    RegisterModuleWindow(QStringLiteral("TFrmTimeSalary"), SingleInstanceFactory<TFrmTimeSalary>(FrmTimeSalary));
}
