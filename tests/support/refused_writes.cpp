#include "support/refused_writes.h"

namespace testing_support {

void refuseWrites(platform::Database &db, const QString &name, const QString &event, const QString &table,
                  const QString &condition, const QString &message)
{
    if (db.isServer()) {
        db.executeScript(QStringLiteral("CREATE FUNCTION %1_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                        "$$ BEGIN RAISE EXCEPTION '%2'; END $$")
                             .arg(name, message));
        db.executeScript(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1_refuse()")
                             .arg(name, event, table,
                                  condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition)));
        return;
    }
    db.executeScript(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                         .arg(name, event, table,
                              condition.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(condition), message));
}

void allowWrites(platform::Database &db, const QString &name, const QString &table)
{
    db.executeScript(db.isServer() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)
                                   : QStringLiteral("DROP TRIGGER %1").arg(name));
}

} // namespace testing_support
