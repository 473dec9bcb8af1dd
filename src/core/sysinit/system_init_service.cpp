#include "core/sysinit/system_init_service.h"

#include "core/sysinit/init_groups.h"

namespace SystemInit {

QString EmployeeCounterStatement()
{
    QStringList maxima;
    for (const EmployeeIdColumn &c : EmployeeIdColumns())
        maxima << QStringLiteral("SELECT MAX(%1) AS iEmplyID FROM %2").arg(c.column, c.table);
    return QStringLiteral("UPDATE sthrmsSerial SET iValue=(SELECT COALESCE(MAX(iEmplyID),0) FROM (")
           + maxima.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS ids) WHERE iTypeId=1");
}

QStringList Statements(const QList<int> &groups, bool keepDepartments)
{
    const QList<InitGroup> &all = InitGroups();
    QStringList out;
    bool restartsEmployeeIds = false;
    for (int g = 0; g < all.size(); ++g) {
        if (!groups.contains(g))
            continue;
        for (const InitStatement &s : all[g].statements)
            if (!(keepDepartments && s.departmentTree))
                out << s.sql;
        restartsEmployeeIds = restartsEmployeeIds || all[g].restartsEmployeeIds;
    }
    // Last, once every chosen table is empty.
    if (restartsEmployeeIds)
        out << EmployeeCounterStatement();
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
