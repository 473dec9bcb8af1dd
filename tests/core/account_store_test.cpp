/*
 * Tests how AccountStore reads and saves login accounts in tLogin and group rights in tUserPower,
 * on a database opened by the DataModuleTest fixture and seeded with three accounts in two groups
 * and four rights beside the delivered administrator account and group. Going by the cases, a Save
 * takes a SaveRequest listing, in this order, the kind, old name, new name, group, disabled flag,
 * names to delete and the row version as read, plus an optional RestsOn describing what the
 * caller's view rests on. The table-driven test runs each request inside a transaction that is
 * rolled back afterwards. The other tests check that failing saves write nothing, that changes
 * made by another copy in between refuse the save, and that the row version a save returns can
 * drive the next save.
 */
#include "support/refused_writes.h"
#include "core/datamodule/dm_hrms.h"
#include "core/passwords.h"
#include "core/users/account_store.h"
#include "platform/db/query.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"

#include <gtest/gtest.h>

using namespace testing_support;
using Request = AccountStore::SaveRequest;

namespace {

class AccountStoreTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // Two groups of our own beside the delivered administrators.
        addAccount("zhang", "财务", 0);
        addAccount("li", "财务", 1);
        addAccount("wang", "HR", 0);
        // The last argument goes to the iNew column of the right.
        grant("财务", "01", 1);
        grant("财务", "0101", 1);
        grant("HR", "01", 0);
        grant("HR", "02", 0);
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    void addAccount(const QString &name, const QVariant &group, int disabled)
    {
        // The password is stored as an empty string here, unlike the hash that Save writes for a
        // new account.
        db().execute("INSERT INTO tLogin (uID,uGroup,uPassword,uDisable) VALUES (:n,:g,'',:d)",
                     {{"n", name}, {"g", group}, {"d", disabled}});
    }
    void grant(const QString &group, const QString &code, int flag)
    {
        db().execute("INSERT INTO tUserPower (uID,uRes,iNew) VALUES (:g,:c,:f)", {{"g", group}, {"c", code}, {"f", flag}});
    }
    // "name|group|disabled" of every account but the delivered one.
    QStringList accounts()
    {
        // Leaves the delivered account out, so each case lists only the seeded rows and the ones
        // it changes.
        return rowTexts(db(), "SELECT uID, uGroup, uDisable FROM tLogin WHERE uID<>'admin' ORDER BY uID");
    }
    // "group|code|iNew" of every rights row but the delivered group's.
    QStringList rights()
    {
        return rowTexts(db(), "SELECT uID, uRes, iNew FROM tUserPower WHERE uID<>'系统管理员' ORDER BY uID,uRes");
    }
    // Counted before and after each save to show that no save touches the delivered group's
    // rights.
    int adminRights() { return db().scalar("SELECT count(*) FROM tUserPower WHERE uID='系统管理员'").toInt(); }
};

TEST_F(AccountStoreTest, AccountsComeInGroupThenNameOrder)
{
    addAccount("Bai", "财务", 0);
    QStringList seen;
    for (const AccountStore::AccountRow &row : AccountStore::LoadAccounts(db()))
        seen << row.group + "/" + row.name + (row.disabled ? "*" : "");
    // Text compares without letter case: "Bai" sorts before "li".
    const QStringList expected = {"HR/wang", "系统管理员/admin", "财务/Bai", "财务/li*", "财务/zhang"};
    // Unlike accounts(), LoadAccounts also returns the delivered account, and only "li" is marked
    // disabled.
    EXPECT_EQ(seen, expected);
}

TEST_F(AccountStoreTest, SystemAccountAndNameComparison)
{
    EXPECT_TRUE(AccountStore::IsSystemAccount("admin"));
    // Surrounding spaces and letter case are ignored; a longer name is not the system account.
    EXPECT_TRUE(AccountStore::IsSystemAccount(" Admin "));
    EXPECT_FALSE(AccountStore::IsSystemAccount("admin2"));
    EXPECT_TRUE(AccountStore::SameName("Zhang", "zHANG"));
    // Whole names are compared, so a name that merely starts with another is a different name.
    EXPECT_FALSE(AccountStore::SameName("张", "张三"));
}

TEST_F(AccountStoreTest, EachSaveWritesItsChangeAndTheDeletions)
{
    struct Case {
        const char *what;
        Request request;
        QStringList accounts;
        QStringList rights;
    };
    using K = Request::Kind;
    // In the merge case, "hr" equals HR apart from letter case: the 01 right of the renamed group
    // collides with HR's 01 and HR's flag 0 stays, 0101 moves over with flag 1, and the moved
    // accounts take the spelling "hr" while wang keeps "HR". In the deletion case, "ZHANG" and
    // "li" remove both of the group's accounts and so its rights; in the last case, deleting wang
    // leaves HR with no account and drops HR's rights.
    const QList<Case> cases = {
        {"a group rename takes its accounts and rights along",
         {K::RenameGroup, "财务", "会计", {}, false, {}, {}},
         {"li|会计|1", "wang|HR|0", "zhang|会计|0"},
         {"HR|01|0", "HR|02|0", "会计|01|1", "会计|0101|1"}},
        {"a rename onto another group merges without duplicate rights; the target's flags win",
         {K::RenameGroup, "财务", "hr", {}, false, {}, {}},
         {"li|hr|1", "wang|HR|0", "zhang|hr|0"},
         {"HR|01|0", "hr|0101|1", "HR|02|0"}},
        {"a rename in letter case only keeps every right",
         {K::RenameGroup, "HR", "hr", {}, false, {}, {}},
         {"li|财务|1", "wang|hr|0", "zhang|财务|0"},
         {"hr|01|0", "hr|02|0", "财务|01|1", "财务|0101|1"}},
        {"one update saves an account's rename, disable and move",
         {K::UpdateAccount, "zhang", "zhang2", "HR", true, {}, {}},
         {"li|财务|1", "wang|HR|0", "zhang2|HR|1"},
         {"HR|01|0", "HR|02|0", "财务|01|1", "财务|0101|1"}},
        {"names with a quote are values like any other",
         {K::UpdateAccount, "wang", "o'wang", "HR's", false, {}, {}},
         {"li|财务|1", "o'wang|HR's|0", "zhang|财务|0"},
         {"HR|01|0", "HR|02|0", "财务|01|1", "财务|0101|1"}},
        {"deleting a group's accounts drops its rights and no one else's",
         {K::Nothing, {}, {}, {}, false, {"ZHANG", "li"}, {}},
         {"wang|HR|0"},
         {"HR|01|0", "HR|02|0"}},
        {"a node's change and the deletions in one save",
         {K::InsertAccount, {}, "zhao", "财务", false, {"wang"}, {}},
         {"li|财务|1", "zhang|财务|0", "zhao|财务|0"},
         {"财务|01|1", "财务|0101|1"}},
    };
    const int admin = adminRights();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().beginTransaction(); // each case starts from the same rows
        AccountStore::Save(db(), c.request);
        EXPECT_EQ(accounts(), c.accounts);
        EXPECT_EQ(rights(), c.rights);
        EXPECT_EQ(adminRights(), admin);
        // Rolling back restores the seeded rows; this needs Save to run inside the outer
        // transaction without committing it.
        db().rollback();
    }
}

TEST_F(AccountStoreTest, AnAccountWithoutGroupDoesNotKeepDeletedGroupsRights)
{
    // The group is a null string; such an account does not keep HR's rights alive once wang, HR's
    // only account, is deleted.
    addAccount("nobody", QVariant(QMetaType(QMetaType::QString)), 0);
    AccountStore::Save(db(), {Request::Kind::Nothing, {}, {}, {}, false, {"wang"}, {}});
    EXPECT_EQ(rights(), QStringList({"财务|01|1", "财务|0101|1"}));
}

TEST_F(AccountStoreTest, ANewAccountIsEnabledOrNotOfflineWithEmptyFieldsAndAnEmptyPassword)
{
    for (const bool disabled : {false, true}) {
        const QString name = disabled ? "off" : "on";
        AccountStore::Save(db(), {Request::Kind::InsertAccount, {}, name, "财务", disabled, {}, {}});
        platform::Query q(db());
        q.setSql("SELECT * FROM tLogin WHERE uID=:n");
        q.bind("n", name);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.asString("uGroup"), "财务");
        EXPECT_EQ(q.asInt("uDisable"), disabled ? 1 : 0);
        EXPECT_EQ(q.value("ubOnline").toInt(), 0);
        for (const char *field : {"uComputer", "uIP", "uMID"}) {
            // The three columns are empty strings, not NULL.
            EXPECT_FALSE(q.isNull(field)) << field;
            EXPECT_EQ(q.asString(field), "") << field;
        }
        EXPECT_TRUE(q.asString("uDate").isEmpty());
        // The stored value is a hash that verifies the empty password and nothing else, not even a
        // single space.
        EXPECT_TRUE(Passwords::LooksLikeHash(q.asString("uPassword")));
        EXPECT_TRUE(Passwords::Verify(q.asString("uPassword"), ""));
        EXPECT_FALSE(Passwords::Verify(q.asString("uPassword"), " "));
    }
}

TEST_F(AccountStoreTest, AFailingSaveWritesNothing)
{
    const QStringList accountsBefore = accounts();
    const QStringList rightsBefore = rights();
    // The unique key refuses a name taken in another letter case.
    EXPECT_THROW(AccountStore::Save(db(), {Request::Kind::InsertAccount, {}, "Wang", "财务", false, {}, {}}),
                 platform::DbError);
    // A failure after the node's own statement takes that statement back too.
    testing_support::refuseWrites(db(), "keep_accounts", "DELETE", "tLogin");
    // Each request's own statement succeeds, but the deletion that follows is refused, so the
    // whole save must be taken back.
    for (const Request &request : {Request{Request::Kind::UpdateAccount, "zhang", "zhang2", "HR", true, {"li"}, {}},
                                   Request{Request::Kind::RenameGroup, "财务", "HR", {}, false, {"wang"}, {}},
                                   Request{Request::Kind::InsertAccount, {}, "zhao", "财务", false, {"li"}, {}}}) {
        EXPECT_THROW(AccountStore::Save(db(), request), platform::DbError);
        EXPECT_EQ(accounts(), accountsBefore);
        EXPECT_EQ(rights(), rightsBefore);
    }
    // No transaction is left open after any of the throws.
    EXPECT_EQ(db().transactionDepth(), 0);
}

} // namespace

namespace {

// A name with NUL is stored without it, on the file as on the server, and the
// save leaves the connection usable.
TEST_F(AccountStoreTest, ANameWithNulIsStoredWithoutIt)
{
    // An embedded QChar zero sits between the two parts of the name.
    const QString typed = QStringLiteral("zhao") + QChar(u'\0') + QStringLiteral("yi");
    AccountStore::Save(db(), {Request::Kind::InsertAccount, {}, typed, "财务", false, {}, {}});
    AccountStore::Save(db(), {Request::Kind::InsertAccount, {}, "qian", "财务", false, {}, {}});
    EXPECT_TRUE(accounts().contains("zhaoyi|财务|0")) << accounts().join(", ").toStdString();
    EXPECT_TRUE(accounts().contains("qian|财务|0"));
}

} // namespace

namespace {

// An account's update checks the whole row as read: another copy's change of
// any column of it (the disabled flag too) or its delete refuses the save,
// which then writes nothing.
TEST_F(AccountStoreTest, AnUpdateOverAnotherCopysChangeOfAnyColumnIsRefused)
{
    // Returns zhang's version as read, or an empty RowVersion when the account is missing.
    const auto zhangAsRead = [this] {
        for (const AccountStore::AccountRow &row : AccountStore::LoadAccounts(db()))
            if (row.name == "zhang")
                return row.version;
        return platform::RowVersion();
    };
    // Builds a closure that saves the rename and returns the engine's text of a
    // RecordChangedError, or an empty string when the save goes through.
    const auto renamed = [this](const platform::RowVersion &read) {
        return [=, this] {
            try {
                AccountStore::Save(db(), {Request::Kind::UpdateAccount, "zhang", "zhang2", "财务", false, {}, read});
            } catch (const platform::RecordChangedError &e) {
                return e.engineText();
            }
            return QString();
        };
    };
    // The read happens when readThenRename is called and the save only when the closure it returns
    // is called, so the two steps can be separated.
    const auto readThenRename = [&] { return renamed(zhangAsRead()); };
    const std::vector<AnotherCopyCase> cases{
        {"disabled", "tLogin", "UPDATE tLogin SET uDisable=1 WHERE uID='zhang'", readThenRename},
        {"moved", "tLogin", "UPDATE tLogin SET uGroup='HR' WHERE uID='zhang'", readThenRename},
        {"renamed in letter case", "tLogin", "UPDATE tLogin SET uID='ZHANG' WHERE uID='zhang'", readThenRename},
        {"given a password", "tLogin", "UPDATE tLogin SET uPassword='x' WHERE uID='zhang'", readThenRename},
        {"deleted", "tLogin", "DELETE FROM tLogin WHERE uID='zhang'", readThenRename},
    };
    expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] {
        // Restores zhang between cases and also removes zhang2, in case a save went through.
        db().execute("DELETE FROM tLogin WHERE uID IN ('zhang', 'zhang2')");
        addAccount("zhang", "财务", 0);
    });
}

// The row a save hands back is the account as stored, so that the next save
// without a reload goes through.
TEST_F(AccountStoreTest, TheSavedRowStandsForTheNextSave)
{
    platform::RowVersion read;
    for (const AccountStore::AccountRow &row : AccountStore::LoadAccounts(db()))
        if (row.name == "zhang")
            read = row.version;
    // Save returns the version of the row as stored after the rename and the disabling.
    const platform::RowVersion saved =
        AccountStore::Save(db(), {Request::Kind::UpdateAccount, "zhang", "zhang2", "财务", true, {}, read});
    EXPECT_EQ(saved.key("uID").toString(), "zhang2");
    EXPECT_EQ(saved.value("uDisable").toInt(), 1);
    // Uses the returned version directly, without reloading the accounts.
    AccountStore::Save(db(), {Request::Kind::UpdateAccount, "zhang2", "zhang3", "HR", true, {}, saved});
    EXPECT_EQ(accounts(), QStringList({"li|财务|1", "wang|HR|0", "zhang3|HR|1"}));

    const platform::RowVersion inserted =
        AccountStore::Save(db(), {Request::Kind::InsertAccount, {}, "zhao", "财务", false, {}, {}});
    EXPECT_EQ(inserted.key("uID").toString(), "zhao");
    // An insert's version carries the password hash that Save generated.
    EXPECT_FALSE(inserted.value("uPassword").toString().isEmpty());
    // A save that only deletes hands back an empty version.
    EXPECT_TRUE(AccountStore::Save(db(), {Request::Kind::Nothing, {}, {}, {}, false, {"li"}, {}}).isEmpty());
}

} // namespace

namespace {

// Another copy changes what a save rests on after this window read the
// accounts: a group it writes into or renames is gone, a new name is taken,
// an account deleted is changed or gone, a group deleted whole has a new
// account. The save is refused and writes nothing.
TEST_F(AccountStoreTest, ASaveOverAnotherCopysChangeOfWhatItRestsOnIsRefused)
{
    // Same lookup as in the test above, for any name; an empty RowVersion when the name is not
    // there.
    const auto asRead = [this](const QString &name) {
        for (const AccountStore::AccountRow &row : AccountStore::LoadAccounts(db()))
            if (row.name == name)
                return row.version;
        return platform::RowVersion();
    };
    // Saves with a RestsOn as well and, like renamed above, returns the refusal's engine text or
    // an empty string.
    const auto saving = [this](const Request &request, const AccountStore::RestsOn &restsOn) {
        return [=, this] {
            try {
                AccountStore::Save(db(), request, restsOn);
            } catch (const platform::RecordChangedError &e) {
                return e.engineText();
            }
            return QString();
        };
    };
    using K = Request::Kind;
    const auto insertIntoHR = [&] { return saving({K::InsertAccount, {}, "zhao", "HR", false, {}, {}}, {true, {}, {}}); };
    const auto moveZhangToHR = [&] {
        return saving({K::UpdateAccount, "zhang", "zhang", "HR", false, {}, asRead("zhang")}, {true, {}, {}});
    };
    const auto renameHR = [&] { return saving({K::RenameGroup, "HR", "人事", {}, false, {}, {}}, {}); };
    const auto deleteWang = [&] {
        // The deletion rests on wang's row as read; a later disable, move or delete of that row
        // refuses it.
        return saving({K::Nothing, {}, {}, {}, false, {"wang"}, {}},
                      {false, {AccountStore::DeletionAsRead(asRead("wang"))}, {}});
    };
    // The third part lists the accounts read in HR for a group deleted whole, so an account added
    // to HR meanwhile refuses the save.
    const auto deleteGroupHR = [&] {
        return saving({K::Nothing, {}, {}, {}, false, {"wang"}, {}},
                      {false, {AccountStore::DeletionAsRead(asRead("wang"))}, {{"HR", {"wang"}}}});
    };
    // Removes every HR account.
    const char *hrGone = "DELETE FROM tLogin WHERE uGroup='HR'";
    const std::vector<AnotherCopyCase> cases{
        {"a new account into a group deleted", "tLogin", hrGone, insertIntoHR},
        {"a new account into a group renamed", "tLogin", "UPDATE tLogin SET uGroup='人事' WHERE uGroup='HR'",
         insertIntoHR},
        {"a new account whose name was taken", "tLogin", "INSERT INTO tLogin (uID,uGroup,uDisable) VALUES ('ZHAO','财务',0)",
         insertIntoHR},
        {"a move into a group deleted", "tLogin", hrGone, moveZhangToHR},
        {"a rename of a group deleted", "tLogin", hrGone, renameHR},
        {"a delete of an account disabled", "tLogin", "UPDATE tLogin SET uDisable=1 WHERE uID='wang'", deleteWang},
        {"a delete of an account moved", "tLogin", "UPDATE tLogin SET uGroup='财务' WHERE uID='wang'", deleteWang},
        {"a delete of an account deleted", "tLogin", "DELETE FROM tLogin WHERE uID='wang'", deleteWang},
        {"a delete of a group given another account", "tLogin",
         "INSERT INTO tLogin (uID,uGroup,uDisable) VALUES ('zhou','HR',0)", deleteGroupHR},
    };
    expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] {
        // Puts the three seeded accounts back between cases, whatever a case changed or added.
        db().execute("DELETE FROM tLogin WHERE uID<>'admin'");
        addAccount("zhang", "财务", 0);
        addAccount("li", "财务", 1);
        addAccount("wang", "HR", 0);
    });
}

// What a deletion rests on is the account as the tree shows it: a login
// recorded elsewhere since (time, computer, online mark) does not refuse it,
// and neither does an account of the group the window read there, wherever
// its tree moved it.
TEST_F(AccountStoreTest, ADeletionRestsOnlyOnWhatTheTreeShows)
{
    platform::RowVersion wang;
    for (const AccountStore::AccountRow &row : AccountStore::LoadAccounts(db()))
        if (row.name == "wang")
            wang = row.version;
    // Another connection changes only the login columns, which a deletion resting on what the tree
    // shows does not look at.
    runOn(env.location(), "UPDATE tLogin SET uComputer='PC-2', ubOnline=1, uDate='2026-01-05' WHERE uID='wang'");
    addAccount("zhou", "HR", 0); // read in HR, shown elsewhere in the tree
    // HR is listed with both wang and zhou, yet only wang is deleted, so zhou stays in HR.
    AccountStore::Save(db(), {Request::Kind::Nothing, {}, {}, {}, false, {"wang"}, {}},
                       {false, {AccountStore::DeletionAsRead(wang)}, {{"HR", {"wang", "zhou"}}}});
    EXPECT_EQ(accounts(), QStringList({"li|财务|1", "zhang|财务|0", "zhou|HR|0"}));
}

} // namespace
