/*
 * Runs tests against a throw-away server that the first test of a suite makes and later tests
 * reuse. Each SetUp restarts the server if a previous test left it stopped, creates a fresh filled
 * database "hrms", points program.ini at it and opens the data module. The setUp helpers report a
 * skip to their caller. lostServerBoxesFrom checks that every dialog after a given index names the
 * lost server, in Chinese only.
 */
#include "support/lost_server.h"

#include "support/filled_server_database.h"

#include "core/datamodule/dm_hrms.h"

#include <QRegularExpression>
#include <QSettings>

namespace testing_support {

namespace {
// The server of the suite running, made by its first test.
struct SuiteServer {
    bool tried = false;
    std::unique_ptr<ThrowawayServer> server;
    QString skipReason;
};

SuiteServer &suiteServer()
{
    static SuiteServer shared;
    return shared;
}
} // namespace

LostServerTest::LostServerTest()
    : DataModuleTest(platform::SchemaVariant::Current, TestEnvironment::ServerDatabase::ServerOfItsOwn)
{
}

// Resetting the struct destroys the server and clears tried, so the next suite makes its own.
void LostServerTest::TearDownTestSuite() { suiteServer() = SuiteServer{}; }

void LostServerTest::SetUp()
{
    SuiteServer &shared = suiteServer();
    // Only the first test tries to make the server; if that fails, server stays null and every
    // later test of the suite skips with the same reason.
    if (!shared.tried) {
        shared.tried = true;
        shared.server = throwawayServerWith(QString(), shared.skipReason, ThrowawayServer::Stops::AsItsClientsSeeIt);
    }
    if (!shared.server)
        GTEST_SKIP() << shared.skipReason.toStdString();
    server = shared.server.get();
    // The test before may have left it stopped.
    if (!server->running()) {
        ASSERT_TRUE(server->start()) << "the suite's throw-away server did not start again";
    }
    createFilledDatabase(*server, QStringLiteral("hrms"));
    {
        // Scoped so that QSettings writes program.ini when it is destroyed, before openDatabase
        // runs.
        QSettings ini(env.filePath(QStringLiteral("program.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/Driver"), QStringLiteral("postgresql"));
        ini.setValue(QStringLiteral("Database/Connection"), server->connection(QStringLiteral("hrms")));
    }
    openDatabase();
    DbVersion = 8.6;
    CurrentGroup = QStringLiteral("系统管理员");
}

bool LostServerTest::setUpAsAdmin()
{
    LostServerTest::SetUp();
    // GTEST_SKIP only returns from SetUp itself, so the skip is learned here and passed on as
    // false.
    if (IsSkipped())
        return false;
    CurrentUser = QStringLiteral("admin");
    return true;
}

bool LostServerTest::setUpWith(const QString &script)
{
    LostServerTest::SetUp();
    if (IsSkipped())
        return false;
    dm().ADOConnectionHrms.executeScript(script);
    return true;
}

QStringList LostServerTest::lostServerBoxesFrom(size_t first) const
{
    QStringList texts;
    for (size_t i = first; i < dialogs.seen().size(); ++i) {
        const SeenDialog &box = dialogs.seen()[i];
        const std::string what = box.text.toStdString();
        EXPECT_EQ(box.kind, SeenDialog::Message) << what;
        EXPECT_TRUE(box.explanation.contains(QStringLiteral("数据库服务器"))) << what;
        EXPECT_TRUE(box.explanation.contains(QStringLiteral("重新连接"))) << what;
        EXPECT_FALSE(box.detail.isEmpty()) << what;
        for (const QString &shown : {box.caption, box.text, box.explanation, box.detail})
            EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
        texts << box.text;
    }
    return texts;
}

} // namespace testing_support
