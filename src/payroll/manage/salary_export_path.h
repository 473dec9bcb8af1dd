#pragma once

#include <QString>

// The file name last chosen for a salary workbook, kept in "program.ini"
// of the program's folder (section "Salary", key "SalaryDateExportPath");
// empty after a cancelled choice.
namespace payroll {

QString salaryExportPath();
void setSalaryExportPath(const QString &path);

} // namespace payroll
