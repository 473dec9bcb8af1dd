/*
 * Reads and writes login accounts and the rights rows of their groups. LoadAccounts reads every
 * tLogin row with its row version. Save opens an AccountsTransaction and runs in order: the checks
 * the request rests on, the one node's write, the listed deletions and the clean-up of rights, and
 * the test that deleted groups hold no account the window never read. It commits only when every
 * step passes. The helpers in the anonymous namespace each run one set of statements and are
 * called only from Save.
 */
#include "core/users/account_store.h"

#include "core/passwords.h"
#include "core/users/accounts_transaction.h"
#include "platform/db/query.h"

#include <algorithm>

namespace AccountStore {

namespace {

// Only ASCII a–z are upper-cased; every other character compares as it is. So "admin" and "ADMIN"
// are the same name, while "é" and "É" are not.
QString foldLatin(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

void renameGroup(platform::Database &db, const SaveRequest &r)
{
    const QVariantMap names{{QStringLiteral("Old"), r.storedName}, {QStringLiteral("New"), r.name}};
    // Renaming onto an existing group merges the two; the target keeps its own
    // rows (and flags) where both hold the same code. When the names are the
    // same but for letter case, nothing is a duplicate.
    db.execute(QStringLiteral("DELETE FROM tUserPower WHERE uID=:Old AND uID<>:New "
                              "AND uRes IN (SELECT uRes FROM tUserPower WHERE uID=:New)"),
               names);
    db.execute(QStringLiteral("UPDATE tLogin SET uGroup=:New WHERE uGroup=:Old"), names);
    // This runs after the duplicate delete, so the rows it renames carry only codes the target
    // group lacks. Accounts are moved first, so both statements see the same names.
    db.execute(QStringLiteral("UPDATE tUserPower SET uID=:New WHERE uID=:Old"), names);
}

void updateAccount(platform::Database &db, const SaveRequest &r)
{
    // The row is found by its stored name, so a rename and a group move go in one statement; the
    // password and the other columns stay as stored.
    db.execute(QStringLiteral("UPDATE tLogin SET uID=:User,uDisable=:Dis,uGroup=:Group WHERE uID=:OldName"),
               {{QStringLiteral("User"), r.name},
                {QStringLiteral("Dis"), r.disabled ? 1 : 0},
                {QStringLiteral("Group"), r.group},
                {QStringLiteral("OldName"), r.storedName}});
}

void insertAccount(platform::Database &db, const SaveRequest &r)
{
    // The computer, IP and MID columns start empty and the online flag starts at 0.
    db.execute(QStringLiteral("INSERT INTO tLogin (uID,uGroup,uPassword,uComputer,uIP,uMID,ubOnline,uDisable) "
                              "VALUES (:ID,:Group,:Pwd,'','','',0,:Dis)"),
               {{QStringLiteral("ID"), r.name},
                {QStringLiteral("Group"), r.group},
                {QStringLiteral("Pwd"), Passwords::Hash(QString())},
                {QStringLiteral("Dis"), r.disabled ? 1 : 0}});
}

void deleteAccounts(platform::Database &db, const QStringList &names)
{
    QStringList marks;
    QVariantMap params;
    // Each name gets its own bound parameter, so no name is spliced into the SQL text: two names
    // give "IN (:N0,:N1)". Save calls this only with a non-empty list.
    for (int i = 0; i < names.size(); ++i) {
        const QString key = QStringLiteral("N%1").arg(i);
        marks << u':' + key;
        params.insert(key, names[i]);
    }
    db.execute(QStringLiteral("DELETE FROM tLogin WHERE uID IN (%1)").arg(marks.join(u',')), params);
    // An account without a group must not keep the other groups' rights alive.
    db.execute(QStringLiteral(
        "DELETE FROM tUserPower WHERE uID NOT IN (SELECT uGroup FROM tLogin WHERE uGroup IS NOT NULL)"));
}

QStringList accountsOf(platform::Database &db, const QString &group)
{
    platform::Query q(db);
    // The group is matched by the database's own comparison of uGroup, so the result follows its
    // letter-case rules.
    q.setSql(QStringLiteral("SELECT uID FROM tLogin WHERE uGroup=:Group"));
    q.bind(QStringLiteral("Group"), group);
    q.open();
    QStringList names;
    q.forEachRow([&] { names << q.asString(QStringLiteral("uID")); });
    return names;
}

} // namespace

QList<AccountRow> LoadAccounts(platform::Database &db)
{
    platform::Query q(db);
    // Rows come grouped and then name-sorted, which LoadUsers needs in order to make one group
    // node per run of equal groups.
    q.setSql(QStringLiteral("SELECT * FROM tLogin ORDER BY uGroup,uID"));
    q.open();
    QList<AccountRow> rows;
    q.forEachRow([&] {
        rows.append({q.asString(QStringLiteral("uID")), q.asString(QStringLiteral("uGroup")),
                     q.asInt(QStringLiteral("uDisable")) != 0,
                     platform::RowVersion::of(q, QStringLiteral("tLogin"), {QStringLiteral("uID")})});
    });
    return rows;
}

// Surrounding blanks and letter case are ignored, so " admin" is the system account too.
bool IsSystemAccount(const QString &name) { return name.trimmed().toUpper() == QStringLiteral("ADMIN"); }

bool SameName(const QString &a, const QString &b) { return foldLatin(a) == foldLatin(b); }

platform::RowVersion DeletionAsRead(const platform::RowVersion &asRead)
{
    // An account never read, with an empty version, gives a check that rests on nothing.
    if (asRead.isEmpty())
        return {};
    // Only the group and the disabled flag are compared, keyed by name. A change of other columns
    // by another copy, such as the password or the online flag, therefore does not refuse the
    // deletion.
    return platform::RowVersion(QStringLiteral("tLogin"), {{QStringLiteral("uID"), asRead.key(QStringLiteral("uID"))}},
                                {{QStringLiteral("uGroup"), asRead.value(QStringLiteral("uGroup"))},
                                 {QStringLiteral("uDisable"), asRead.value(QStringLiteral("uDisable"))}});
}

platform::RowVersion Save(platform::Database &db, const SaveRequest &request, const RestsOn &restsOn)
{
    // The constructor locks both tables against writes before any check. Every check below
    // therefore stays true until commit, and a throw leaves before commit.
    AccountsTransaction transaction(db);
    platform::RowVersion saved;
    switch (request.kind) {
    case SaveRequest::Kind::RenameGroup:
        RequireStoredGroup(db, request.storedName);
        renameGroup(db, request);
        break;
    case SaveRequest::Kind::UpdateAccount:
        // Refused when the stored row differs from the version read in any column, or is gone.
        request.asRead.check(db);
        if (restsOn.groupStored)
            RequireStoredGroup(db, request.group);
        updateAccount(db, request);
        // Read back after the write so that the window's next save of this account compares
        // against exactly what was stored.
        saved = platform::RowVersion::read(db, QStringLiteral("tLogin"), {{QStringLiteral("uID"), request.name}});
        break;
    case SaveRequest::Kind::InsertAccount:
        // The window refuses a name it knows: one stored now came from another copy.
        platform::RowVersion::absent(QStringLiteral("tLogin"), {{QStringLiteral("uID"), request.name}}).check(db);
        if (restsOn.groupStored)
            RequireStoredGroup(db, request.group);
        insertAccount(db, request);
        saved = platform::RowVersion::read(db, QStringLiteral("tLogin"), {{QStringLiteral("uID"), request.name}});
        break;
    case SaveRequest::Kind::Nothing:
        break;
    }
    // These checks run after the node's own write but still inside the transaction, so a refusal
    // here also undoes that write.
    for (const platform::RowVersion &deleted : restsOn.deletedAsRead)
        deleted.check(db);
    if (!request.deletions.isEmpty())
        deleteAccounts(db, request.deletions);
    // This runs after the deletions. Suppose the window read A and B in group G and deleted both,
    // while another copy moved C into G: C is still held by G and is not in readAccounts, so the
    // save is refused.
    for (const RestsOn::DeletedGroup &group : restsOn.deletedGroups)
        for (const QString &left : accountsOf(db, group.name))
            if (std::none_of(group.readAccounts.begin(), group.readAccounts.end(),
                             [&](const QString &read) { return SameName(read, left); }))
                throw platform::RecordChangedError();
    transaction.commit();
    return saved;
}

} // namespace AccountStore
