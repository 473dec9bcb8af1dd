/*
 * Holds the save shared by the wage editors and the text-to-number readers. replaceRow checks the
 * names against the schema. Then, inside one transaction, it draws or checks the id, deletes the
 * old row, lets the caller insert, reads back the row version and commits.
 */
#include "wages_reports/piecework/row_replacement.h"

#include "platform/db/sql_names.h"
#include "platform/text/number_format.h"

#include <stdexcept>

namespace piecework {

platform::Notice databaseNotice(const QString &text, bool beep)
{
    return platform::Notice{QStringLiteral("错误"), text, platform::NoticeKind::DatabaseError, beep};
}

platform::Outcome<int> replaceRow(platform::Database &db, const QString &table, const QString &keyColumn, int id,
                                  platform::RowVersion &version, const std::function<int()> &nextId,
                                  const std::function<void(int)> &insert, const std::function<void(int)> &beforeCommit)
{
    try {
        const platform::SchemaTable names(db, table);
        const QString checkedTable = names.table();
        const QString checkedKey = names.column(keyColumn);
        // Only names the schema confirms go into the SQL text; the id is always bound as a
        // parameter.
        if (checkedTable.isEmpty() || checkedKey.isEmpty())
            return databaseNotice(AccessFailedText);
        platform::Transaction transaction(db);
        if (id == 0) {
            id = nextId();
            if (id < 0)
                return databaseNotice(SaveFailedText);
        } else {
            version.check(db);
        }
        // A delete failure is reported as an access error; an insert failure reaches the outer
        // catch and is reported as a save failure.
        try {
            db.execute(QStringLiteral("DELETE FROM ") + checkedTable + QStringLiteral(" WHERE ") + checkedKey
                           + QStringLiteral("=:ID"),
                       {{QStringLiteral("ID"), id}});
        } catch (const platform::DbError &) {
            return databaseNotice(AccessFailedText);
        }
        insert(id);
        // The version is read before beforeCommit and the commit, but it is stored into `version`
        // only after the commit succeeds, so a failed save keeps the version as loaded.
        const platform::RowVersion saved = platform::RowVersion::read(db, checkedTable, {{checkedKey, id}});
        if (beforeCommit)
            beforeCommit(id);
        transaction.commit();
        version = saved;
        return id;
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return databaseNotice(SaveFailedText);
    }
}

double numberFromText(const QString &text, const QString &item)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return platform::readStoredFloat(text, item);
}

int wholeNumberFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return platform::readStoredInteger(text);
}

} // namespace piecework
