#pragma once

#include "platform/db/database.h"

#include <QString>

// The accounts (tLogin) and their groups' rights (tUserPower) change as one
// whole: a group exists only in its accounts, and its rights hang on its
// name. A write that rests on them (a group still held by an account, a name
// not yet taken, the rights a group holds) runs in this transaction, which
// keeps every other copy of the program from writing to either table until
// it ends, so that what it checks stays as it was until the commit.
class AccountsTransaction {
public:
    explicit AccountsTransaction(platform::Database &db);
    void commit() { m_transaction.commit(); }

private:
    platform::Transaction m_transaction;
};

// Inside an AccountsTransaction: throws platform::RecordChangedError unless
// an account holds the group (another copy deleted its accounts, or renamed
// or moved them all, since the window read it).
void RequireStoredGroup(platform::Database &db, const QString &group);
