#pragma once

#include "platform/db/database.h"
#include "platform/db/row_version.h"

#include <QString>
#include <QStringList>

// Which resource nodes a group may use (table tUserPower, one row per group
// and granted code) and, for a few resources, whether it may add, edit and
// delete records there. Every function throws DbError on a database failure.
namespace GroupRights {

// The group names of the accounts, sorted; a group exists only in its accounts.
QStringList Groups(platform::Database &db);

// The group's granted codes in stored order, each without a trailing flag
// character.
QStringList GrantedCodes(platform::Database &db, const QString &group);

// Every write below acts only on the group as stored: when no account holds
// it any more (another copy deleted or renamed it), or what the write rests
// on changed since the window read it, it throws platform::RecordChangedError
// and writes nothing. Each is one transaction that keeps other copies from
// changing accounts and rights until it ends.

// Grants the node and its whole subtree (the empty code: every node). The
// subtree's rows are written anew, so their operation flags start empty.
// Ancestors of the node that the group lacks are granted too, so the group
// always holds whole branches.
void Grant(platform::Database &db, const QString &group, const QString &code);

// Revokes the node and its whole subtree (the empty code: everything).
// `subtreeAsRead` are the group's granted codes under the node (those that
// begin with its code) as the window read them: another copy's grant or
// revoke there since refuses the revoke.
void Revoke(platform::Database &db, const QString &group, const QString &code, const QStringList &subtreeAsRead);

// The codes of a list of granted codes that lie in the node's subtree.
QStringList SubtreeCodes(const QStringList &codes, const QString &code);

// The resources whose windows check the add, edit and delete flags.
const QStringList &OperationResources();

// Writes the three flags of the group's row for the code. `asRead` is the
// row as the window read it (ReadOperationRights): refused when the row is
// gone, was not there when read, or its flags changed since.
void SaveOperationFlags(platform::Database &db, const QString &group, const QString &code, bool canAdd,
                        bool canEdit, bool canDelete, const platform::RowVersion &asRead);

} // namespace GroupRights
