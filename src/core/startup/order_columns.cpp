/*
 * Adds the key columns that keep written order to tables in files made before those columns
 * existed. Each table description carries the SQL that adds its column. All missing columns are
 * found before anything runs, and their statements then run in one transaction.
 */
#include "core/startup/order_columns.h"

#include "platform/db/database.h"

#include <QStringList>

namespace {

// table and column name the key column whose absence triggers the statements.
struct OrderColumn {
    const char *table;
    const char *column;
    // Run in order when the column is missing; a key column of a file is the
    // table's row number, so the table is rebuilt around it.
    QStringList statements;
};

const QList<OrderColumn> &orderColumns()
{
    // Each rebuild copies rows ordered by rowid and stores that rowid as the new key, so old rows
    // keep their written order. Indexes are created again because dropping the old table drops
    // them too. stshTask is not rebuilt: its column is added and filled from rowid.
    static const QList<OrderColumn> columns{
        {"stIni",
         "iIniID",
         {QStringLiteral("CREATE TABLE stIni_ordered (sUserId TEXT COLLATE NOCASE, iTypeID INTEGER, "
                         "sparaName TEXT COLLATE NOCASE, sParaValue TEXT COLLATE NOCASE, ifFlag INTEGER, "
                         "iIniID INTEGER PRIMARY KEY AUTOINCREMENT)"),
          QStringLiteral("INSERT INTO stIni_ordered (sUserId, iTypeID, sparaName, sParaValue, ifFlag, iIniID) "
                         "SELECT sUserId, iTypeID, sparaName, sParaValue, ifFlag, rowid FROM stIni ORDER BY rowid"),
          QStringLiteral("DROP TABLE stIni"), QStringLiteral("ALTER TABLE stIni_ordered RENAME TO stIni"),
          QStringLiteral("CREATE INDEX ix_stIni_user_key ON stIni(sUserId, sParaValue)")}},
        {"sthrEmplyTrain",
         "iEmplyTrainID",
         {QStringLiteral("CREATE TABLE sthrEmplyTrain_ordered (iEmplyID INTEGER, iTrainID INTEGER, "
                         "sDept TEXT COLLATE NOCASE, sTrainTitle TEXT COLLATE NOCASE, "
                         "sTrainContent TEXT COLLATE NOCASE, sBeginDate TEXT COLLATE NOCASE, "
                         "sEndDate TEXT COLLATE NOCASE, sTrainer TEXT COLLATE NOCASE, sResult TEXT COLLATE NOCASE, "
                         "sPersonMemo TEXT COLLATE NOCASE, iEmplyTrainID INTEGER PRIMARY KEY)"),
          QStringLiteral("INSERT INTO sthrEmplyTrain_ordered (iEmplyID, iTrainID, sDept, sTrainTitle, sTrainContent, "
                         "sBeginDate, sEndDate, sTrainer, sResult, sPersonMemo, iEmplyTrainID) "
                         "SELECT iEmplyID, iTrainID, sDept, sTrainTitle, sTrainContent, sBeginDate, sEndDate, "
                         "sTrainer, sResult, sPersonMemo, rowid FROM sthrEmplyTrain ORDER BY rowid"),
          QStringLiteral("DROP TABLE sthrEmplyTrain"),
          QStringLiteral("ALTER TABLE sthrEmplyTrain_ordered RENAME TO sthrEmplyTrain"),
          QStringLiteral("CREATE UNIQUE INDEX ux_sthrEmplyTrain_iTrainID_iEmplyID ON sthrEmplyTrain(iTrainID, "
                         "iEmplyID)"),
          QStringLiteral("CREATE INDEX ix_sthrEmplyTrain_iEmplyID ON sthrEmplyTrain(iEmplyID)")}},
        {"stshTask",
         "iTaskNo",
         {QStringLiteral("ALTER TABLE stshTask ADD COLUMN iTaskNo INTEGER"),
          QStringLiteral("UPDATE stshTask SET iTaskNo = rowid")}},
    };
    return columns;
}

} // namespace

void AddMissingOrderColumns(platform::Database &db)
{
    // Every check runs before any change, so one table's statements cannot affect another table's
    // check.
    QList<const OrderColumn *> missing;
    for (const OrderColumn &c : orderColumns()) {
        if (!db.columnExists(QString::fromLatin1(c.table), QString::fromLatin1(c.column)))
            missing.append(&c);
    }
    if (missing.isEmpty())
        return;
    platform::Transaction transaction(db);
    for (const OrderColumn *c : missing) {
        for (const QString &statement : c->statements)
            db.execute(statement);
    }
    // This is reached only when every statement ran. An exception from execute leaves before the
    // commit.
    transaction.commit();
}
