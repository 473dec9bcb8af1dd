#pragma once

#include "statistics_import/excel_import/import_profile.h"

#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The employee file import: the 76-column template on sthrEmployee, new
// employees on the job with an id from counter 1, appends keyed by name or
// number, and the department column turned into a department code.
namespace employee_import {

inline const QString UnassignedDeptNo = QStringLiteral("0001");
inline const QString UnassignedDeptName = QStringLiteral("未分部门");
inline const QString DeptLookupFailed = QStringLiteral("访问数据库出现错误！");

// The template: 76 columns of sthrEmployee in workbook order, all ticked.
QList<statistics_import::ImportColumn> employeeTemplateColumns();

// The code of the first department of that name; nothing when there is none
// (an empty name included). Throws platform::DbError.
std::optional<QString> findDeptNo(platform::Database &db, const QString &deptName);

// The profile. Department names are looked up once per distinct name in
// an import; a name found nowhere files the employee under "0001" as
// "未分部门".
statistics_import::ImportProfile employeeImportProfile(platform::Database &db);

} // namespace employee_import
