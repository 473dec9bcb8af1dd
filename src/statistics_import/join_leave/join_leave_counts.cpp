/*
 * Builds the SQL that counts or lists the employees who joined or left a department subtree within
 * a range of months, and reads that list into records. rangeCondition joins the status filter, the
 * subtree condition and the two date bounds into one condition with bound values. around puts a
 * head and a tail around that condition and keeps its bound values. The count statement groups by
 * the date or its month, and the list statement orders by the date. readChangeList runs the list
 * statement on the caller's query and copies each row.
 */
#include "statistics_import/join_leave/join_leave_counts.h"

#include "core/dept_subtree.h"
#include "platform/db/query.h"
#include "statistics_import/statistics/stat_counts.h"

namespace statistics_import {

namespace {

// The column that a kind is judged by, and the names of the two parameters bound to its lower and
// upper bound.
struct DateColumn {
    QString column;
    QString lower;
    QString upper;
};

DateColumn dateColumn(ChangeKind kind)
{
    // Only Leaves uses sOutTime; any other kind, which means Joins, falls through to sInTime.
    if (kind == ChangeKind::Leaves)
        return {QStringLiteral("sOutTime"), QStringLiteral("OutTimeb"), QStringLiteral("OutTimee")};
    return {QStringLiteral("sInTime"), QStringLiteral("InTimeb"), QStringLiteral("InTimee")};
}

// The part after "where": status, department and the range, all bound.
platform::SqlStatement rangeCondition(const ChangeRange &range)
{
    const DateColumn date = dateColumn(range.kind);
    // The status condition comes first, then the subtree condition on a.sDeptNo through the
    // parameter DeptNo, then an inclusive text comparison of the date column between the two bound
    // months.
    platform::SqlStatement statement(statusFilter(range.status).condition + QStringLiteral("AND ")
                                     + deptSubtreeCondition(QStringLiteral("a.sDeptNo"), QStringLiteral("DeptNo"))
                                     + QStringLiteral(" AND ((") + date.column + QStringLiteral(" >=:") + date.lower
                                     + QStringLiteral(") AND (") + date.column + QStringLiteral(" <=:") + date.upper
                                     + QStringLiteral("))"));
    statement.bind(QStringLiteral("DeptNo"), deptSubtreePattern(range.deptNo));
    // For example, begin "2026-01" and end "2026-02" bind "2026-01%" and "2026-02%"; "2026-01-15"
    // passes and "2026-02-01" does not.
    statement.bind(date.lower, QString(range.beginMonth + u'%'));
    statement.bind(date.upper, QString(range.endMonth + u'%'));
    return statement;
}

platform::SqlStatement around(const QString &head, const platform::SqlStatement &condition, const QString &tail)
{
    // Only the text is wrapped; the values bound by rangeCondition carry over unchanged.
    return platform::SqlStatement(head + condition.text() + tail, condition.values());
}

} // namespace

platform::SqlStatement changeCountStatement(const ChangeRange &range, bool perMonth)
{
    const QString column = QStringLiteral("a.") + dateColumn(range.kind).column;
    // Per month, substr(...,1,7) cuts "2026-01-15" to "2026-01", so every date of a month falls
    // into one group; otherwise each distinct date is its own group.
    const QString group = perMonth ? QStringLiteral("substr(") + column + QStringLiteral(",1,7)") : column;
    return around(QStringLiteral("SELECT ") + group
                      + QStringLiteral(" as Title,COUNT(a.iEmplyID)as Num FROM sthrEmployee as a where"),
                  rangeCondition(range), QStringLiteral(" group by ") + group);
}

platform::SqlStatement changeListStatement(const ChangeRange &range)
{
    return around(QStringLiteral("SELECT a.* FROM sthrEmployee as a where"), rangeCondition(range),
                  QStringLiteral(" ORDER BY a.") + dateColumn(range.kind).column);
}

QList<ChangedEmployee> readChangeList(platform::Query &query, const ChangeRange &range)
{
    // Any earlier result is closed before the list statement is applied and opened.
    query.close();
    changeListStatement(range).applyTo(query);
    query.open();
    const QString dateField = dateColumn(range.kind).column;
    QList<ChangedEmployee> people;
    query.forEachRow([&] {
        ChangedEmployee e;
        e.id = query.asInt(QStringLiteral("iEmplyID"));
        e.name = query.asString(QStringLiteral("sName"));
        e.number = query.asString(QStringLiteral("sEmplyNo"));
        e.dept = query.asString(QStringLiteral("sDept"));
        e.post = query.asString(QStringLiteral("sPost"));
        e.title = query.asString(QStringLiteral("sTitle"));
        e.techTitle = query.asString(QStringLiteral("sTechTitle"));
        e.phone = query.asString(QStringLiteral("sPhone"));
        // The date comes from the kind's own column, so it holds the joining date for Joins and
        // the leaving date for Leaves.
        e.date = query.asString(dateField);
        // Only the exact text "女" marks a woman; any other value, empty included, counts as a man.
        e.woman = query.asString(QStringLiteral("sSex")) == QStringLiteral("女");
        people << e;
    });
    query.close();
    return people;
}

QString changeKindText(ChangeKind kind)
{
    return kind == ChangeKind::Leaves ? QStringLiteral("减员") : QStringLiteral("增员");
}

QString changeDateCaption(ChangeKind kind)
{
    return kind == ChangeKind::Leaves ? QStringLiteral("离职日期") : QStringLiteral("入单位日期");
}

} // namespace statistics_import
