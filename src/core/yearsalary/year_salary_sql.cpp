/*
 * Builds the SQL statements and named parameters of the yearly salary reports over
 * stsySalaryDetail, whose sDate is compared as "yyyy-mm" text. DeptYear gives one row per
 * department, with a column Total1 to Total12 for each month. For one employee, EmployeeMonths
 * first lists the months that hold salary, and EmployeeYears then selects one row per year with a
 * column only for those months. EmployeeYearSettings fits the report's settings to the columns
 * actually returned.
 */
#include "core/yearsalary/year_salary_sql.h"

namespace YearSalarySql {

namespace {

// Pads to two digits: 3 gives "03", 12 stays "12".
QString twoDigits(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

// The salary rows of one employee in a range of years, compared as text.
const QString kEmployeeRows = QStringLiteral(" FROM stsySalaryDetail AS a WHERE a.iEmplyID=:EmplyId"
                                             " AND substr(a.sDate,1,4)>=:FromYear AND substr(a.sDate,1,4)<=:ToYear");

QVariantMap employeeParams(int emplyId, const QString &fromYear, const QString &toYear)
{
    return {{QStringLiteral("EmplyId"), emplyId},
            {QStringLiteral("FromYear"), fromYear},
            {QStringLiteral("ToYear"), toYear}};
}

} // namespace

Statement DeptYear(const QString &deptNo, const QString &year)
{
    // An employee counts for the row whose code is the first n characters of
    // his own code, and only when his own code is a department.
    QString sql = QStringLiteral("SELECT c.sDeptNo AS sItemNo, c.sDept AS sItemName");
    QVariantMap params;
    for (int month = 1; month <= 12; ++month) {
        const QString n = QString::number(month);
        sql += QStringLiteral(", SUM(CASE WHEN m.sDate=:Month%1 THEN m.fTotal END) AS Total%1").arg(n);
        // Each MonthN parameter is the year, a dash and the padded month, matched exactly against
        // sDate; a month with no rows leaves its column null.
        params.insert(QString(QStringLiteral("Month") + n), QString(year + QStringLiteral("-") + twoDigits(month)));
    }
    sql += QStringLiteral(
        " FROM sthrDept AS c LEFT JOIN ("
        "SELECT e.sDeptNo, s.sDate, s.fTotal FROM stsySalaryDetail AS s"
        " INNER JOIN sthrEmployee AS e ON e.iEmplyID=s.iEmplyID"
        " INNER JOIN sthrDept AS d ON d.sDeptNo=e.sDeptNo"
        " WHERE substr(s.sDate,1,4)=:Year) AS m ON substr(m.sDeptNo,1,:JoinLength)=c.sDeptNo"
        " WHERE substr(c.sDeptNo,1,:DeptLength)=:DeptNo AND length(c.sDeptNo)<=:ItemLength"
        " GROUP BY c.sDeptNo, c.sDept ORDER BY sItemNo");
    // Example: deptNo "01" selects department "01" and codes such as "0101", of length at most 4.
    // An employee in "010203" counts under "0102", and one in "01" counts under "01". The LEFT
    // JOIN keeps departments without salary, with null totals.
    const int itemLength = int(deptNo.size()) + 2;
    params.insert(QStringLiteral("Year"), year);
    params.insert(QStringLiteral("JoinLength"), itemLength);
    params.insert(QStringLiteral("ItemLength"), itemLength);
    params.insert(QStringLiteral("DeptLength"), int(deptNo.size()));
    params.insert(QStringLiteral("DeptNo"), deptNo);
    return {sql, params};
}

Statement EmployeeMonths(int emplyId, const QString &fromYear, const QString &toYear)
{
    return {QStringLiteral("SELECT DISTINCT substr(a.sDate,6,2) AS sMonth") + kEmployeeRows
                + QStringLiteral(" ORDER BY sMonth"),
            employeeParams(emplyId, fromYear, toYear)};
}

Statement EmployeeYears(int emplyId, const QString &fromYear, const QString &toYear, const QStringList &months)
{
    QString sql = QStringLiteral("SELECT a.iEmplyID, substr(a.sDate,1,4) || ' 年' AS sItemName");
    for (int month = 1; month <= 12; ++month) {
        const QString mm = twoDigits(month);
        // Only months returned by EmployeeMonths get a column, named M plus the two digits, such
        // as M03.
        if (months.contains(mm))
            sql += QStringLiteral(", SUM(CASE WHEN substr(a.sDate,6,2)='%1' THEN a.fTotal END) AS M%1").arg(mm);
    }
    sql += kEmployeeRows
           + QStringLiteral(" GROUP BY a.iEmplyID, substr(a.sDate,1,4) ORDER BY substr(a.sDate,1,4)");
    return {sql, employeeParams(emplyId, fromYear, toYear)};
}

YearReportSettings EmployeeYearSettings(const QString &title, const QStringList &presentColumns)
{
    YearReportSettings s = YearReportSettings::designed();
    s.reportTitle = title;
    s.titleLabel = title;
    s.ReportKind = QStringLiteral("Employee");
    s.firstColumnLabel = QStringLiteral("时  间");
    QStringList present;
    for (int month = 1; month <= 12; ++month) {
        const QString column = QStringLiteral("M") + twoDigits(month);
        // Example: with only M01 and M03 present, expressions[0] is "M01+M03", expressions[13] is
        // "Sum(M01+M03)" and expressions[2] is "0.00".
        if (presentColumns.contains(column)) {
            s.monthFields[month - 1] = column;
            s.expressions[month] = QStringLiteral("Sum(") + column + QStringLiteral(")");
            present << column;
        } else {
            s.monthFields[month - 1].clear();
            s.expressions[month] = QStringLiteral("0.00");
        }
    }
    s.expressions[0] = present.join(u'+');
    s.expressions[13] = QStringLiteral("Sum(") + s.expressions[0] + QStringLiteral(")");
    return s;
}

} // namespace YearSalarySql
