/*
 * Creates indexes that older files lack, ignoring any failure so that start-up goes on.
 */
#include "core/startup/missing_indexes.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"

#include <QStringList>

void AddMissingIndexes(platform::Database &db)
{
    // IF NOT EXISTS makes each statement do nothing on a file that already has the index.
    static const QStringList statements{
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_sthrEmployee_iflag_sDeptNo ON sthrEmployee(iflag, sDeptNo)"),
    };
    for (const QString &statement : statements) {
        // Each statement is caught on its own, so one failure does not stop the statements after
        // it.
        try {
            db.execute(statement);
        } catch (const platform::DbError &) {
            // Slower reads, nothing else: see the header.
        }
    }
    // This is caught separately, so it is tried even when the statements above failed.
    try {
        db.addMissingLikeIndex(QStringLiteral("ix_sthrEmployee_iflag_sDeptNo_like"), QStringLiteral("sthrEmployee"),
                               {QStringLiteral("iflag"), QStringLiteral("sDeptNo")}, {QStringLiteral("iEmplyID")});
    } catch (const platform::DbError &) {
    }
}
