#pragma once

#include <QList>
#include <QString>

namespace platform {
class Database;
}

namespace payroll {

// One employee of the new-month pick list.
struct PickEmployee {
    int EmplyId = 0;
    QString Name, EmplyNo, Sex, Dept, Title, SalaryRank;
    QString SuitName; // empty: no set assigned
};

// The employees of the department subtree that are not deleted, by employee
// number, with the name of their set. Throws platform::DbError.
QList<PickEmployee> listPickEmployees(platform::Database &db, const QString &deptCode);

} // namespace payroll
