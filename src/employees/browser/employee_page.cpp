/*
 * Builds and runs the employee list's paged reads. A Selection's status and department code become
 * a WHERE clause through whereOf, and the department is matched by the subtree pattern only when a
 * code is given. readPage counts the selection unless the count is already known, and plans the
 * page with planPage and idReadOf. It reads only that page's ids and then reads those rows in id
 * order. The data module's ADOQueryHrm1 and ADOQueryHrm2 are shared, so each read closes its query
 * before and after use.
 */
#include "employees/browser/employee_page.h"

#include "core/datamodule/dm_hrms.h"
#include "core/dept_subtree.h"

namespace employee_page {

namespace {

const QString DeptParam = QStringLiteral("DeptNo");

// Without a pattern only the status limits the rows; with it, both conditions must hold.
QString whereOf(const Selection &s, bool withPattern)
{
    if (!withPattern)
        return QStringLiteral(" WHERE ") + statusCondition(s.status);
    return QStringLiteral(" WHERE (") + statusCondition(s.status) + QStringLiteral(" AND ")
           + deptSubtreeCondition(QStringLiteral("sDeptNo"), DeptParam) + QStringLiteral(")");
}

// The department parameter is bound only when the clause uses it.
platform::SqlStatement selectionSql(const Selection &s, bool withPattern, const QString &tail)
{
    platform::SqlStatement sql(QStringLiteral("SELECT * FROM sthrEmployee") + whereOf(s, withPattern) + tail);
    if (withPattern)
        sql.bind(DeptParam, deptSubtreePattern(s.deptCode));
    return sql;
}

Rows rowsOf(platform::Query &q)
{
    Rows rows;
    rows.fields = q.fields();
    rows.values = q.rows();
    return rows;
}

} // namespace

// Status 1 and any other value fall back to all employees except the deleted (iflag 1).
QString statusCondition(int status)
{
    switch (status) {
    case 0: return QStringLiteral("iflag=0");
    case 2: return QStringLiteral("iflag=2");
    case 3: return QStringLiteral("iflag=3");
    case 4: return QStringLiteral("iflag=4 ");
    default: return QStringLiteral("iflag<>1 ");
    }
}

bool listsOneStatus(int status) { return status == 0 || status == 2 || status == 3 || status == 4; }

// Blank, non-numeric, zero or negative text gives 50; " 30 " gives 30.
int pageSizeFrom(const QString &stored)
{
    bool ok = false;
    const int size = stored.trimmed().toInt(&ok);
    return ok && size > 0 ? size : 50;
}

platform::SqlStatement fullListSql(const Selection &selection)
{
    return selectionSql(selection, true, QStringLiteral(" ORDER BY iEmplyId"));
}

platform::SqlStatement listSql(const Selection &selection, int pageEnd)
{
    // A negative page end becomes LIMIT 0.
    return selectionSql(selection, !selection.deptCode.isEmpty(),
                        QStringLiteral(" ORDER BY iEmplyId LIMIT %1").arg(std::max(pageEnd, 0)));
}

PagePlan planPage(int selectionCount, int pageSize, int pageEnd)
{
    PagePlan plan;
    // For example, with 120 matching rows, page size 50 and page end 150, returned is 120 and 120
    // % 50 is 20, so the page shows 20 rows. With page end 100, 100 % 50 is 0 and a full 50 rows
    // are shown.
    plan.returned = std::max(0, std::min(selectionCount, pageEnd));
    if (plan.returned == 0)
        return plan;
    plan.shown = pageSize;
    if (plan.returned != pageSize && plan.returned % pageSize > 0)
        plan.shown = plan.returned % pageSize;
    plan.shown = std::min(plan.shown, plan.returned);
    return plan;
}

IdRead idReadOf(const PagePlan &plan, int selectionCount)
{
    IdRead read;
    read.limit = plan.shown;
    read.offset = plan.firstRow();
    const int fromEnd = selectionCount - plan.returned;
    // When fewer rows lie after the page than before it, the ids are read in descending order from
    // the end, so fewer rows are skipped. With 1000 rows, page end 950 and a first row of 900,
    // fromEnd is 50 and the read skips 50 rows instead of 900.
    if (plan.shown > 0 && fromEnd >= 0 && fromEnd < read.offset) {
        read.fromEnd = true;
        read.offset = fromEnd;
    }
    return read;
}

int countOf(TDMhrms &dm, const platform::SqlStatement &selection)
{
    QString text = selection.text();
    // The order clause is cut off and the select list is replaced by COUNT(*), keeping the bound
    // values. So "SELECT * FROM sthrEmployee WHERE ... ORDER BY iEmplyId" is counted as "SELECT
    // COUNT(*) AS n FROM sthrEmployee WHERE ...".
    const qsizetype order = text.lastIndexOf(QLatin1String(" ORDER BY "), -1, Qt::CaseInsensitive);
    if (order >= 0)
        text.truncate(order);
    const qsizetype from = text.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
    platform::SqlStatement count(QStringLiteral("SELECT COUNT(*) AS n") + text.mid(from), selection.values());
    platform::Query &q = dm.ADOQueryHrm2;
    q.close();
    count.applyTo(q);
    q.open();
    const int n = q.isEmpty() ? 0 : q.rows().front().value(0).toInt();
    q.close();
    return n;
}

StatusCounts countsOfStatus(TDMhrms &dm, int status)
{
    // One pass gives both the number of rows with the status (n) and how many of them also match
    // the subtree pattern of an empty code (listed). An empty result gives a default StatusCounts.
    platform::SqlStatement counts(QStringLiteral("SELECT COUNT(*) AS n, COUNT(CASE WHEN ")
                                  + deptSubtreeCondition(QStringLiteral("sDeptNo"), DeptParam)
                                  + QStringLiteral(" THEN 1 END) AS listed FROM sthrEmployee WHERE ")
                                  + statusCondition(status));
    counts.bind(DeptParam, deptSubtreePattern(QString()));
    const Rows rows = readAll(dm, counts);
    if (rows.values.empty())
        return {};
    return {rows.values.front().value(0).toInt(), rows.values.front().value(1).toInt()};
}

Page readPage(TDMhrms &dm, const Selection &selection, int pageSize, int pageEnd, std::optional<int> knownCount)
{
    const bool withPattern = !selection.deptCode.isEmpty();
    Page page;
    // A count the caller already has saves the extra query.
    const int count = knownCount ? *knownCount : countOf(dm, selectionSql(selection, withPattern, {}));
    page.plan = planPage(count, pageSize, pageEnd);
    // The page's ids first, from the index of class and department without
    // touching the rows, then only those rows: reading whole rows to skip
    // the ones before the page costs as much as the whole selection.
    const IdRead read = idReadOf(page.plan, count);
    platform::SqlStatement ids(QStringLiteral("SELECT iEmplyID FROM sthrEmployee") + whereOf(selection, withPattern)
                               + QStringLiteral(" ORDER BY iEmplyID%1 LIMIT %2 OFFSET %3")
                                     .arg(read.fromEnd ? QStringLiteral(" DESC") : QString())
                                     .arg(read.limit)
                                     .arg(read.offset));
    if (withPattern)
        ids.bind(DeptParam, deptSubtreePattern(selection.deptCode));
    QStringList idTexts;
    for (const QVariantList &row : readAll(dm, ids).values)
        idTexts << QString::number(row.value(0).toLongLong());
    if (idTexts.isEmpty()) // no rows, but the fields all the same
        idTexts << QStringLiteral("NULL");
    // The final ORDER BY restores ascending id order even when the ids were read in descending
    // order.
    page.rows = readAll(dm, platform::SqlStatement(QStringLiteral("SELECT * FROM sthrEmployee WHERE iEmplyID IN (")
                                                   + idTexts.join(u',') + QStringLiteral(") ORDER BY iEmplyID")));
    return page;
}

Rows readAll(TDMhrms &dm, const platform::SqlStatement &sql)
{
    // This is a different shared query from the ADOQueryHrm2 used by countOf.
    platform::Query &q = dm.ADOQueryHrm1;
    q.close();
    sql.applyTo(q);
    q.open();
    Rows rows = rowsOf(q);
    q.close();
    return rows;
}

platform::SqlStatement quickSearchSql(const QString &typed, platform::SearchMatch match)
{
    // The same pattern is bound under two names, one for each LIKE condition.
    const QString pattern = platform::likePattern(typed, match);
    platform::SqlStatement sql(QStringLiteral("SELECT * FROM sthrEmployee  WHERE (iflag<>1) AND (")
                               + platform::likeCondition(QStringLiteral("sName"), QStringLiteral("Pattern"))
                               + QStringLiteral(" OR ")
                               + platform::likeCondition(QStringLiteral("sEmplyNo"), QStringLiteral("Pattern2"))
                               + QStringLiteral(") ORDER BY iEmplyId"));
    sql.bind(QStringLiteral("Pattern"), pattern).bind(QStringLiteral("Pattern2"), pattern);
    return sql;
}

} // namespace employee_page
