// Two copies of the program on one server (two connections to one database)
// while the server stops and starts again: the loss is told in Chinese, an
// open transaction is gone, and the next action once the server answers
// runs on a new connection.
#include "platform/db/database.h"
#include "platform/db/engine_failure.h"
#include "platform/ui/guarded_slot.h"
#include "support/scripted_dialogs.h"
#include "support/test_environment.h"
#include "support/throwaway_server.h"

#include <QRegularExpression>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <memory>

using platform::Database;
using platform::DatabaseLocation;
using platform::DbError;
using platform::EngineFailure;
using testing_support::ScriptedDialogs;
using testing_support::TestEnvironment;
using testing_support::ThrowawayServer;

namespace {

// Any ASCII letter counts, so server wording in English leaking into a message is caught.
bool holdsLatinLetters(const QString &text) { return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))); }

class ServerConnectionLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString skipReason;
        // No server is available when this returns null; the reason is filled in and the test is
        // skipped.
        server = testing_support::throwawayServerWith(QStringLiteral("hrms"), skipReason);
        if (!server)
            GTEST_SKIP() << skipReason.toStdString();
        const DatabaseLocation location = DatabaseLocation::server(server->connection(QStringLiteral("hrms")));
        a.open(location);
        b.open(location);
        // Created through a only; b sees the same table since both open the same location.
        a.executeScript(QStringLiteral("CREATE TABLE tNote (iID INTEGER PRIMARY KEY, sText TEXT)"));
    }

    // Runs the statement and gives the failure it met (nullopt: it went through).
    static std::optional<DbError> failureOf(const std::function<void()> &statement)
    {
        // Only DbError is caught; any other exception leaves the test as a failure.
        try {
            statement();
        } catch (const DbError &e) {
            return e;
        }
        return std::nullopt;
    }

    // ASSERT in a helper returns only from the helper, so the caller goes on after a missing
    // failure; the later checks then read a failure that is there.
    static void expectLost(const std::optional<DbError> &failure, const char *what)
    {
        ASSERT_TRUE(failure.has_value()) << what;
        EXPECT_EQ(failure->failure(), EngineFailure::ConnectionLost) << what;
        EXPECT_FALSE(holdsLatinLetters(failure->engineText())) << what << ": " << failure->engineText().toStdString();
    }

    int notes(Database &db) { return db.scalar(QStringLiteral("SELECT count(*) FROM tNote")).toInt(); }
    // Binds ID and Text as named parameters.
    void insert(Database &db, int id)
    {
        db.execute(QStringLiteral("INSERT INTO tNote (iID, sText) VALUES (:ID, :Text)"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("Text"), QStringLiteral("电话")}});
    }

    // Null when SetUp skipped; the test body does not run then.
    std::unique_ptr<ThrowawayServer> server;
    Database a;
    Database b;
};

TEST_F(ServerConnectionLoss, BothCopiesAreToldWhileTheServerIsDownAndWorkAgainOnceItAnswers)
{
    insert(a, 1);
    ASSERT_TRUE(server->stop());

    expectLost(failureOf([&] { insert(a, 2); }), "a write while the server is down");
    expectLost(failureOf([&] { notes(b); }), "a read of the other copy");
    // A second try while down meets the same lost failure, not a different one.
    expectLost(failureOf([&] { insert(a, 2); }), "a second try while it is still down");
    expectLost(failureOf([&] { a.beginTransaction(); }), "a transaction begun while it is down");
    // A failed begin leaves no transaction level behind.
    EXPECT_EQ(a.transactionDepth(), 0);
    EXPECT_TRUE(a.isOpen());
    EXPECT_TRUE(b.isOpen());

    ASSERT_TRUE(server->start());
    // Row 1 went in before the stop and row 2 after the restart, so both connections count 2.
    insert(a, 2);
    EXPECT_EQ(notes(b), 2);
    EXPECT_EQ(notes(a), 2);
}

TEST_F(ServerConnectionLoss, AnIdleCopyGoesOnAfterARestartWithoutAFailure)
{
    ASSERT_TRUE(server->stop());
    ASSERT_TRUE(server->start());
    // Neither connection was used while the server was down, so the first read after the restart
    // is expected to go through.
    EXPECT_EQ(notes(a), 0);
    insert(b, 1);
    EXPECT_EQ(notes(a), 1);
}

TEST_F(ServerConnectionLoss, AnOpenTransactionIsLostAndTheUserIsToldItWasNotSaved)
{
    {
        platform::Transaction transaction(a);
        insert(a, 1);
        {
            platform::Transaction inner(a); // a savepoint level
            insert(a, 2);
            ASSERT_TRUE(server->stop());
            // The server answers again before the release, yet the transaction on it is gone.
            ASSERT_TRUE(server->start());
            expectLost(failureOf([&] { inner.commit(); }), "the savepoint's release");
        }
        // A statement of the lost transaction still fails rather than running outside any
        // transaction.
        expectLost(failureOf([&] { insert(a, 3); }), "a statement of the lost transaction");
        expectLost(failureOf([&] { transaction.commit(); }), "the commit");
    }
    // Once both scopes end, no level is left and rows 1 and 2 are gone.
    EXPECT_EQ(a.transactionDepth(), 0);
    EXPECT_EQ(notes(a), 0) << "nothing of the lost transaction stays";
    // A new write goes through, and the other connection sees only it.
    insert(a, 4);
    EXPECT_EQ(notes(b), 1);
}

// The box says so in Chinese, and whether what failed was a read (what is
// shown stays) or a save (it was not saved).
TEST_F(ServerConnectionLoss, TheBoxSaysSoInChineseAndNotTheServersWords)
{
    struct Case {
        const char *what;
        std::function<void()> fail;
        bool saving;
    } cases[] = {
        {"a write", [&] { insert(a, 1); }, true},
        {"a read", [&] { notes(a); }, false},
        {"a read of a save", [&] {
             platform::Transaction transaction(a);
             notes(a);
         }, true},
    };
    ScriptedDialogs dialogs;
    ASSERT_TRUE(server->stop());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One Ok is queued before each failure, for the one box it is expected to raise.
        dialogs.answer(platform::Ok);
        const size_t before = dialogs.seen().size();
        RunGuarded(c.fail);
        // Exactly one box per failure.
        ASSERT_EQ(dialogs.seen().size(), before + 1);
        const testing_support::SeenDialog &box = dialogs.last();
        EXPECT_EQ(box.caption, QStringLiteral("错误"));
        EXPECT_EQ(box.icon, platform::DialogIcon::Error);
        EXPECT_EQ(box.text, c.saving ? QStringLiteral("保存数据库出现错误！") : QStringLiteral("打开数据库出现错误！"));
        EXPECT_TRUE(box.explanation.contains(QStringLiteral("数据库服务器"))) << box.explanation.toStdString();
        EXPECT_EQ(box.explanation.contains(QStringLiteral("没有保存")), c.saving) << box.explanation.toStdString();
        EXPECT_EQ(box.explanation.contains(QStringLiteral("保持不变")), !c.saving) << box.explanation.toStdString();
        // The headline, the explanation and the detail are all free of Latin letters.
        for (const QString &shown : {box.text, box.explanation, box.detail})
            EXPECT_FALSE(holdsLatinLetters(shown)) << shown.toStdString();
    }
    // The server is started again before the test ends.
    ASSERT_TRUE(server->start());
}

// The window tests take their server away as its clients see a stop
// (ThrowawayServer::Stops), which costs next to nothing: a client meets
// the same failures in the same words as when the server is stopped for
// real, on an idle connection, in a transaction and on a new connection,
// and goes on the same way once it answers again.
TEST_F(ServerConnectionLoss, AServerTakenAwayFailsItsClientsAsAStoppedOneDoes)
{
    QString skipReason;
    const auto takenAway =
        testing_support::throwawayServerWith(QStringLiteral("hrms"), skipReason, ThrowawayServer::Stops::AsItsClientsSeeIt);
    // Unlike SetUp this asserts: a second server not being had fails the test instead of skipping
    // it.
    ASSERT_TRUE(takenAway) << skipReason.toStdString();
    // Runs the same steps against either server and gives one line per step, so the two servers'
    // lines can be compared as lists.
    const auto meet = [](ThrowawayServer &stopping) {
        const DatabaseLocation location = DatabaseLocation::server(stopping.connection(QStringLiteral("hrms")));
        Database idle;
        Database inTransaction;
        idle.open(location);
        inTransaction.open(location);
        // A statement after begin makes the transaction open on the server, not just on the
        // client.
        inTransaction.beginTransaction();
        inTransaction.scalar(QStringLiteral("SELECT 1"));
        QStringList met;
        const auto note = [&](const char *what, const std::function<void()> &step) {
            const std::optional<DbError> failure = failureOf(step);
            // Each line holds the failure's kind as a number, its text and its detail, or says
            // that the step went through.
            QString line = QString::fromLatin1(what) + QStringLiteral(": ")
                           + (failure ? QStringLiteral("%1 | %2 | %3")
                                            .arg(static_cast<int>(failure->failure()))
                                            .arg(failure->engineText(), failure->detail())
                                      : QStringLiteral("went through"));
            // Each server has its own socket folder; replacing it lets lines from two servers
            // compare equal.
            met << line.replace(stopping.socketFolder(), QStringLiteral("<server folder>"));
        };
        EXPECT_TRUE(stopping.stop());
        note("a statement on an idle connection", [&] { idle.scalar(QStringLiteral("SELECT 1")); });
        note("the next statement there", [&] { idle.scalar(QStringLiteral("SELECT 1")); });
        note("a statement in a transaction", [&] { inTransaction.scalar(QStringLiteral("SELECT 1")); });
        // A connection made and opened for this step only.
        note("a new connection", [&] { Database().open(location); });
        EXPECT_TRUE(stopping.start());
        note("the idle connection once it answers", [&] { idle.scalar(QStringLiteral("SELECT 1")); });
        note("the transaction's connection once it answers", [&] { inTransaction.scalar(QStringLiteral("SELECT 1")); });
        note("a new connection once it answers", [&] { Database().open(location); });
        return met;
    };
    const QStringList whenStopped = meet(*server);
    // Every step, failure kind, text and detail must match what the really stopped server gave.
    EXPECT_EQ(meet(*takenAway), whenStopped);
    // The first step, on an idle connection, must show the connection-lost kind, so equal lists
    // cannot both come from steps that all went through.
    EXPECT_TRUE(whenStopped.first().contains(QString::number(static_cast<int>(EngineFailure::ConnectionLost))))
        << whenStopped.join(QLatin1Char('\n')).toStdString();
}

} // namespace
