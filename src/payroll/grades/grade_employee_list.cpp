/*
 * Reads the grade window's employee lists into GradeEmployee values. loadGradeMonthRows joins the
 * month's salary detail rows to sthrEmployee for a department subtree and carries one item column
 * as Value. gradeEmployeeStatement picks either a search statement as given or the status
 * statement built from a department code, and loadGradeEmployees runs that statement. Both loaders
 * build each employee through readEmployee.
 */
#include "payroll/grades/grade_employee_list.h"

#include "core/dept_subtree.h"
#include "core/pickers/employee_status_list.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace payroll {

namespace {

GradeEmployee readEmployee(const platform::Query &q)
{
    // Fields absent from the result read as an empty string, and a missing iflag reads as 0, so a
    // search statement that selects fewer columns still yields employees.
    const auto text = [&q](const QString &field) { return q.hasField(field) ? q.asString(field) : QString(); };
    GradeEmployee e;
    e.EmplyId = q.asInt(QStringLiteral("iEmplyID"));
    e.EmplyNo = text(QStringLiteral("sEmplyNo"));
    e.Name = text(QStringLiteral("sName"));
    e.Sex = text(QStringLiteral("sSex"));
    e.Dept = text(QStringLiteral("sDept"));
    e.Title = text(QStringLiteral("sTitle"));
    e.SalaryRank = text(QStringLiteral("sSalaryRank"));
    e.Flag = q.hasField(QStringLiteral("iflag")) ? q.asInt(QStringLiteral("iflag")) : 0;
    return e;
}

} // namespace

QList<GradeEmployee> loadGradeMonthRows(platform::Database &db, const SalaryMonth &month, const QString &deptCode,
                                        int position)
{
    // The column name is spliced into the SQL text rather than bound, so a position that
    // itemColumnName does not map, giving an empty name, is refused before any query is built.
    const QString column = itemColumnName(position);
    if (column.isEmpty())
        throw std::out_of_range("salary item column out of range");
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT b.iEmplyID,b.sName,b.sEmplyNo,b.sSex,b.sTitle,b.iflag,b.sDept,b.sSalaryRank,d.")
             + column
             + QStringLiteral(" AS fValue FROM stsySalaryDetail d, sthrEmployee b WHERE d.iBatchNo=:Batch AND "
                              "d.sDate=:Month AND d.iSuitNo=:Suit AND b.iEmplyID=d.iEmplyID AND ")
             + deptSubtreeCondition(QStringLiteral("b.sDeptNo"), QStringLiteral("DeptNo"))
             + QStringLiteral(" ORDER BY b.sEmplyNo, b.iEmplyID"));
    // Only the month key is bound here; the subtree condition's own parameters are bound by
    // bindDeptSubtree under the same "DeptNo" name used when building the condition.
    q.bind(QStringLiteral("Batch"), month.BatchNo)
        .bind(QStringLiteral("Month"), month.Date)
        .bind(QStringLiteral("Suit"), month.SuitNo);
    bindDeptSubtree(q, QStringLiteral("DeptNo"), deptCode);
    q.open();
    QList<GradeEmployee> rows;
    rows.reserve(q.recordCount());
    q.forEachRow([&] {
        GradeEmployee e = readEmployee(q);
        e.Value = q.asFloat(QStringLiteral("fValue"));
        rows.append(e);
    });
    return rows;
}

platform::SqlStatement gradeEmployeeStatement(const platform::SqlStatement &codeOrSql, int kind)
{
    // Kind 10 passes the search statement through unchanged; every other kind hands the
    // statement's text to employeeStatusStatement as the department code.
    if (kind == GradeSearchKind)
        return codeOrSql;
    return employeeStatusStatement(kind, codeOrSql.text());
}

QList<GradeEmployee> loadGradeEmployees(platform::Database &db, const platform::SqlStatement &statement)
{
    // An empty statement returns an empty list without opening a query.
    if (statement.isEmpty())
        return {};
    platform::Query q(db);
    statement.applyTo(q);
    q.open();
    QList<GradeEmployee> rows;
    rows.reserve(q.recordCount());
    q.forEachRow([&] { rows.append(readEmployee(q)); });
    return rows;
}

} // namespace payroll
