#pragma once

#include "platform/db/database.h"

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

// Grants the node and its whole subtree (the empty code: every node). The
// subtree's rows are written anew, so their operation flags start empty.
// Ancestors of the node that the group lacks are granted too, so the group
// always holds whole branches. One transaction.
void Grant(platform::Database &db, const QString &group, const QString &code);

// Revokes the node and its whole subtree (the empty code: everything).
void Revoke(platform::Database &db, const QString &group, const QString &code);

// The resources whose windows check the add, edit and delete flags.
const QStringList &OperationResources();

// Writes the three flags of the group's row for the code (no row: nothing).
void SaveOperationFlags(platform::Database &db, const QString &group, const QString &code, bool canAdd,
                        bool canEdit, bool canDelete);

} // namespace GroupRights
