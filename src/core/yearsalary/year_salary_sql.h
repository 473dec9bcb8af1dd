#pragma once

#include "core/yearsalary/salary_report_form.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The statements of the yearly salary summaries, with the values they bind.
namespace YearSalarySql {

struct Statement {
    QString sql;
    QVariantMap params;
};

// The department and its direct sub-departments, each with the net pay of
// every month of the year (Total1 .. Total12, NULL for a month without rows),
// in code order, the department first.
Statement DeptYear(const QString &deptNo, const QString &year);

// The month texts ("01" .. "12") in which the employee has salary rows in the
// years, in order; used to choose the columns of EmployeeYears.
Statement EmployeeMonths(int emplyId, const QString &fromYear, const QString &toYear);
// One row per year: iEmplyID, sItemName ("yyyy 年") and one column "M" + month
// for each of the months given.
Statement EmployeeYears(int emplyId, const QString &fromYear, const QString &toYear, const QStringList &months);

// The yearly report of one employee: the designed report with the columns
// present, their sums, the row total over them and its sum.
YearReportSettings EmployeeYearSettings(const QString &title, const QStringList &presentColumns);

} // namespace YearSalarySql
