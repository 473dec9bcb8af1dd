#pragma once

#include "platform/db/sql_statement.h"

#include <QString>

// The employees of a department subtree in one status class, as the status
// box of the employee lists offers them: 0 every employee but the deleted
// ones ("所有在离职类别"), 1 on the job ("在职人员"), 2 left ("离职人员"),
// 3 on probation ("试用人员"), 4 no status filled in
// ("未填写在离职类别人员"); whole rows of sthrEmployee in id order. Empty for
// any other kind.
platform::SqlStatement employeeStatusStatement(int kind, const QString &deptCode);
