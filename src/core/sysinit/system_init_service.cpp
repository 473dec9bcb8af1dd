#include "core/sysinit/system_init_service.h"

#include "core/sysinit/init_groups.h"

namespace SystemInit {

QString CounterPastKeptIdsStatement(int counter)
{
    QStringList maxima;
    for (const IdColumn &c : IdColumnsOfCounter(counter))
        maxima << QStringLiteral("SELECT MAX(%1) AS id FROM %2").arg(c.column, c.table);
    return QStringLiteral("UPDATE sthrmsSerial SET iValue=(SELECT COALESCE(MAX(id),0) FROM (")
           + maxima.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS ids) WHERE iTypeId=")
           + QString::number(counter);
}

QString EmployeeCounterStatement() { return CounterPastKeptIdsStatement(1); }

QStringList Statements(const QList<int> &groups, bool keepDepartments)
{
    const QList<InitGroup> &all = InitGroups();
    QStringList out;
    QList<int> countersPastKeptIds;
    for (int g = 0; g < all.size(); ++g) {
        if (!groups.contains(g))
            continue;
        for (const InitStatement &s : all[g].statements)
            if (!(keepDepartments && s.departmentTree))
                out << s.sql;
        countersPastKeptIds += all[g].countersPastKeptIds;
    }
    // Last, once every chosen table is empty.
    for (int counter : countersPastKeptIds)
        out << CounterPastKeptIdsStatement(counter);
    return out;
}

void Run(platform::Database &db, const QList<int> &groups, bool keepDepartments)
{
    const QStringList statements = Statements(groups, keepDepartments);
    platform::Transaction transaction(db);
    for (const QString &sql : statements)
        db.execute(sql);
    transaction.commit();
}

} // namespace SystemInit
