#pragma once

#include "platform/db/row_version.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

// Accounts (table tLogin) and the groups they form. A group exists only as
// the group name written in its accounts; its rights rows in tUserPower carry
// that name in uID.
namespace AccountStore {

struct AccountRow {
    QString name;  // uID
    QString group; // uGroup
    bool disabled = false;
    // The row as read, every column: what a later save of the account checks.
    platform::RowVersion version;
};

// Every account in group, then name order.
QList<AccountRow> LoadAccounts(platform::Database &db);

// The account that can be neither renamed, deleted nor moved.
bool IsSystemAccount(const QString &name);

// Account and group names are told apart without regard to Latin letter
// case, as the database compares them.
bool SameName(const QString &a, const QString &b);

// What one save writes: at most one node's own change, and the stored
// accounts removed in the tree since the last load.
struct SaveRequest {
    enum class Kind { Nothing, RenameGroup, UpdateAccount, InsertAccount };
    Kind kind = Kind::Nothing;
    QString storedName; // the group's or account's name as stored (rename, update)
    QString name;       // the new name, trimmed
    QString group;      // the account's group, trimmed (update, insert)
    bool disabled = false;
    QStringList deletions; // stored account names
    // An update: the account's row as the window read it (AccountRow::version);
    // another copy's change of any of its columns since, or its delete, refuses
    // the save (platform::RecordChangedError).
    platform::RowVersion asRead;
};

// Writes the request in one transaction: all of it or, on a database error
// (thrown as DbError), nothing. A renamed group takes its accounts and its
// rights along; deleting accounts drops the rights of every group left
// without an account. A new account gets the empty password, hashed.
// Returns the updated or inserted account's row as saved, for its next save
// without a reload (empty for the other kinds).
platform::RowVersion Save(platform::Database &db, const SaveRequest &request);

} // namespace AccountStore
