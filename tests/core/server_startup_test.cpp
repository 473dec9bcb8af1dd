// The start against a database server: a server that is down, refuses the
// login or holds no schema ends the start with the one message; a server
// database is compacted in place.
#include "core/datamodule/dm_hrms.h"
#include "core/startup/startup.h"
#include "support/data_module_fixture.h"
#include "support/log_capture.h"
#include "support/throwaway_server.h"

#include <QFile>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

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

// The start on a server of the test's own, named in either form libpq
// accepts: it starts when all is well, and otherwise the one message says
// why, naming the server but never a password.
class ServerStartCausesTest : public ::testing::Test, public DataModuleTest {
protected:
    static inline const QString kRightPassword = QStringLiteral("Right-Secret-4417");
    static inline const QString kWrongPassword = QStringLiteral("Wrong-Secret-8852");

    static void SetUpTestSuite()
    {
        server() = throwawayServerWith(QStringLiteral("hrms"), skipReason());
        if (!server())
            return;
        platform::buildServerDatabase(sqlFolder(), server()->connection(QStringLiteral("hrms")));
        server()->addPasswordRole(kRightPassword);
    }
    static void TearDownTestSuite() { server().reset(); }
    void SetUp() override
    {
        if (!server())
            GTEST_SKIP() << skipReason().toStdString();
    }

    static std::unique_ptr<ThrowawayServer> &server()
    {
        static std::unique_ptr<ThrowawayServer> made;
        return made;
    }
    static QString &skipReason()
    {
        static QString reason;
        return reason;
    }

    enum class Form { Pairs, Address };
    static QString connectionText(Form form, const QString &user, const QString &database)
    {
        const QString folder = server()->socketFolder();
        const int port = ThrowawayServer::port();
        if (form == Form::Pairs)
            return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(folder).arg(port).arg(user, database);
        // Built piece by piece: the encoded folder holds "%2F".
        return QStringLiteral("postgresql://") + user + u'@' + QString::fromLatin1(QUrl::toPercentEncoding(folder))
            + u':' + QString::number(port) + u'/' + database;
    }
    QString writePasswordFile(const QByteArray &lines)
    {
        const QString path = env.filePath("pgpass");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
};

// Sets an environment variable for its own life.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_previous;
};

TEST_F(ServerStartCausesTest, EachFormStartsOrSaysWhyItCannot)
{
    enum class Trouble { None, Stopped, WrongPassword, NoPassword, MissingDatabase };
    struct Case {
        const char *what;
        Trouble trouble;
        const char *cause; // %1 the server as host:port, %2 the user, %3 the database
    } cases[] = {
        {"all well", Trouble::None, ""},
        {"a stopped server", Trouble::Stopped, "无法连接到数据库服务器 %1：服务器没有运行，或者网络不通。"},
        {"a wrong password", Trouble::WrongPassword, "数据库服务器 %1 拒绝了用户“%2”的密码。"},
        {"no password for the login", Trouble::NoPassword, "数据库服务器 %1 要求用户“%2”提供密码"},
        {"a database that does not exist", Trouble::MissingDatabase, "数据库服务器 %1 上没有数据库“%3”。"},
    };
    const QString where = server()->socketFolder() + u':' + QString::number(ThrowawayServer::port());
    for (const Form form : {Form::Pairs, Form::Address}) {
        for (const Case &c : cases) {
            const std::string what = std::string(form == Form::Pairs ? "key=value, " : "address, ") + c.what;
            const bool asPasswordRole = c.trouble == Trouble::WrongPassword || c.trouble == Trouble::NoPassword;
            const QString user = asPasswordRole ? ThrowawayServer::passwordRole() : QStringLiteral("calvento");
            const QString database =
                c.trouble == Trouble::MissingDatabase ? QStringLiteral("nowhere") : QStringLiteral("hrms");
            // The right password is there for every case but these two, where
            // the file gives the wrong one or none for this login.
            const QByteArray passwords = c.trouble == Trouble::WrongPassword ? "*:*:*:calvento_pw:" + kWrongPassword.toUtf8()
                                         : c.trouble == Trouble::NoPassword ? QByteArray("*:*:*:somebody_else:x")
                                                                            : "*:*:*:calvento_pw:" + kRightPassword.toUtf8();
            const ScopedVariable passwordFile("PGPASSFILE", QFile::encodeName(writePasswordFile(passwords + '\n')));
            {
                QSettings ini(env.filePath("program.ini"), QSettings::IniFormat);
                ini.setValue("Database/Connection", connectionText(form, user, database));
            }
            if (c.trouble == Trouble::Stopped) {
                ASSERT_TRUE(server()->stop()) << what;
            }
            LogCapture::lines().clear();
            LogCapture log;
            const size_t shownBefore = dialogs.seen().size();
            if (c.trouble == Trouble::None) {
                EXPECT_TRUE(PrepareDatabase(dm())) << what << ": "
                                                   << (dialogs.seen().size() > shownBefore
                                                           ? dialogs.last().detail.toStdString()
                                                           : std::string());
                EXPECT_TRUE(dm().ADOConnectionHrms.isServer()) << what;
                EXPECT_EQ(dialogs.seen().size(), shownBefore) << what;
                dm().ADOConnectionHrms.close();
                continue;
            }
            dialogs.answer(platform::Ok);
            EXPECT_FALSE(PrepareDatabase(dm())) << what;
            if (c.trouble == Trouble::Stopped) {
                ASSERT_TRUE(server()->start()) << what;
            }
            ASSERT_EQ(dialogs.seen().size(), shownBefore + 1) << what;
            const SeenDialog box = dialogs.last();
            EXPECT_EQ(box.caption, QStringLiteral("错误")) << what;
            EXPECT_EQ(box.text, QStringLiteral("初始化连接数据库错误！")) << what;
            QString cause = QString::fromUtf8(c.cause);
            cause.replace("%1", where).replace("%2", user).replace("%3", database);
            EXPECT_TRUE(box.explanation.startsWith(cause))
                << what << ": " << box.explanation.toStdString();
            EXPECT_FALSE(box.detail.isEmpty()) << what << ": the engine's own words are kept";
            EXPECT_FALSE(dm().ADOConnectionHrms.isOpen()) << what;
            for (const QString &shown : {box.caption, box.text, box.explanation, box.detail}) {
                EXPECT_FALSE(shown.contains(kWrongPassword)) << what;
                EXPECT_FALSE(shown.contains(kRightPassword)) << what;
            }
            for (const QString &line : LogCapture::lines()) {
                EXPECT_FALSE(line.contains(kWrongPassword)) << what;
                EXPECT_FALSE(line.contains(kRightPassword)) << what;
            }
        }
    }
    EXPECT_EQ(dialogs.seen().size(), 8u);
}

TEST_F(ServerStartCausesTest, AnEmptyDatabaseIsToBeFilledByTheSchemaTool)
{
    server()->createDatabase(QStringLiteral("empty"));
    {
        QSettings ini(env.filePath("program.ini"), QSettings::IniFormat);
        ini.setValue("Database/Connection", connectionText(Form::Address, "calvento", "empty"));
    }
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(PrepareDatabase(dm()));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("初始化连接数据库错误！"));
    EXPECT_TRUE(dialogs.last().explanation.contains("calvento-mkdb")) << dialogs.last().explanation.toStdString();
}

} // namespace
