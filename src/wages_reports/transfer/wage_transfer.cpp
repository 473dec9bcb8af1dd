/*
 * Sums piece-rate or time-wage records per employee and writes chosen totals into one item of a
 * salary month. listWageTotals joins a wage table with the employees, limited to a date range and
 * a department subtree. wageAmountText is the one formatting used both to show totals and to
 * compare them later. writeWageTotals first parses every shown text, then in one transaction reads
 * the totals again with the same listing. If any written total differs from the stored one it
 * refuses; otherwise it updates each employee's item and turns failures into notices.
 */
#include "wages_reports/transfer/wage_transfer.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "platform/text/number_format.h"

#include <QHash>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace wages_reports {

QString wageItemName(WageKind kind)
{
    // Any kind other than PieceRate gives the time-wage name.
    return kind == WageKind::PieceRate ? QStringLiteral("计件工资") : QStringLiteral("计时工资");
}

QList<WageTotal> listWageTotals(platform::Database &db, WageKind kind, const QString &deptCode, const QDate &begin,
                                const QDate &end)
{
    const bool pieceRate = kind == WageKind::PieceRate;
    // The kind picks both the amount column that is summed and the table it is summed from.
    const QString summed = pieceRate ? QStringLiteral("a.fSum") : QStringLiteral("a.fTimeSalary");
    const QString table = pieceRate ? QStringLiteral("stCountSalary") : QStringLiteral("sttimesalary");
    // The employee id order stands in for the grouped order the records
    // were listed in before, which the engines do not promise.
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT a.iEmplyId, sum(") + summed
             + QStringLiteral(") AS total, b.sName, b.sSex, b.sEmplyNo FROM ") + table
             + QStringLiteral(" AS a, sthrEmployee AS b WHERE (a.iEmplyId=b.iEmplyId) "
                              "AND (a.sDate>=:BegDate AND a.sDate<=:EndDate) AND (")
             + deptSubtreeCondition(QStringLiteral("b.sDeptNo"), QStringLiteral("DeptNo"))
             + QStringLiteral(") GROUP BY a.iEmplyId, b.sName, b.sSex, b.sEmplyNo ORDER BY a.iEmplyId"));
    // The dates are bound as yyyy-MM-dd texts, and both ends of the range on sDate are inclusive.
    q.bind(QStringLiteral("BegDate"), begin.toString(QStringLiteral("yyyy-MM-dd")))
        .bind(QStringLiteral("EndDate"), end.toString(QStringLiteral("yyyy-MM-dd")));
    bindDeptSubtree(q, QStringLiteral("DeptNo"), deptCode);
    q.open();
    QList<WageTotal> totals;
    // Reserves room for the row count the opened query reports.
    totals.reserve(q.recordCount());
    q.forEachRow([&] {
        totals.append({q.asInt(QStringLiteral("iEmplyId")), q.asFloat(QStringLiteral("total")),
                       q.asString(QStringLiteral("sName")), q.asString(QStringLiteral("sSex")),
                       q.asString(QStringLiteral("sEmplyNo"))});
    });
    return totals;
}

// Always four decimals, so a total of 12.5 shows as "12.5000"; totalsAsListed compares these
// texts, so two totals count as equal when they match to four decimals.
QString wageAmountText(double total) { return platform::formatFloat(QStringLiteral("0.0000"), total); }

namespace {

// Whether each total written is the one the list showed, as stored now.
bool totalsAsListed(platform::Database &db, const QList<WageWrite> &writes, const WageTotalsListing &listed)
{
    // The listing is run again with the parameters stored in `listed`, not with whatever the
    // dialog shows now.
    QHash<int, QString> stored;
    for (const WageTotal &t : listWageTotals(db, listed.kind, listed.deptCode, listed.begin, listed.end))
        stored.insert(t.employeeId, wageAmountText(t.total));
    // A written employee who is missing from the current result, or whose text differs, fails the
    // check; employees who are listed but not written are not checked.
    for (const WageWrite &w : writes)
        if (!stored.contains(w.employeeId) || stored.value(w.employeeId) != w.amountText)
            return false;
    return true;
}

} // namespace

platform::Done writeWageTotals(platform::Database &db, const payroll::SalaryMonth &month, int position,
                               const QList<WageWrite> &writes, const WageTotalsListing &listed)
{
    const platform::Notice saveError{QStringLiteral("错误"), QStringLiteral("保存数据出现错误！"),
                                     platform::NoticeKind::DatabaseError, true};
    QList<double> values;
    values.reserve(writes.size());
    // All texts are parsed before the transaction opens, so one bad amount returns saveError and
    // nothing is written.
    for (const WageWrite &w : writes) {
        // A total beyond a double is refused like a text that is no number.
        const std::optional<long double> value = platform::strToFloat(w.amountText);
        if (!value || !platform::fitsStoredFloat(*value))
            return saveError;
        values.append(double(*value));
    }
    try {
        platform::Transaction transaction(db);
        // The check runs inside the same transaction as the updates, so the writes are made
        // against the totals as read in that transaction.
        if (!totalsAsListed(db, writes, listed))
            throw platform::RecordChangedError();
        for (qsizetype i = 0; i < writes.size(); ++i)
            if (payroll::updateSalaryItemValue(db, month, writes[i].employeeId, position, values[i]) == 0)
                throw platform::RecordChangedError();
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return saveError;
    } catch (const std::out_of_range &) { // no item column at that position
        return saveError;
    }
    return platform::Done::done();
}

} // namespace wages_reports
