/*
 * Tests the group rights functions over tLogin, tUserPower and tModule. The fixture opens a
 * database and adds a third module level. Its helpers insert accounts and flagged rows and read a
 * group's rows back as "code" or "code:flags" strings. Grant and revoke cases each run in a
 * transaction that is rolled back. The last test lets another copy change the group or its rights
 * between a read and the write that depends on it, and expects RecordChangedError.
 */
#include "support/refused_writes.h"
#include "core/datamodule/dm_hrms.h"
#include "core/rights/group_rights.h"
#include "core/rights/operation_rights.h"
#include "platform/db/query.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class GroupRightsTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // A third level, so that a node can lack two ancestors.
        db().execute("INSERT INTO tModule (fID,fName,fIcon) VALUES ('010201','调动审批','2')");
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // A group exists only in its accounts.
    void account(const QString &name, const QString &group)
    {
        db().execute("INSERT INTO tLogin (uID,uGroup) VALUES (:n,:g)", {{"n", name}, {"g", group}});
    }
    void row(const QString &group, const QString &code, const QVariant &flag = {})
    {
        // The one flag goes into all three columns; the default null QVariant stores NULL flags,
        // which rows() prints as the bare code.
        db().execute("INSERT INTO tUserPower (uID,uRes,iNew,iEdit,iDelete) VALUES (:g,:c,:f,:f,:f)",
                     {{"g", group}, {"c", code}, {"f", flag}});
    }
    // "code" or "code:flags" (iNew,iEdit,iDelete when any is set) of the group's rows.
    QStringList rows(const QString &group)
    {
        platform::Query q(db());
        q.setSql("SELECT * FROM tUserPower WHERE uID=:g ORDER BY uRes");
        q.bind("g", group);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QString r = q.asString("uRes");
            // Flags are appended when any of the three columns is non-NULL, so a row stored with
            // flag 1 reads "01:111".
            if (!q.isNull("iNew") || !q.isNull("iEdit") || !q.isNull("iDelete"))
                r += QString(":%1%2%3").arg(q.asInt("iNew")).arg(q.asInt("iEdit")).arg(q.asInt("iDelete"));
            out << r;
        }
        return out;
    }
    QStringList modules(const QString &prefix)
    {
        platform::Query q(db());
        // The prefix is joined to '%' inside the statement, so an empty prefix lists every module.
        q.setSql("SELECT fID FROM tModule WHERE fID LIKE :p || '%' ORDER BY fID");
        q.bind("p", prefix);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString("fID");
        return out;
    }
};

TEST_F(GroupRightsTest, GrantsAndRevokesWorkOnWholeSubtrees)
{
    struct Case {
        const char *what;
        QStringList before; // "code" or "code=flag"
        enum { Grant, Revoke } op;
        QString code;
        QStringList after;
    };
    // Expected subtrees come from tModule itself, so the cases follow whatever modules the opened
    // database holds.
    const QStringList branch01 = modules("01");
    QStringList branch01WithFlagged02 = branch01;
    branch01WithFlagged02 << "02:111";
    // Traced: granting 010201 to a group holding only 02 adds 01, 0102 and 010201 without flags,
    // but not the sibling 0101. A held "01x" counts as 01, so granting 0103 adds nothing above it.
    // Revoking 0102 also removes 010201 but leaves 01, 0101 and 0103.
    const QList<Case> cases = {
        {"a branch gives one row per code with its prefix", {}, Case::Grant, "01", branch01},
        {"granting again gives no duplicates and clears the flags", {"01=1", "0101=1", "0102=1"}, Case::Grant, "01",
         branch01},
        {"the rest of the group stays", {"02=1"}, Case::Grant, "01", branch01WithFlagged02},
        {"the root grants every code", {"0101=1"}, Case::Grant, "", modules("")},
        {"revoking the root removes every row", {"01", "0101", "02=1", "99"}, Case::Revoke, "", {}},
        {"a deep node brings its missing ancestors, without flags", {"02=1"}, Case::Grant, "010201",
         {"01", "0102", "010201", "02:111"}},
        {"ancestors the group holds keep their rows", {"01=1"}, Case::Grant, "010201", {"01:111", "0102", "010201"}},
        {"an ancestor stored with a flag character counts as held", {"01x"}, Case::Grant, "0103", {"0103", "01x"}},
        {"revoking a child keeps its parent and its siblings", {"01", "0101", "0102", "010201", "0103"},
         Case::Revoke, "0102", {"01", "0101", "0103"}},
    };
    account("a", "组A");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is rolled back at its end, so only account "a" from before the loop carries
        // over between cases.
        db().beginTransaction();
        for (const QString &b : c.before)
            row("组A", b.section('=', 0, 0), b.contains('=') ? QVariant(b.section('=', 1).toInt()) : QVariant());
        // Group B's row must come through every grant and revoke of group A unchanged, the root
        // included.
        row("组B", "01", 1);
        // Revoke takes the codes as the caller read them, here read just before; the last test
        // shows that a change since that read is refused.
        if (c.op == Case::Grant)
            GroupRights::Grant(db(), "组A", c.code);
        else
            GroupRights::Revoke(db(), "组A", c.code, GroupRights::GrantedCodes(db(), "组A"));
        EXPECT_EQ(rows("组A"), c.after);
        EXPECT_EQ(rows("组B"), QStringList({"01:111"}));
        db().rollback();
    }
}

TEST_F(GroupRightsTest, AFailingGrantWritesNothing)
{
    account("a", "组A");
    row("组A", "01", 1);
    row("组A", "0101", 1);
    // Granting 01 again would clear the flags, as the grant cases show. With inserts into
    // tUserPower refused, the held rows keep their flags and no transaction stays open.
    testing_support::refuseWrites(db(), "no_new_rights", "INSERT", "tUserPower");
    EXPECT_THROW(GroupRights::Grant(db(), "组A", "01"), platform::DbError);
    EXPECT_EQ(rows("组A"), QStringList({"01:111", "0101:111"}));
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(GroupRightsTest, GrantedCodesDropTheFlagCharacter)
{
    for (const char *code : {"0101x", "01", "02", "0201y"})
        row("组A", code);
    // No account names the group here, yet its rows are found, and the lower-case spelling finds
    // rows stored with an upper-case A. The character after each code, as in "0101x", is dropped.
    EXPECT_EQ(GroupRights::GrantedCodes(db(), "组a"), QStringList({"01", "0101", "02", "0201"}));
    EXPECT_TRUE(GroupRights::GrantedCodes(db(), "无此组").isEmpty());
}

TEST_F(GroupRightsTest, GroupsAreTheSortedNamesOfTheAccounts)
{
    for (const auto &[name, group] : {std::pair<QString, QString>{"a1", "财务"}, {"a2", "O'Neil's"}, {"a3", "财务"},
                                      {"a4", ""}, {"a5", "Beta"}})
        db().execute("INSERT INTO tLogin (uID,uGroup) VALUES (:n,:g)", {{"n", name}, {"g", group}});
    // Duplicates and the empty group are left out; the one name not inserted here comes from an
    // account the opened database already holds.
    EXPECT_EQ(GroupRights::Groups(db()), QStringList({"Beta", "O'Neil's", "系统管理员", "财务"}));
    // A group name with an apostrophe works through Grant, which writes the full 03 subtree.
    GroupRights::Grant(db(), "O'Neil's", "03");
    EXPECT_EQ(rows("O'Neil's"), QStringList({"03", "0301", "0302"}));
    db().execute("DELETE FROM tLogin");
    // With no accounts left there are no groups, even though tUserPower still holds rights rows.
    EXPECT_TRUE(GroupRights::Groups(db()).isEmpty());
}

TEST_F(GroupRightsTest, OperationRightsReadTheRowOrNothing)
{
    db().execute("INSERT INTO tUserPower (uID,uRes,iNew,iEdit,iDelete,iExport,iPrint,iReserve1,iReserve2) "
                 "VALUES ('财务','0201',1,0,1,1,0,1,0)");
    row("财务", "0101");
    struct Case {
        QString resource, group;
        OperationRights expected;
    };
    // The first field tells whether a row was found; the rest follow the flag columns in the order
    // of the insert above. A missing row and an unknown group both give false with all zeros.
    const QList<Case> cases = {
        {"0201", "财务", {true, 1, 0, 1, 1, 0, 1, 0}},
        {"0101", "财务", {true, 0, 0, 0, 0, 0, 0, 0}}, // empty flags read as 0
        {"0103", "财务", {false, 0, 0, 0, 0, 0, 0, 0}},
        {"0201", "其他", {false, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.resource + " " + c.group).toStdString());
        EXPECT_EQ(ReadOperationRights(db(), c.resource, c.group), c.expected);
    }
    // The logged-in group, in whatever letter case the login gave it.
    row("Cashier", "0201", 1);
    // The row is stored as "Cashier" and the login group as "CASHIER", so the lookup ignores
    // letter case; flags that row() does not set read as 0.
    CurrentGroup = "CASHIER";
    const auto mine = ReadCurrentGroupRights("0201");
    ASSERT_TRUE(bool(mine));
    EXPECT_EQ(*mine, (OperationRights{true, 1, 1, 1, 0, 0, 0, 0}));

    // With the table gone, the read fails and the result carries an error notice instead of
    // rights, without throwing.
    db().execute("ALTER TABLE tUserPower RENAME TO tUserPowerGone");
    const auto failed = ReadCurrentGroupRights("0201");
    ASSERT_FALSE(bool(failed));
    EXPECT_EQ(failed.notice().caption, "错误！");
    EXPECT_EQ(failed.notice().text, "访问数据库出错");
    EXPECT_EQ(failed.notice().kind, platform::NoticeKind::Error);
}

TEST_F(GroupRightsTest, SavedFlagsAreOneOrZero)
{
    account("cashier", "财务");
    row("财务", "0201");
    platform::RowVersion asRead;
    // The row version read here is what the save compares against; saving true, false, true stores
    // 1, 0, 1.
    ReadOperationRights(db(), "0201", "财务", &asRead);
    GroupRights::SaveOperationFlags(db(), "财务", "0201", true, false, true, asRead);
    EXPECT_EQ(rows("财务"), QStringList({"0201:101"}));
    ReadOperationRights(db(), "0105", "财务", &asRead);
    EXPECT_TRUE(asRead.isEmpty());
    // A node without a row has nothing to set: refused, nothing written.
    EXPECT_THROW(GroupRights::SaveOperationFlags(db(), "财务", "0105", true, true, true, asRead),
                 platform::RecordChangedError);
    EXPECT_EQ(rows("财务"), QStringList({"0201:101"}));
}

} // namespace

namespace {

// Another copy of the program changes the group or its rights after this one
// read them: each write is refused and leaves the rights as the other copy
// left them.
TEST_F(GroupRightsTest, AWriteOverAnotherCopysChangeOfTheGroupOrItsRightsIsRefused)
{
    // Returns the engine's text of a RecordChangedError, or an empty string when the write went
    // through; any other exception passes out.
    const auto refusal = [](const std::function<void()> &write) {
        try {
            write();
        } catch (const platform::RecordChangedError &e) {
            return e.engineText();
        }
        return QString();
    };
    // Each builder does its read at once and returns the write for later, so the other copy's
    // change lands between them. A grant reads nothing first; revoke captures the codes, and
    // setFlags the row version, by value.
    const auto grant = [&] {
        return [&] { return refusal([&] { GroupRights::Grant(db(), "组A", "03"); }); };
    };
    const auto revoke = [&] {
        const QStringList asRead = GroupRights::GrantedCodes(db(), "组A");
        return [&, asRead] { return refusal([&] { GroupRights::Revoke(db(), "组A", "01", asRead); }); };
    };
    const auto setFlags = [&] {
        platform::RowVersion asRead;
        ReadOperationRights(db(), "0101", "组A", &asRead);
        return [&, asRead] {
            return refusal([&] { GroupRights::SaveOperationFlags(db(), "组A", "0101", true, true, false, asRead); });
        };
    };
    // The rights are what a refused write must leave alone, whichever table
    // the other copy changed.
    const std::vector<AnotherCopyCase> cases{
        {"grant to a group whose accounts were deleted", "tUserPower", "DELETE FROM tLogin WHERE uGroup='组A'", grant},
        {"grant to a group renamed", "tUserPower", "UPDATE tLogin SET uGroup='组C' WHERE uGroup='组A'", grant},
        {"revoke from a group whose accounts were deleted", "tUserPower", "DELETE FROM tLogin WHERE uGroup='组A'",
         revoke},
        {"revoke of a node granted more below it", "tUserPower",
         "INSERT INTO tUserPower (uID,uRes) VALUES ('组A','0103')", revoke},
        {"revoke of a node revoked", "tUserPower", "DELETE FROM tUserPower WHERE uID='组A' AND uRes LIKE '01%'",
         revoke},
        {"flags of a group whose accounts were deleted", "tUserPower", "DELETE FROM tLogin WHERE uGroup='组A'",
         setFlags},
        {"flags changed", "tUserPower", "UPDATE tUserPower SET iDelete=1 WHERE uID='组A' AND uRes='0101'", setFlags},
        {"flags of a right revoked", "tUserPower", "DELETE FROM tUserPower WHERE uID='组A' AND uRes='0101'",
         setFlags},
    };
    // The last lambda puts back one account in 组A with its rows 01 and 0101 and removes anything
    // under 组C, the state each case's read expects.
    expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] {
        db().execute("DELETE FROM tLogin WHERE uID='a' OR uGroup IN ('组A','组C')");
        db().execute("DELETE FROM tUserPower WHERE uID IN ('组A','组C')");
        account("a", "组A");
        row("组A", "01");
        row("组A", "0101");
    });
}

} // namespace
