#include "wages_reports/transfer/wage_transfer.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace wages_reports {

QString wageItemName(WageKind kind)
{
    return kind == WageKind::PieceRate ? QStringLiteral("计件工资") : QStringLiteral("计时工资");
}

QList<WageTotal> listWageTotals(platform::Database &db, WageKind kind, const QString &deptCode, const QDate &begin,
                                const QDate &end)
{
    const bool pieceRate = kind == WageKind::PieceRate;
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
    q.bind(QStringLiteral("BegDate"), begin.toString(QStringLiteral("yyyy-MM-dd")))
        .bind(QStringLiteral("EndDate"), end.toString(QStringLiteral("yyyy-MM-dd")));
    bindDeptSubtree(q, QStringLiteral("DeptNo"), deptCode);
    q.open();
    QList<WageTotal> totals;
    totals.reserve(q.recordCount());
    q.forEachRow([&] {
        totals.append({q.asInt(QStringLiteral("iEmplyId")), q.asFloat(QStringLiteral("total")),
                       q.asString(QStringLiteral("sName")), q.asString(QStringLiteral("sSex")),
                       q.asString(QStringLiteral("sEmplyNo"))});
    });
    return totals;
}

QString wageAmountText(double total) { return platform::formatFloat(QStringLiteral("0.0000"), total); }

platform::Done writeWageTotals(platform::Database &db, const payroll::SalaryMonth &month, int position,
                               const QList<WageWrite> &writes)
{
    const platform::Notice saveError{QStringLiteral("错误"), QStringLiteral("保存数据出现错误！"),
                                     platform::NoticeKind::DatabaseError, true};
    QList<double> values;
    values.reserve(writes.size());
    for (const WageWrite &w : writes) {
        // A total beyond a double is refused like a text that is no number.
        const std::optional<long double> value = platform::strToFloat(w.amountText);
        if (!value || !platform::fitsStoredFloat(*value))
            return saveError;
        values.append(double(*value));
    }
    try {
        platform::Transaction transaction(db);
        for (qsizetype i = 0; i < writes.size(); ++i)
            payroll::updateSalaryItemValue(db, month, writes[i].employeeId, position, values[i]);
        transaction.commit();
    } catch (const platform::DbError &) {
        return saveError;
    } catch (const std::out_of_range &) { // no item column at that position
        return saveError;
    }
    return platform::Done::done();
}

} // namespace wages_reports
