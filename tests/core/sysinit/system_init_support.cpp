/*
 * Builds the seeded database the tests compare against and holds each group's expected effect. The
 * constructor opens the database and puts one default row into every empty table. It then sets
 * every employee-id column to `kEmployeeId`, adds two `stIni` rows for two users, and sets each
 * counter to 100 plus its type id. `rowCounts` and `counters` read back snapshots, while
 * `emptiedTables` and `zeroedCounters` give the tables and counters each group alone should clear.
 */
#include "system_init_support.h"

#include "platform/db/query.h"

namespace sysinit_test {

SeededDatabase::SeededDatabase()
{
    openDatabase();
    for (const QString &table : tables()) {
        // An empty table gets one row of defaults, so every table has something a run could
        // delete.
        if (db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt() == 0)
            db().execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES"));
        if (hasEmployeeId(table))
            db().execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET iEmplyID=:Id"),
                         {{QStringLiteral("Id"), kEmployeeId}});
    }
    db().execute(QStringLiteral("INSERT INTO stIni (sUserId, iTypeID, sParaValue, ifFlag) VALUES "
                                "('admin', 201, 'sName', 1), ('zhang', 201, 'sName', 1)"));
    // For example, counter 5 becomes 105, so its next serial is 106 unless a run resets it.
    db().execute(QStringLiteral("UPDATE sthrmsSerial SET iValue=100+iTypeId"));
}

QStringList SeededDatabase::tables()
{
    return db().tableNames();
}

bool SeededDatabase::hasEmployeeId(const QString &table)
{
    // The column name is matched without regard to case.
    return db().columnNames(table).contains(QStringLiteral("iEmplyID"), Qt::CaseInsensitive);
}

RowCounts SeededDatabase::rowCounts()
{
    RowCounts out;
    for (const QString &table : tables())
        out.insert(table, db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt());
    return out;
}

QMap<int, int> SeededDatabase::counters()
{
    QMap<int, int> out;
    platform::Query q(db());
    q.setSql(QStringLiteral("SELECT iTypeId, iValue FROM sthrmsSerial ORDER BY iTypeId"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        out.insert(q.asInt(QStringLiteral("iTypeId")), q.asInt(QStringLiteral("iValue")));
    return out;
}

// Lets gtest print a `RowCounts` as `table=count` pairs when a comparison fails.
void PrintTo(const RowCounts &counts, std::ostream *out)
{
    for (auto it = counts.byTable().cbegin(); it != counts.byTable().cend(); ++it)
        *out << it.key().toStdString() << '=' << it.value() << ' ';
}

QSet<QString> emptiedTables(int group)
{
    // Indexed by group; `value` returns an empty set for an index outside 0 to 7.
    static const QList<QSet<QString>> tables = {
        {"sthrEmployee", "sthrEmplyRelationShip", "sthrEmplyWorkExp", "sthrEmplyDefine", "sthrEvaluate", "sthrDept",
         "stIni", "stSalaryPayOut", "sthrClassCode", "sthrClassify"},
        {"sthrRewPun"},
        {"sthrEvaluate"},
        {"sthrEmplyPosChange"},
        {"sthrEmplyTrain"},
        {"sthrTrains"},
        {"stsySalaryDetail", "stsyTitle", "stProduct", "stWorkProcedure", "stCountSalary", "stTimeWorkType",
         "sttimesalary"},
        {"stsysuit", "stsySalaryItem", "stsyEmandSuit", "stSalaryFormat"},
    };
    QSet<QString> out;
    for (const QString &table : tables.value(group))
        out.insert(table.toLower());
    return out;
}

QSet<int> zeroedCounters(int group)
{
    // Group 4 resets no counter.
    static const QList<QSet<int>> counters = {
        {1, 8, 10, 17, 18}, {5}, {10}, {19}, {}, {4}, {3, 12, 13, 14, 15, 16}, {6, 7, 11},
    };
    return counters.value(group);
}

} // namespace sysinit_test
