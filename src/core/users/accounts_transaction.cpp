/*
 * Opens a transaction that locks the account and rights tables against other writers, and tests
 * inside it that some account still holds a given group name.
 */
#include "core/users/accounts_transaction.h"

#include "platform/db/row_version.h"

AccountsTransaction::AccountsTransaction(platform::Database &db) : m_transaction(db)
{
    db.lockTablesAgainstWrites({QStringLiteral("tLogin"), QStringLiteral("tUserPower")});
}

void RequireStoredGroup(platform::Database &db, const QString &group)
{
    const QVariant held = db.scalar(QStringLiteral("SELECT uID FROM tLogin WHERE uGroup=:Group"),
                                    {{QStringLiteral("Group"), group}});
    // A blank name counts as not held, even when the query finds accounts with an empty group.
    if (group.trimmed().isEmpty() || !held.isValid())
        throw platform::RecordChangedError();
}
