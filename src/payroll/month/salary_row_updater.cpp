#include "payroll/month/salary_row_updater.h"

#include <algorithm>

namespace payroll {

namespace {

// Parameters by place: 0 the total, 1..n the items, then the keys.
QString updateStatement(int itemCount)
{
    QString sql = QStringLiteral("UPDATE stsySalaryDetail SET fTotal=:Total");
    // A count above the table's columns names a column the engine refuses.
    for (int k = 1; k <= std::max(itemCount, MaxSalaryItems); ++k) {
        sql += QStringLiteral(", fItem") + QString::number(k);
        sql += k <= itemCount ? QStringLiteral("=:Item") + QString::number(k) : QStringLiteral("=NULL");
    }
    return sql + QStringLiteral(" WHERE iEmplyID=:Emply AND sDate=:Date AND iBatchNo=:Batch AND iSuitNo=:Suit");
}

} // namespace

SalaryRowUpdater::SalaryRowUpdater(platform::Database &db, const SalaryMonth &month, int itemCount)
    : m_itemCount(itemCount), m_update(db, updateStatement(itemCount))
{
    m_employeePosition = m_update.position(QStringLiteral("Emply"));
    m_update.bind(QStringLiteral("Date"), month.Date)
        .bind(QStringLiteral("Batch"), month.BatchNo)
        .bind(QStringLiteral("Suit"), month.SuitNo);
}

void SalaryRowUpdater::write(int emplyId, const double *row)
{
    for (int k = 0; k <= m_itemCount; ++k)
        m_update.bindFloatAt(k, row[k]);
    m_update.bindIntegerAt(m_employeePosition, emplyId);
    m_update.execute();
}

} // namespace payroll
