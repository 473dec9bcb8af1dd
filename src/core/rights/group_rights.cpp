/*
 * Reads and writes group rights in tUserPower and takes group names from tLogin. Each of the three
 * writes opens an AccountsTransaction, checks the group with RequireStoredGroup, changes rows and
 * commits, and a throw before the commit skips it. A node's subtree is every stored code that
 * begins with the node's code.
 */
#include "core/rights/group_rights.h"

#include "core/resource_tree.h"
#include "core/users/accounts_transaction.h"
#include "platform/db/query.h"

#include <algorithm>

namespace GroupRights {

namespace {

void deleteSubtree(platform::Database &db, const QString &group, const QString &code)
{
    // The empty code deletes every row of the group. Otherwise LIKE code || '%' removes the node,
    // its descendants and their variants with a flag character.
    if (code.isEmpty())
        db.execute(QStringLiteral("DELETE FROM tUserPower WHERE uID=:G"), {{QStringLiteral("G"), group}});
    else
        db.execute(QStringLiteral("DELETE FROM tUserPower WHERE uID=:G AND uRes LIKE :C || '%'"),
                   {{QStringLiteral("G"), group}, {QStringLiteral("C"), code}});
}

} // namespace

QStringList Groups(platform::Database &db)
{
    platform::Query q(db);
    // Accounts with an empty group are left out, and DISTINCT gives each group once.
    q.setSql(QStringLiteral("SELECT DISTINCT uGroup FROM tLogin WHERE uGroup<>'' ORDER BY uGroup"));
    q.open();
    QStringList groups;
    q.forEachRow([&] { groups << q.asString(QStringLiteral("uGroup")); });
    return groups;
}

QStringList GrantedCodes(platform::Database &db, const QString &group)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT uRes FROM tUserPower WHERE uID=:G ORDER BY uRes"));
    q.bind(QStringLiteral("G"), group);
    q.open();
    QStringList codes;
    // Each stored code loses its flag character, so "0101X" comes back as "0101".
    q.forEachRow([&] { codes << ResourceTree::GrantedCode(q.asString(QStringLiteral("uRes"))); });
    return codes;
}

// Example: granting "010203" inserts every tModule code that starts with it, then "0102" and "01"
// unless the group already holds them, with or without a flag character.
void Grant(platform::Database &db, const QString &group, const QString &code)
{
    AccountsTransaction transaction(db);
    RequireStoredGroup(db, group);
    // The subtree's old rows go first, so the insert adds no duplicates and every added row starts
    // with empty flags.
    deleteSubtree(db, group, code);
    // The root's code is empty (or null): every node of the tree.
    db.execute(QStringLiteral("INSERT INTO tUserPower(uID,uRes) SELECT :G, fID FROM tModule WHERE fID LIKE :C || '%'"),
               {{QStringLiteral("G"), group}, {QStringLiteral("C"), code.isEmpty() ? QStringLiteral("") : code}});
    // The main window shows whole branches only: a node needs its ancestors.
    // A row the group holds already (flag character or not) stays as it is.
    for (QString ancestor = ResourceTree::ParentCode(code); !ancestor.isEmpty();
         ancestor = ResourceTree::ParentCode(ancestor))
        db.execute(QStringLiteral("INSERT INTO tUserPower(uID,uRes) SELECT :G, fID FROM tModule WHERE fID=:A "
                                  "AND NOT EXISTS (SELECT 1 FROM tUserPower WHERE uID=:G AND (uRes=:A "
                                  "OR (length(uRes)=length(:A)+1 AND substr(uRes,1,length(:A))=:A)))"),
                   {{QStringLiteral("G"), group}, {QStringLiteral("A"), ancestor}});
    transaction.commit();
}

QStringList SubtreeCodes(const QStringList &codes, const QString &code)
{
    // The empty root code is dropped and the result sorted, so two lists compare equal whatever
    // their order. Example: {"", "02", "0101", "01"} under "01" gives {"01", "0101"}.
    QStringList under;
    for (const QString &c : codes)
        if (!c.isEmpty() && c.startsWith(code))
            under << c;
    std::sort(under.begin(), under.end());
    return under;
}

void Revoke(platform::Database &db, const QString &group, const QString &code, const QStringList &subtreeAsRead)
{
    AccountsTransaction transaction(db);
    RequireStoredGroup(db, group);
    // The question named the nodes the window showed: those are what goes.
    if (SubtreeCodes(GrantedCodes(db, group), code) != SubtreeCodes(subtreeAsRead, code))
        throw platform::RecordChangedError();
    // This is reached only when the stored subtree matches what the window read.
    deleteSubtree(db, group, code);
    transaction.commit();
}

const QStringList &OperationResources()
{
    // TfrmPower shows its flag panel only for these codes.
    static const QStringList codes = {QStringLiteral("0101"), QStringLiteral("0103"), QStringLiteral("0104"),
                                      QStringLiteral("0105"), QStringLiteral("0201")};
    return codes;
}

void SaveOperationFlags(platform::Database &db, const QString &group, const QString &code, bool canAdd,
                        bool canEdit, bool canDelete, const platform::RowVersion &asRead)
{
    AccountsTransaction transaction(db);
    RequireStoredGroup(db, group);
    // A node whose row was not there when the window read it: another copy
    // took it away, and there is nothing to set.
    if (asRead.isEmpty())
        throw platform::RecordChangedError();
    // check compares the stored row with the row as read; a row that is gone or changed refuses
    // the save.
    asRead.check(db);
    db.execute(QStringLiteral("UPDATE tUserPower SET iNew=:New,iEdit=:Edit,iDelete=:Delete WHERE uRes=:Res AND uID=:ID"),
               {{QStringLiteral("New"), canAdd ? 1 : 0},
                {QStringLiteral("Edit"), canEdit ? 1 : 0},
                {QStringLiteral("Delete"), canDelete ? 1 : 0},
                {QStringLiteral("Res"), code},
                {QStringLiteral("ID"), group}});
    transaction.commit();
}

} // namespace GroupRights
