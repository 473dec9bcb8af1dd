#pragma once

#include <QString>

// The departments the department registers' server tests list them under:
// 总部 with its 财务部, and 工厂.
inline const QString RegisterDepartments =
    QStringLiteral("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '01', '总部');"
                   "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (2, '0101', '财务部');"
                   "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (3, '02', '工厂');");
