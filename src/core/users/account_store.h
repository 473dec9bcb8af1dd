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

// What a save rests on beyond the account's own row, as the window read it.
struct RestsOn {
    // An insert or update into a group the window read from the database (not
    // one added in the tree): refused when no account holds it any more.
    bool groupStored = false;
    // The deleted accounts as the window read them (name, group and disabled
    // flag, DeletionAsRead): refused when another copy changed or deleted one.
    QList<platform::RowVersion> deletedAsRead;
    // Stored groups deleted whole, each with every account the window read in
    // it: refused when another account holds one after the deletions (another
    // copy added or moved it there).
    struct DeletedGroup {
        QString name;
        QStringList readAccounts;
    };
    QList<DeletedGroup> deletedGroups;
};

// What a deletion of a stored account rests on: its name, group and
// disabled flag as read (`asRead`, the account's row version).
platform::RowVersion DeletionAsRead(const platform::RowVersion &asRead);

// Writes the request in one transaction: all of it or, on a database error
// (thrown as DbError), nothing. A renamed group takes its accounts and its
// rights along; deleting accounts drops the rights of every group left
// without an account. A new account gets the empty password, hashed. It acts
// only on what is stored: a group renamed that no account holds any more, a
// new account's name another copy has taken since, and the cases above are
// refused with platform::RecordChangedError, and nothing is written.
// Returns the updated or inserted account's row as saved, for its next save
// without a reload (empty for the other kinds).
platform::RowVersion Save(platform::Database &db, const SaveRequest &request, const RestsOn &restsOn = {});

} // namespace AccountStore
