/*
 * Turns the chosen group indices into the SQL to run and the tables it touches, then runs it.
 * Statements() and Tables() walk InitGroups() the same way. The first collects statements and
 * appends one counter-restoring update per listed counter. The second takes the table name out of
 * each statement and adds the id tables those updates read. Run() needs both.
 */
#include "core/sysinit/system_init_service.h"

#include "core/sysinit/init_groups.h"

#include <QRegularExpression>

namespace SystemInit {

// For counter 4 the inner part is SELECT MAX(iTrainID) AS id FROM sthrTrains UNION ALL SELECT
// MAX(iTrainID) AS id FROM sthrEmplyTrain. An empty table gives NULL, which the outer MAX skips,
// and COALESCE gives 0 when every table is empty.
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
    // Walking all groups rather than the given list fixes the order and counts a repeated index
    // once: for {7, 0}, group 0's statements run before group 7's.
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

QStringList Tables(const QList<int> &groups, bool keepDepartments)
{
    // Captures the word after the leading delete from or update, for example sthrmsSerial from an
    // Update statement.
    static const QRegularExpression written(QStringLiteral("^\\s*(?:delete\\s+from|update)\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    const auto add = [&tables](const QString &table) {
        if (!tables.contains(table, Qt::CaseInsensitive))
            tables << table;
    };
    const QList<InitGroup> &all = InitGroups();
    for (int g = 0; g < all.size(); ++g) {
        if (!groups.contains(g))
            continue;
        for (const InitStatement &s : all[g].statements)
            if (const QRegularExpressionMatch m = written.match(s.sql); m.hasMatch() && !(keepDepartments && s.departmentTree))
                add(m.captured(1));
        for (int counter : all[g].countersPastKeptIds) {
            add(QStringLiteral("sthrmsSerial"));
            for (const IdColumn &c : IdColumnsOfCounter(counter))
                add(c.table);
        }
    }
    return tables;
}

void Run(platform::Database &db, const QList<int> &groups, bool keepDepartments)
{
    const QStringList statements = Statements(groups, keepDepartments);
    // The lock is taken inside the transaction and before the first statement; an exception from
    // execute skips the commit.
    platform::Transaction transaction(db);
    db.lockTablesAgainstWrites(Tables(groups, keepDepartments));
    for (const QString &sql : statements)
        db.execute(sql);
    transaction.commit();
}

} // namespace SystemInit
