/*
 * Tests MessageStore's text helpers without a database, then its storage functions against
 * stshMessages in a fixture database. The helpers split and join recipient lists, convert a memo
 * to its stored line form and rank send refusals. A send stores one row per recipient with ids
 * going on from the largest. Listing puts read messages first and newest first, and marking and
 * removing act for a named receiver. A message deleted by another copy makes a mark or delete fail
 * with RecordChangedError and store nothing.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/messages/message_store.h"
#include "platform/db/db_error.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Joins gtest's fixture with DataModuleTest, which supplies dm(), env and the database opened in
// SetUp.
class MessageStoreTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    QStringList rows()
    {
        // Reads back every column a send writes, one text per row and in id order, so whole rows
        // can be compared.
        return rowTexts(db(), "SELECT iID, sSender, sReceiver, sMemo, dTime, bIsViewed FROM stshMessages ORDER BY iID");
    }
    // A fixed send time makes the stored dTime predictable in the expected rows.
    const QDateTime sent{QDate(2026, 1, 15), QTime(9, 30, 5)};
};

TEST(MessageText, SplittingJoiningAndStoredLines)
{
    EXPECT_EQ(MessageStore::splitRecipients("zhang;li;"), QStringList({"zhang", "li"}));
    // Empty segments, leading or doubled, are dropped; joining puts a semicolon after every name,
    // the last one included.
    EXPECT_EQ(MessageStore::splitRecipients(";a;;b"), QStringList({"a", "b"}));
    EXPECT_EQ(MessageStore::joinRecipients({"zhang", "li"}), "zhang;li;");

    struct Case {
        const char *memo;
        const char *stored;
    };
    // Every line, the last one included, ends with CR LF; a trailing break is not doubled, blank
    // lines and spaces are kept, and an empty memo stays empty.
    const Case cases[] = {
        {"", ""},
        {"hello", "hello\r\n"},
        {" two\nlines", " two\r\nlines\r\n"},
        {"ends with a break\n", "ends with a break\r\n"},
        {"blank line\n\nkept", "blank line\r\n\r\nkept\r\n"},
        {"trailing blanks  \n", "trailing blanks  \r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MessageStore::storedText(QString::fromUtf8(c.memo)), QString::fromUtf8(c.stored)) << c.memo;
}

TEST(MessageText, RefusalsComeInTheirOrder)
{
    using R = MessageStore::SendRefusal;
    EXPECT_EQ(MessageStore::checkSend("", "text"), R::NoRecipient);
    // The recipient is judged first: "a" without its closing semicolon counts as no recipient even
    // though the text is blank too.
    EXPECT_EQ(MessageStore::checkSend("a", "  "), R::NoRecipient);
    EXPECT_EQ(MessageStore::checkSend("a;", " \n\t "), R::BlankText);
    EXPECT_EQ(MessageStore::checkSend("a;", " x"), R::None);
}

TEST_F(MessageStoreTest, OneSendStoresOneRowPerRecipientWithConsecutiveIds)
{
    // In an empty table the ids start at 1, one per recipient in list order.
    EXPECT_EQ(MessageStore::send(db(), "admin", "zhang;li;", " hi\nthere", sent), QList<int>({1, 2}));
    EXPECT_EQ(rows(), QStringList({"1|admin|zhang| hi\r\nthere\r\n|2026-01-15 09:30:05|0",
                                   "2|admin|li| hi\r\nthere\r\n|2026-01-15 09:30:05|0"}));
    // A one-character recipient, and ids go on from the largest.
    db().execute("UPDATE stshMessages SET iID=40 WHERE iID=2");
    EXPECT_EQ(MessageStore::send(db(), "li", "a;", "x", sent), QList<int>({41}));
    EXPECT_EQ(rows().last(), "41|li|a|x\r\n|2026-01-15 09:30:05|0");
}

TEST_F(MessageStoreTest, AFailedSendStoresNoRowOfIt)
{
    // Only the middle recipient's insert is refused, so a row stored for the first recipient would
    // show if the send were not undone.
    refuseWrites(db(), "refuse_bad_receiver", "INSERT", "stshMessages", "NEW.sReceiver='bad'", "refused");
    EXPECT_THROW(MessageStore::send(db(), "admin", "zhang;bad;li;", "x", sent), platform::DbError);
    EXPECT_TRUE(rows().isEmpty());
    // A depth of zero shows the send's transaction was closed after the failure.
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(MessageStoreTest, ReadMessagesComeFirstNewestFirstOnlyTheUsers)
{
    const char *insert = "INSERT INTO stshMessages (iID,sSender,sReceiver,sMemo,dTime,bIsViewed) VALUES "
                         "(:i,'s',:r,:m,:t,:v)";
    struct Row {
        int id;
        const char *receiver;
        const char *time;
        int viewed;
    };
    // One row has the receiver in upper case and one belongs to another account; the expected ids
    // show the first is listed and the second is not.
    for (const Row &r : {Row{1, "zhang", "2026-01-01 08:00:00", 0}, Row{2, "zhang", "2026-01-03 08:00:00", -1},
                         Row{3, "ZHANG", "2026-01-02 08:00:00", 0}, Row{4, "li", "2026-01-04 08:00:00", 0},
                         Row{5, "zhang", "2026-01-01 07:00:00", -1}})
        db().execute(insert, {{"i", r.id}, {"r", r.receiver}, {"m", QString::number(r.id)}, {"t", r.time},
                              {"v", r.viewed}});
    QList<int> ids;
    for (const auto &m : MessageStore::messagesOf(db(), "zhang"))
        ids << m.id;
    // Read messages 2 and 5 come first, newest first, then unread 3 and 1, newest first; 4 is left
    // out.
    EXPECT_EQ(ids, QList<int>({2, 5, 3, 1}));
    EXPECT_TRUE(MessageStore::hasUnread(db(), "zhang"));

    MessageStore::markViewed(db(), 1, "zhang");
    // The upper-case row is marked by the lowercase name, so matching the receiver ignores case
    // here as well.
    MessageStore::markViewed(db(), 3, "zhang");
    EXPECT_FALSE(MessageStore::hasUnread(db(), "zhang"));
    EXPECT_TRUE(MessageStore::hasUnread(db(), "li"));

    // Both rows go, the upper-case one included; rows 1, 4 and 5 stay.
    MessageStore::remove(db(), {2, 3}, "zhang");
    EXPECT_EQ(rowTexts(db(), "SELECT iID FROM stshMessages ORDER BY iID"), QStringList({"1", "4", "5"}));
}

TEST_F(MessageStoreTest, RecipientsAreTheEnabledAccounts)
{
    // The account written as -1 is disabled and missing from both lists; admin comes from the new
    // database.
    db().execute("INSERT INTO tLogin (uID,uGroup,uPassword,uDisable) VALUES ('zhang','财务','',0), "
                 "('li','财务','',-1), ('wang','HR','',0), ('an','财务','',0)");
    QStringList all;
    for (const auto &a : MessageStore::enabledAccounts(db()))
        all << a.user + "/" + a.group;
    EXPECT_EQ(all, QStringList({"admin/系统管理员", "an/财务", "wang/HR", "zhang/财务"}));
    EXPECT_EQ(MessageStore::enabledAccountsOfGroup(db(), "财务"), QStringList({"an", "zhang"}));
}

} // namespace

namespace {

// Another copy (the same user on another computer) deletes a message after
// this one listed it: marking it read or deleting it is refused and stores
// nothing; a delete of several deletes none of them. A message read
// elsewhere meanwhile is marked read all the same.
TEST_F(MessageStoreTest, AMarkOrDeleteOfAMessageDeletedElsewhereIsRefused)
{
    // Wraps a write so that it returns the engine text of a RecordChangedError, or an empty string
    // when the write goes through.
    const auto refusal = [](const std::function<void()> &write) {
        return [write] {
            try {
                write();
            } catch (const platform::RecordChangedError &e) {
                return e.engineText();
            }
            return QString();
        };
    };
    const auto markRead = [&] { return refusal([this] { MessageStore::markViewed(db(), 1, "zhang"); }); };
    const auto removeBoth = [&] { return refusal([this] { MessageStore::remove(db(), {1, 2}, "zhang"); }); };
    const std::vector<AnotherCopyCase> cases{
        {"read mark of a message deleted", "stshMessages", "DELETE FROM stshMessages WHERE iID=1", markRead},
        {"delete of a message deleted", "stshMessages", "DELETE FROM stshMessages WHERE iID=2", removeBoth},
    };
    const auto reset = [this] {
        db().execute("DELETE FROM stshMessages");
        // Two messages to the same account, ids 1 and 2, so one case can remove both while the
        // other copy has deleted one.
        MessageStore::send(db(), "li", "zhang;zhang;", "x", sent);
    };
    expectRefusedOverAnotherCopy(db(), env.location(), cases, reset);

    reset();
    // Another copy marks message 1 read; marking it again here still succeeds and leaves message 2
    // untouched.
    runOn(env.location(), "UPDATE stshMessages SET bIsViewed=-1 WHERE iID=1");
    MessageStore::markViewed(db(), 1, "zhang");
    EXPECT_EQ(rowTexts(db(), "SELECT iID, bIsViewed FROM stshMessages ORDER BY iID"), QStringList({"1|-1", "2|0"}));
}

} // namespace
