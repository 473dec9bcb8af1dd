#include "payroll/month/stored_month_row.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"

#include <stdexcept>

namespace payroll {

namespace {

QString checkedColumn(int position)
{
    const QString column = itemColumnName(position);
    if (column.isEmpty())
        throw std::out_of_range("salary item column out of range");
    return column;
}

// The employee's row of the month by its whole key: a row of the same month
// text under another set or batch is no row of this month.
const QString RowOfMonth =
    QStringLiteral(" WHERE iEmplyID=:Employee AND sDate=:Month AND iBatchNo=:Batch AND iSuitNo=:Suit");

QVariantMap keyOf(const SalaryMonth &month, int employeeId)
{
    return {{QStringLiteral("Employee"), employeeId},
            {QStringLiteral("Month"), month.Date},
            {QStringLiteral("Batch"), month.BatchNo},
            {QStringLiteral("Suit"), month.SuitNo}};
}

} // namespace

void checkStoredMonthRow(platform::Database &db, const SalaryMonth &month, int employeeId,
                         const QList<ItemAsRead> &asRead)
{
    QString columns = QStringLiteral("iEmplyID");
    for (const ItemAsRead &item : asRead)
        columns += QStringLiteral(", ") + checkedColumn(item.position);
    platform::Query q(db);
    // The server's row lock keeps another computer from changing the row
    // between this check and the commit; a file's transaction holds the
    // write lock from its start.
    q.setSql(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM stsySalaryDetail") + RowOfMonth
             + (db.isServer() ? QStringLiteral(" FOR UPDATE") : QString()));
    const QVariantMap key = keyOf(month, employeeId);
    for (auto it = key.begin(); it != key.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    if (q.isEmpty())
        throw platform::RecordChangedError();
    q.first();
    for (qsizetype i = 0; i < asRead.size(); ++i)
        if (q.value(int(i) + 1).toDouble() != asRead[i].value) // NULL reads as 0
            throw platform::RecordChangedError();
}

void checkStoredMonthItems(platform::Database &db, const SalaryMonth &month, const QList<SalaryMonthItem> &asRead)
{
    if (loadSalaryMonthItems(db, month) != asRead)
        throw platform::RecordChangedError();
}

void writeStoredMonthItems(platform::Database &db, const SalaryMonth &month, int employeeId,
                           const QList<ItemValue> &values, const QList<ItemAsRead> &asRead)
{
    if (!asRead.isEmpty())
        checkStoredMonthRow(db, month, employeeId, asRead);
    if (values.isEmpty()) {
        if (asRead.isEmpty())
            checkStoredMonthRow(db, month, employeeId);
        return;
    }
    QVariantMap params = keyOf(month, employeeId);
    QString sets;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // A column given twice takes its later value.
        bool later = false;
        for (qsizetype j = i + 1; j < values.size(); ++j)
            later = later || values[j].position == values[i].position;
        if (later)
            continue;
        const QString param = QStringLiteral("V") + QString::number(i);
        sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + checkedColumn(values[i].position)
                + QStringLiteral("=:") + param;
        params.insert(param, values[i].value);
    }
    if (db.execute(QStringLiteral("UPDATE stsySalaryDetail SET ") + sets + RowOfMonth, params) == 0)
        throw platform::RecordChangedError();
}

} // namespace payroll
