/*
 * Builds and runs the payout window's reads: the period check, SQL statements for the payable
 * list, one employee's payout history and the payout search, the stored amounts of one employee,
 * and the amount texts. payableStatement, historyStatement and storedPayable share
 * OverlapCondition, whose numbered period parameters bindPeriod fills. Each reader applies a
 * statement to a platform::Query, opens it and maps every row into a PayableRow or PayoutRow. No
 * state is kept between calls.
 */
#include "wages_reports/payout/payout_reads.h"

#include "core/dept_subtree.h"
#include "wages_reports/payout/payout_record.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"
#include "platform/text/search_title.h"

namespace payout {

namespace {

// A payout counts for a period when it begins in it, ends in it or
// encloses it.
const QString OverlapCondition = QStringLiteral(
    "(%1sBeginDt>=:BeginDt1 and %1sBeginDt<=:EndDt1 or %1sEndDt>=:BeginDt2 and %1sEndDt<=:EndDt2 or "
    "%1sBeginDt<=:BeginDt3 and %1sEndDt>=:EndDt3)");

// Binds BeginDtN and EndDtN to the same period for N from 1 to count. The overlap condition uses
// suffixes 1 to 3 and the salary-month filter uses 4, so count must reach the highest suffix in
// the text: 3 for the history, 4 for the payable reads.
platform::SqlStatement &bindPeriod(platform::SqlStatement &statement, const PayoutPeriod &period, int count)
{
    for (int i = 1; i <= count; ++i) {
        statement.bind(QStringLiteral("BeginDt") + QString::number(i), period.begin);
        statement.bind(QStringLiteral("EndDt") + QString::number(i), period.end);
    }
    return statement;
}

// The history reads the payouts alone; the search adds the employee.
QString textIfThere(const platform::Query &q, const QString &field)
{
    return q.hasField(field) ? q.asString(field) : QString();
}

// The employee number and name are read only when the query has those columns, as the search does.
// Every other field must be present in each statement fed here.
PayoutRow payoutRow(const platform::Query &q)
{
    return PayoutRow{textIfThere(q, QStringLiteral("sEmplyNo")), textIfThere(q, QStringLiteral("sName")),
                     q.asString(QStringLiteral("dOperateDt")), q.asString(QStringLiteral("sBeginDt")),
                     q.asString(QStringLiteral("sEndDt")),     q.asString(QStringLiteral("sReceiver")),
                     q.asFloat(QStringLiteral("fTotal")),      q.asString(QStringLiteral("sPayer")),
                     q.asString(QStringLiteral("sRemark"))};
}

QList<PayoutRow> payoutRows(platform::Database &db, const platform::SqlStatement &statement)
{
    platform::Query q(db);
    statement.applyTo(q);
    q.open();
    QList<PayoutRow> rows;
    q.forEachRow([&] { rows.append(payoutRow(q)); });
    return rows;
}

} // namespace

platform::Outcome<PayoutPeriod> checkPeriod(const QString &beginYear, const QString &beginMonth,
                                            const QString &endYear, const QString &endMonth)
{
    // Any blank or whitespace-only box refuses before a period is built.
    for (const QString *part : {&beginYear, &beginMonth, &endYear, &endMonth})
        if (part->trimmed().isEmpty())
            return platform::Notice{ErrorCaption, QStringLiteral("请您输入有效的查询日期！"),
                                    platform::NoticeKind::Error, false};
    // Begin and end become year-month text compared as strings. Begin 2024-03 with end 2024-01
    // refuses because "2024-03" > "2024-01".
    PayoutPeriod period{beginYear + QStringLiteral("-") + beginMonth, endYear + QStringLiteral("-") + endMonth};
    if (period.begin > period.end)
        return platform::Notice{ErrorCaption,
                                QStringLiteral("您输入的截止时间小于起始时间。\r请您输入有效的查询日期！"),
                                platform::NoticeKind::Error, false};
    return period;
}

platform::SqlStatement payableStatement(const PayoutPeriod &period, const QString &deptCode, DeptScope scope)
{
    // Sums the salary detail rows of the months per employee. A correlated subquery sums that
    // employee's payouts overlapping the period and yields NULL where there are none.
    platform::SqlStatement statement(
        QStringLiteral("Select a.iEmplyID,b.sEmplyNo,b.sName,b.sSex,b.sDept,b.sDeptNo,Sum(a.fTotal) as fTotal,"
                       "(Select sum(c.fTotal) from stSalaryPayOut as c where c.iEmplyID=a.iEmplyID and ")
        + OverlapCondition.arg(QStringLiteral("c."))
        + QStringLiteral(" group by c.iEmplyID) as PayOut from stsySalaryDetail as a left join sthrEmployee as b "
                         "on b.iEmplyId=a.iEmplyId where a.sDate>=:BeginDt4 and a.sDate<=:EndDt4"));
    // The "##" code adds no department filter. Otherwise Exact compares the code directly, and
    // Subtree uses deptSubtreeCondition with the pattern deptSubtreePattern derives from the code.
    if (deptCode != AllEmployeesCode) {
        if (scope == DeptScope::Exact) {
            statement.append(QStringLiteral(" and b.sDeptNo=:DeptNo"));
            statement.bind(QStringLiteral("DeptNo"), deptCode);
        } else {
            statement.append(QStringLiteral(" and ") + deptSubtreeCondition(QStringLiteral("b.sDeptNo"), QStringLiteral("DeptNo")));
            statement.bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
        }
    }
    statement.append(QStringLiteral(" group by a.iEmplyId,b.sEmplyNo,b.sName,b.sSex,b.sDept,b.sDeptNo order by b.sEmplyNo"));
    // Four pairs: three for the payout overlap and the fourth for the salary months.
    return bindPeriod(statement, period, 4);
}

platform::SqlStatement historyStatement(int emplyId, const PayoutPeriod &period)
{
    // The order of recording, so that both engines list alike.
    platform::SqlStatement statement(QStringLiteral("Select * from stSalaryPayOut where iEmplyID=:EmplyId and ")
                                     + OverlapCondition.arg(QString()) + QStringLiteral(" order by dOperateDt"));
    statement.bind(QStringLiteral("EmplyId"), emplyId);
    // Three pairs, because the history has only the overlap condition.
    return bindPeriod(statement, period, 3);
}

platform::SqlStatement searchStatement(const QString &condition)
{
    // One contains-pattern serves both parameters, so a payout matches when either the employee
    // number or its stored employee name contains the text.
    const QString pattern = platform::likePattern(condition, platform::SearchMatch::Contains);
    return platform::SqlStatement(
        QStringLiteral("Select b.sName,b.sEmplyNo,a.* from stSalaryPayOut as a left join sthrEmployee as b on "
                       "b.iEmplyId=a.iEmplyId where ")
            + platform::likeCondition(QStringLiteral("b.sEmplyNo"), QStringLiteral("EmplyNo")) + QStringLiteral(" or ")
            + platform::likeCondition(QStringLiteral("a.sEmployee"), QStringLiteral("Employee"))
            + QStringLiteral(" order by b.sEmplyNo,a.dOperateDt"),
        {{QStringLiteral("EmplyNo"), pattern}, {QStringLiteral("Employee"), pattern}});
}

QList<PayableRow> readPayable(platform::Database &db, const PayoutPeriod &period, const QString &deptCode)
{
    platform::Query q(db);
    // Always the subtree scope, so a department node also lists the employees of its
    // sub-departments.
    payableStatement(period, deptCode, DeptScope::Subtree).applyTo(q);
    q.open();
    QList<PayableRow> rows;
    q.forEachRow([&] {
        // The number and name are trimmed, and paid comes from the PayOut column.
        rows.append(PayableRow{q.asInt(QStringLiteral("iEmplyID")), q.asString(QStringLiteral("sEmplyNo")).trimmed(),
                               q.asString(QStringLiteral("sName")).trimmed(), q.asFloat(QStringLiteral("fTotal")),
                               q.asFloat(QStringLiteral("PayOut"))});
    });
    return rows;
}

QList<PayoutRow> readHistory(platform::Database &db, int emplyId, const PayoutPeriod &period)
{
    return payoutRows(db, historyStatement(emplyId, period));
}

QList<PayoutRow> searchPayouts(platform::Database &db, const QString &condition)
{
    return payoutRows(db, searchStatement(condition));
}

PayableRow storedPayable(platform::Database &db, int emplyId, const PayoutPeriod &period)
{
    // Two scalar subqueries under one select, so a single row comes back for the employee. Each
    // subquery needs its own employee parameter, hence EmplyId1 and EmplyId2 bound to the same id.
    platform::SqlStatement statement(
        QStringLiteral("Select (Select Sum(a.fTotal) from stsySalaryDetail as a where a.iEmplyID=:EmplyId1 and "
                       "a.sDate>=:BeginDt4 and a.sDate<=:EndDt4) as fTotal,(Select Sum(c.fTotal) from stSalaryPayOut "
                       "as c where c.iEmplyID=:EmplyId2 and ")
        + OverlapCondition.arg(QStringLiteral("c.")) + QStringLiteral(") as PayOut"));
    statement.bind(QStringLiteral("EmplyId1"), emplyId);
    statement.bind(QStringLiteral("EmplyId2"), emplyId);
    platform::Query q(db);
    bindPeriod(statement, period, 4).applyTo(q);
    q.open();
    // The number and name stay empty, because payOut uses only the amounts through unpaid().
    return PayableRow{emplyId, {}, {}, q.asFloat(QStringLiteral("fTotal")), q.asFloat(QStringLiteral("PayOut"))};
}

QString amountText(double value) { return platform::formatFloat(QStringLiteral("##0.00"), value); }

QString totalText(double value) { return platform::formatFloat(QStringLiteral("###0.00"), value); }

} // namespace payout
