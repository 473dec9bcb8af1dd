#pragma once

#include "platform/db/database.h"

#include <QString>
#include <vector>

// The employees the record editor steps through: one status in a department
// and all its sub-departments.
namespace employee_editor {

struct DeptEmployee {
    int id = 0;
    QString number; // sEmplyNo
    QString name;   // sName
    QString sex;    // sSex
};

// In id order. Throws platform::DbError.
std::vector<DeptEmployee> listDeptEmployees(platform::Database &db, const QString &deptNo, int flag);

} // namespace employee_editor
