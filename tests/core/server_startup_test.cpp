// The start against a database server: a server that is down, refuses the
// login or holds no schema ends the start with the one message; a server
// database is compacted in place.
#include "core/datamodule/dm_hrms.h"
#include "core/startup/startup.h"
#include "support/data_module_fixture.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class ServerStartupTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        if (!env.onServer())
            GTEST_SKIP() << "needs a database server (CALVENTO_TEST_SERVER)";
    }
    void pointIniAt(const QString &connection)
    {
        QSettings ini(env.filePath("program.ini"), QSettings::IniFormat);
        ini.setValue("Database/Connection", connection);
    }
    void expectRefusedStart(const char *what)
    {
        dialogs.answer(platform::Ok);
        EXPECT_FALSE(PrepareDatabase(dm())) << what;
        ASSERT_EQ(dialogs.seen().size(), 1u) << what;
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误")) << what;
        EXPECT_EQ(dialogs.last().text, QStringLiteral("初始化连接数据库错误！")) << what;
        EXPECT_FALSE(dm().ADOConnectionHrms.isOpen()) << what;
    }
    void onMaintenance(const QString &sql)
    {
        platform::Database maintenance;
        maintenance.open(platform::DatabaseLocation::server(TestEnvironment::serverConnection("postgres")));
        maintenance.executeScript(sql);
    }
};

TEST_F(ServerStartupTest, ADatabaseAtTheCurrentVersionStartsWithoutUpgrading)
{
    ASSERT_TRUE(PrepareDatabase(dm()));
    EXPECT_TRUE(dm().ADOConnectionHrms.isServer());
    EXPECT_DOUBLE_EQ(DbVersion, 8.6);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(ServerStartupTest, AServerThatIsDownEndsTheStart)
{
    pointIniAt(QStringLiteral("host=%1 port=1 dbname=hrms").arg(env.folder()));
    expectRefusedStart("no server listens");
}

TEST_F(ServerStartupTest, AnEmptyDatabaseEndsTheStart)
{
    const QString empty = env.location().connection.section("dbname=", -1) + "_empty";
    onMaintenance(QStringLiteral("CREATE DATABASE %1").arg(empty));
    pointIniAt(TestEnvironment::serverConnection(empty));
    expectRefusedStart("an empty database");
    onMaintenance(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(empty));
}

TEST_F(ServerStartupTest, ADatabaseBelowTheCurrentVersionIsNotUpgradedButRefused)
{
    runOn(env.location(), "UPDATE sthrmsBaseInfo SET fValue=8.5 WHERE iType=28");
    expectRefusedStart("version 8.5");
}

TEST_F(ServerStartupTest, AWrongPasswordEndsTheStart)
{
    // The test server asks this role (and only it) for a password.
    onMaintenance("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'calvento_pw') THEN "
                  "CREATE ROLE calvento_pw LOGIN PASSWORD 'right'; END IF; END $$");
    // The wrong password comes from a password file, where it belongs.
    const QString passwordFile = env.filePath("pgpass");
    {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:calvento_pw:wrong\n");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QByteArray previous = qgetenv("PGPASSFILE");
    const bool hadPrevious = qEnvironmentVariableIsSet("PGPASSFILE");
    qputenv("PGPASSFILE", QFile::encodeName(passwordFile));
    const QString connection = env.location().connection + " user=calvento_pw";
    bool refused = false;
    try {
        platform::Database probe;
        probe.open(platform::DatabaseLocation::server(connection));
    } catch (const platform::DbError &e) {
        refused = true;
        EXPECT_TRUE(e.engineText().contains("password")) << e.engineText().toStdString();
    }
    if (refused) {
        pointIniAt(connection);
        expectRefusedStart("a wrong password");
    }
    if (hadPrevious)
        qputenv("PGPASSFILE", previous);
    else
        qunsetenv("PGPASSFILE");
    if (!refused)
        GTEST_SKIP() << "the test server lets this role in without a password";
}

TEST_F(ServerStartupTest, CompactionVacuumsTheServerDatabaseAndWritesNoFile)
{
    ASSERT_TRUE(PrepareDatabase(dm()));
    const QString target = env.filePath("NewHrms.mdb");
    dm().CompactDatabase(env.databasePath(), target);
    EXPECT_TRUE(dm().ADOConnectionHrms.isOpen());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_GT(dm().NextSerialNo(1), 0);
}

} // namespace
