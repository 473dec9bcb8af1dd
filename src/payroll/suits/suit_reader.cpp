/*
 * Reads the live account sets, and the items of one set, into value lists for the windows. Each
 * row is stored with a RowVersion taken while the query stands on that row, so a later save can
 * check the row is unchanged. Both functions bind, open, copy every row and close. Database errors
 * are not caught here, so they reach the caller.
 */
#include "payroll/suits/suit_reader.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/gbk.h"

#include <algorithm>

namespace payroll {

QList<SuitEntry> readLiveSuits(platform::Database &db)
{
    platform::Query q(db);
    // Only sets with iflag = 1 are live; deleted sets keep their row with the flag at 0.
    q.setSql(QStringLiteral("SELECT iSuitNo, sSuitName FROM stsysuit WHERE iflag = 1 ORDER BY sSuitName, iSuitNo"));
    q.open();
    QList<SuitEntry> suits;
    // RowVersion::of reads the current row of q, so it must run inside forEachRow, before close.
    q.forEachRow([&] {
        suits.append({q.asInt(QStringLiteral("iSuitNo")), q.asString(QStringLiteral("sSuitName")),
                      platform::RowVersion::of(q, QStringLiteral("stsysuit"), {QStringLiteral("iSuitNo")})});
    });
    q.close();
    // The sort is stable, so sets whose names tie under GBK keep the iSuitNo order the SQL gave
    // them.
    std::stable_sort(suits.begin(), suits.end(),
                     [](const SuitEntry &a, const SuitEntry &b) { return platform::gbkLessThan(a.name, b.name); });
    return suits;
}

QList<SalaryItemRow> readSuitItems(platform::Database &db, int suitNo)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iSalaryItemNo, sSalaryItemName, fItemValue, iflag, sFormula, sFormulaText "
                            "FROM stsySalaryItem WHERE iSuitNo=:SuitNo ORDER BY iSalaryItemNo"));
    // Rows come in ascending item number, which is the display order moveNetPayLast relies on.
    q.bind(QStringLiteral("SuitNo"), suitNo);
    q.open();
    QList<SalaryItemRow> items;
    q.forEachRow([&] {
        items.append({q.asInt(QStringLiteral("iSalaryItemNo")), q.asString(QStringLiteral("sSalaryItemName")),
                      q.asFloat(QStringLiteral("fItemValue")), q.asInt(QStringLiteral("iflag")),
                      q.asString(QStringLiteral("sFormula")), q.asString(QStringLiteral("sFormulaText")),
                      platform::RowVersion::of(q, QStringLiteral("stsySalaryItem"), {QStringLiteral("iSalaryItemNo")})});
    });
    q.close();
    return items;
}

} // namespace payroll
