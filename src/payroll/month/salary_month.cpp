/*
 * Reads a salary month's item list from stsyTitle and writes single item values into that month's
 * stsySalaryDetail rows, with helpers for the month text and the fItem column names.
 * loadSalaryMonthItems gives the list in item-number order, itemPosition turns a name into a
 * 1-based position in it, and itemColumnName turns that position into the column that
 * updateSalaryItemValue sets. An out-of-range position yields an empty name, which the writer
 * turns into std::out_of_range before any SQL is built.
 */
#include "payroll/month/salary_month.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace payroll {

QString salaryMonthText(int year, int month)
{
    // Month 3 gives "003", whose last two characters are "03"; month 12 gives "0012", so "12". A
    // month above 99 keeps only its last two digits.
    return QString::number(year) + QLatin1Char('-') + QString(QStringLiteral("00") + QString::number(month)).right(2);
}

QString itemColumnName(int k)
{
    if (k < 1 || k > MaxSalaryItems)
        return {};
    return QStringLiteral("fItem") + QString::number(k);
}

// The ORDER BY is what makes position k of the returned list the item stored in fItem<k>.
QList<SalaryMonthItem> loadSalaryMonthItems(platform::Database &db, const SalaryMonth &month)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iSalaryItemNo, sItemsName, sFormula FROM stsyTitle "
                            "WHERE iBatchNo=:Batch AND iSuitNo=:Suit AND sSalaryDate=:Month "
                            "ORDER BY iSalaryItemNo"));
    q.bind(QStringLiteral("Batch"), month.BatchNo)
        .bind(QStringLiteral("Suit"), month.SuitNo)
        .bind(QStringLiteral("Month"), month.Date);
    q.open();
    QList<SalaryMonthItem> items;
    items.reserve(q.recordCount());
    q.forEachRow([&] {
        items.append(SalaryMonthItem{q.asInt(QStringLiteral("iSalaryItemNo")), q.asString(QStringLiteral("sItemsName")),
                                     q.asString(QStringLiteral("sFormula"))});
    });
    return items;
}

int itemPosition(const QList<SalaryMonthItem> &items, const QString &itemsName)
{
    // The first item of that name wins, so a repeated name always resolves to its lower position.
    for (qsizetype k = 0; k < items.size(); ++k) {
        if (items[k].ItemsName == itemsName)
            return int(k) + 1;
    }
    return -1;
}

int updateSalaryItemValue(platform::Database &db, const SalaryMonth &month, int employeeId, int position,
                          double value)
{
    // The column name is spliced into the SQL text, so only names produced by itemColumnName may
    // reach it; the value and the keys are bound as parameters.
    const QString column = itemColumnName(position);
    if (column.isEmpty())
        throw std::out_of_range("salary item column out of range");
    return db.execute(QStringLiteral("UPDATE stsySalaryDetail SET ") + column
                          + QStringLiteral("=:Value WHERE iEmplyID=:Employee AND sDate=:Month "
                                           "AND iBatchNo=:Batch AND iSuitNo=:Suit"),
                      {{QStringLiteral("Value"), value},
                       {QStringLiteral("Employee"), employeeId},
                       {QStringLiteral("Month"), month.Date},
                       {QStringLiteral("Batch"), month.BatchNo},
                       {QStringLiteral("Suit"), month.SuitNo}});
}

} // namespace payroll
