/*
 * Database work for the card and grid entry windows. It lists a month's employees in a department
 * subtree and reads one employee's item values along with the row's version. It saves a card or a
 * grid line inside an exclusive transaction under SalaryMonthLock. Before writing, a save checks
 * that the stored row and the month's items are still as read. The card save parses the typed text
 * and computes formulas before it takes the lock.
 */
#include "payroll/entry/salary_entry_store.h"

#include "core/dept_subtree.h"
#include "payroll/formula/formula_engine.h"
#include "payroll/month/stored_month_row.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <stdexcept>

namespace payroll {

// The rows are ordered by employee number, the order the card's previous and next buttons follow.
std::vector<MonthEmployee> loadMonthEmployees(platform::Database &db, const SalaryMonth &month,
                                              const QString &deptCode)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT e.iEmplyID, e.sEmplyNo, e.sName FROM stsySalaryDetail d "
                            "INNER JOIN sthrEmployee e ON d.iEmplyID=e.iEmplyID "
                            "WHERE d.sDate=:SalaryDate AND d.iBatchNo=:BatchNo AND d.iSuitNo=:SuitNo "
                            "AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo")) + QStringLiteral(" ORDER BY e.sEmplyNo"));
    q.bind(QStringLiteral("SalaryDate"), month.Date)
        .bind(QStringLiteral("BatchNo"), month.BatchNo)
        .bind(QStringLiteral("SuitNo"), month.SuitNo)
        .bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    q.open();
    std::vector<MonthEmployee> employees;
    q.forEachRow([&] {
        employees.push_back(MonthEmployee{q.asInt(QStringLiteral("iEmplyID")), q.asString(QStringLiteral("sEmplyNo")),
                                          q.asString(QStringLiteral("sName"))});
    });
    return employees;
}

// The row is looked up by employee and date only. A row found under another batch or set counts as
// gone and returns nullopt, like a missing row.
std::optional<std::vector<long double>> loadEmployeeValues(platform::Database &db, int emplyId,
                                                           const SalaryMonth &month, int itemCount,
                                                           platform::RowVersion &version)
{
    // The whole row: the card's save writes every column of it again (the
    // batch, the set, the total, and the items past the month's count as empty).
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM stsySalaryDetail WHERE iEmplyID=:EmplyID AND sDate=:SalaryDate"));
    q.bind(QStringLiteral("EmplyID"), emplyId).bind(QStringLiteral("SalaryDate"), month.Date);
    q.open();
    // The version is cleared before the checks, so a gone row leaves it empty and a later card
    // save is refused.
    version = {};
    q.first();
    if (q.eof() || q.asInt(QStringLiteral("iBatchNo")) != month.BatchNo
        || q.asInt(QStringLiteral("iSuitNo")) != month.SuitNo)
        return std::nullopt;
    version = platform::RowVersion::of(q, QStringLiteral("stsySalaryDetail"),
                                       {QStringLiteral("iEmplyID"), QStringLiteral("sDate")});
    std::vector<long double> values;
    // Item columns are numbered from 1 through itemColumnName, capped at both itemCount and
    // MaxSalaryItems.
    for (int k = 1; k <= itemCount && k <= MaxSalaryItems; ++k)
        values.push_back(q.asFloat(itemColumnName(k)));
    return values;
}

// items counts from 1 while monthItems counts from 0, so item k takes monthItems[k-1]. Value and
// SavedValue start at 0.
void fillMonthItems(const QList<SalaryMonthItem> &monthItems, TSuitArray &items)
{
    items.clear();
    items.setItemCount(int(monthItems.size()));
    for (int k = 1; k <= int(monthItems.size()); ++k) {
        items[k].ItemNo = QString::number(monthItems[k - 1].SalaryItemNo);
        items[k].Formula = monthItems[k - 1].Formula;
        items[k].Name = monthItems[k - 1].ItemsName;
        items[k].Value = 0.0L;
        items[k].SavedValue = 0.0L;
    }
}

// Blank or all-space text reads as 0. Any other text goes to readStoredFloat with the item's name.
long double readAmount(const QString &text, const QString &item)
{
    if (text.trimmed().isEmpty())
        return 0.0L;
    return platform::readStoredFloat(text, item);
}

// Items are computed in item order, and each result is stored before the next item is computed.
// Items without a formula keep their typed value.
void computeItems(TSuitArray &items)
{
    for (int k = 1; k <= items.itemCount(); ++k)
        if (!items[k].Formula.trimmed().isEmpty())
            items[k].Value = ComputeItem(BoundFormula(items[k].Formula, items), items, k);
}

platform::Done saveCardRow(platform::Database &db, const SalaryMonth &month, int emplyId,
                           const QList<SalaryMonthItem> &monthItems, const QStringList &texts, TSuitArray &items,
                           platform::RowVersion &version)
{
    // A refusal is returned as a notice rather than thrown, so saveCard sees an unsuccessful
    // result and keeps what was typed.
    const auto refusal = [](const QString &text) {
        return platform::Notice{QStringLiteral("错误"), text, platform::NoticeKind::Error, false};
    };
    try {
        std::vector<long double> values;
        values.reserve(size_t(monthItems.size()));
        // Every text is parsed before the lock is taken, so a bad number refuses the save before
        // anything is locked or written. A missing text reads as empty, which is 0.
        for (int k = 0; k < int(monthItems.size()); ++k)
            values.push_back(readAmount(texts.value(k), monthItems[k].ItemsName.trimmed()));
        fillMonthItems(monthItems, items);
        for (int k = 1; k <= items.itemCount(); ++k)
            items[k].Value = values[size_t(k - 1)];
        computeItems(items);
        platform::ExclusiveTransaction transaction(db, SalaryMonthLock);
        // An empty version means the row was not read, or was gone, so the save is refused like a
        // changed row. RecordChangedError is not caught here and reaches the caller.
        if (version.isEmpty())
            throw platform::RecordChangedError();
        version.check(db);
        checkStoredMonthItems(db, month, monthItems);
        SaveSalaryDetail(db, month.BatchNo, QString::number(emplyId), QString::number(month.SuitNo), month.Date,
                         items);
        // The row is read back inside the transaction, and its new version replaces the caller's
        // only after the commit succeeds.
        platform::RowVersion saved;
        loadEmployeeValues(db, emplyId, month, int(monthItems.size()), saved);
        transaction.commit();
        version = saved;
    } catch (const platform::NumberTextError &e) {
        return refusal(e.message());
    } catch (const platform::NumberRangeError &e) {
        return refusal(e.message());
    }
    return platform::Done::done();
}

// Unlike the card save, this does no formula work, parsing or version handling. The stored row is
// instead compared with the values as the grid read them, numbered from 1.
void saveGridRow(platform::Database &db, const SalaryMonth &month, int emplyId,
                 const QList<SalaryMonthItem> &monthItems, const TSuitArray &items,
                 const std::vector<double> &asRead)
{
    QList<ItemAsRead> read;
    for (size_t k = 0; k < asRead.size(); ++k)
        read.append({int(k) + 1, asRead[k]});
    platform::ExclusiveTransaction transaction(db, SalaryMonthLock);
    checkStoredMonthRow(db, month, emplyId, read);
    checkStoredMonthItems(db, month, monthItems);
    SaveSalaryDetail(db, month.BatchNo, QString::number(emplyId), QString::number(month.SuitNo), month.Date, items);
    transaction.commit();
}

} // namespace payroll

namespace payroll {

// A missing set gives whatever toString makes of the empty result.
QString loadSuitName(platform::Database &db, int suitNo)
{
    return db.scalar(QStringLiteral("SELECT sSuitName FROM stsysuit WHERE iSuitNo=:SuitNo"), {{"SuitNo", suitNo}})
        .toString();
}

} // namespace payroll
