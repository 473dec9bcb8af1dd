#pragma once

#include "payroll/month/salary_month.h"
#include "platform/db/sql_statement.h"

#include <QList>
#include <QString>

namespace platform {
class Database;
}

// The employee lists of the grade window: the month's rows with the value of
// the target item, or employees of a department subtree or of a search.
namespace payroll {

// Kind of an employee list: 0..4 the status box's entries on a department
// subtree, 10 the statement of the single-condition search.
constexpr int GradeSearchKind = 10;

struct GradeEmployee {
    int EmplyId = 0;
    QString EmplyNo;
    QString Name;
    QString Sex;
    QString Dept;
    QString Title;
    QString SalaryRank;
    int Flag = 0;
    double Value = 0; // the target item of the month's row (empty reads as 0); 0 for other lists
    bool operator==(const GradeEmployee &) const = default;
};

// The month's rows (batch, month, set) of the employees of the department
// subtree, with the item at `position` (1..50), by employee number. Throws
// platform::DbError, std::out_of_range for a position outside 1..50.
QList<GradeEmployee> loadGradeMonthRows(platform::Database &db, const SalaryMonth &month, const QString &deptCode,
                                        int position);

// The statement of a list: kind 10 takes `codeOrSql` as it is, kinds 0..4
// take its text as the department code; empty for any other kind.
platform::SqlStatement gradeEmployeeStatement(const platform::SqlStatement &codeOrSql, int kind);

// The employees the statement selects (whole sthrEmployee rows), in its
// order. Throws platform::DbError.
QList<GradeEmployee> loadGradeEmployees(platform::Database &db, const platform::SqlStatement &statement);

} // namespace payroll
