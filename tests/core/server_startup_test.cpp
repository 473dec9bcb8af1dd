// The start against a database server: a server that is down, refuses the
// login or holds no schema ends the start with the one message; a server
// database is compacted in place.
#include "core/datamodule/dm_hrms.h"
#include "core/startup/startup.h"
#include "support/data_module_fixture.h"
#include "support/log_capture.h"
#include "support/filled_server_database.h"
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
        // Each test here needs the database server that the environment names. Without one, SetUp
        // skips every test, so a machine with no server reports them as skipped, not failed.
        if (!env.onServer())
            GTEST_SKIP() << "needs a database server (CALVENTO_TEST_SERVER)";
    }
    // The QSettings is a local, so the new connection reaches program.ini in the test folder when
    // it goes out of scope, before the caller's next PrepareDatabase reads it.
    void pointIniAt(const QString &connection)
    {
        QSettings ini(env.filePath("program.ini"), QSettings::IniFormat);
        ini.setValue("Database/Connection", connection);
    }
    // Queues an Ok for the one error box first, because the refused start waits on it. A failed
    // ASSERT_EQ returns from this helper only, so the calling test still runs its later steps,
    // such as dropping the database it made. `what` labels every failure.
    void expectRefusedStart(const char *what)
    {
        dialogs.answer(platform::Ok);
        EXPECT_FALSE(PrepareDatabase(dm())) << what;
        ASSERT_EQ(dialogs.seen().size(), 1u) << what;
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误")) << what;
        EXPECT_EQ(dialogs.last().text, QStringLiteral("初始化连接数据库错误！")) << what;
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error) << what;
        EXPECT_FALSE(dm().ADOConnectionHrms.isOpen()) << what;
    }
    // Uses a separate connection to the postgres database because a database cannot be created or
    // dropped from a connection to itself.
    void onMaintenance(const QString &sql)
    {
        platform::Database maintenance;
        maintenance.open(platform::DatabaseLocation::server(TestEnvironment::serverConnection("postgres")));
        maintenance.executeScript(sql);
    }
};

// The fixture's database is already at 8.6, so the start succeeds on the server connection without
// showing any box. DbVersion is the global the start fills in.
TEST_F(ServerStartupTest, ADatabaseAtTheCurrentVersionStartsWithoutUpgrading)
{
    ASSERT_TRUE(PrepareDatabase(dm()));
    EXPECT_TRUE(dm().ADOConnectionHrms.isServer());
    EXPECT_DOUBLE_EQ(DbVersion, 8.6);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(ServerStartupTest, AServerThatIsDownEndsTheStart)
{
    // Names the test's own folder as the host and port 1, where no server listens, so the connect
    // fails and the start must end with the one message.
    pointIniAt(QStringLiteral("host=%1 port=1 dbname=hrms").arg(env.folder()));
    expectRefusedStart("no server listens");
}

TEST_F(ServerStartupTest, AnEmptyDatabaseEndsTheStart)
{
    // Takes the text after the last "dbname=". For example, "host=h port=5432 dbname=hrms_t" gives
    // "hrms_t", and the new database is "hrms_t_empty". The key is assumed to come last.
    const QString empty = env.location().connection.section("dbname=", -1) + "_empty";
    onMaintenance(QStringLiteral("CREATE DATABASE %1").arg(empty));
    pointIniAt(TestEnvironment::serverConnection(empty));
    expectRefusedStart("an empty database");
    // Runs even when the helper above failed an assertion. WITH (FORCE) ends any session still
    // left on the database so the drop cannot block.
    onMaintenance(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(empty));
}

TEST_F(ServerStartupTest, ADatabaseBelowTheCurrentVersionIsNotUpgradedButRefused)
{
    // Lowers the stored version below 8.6. The start must refuse such a database with the same
    // message rather than upgrade it.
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
        // The nested scope closes the file, so its line is on disk before libpq reads it. libpq
        // ignores a password file that others may read, hence mode 600.
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:calvento_pw:wrong\n");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Saves both the value and whether the variable was set at all, because an empty value and an
    // unset variable are told apart when restoring below.
    const QByteArray previous = qgetenv("PGPASSFILE");
    const bool hadPrevious = qEnvironmentVariableIsSet("PGPASSFILE");
    qputenv("PGPASSFILE", QFile::encodeName(passwordFile));
    const QString connection = env.location().connection + " user=calvento_pw";
    // Probes with a plain connection first. If the server lets this role in without a password,
    // the start would succeed and the refusal could not be checked.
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
    // The environment is restored before the skip, because GTEST_SKIP returns from the test at
    // once and would leave PGPASSFILE pointing at a file that belongs to this test.
    if (hadPrevious)
        qputenv("PGPASSFILE", previous);
    else
        qunsetenv("PGPASSFILE");
    if (!refused)
        GTEST_SKIP() << "the test server lets this role in without a password";
}

TEST_F(ServerStartupTest, CompactionVacuumsTheServerDatabaseAndWritesNoFile)
{
    // After a successful start, compacting into an .mdb path writes no file on a server. The
    // connection stays open and still hands out a serial number above zero, so the database is
    // still in use.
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
    // Two distinct, searchable passwords, so any leak of either into a dialog or a log line can be
    // found. Only the right one is given to the role, in SetUpTestSuite.
    static inline const QString kRightPassword = QStringLiteral("Right-Secret-4417");
    static inline const QString kWrongPassword = QStringLiteral("Wrong-Secret-8852");

    // Builds one throwaway server for the whole suite, holding a filled "hrms" database, an empty
    // one and the password role. If no server can be made, throwawayServerWith leaves a null
    // pointer and stores why in skipReason, and SetUp then skips each test with that text.
    static void SetUpTestSuite()
    {
        server() = throwawayServerWith(QString(), skipReason());
        if (!server())
            return;
        createFilledDatabase(*server(), QStringLiteral("hrms"));
        server()->createDatabase(QStringLiteral("empty"));
        server()->addPasswordRole(kRightPassword);
    }
    // Resetting the pointer destroys the server once the suite has run.
    static void TearDownTestSuite() { server().reset(); }
    void SetUp() override
    {
        if (!server())
            GTEST_SKIP() << skipReason().toStdString();
    }

    // Function-local statics let the static suite hooks and the per-test SetUp share one server
    // and one reason without a definition outside the class.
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
    // The password file, for its owner alone unless `othersMayRead`.
    QString writePasswordFile(const QByteArray &lines, bool othersMayRead = false)
    {
        // Truncates, so each case replaces the previous case's lines. The mode is 600, or 644 with
        // `othersMayRead`. EXPECT is used rather than ASSERT because a function that returns a
        // value cannot use ASSERT.
        const QString path = env.filePath("pgpass");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                            | (othersMayRead ? QFileDevice::ReadGroup | QFileDevice::ReadOther : QFileDevice::Permissions()));
        return path;
    }
};

// Sets an environment variable for its own life.
class ScopedVariable {
public:
    // Reads the old state before setting the new value, so the destructor can put it back.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    // Unsets rather than restores an empty value when the variable was absent before, so later
    // cases see the same environment as the first.
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The string literals passed
    // here do.
    const char *m_name;
    bool m_had;
    QByteArray m_previous;
};

TEST_F(ServerStartCausesTest, EachFormStartsOrSaysWhyItCannot)
{
    // Wildcards for host, port and database, so this line matches any connection made as the
    // password role.
    const QByteArray rightLine = "*:*:*:calvento_pw:" + kRightPassword.toUtf8();
    struct Case {
        const char *what;
        bool stopped;             // the server is stopped for the start
        bool asPasswordRole;      // the login that must give a password
        const char *database;     // the one program.ini names
        QByteArray passwords;     // the password file's lines
        bool othersMayRead;       // the password file's mode is 644
        const char *cause;        // %1 server as host:port, %2 user, %3 database, %4 password file
        const char *also;         // a further part of the cause
    } cases[] = {
        {"all well", false, false, "hrms", rightLine, false, "", ""},
        {"a stopped server", true, false, "hrms", rightLine, false,
         "无法连接到数据库服务器 %1：服务器没有运行，或者网络不通。", ""},
        {"a wrong password", false, true, "hrms", "*:*:*:calvento_pw:" + kWrongPassword.toUtf8(), false,
         "数据库服务器 %1 拒绝了用户“%2”的密码。", ""},
        {"no password for the login", false, true, "hrms", "*:*:*:somebody_else:x", false,
         "数据库服务器 %1 要求用户“%2”为数据库“%3”提供密码，但没有在 %4 中找到这个连接的密码。",
         "%4 中的一行要服务器、端口、数据库和用户四项都与连接设置相符才会被使用"},
        // The manual's line for hrms, and a slip of the finger in program.ini.
        {"a password for another database", false, true, "hrmz", "*:*:hrms:calvento_pw:" + kRightPassword.toUtf8(),
         false, "数据库服务器 %1 要求用户“%2”为数据库“%3”提供密码，但没有在 %4 中找到这个连接的密码。",
         "%4 中的一行要服务器、端口、数据库和用户四项都与连接设置相符才会被使用"},
        {"a password file others may read", false, true, "hrms", rightLine, true,
         "数据库服务器 %1 要求用户“%2”为数据库“%3”提供密码，但密码文件 %4 的权限允许其他用户读取，",
         "请执行 chmod 600 %4，然后再试。"},
        {"a database that does not exist", false, false, "nowhere", rightLine, false,
         "数据库服务器 %1 上没有数据库“%3”。", ""},
        {"an empty database", false, false, "empty", rightLine, false,
         "数据库服务器 %1 上的数据库“%3”还没有本系统（8.6 版）的表和数据。请在程序文件夹中用 calvento-mkdb "
         "填充这个空数据库",
         ""},
    };
    // The server as the causes name it, e.g. "/tmp/s:5433", which fills %1.
    const QString where = server()->socketFolder() + u':' + QString::number(ThrowawayServer::port());
    int refusals = 0;
    // Each of the eight cases runs in both forms, 16 starts in all. Every case but "all well" is
    // refused, so 7 refusals per form and 14 boxes in total, which the last check compares.
    for (const Form form : {Form::Pairs, Form::Address}) {
        for (const Case &c : cases) {
            const std::string what = std::string(form == Form::Pairs ? "key=value, " : "address, ") + c.what;
            const QString user = c.asPasswordRole ? ThrowawayServer::passwordRole() : QStringLiteral("calvento");
            const QString database = QString::fromUtf8(c.database);
            // A newline is added so the file's last line is ended. The variable set next is
            // restored when each pass of the loop ends.
            const QString passwordFile = writePasswordFile(c.passwords + '\n', c.othersMayRead);
            const ScopedVariable passwordFileVariable("PGPASSFILE", QFile::encodeName(passwordFile));
            {
                QSettings ini(env.filePath("program.ini"), QSettings::IniFormat);
                ini.setValue("Database/Connection", connectionText(form, user, database));
            }
            // The server is stopped only for this start. It is started again straight after the
            // refused start and before any ASSERT, so a failing check cannot leave it down for
            // later cases.
            if (c.stopped) {
                ASSERT_TRUE(server()->stop()) << what;
            }
            // Clears lines captured by earlier cases, so the password checks below look at this
            // start's log only.
            LogCapture::lines().clear();
            LogCapture log;
            const size_t shownBefore = dialogs.seen().size();
            // An empty cause means the start must succeed. If it fails, the box's explanation is
            // printed to show why. The connection is closed so the next case opens its own.
            if (!*c.cause) {
                EXPECT_TRUE(PrepareDatabase(dm())) << what << ": "
                                                   << (dialogs.seen().size() > shownBefore
                                                           ? dialogs.last().explanation.toStdString()
                                                           : std::string());
                EXPECT_TRUE(dm().ADOConnectionHrms.isServer()) << what;
                EXPECT_EQ(dialogs.seen().size(), shownBefore) << what;
                dm().ADOConnectionHrms.close();
                continue;
            }
            ++refusals;
            dialogs.answer(platform::Ok);
            EXPECT_FALSE(PrepareDatabase(dm())) << what;
            if (c.stopped) {
                ASSERT_TRUE(server()->start()) << what;
            }
            ASSERT_EQ(dialogs.seen().size(), shownBefore + 1) << what;
            const SeenDialog box = dialogs.last();
            EXPECT_EQ(box.caption, QStringLiteral("错误")) << what;
            EXPECT_EQ(box.text, QStringLiteral("初始化连接数据库错误！")) << what;
            EXPECT_EQ(box.icon, platform::DialogIcon::Error) << what;
            // Fills the placeholders in order. For example, "%1 ... “%2”" becomes "/tmp/s:5433 ...
            // “calvento”".
            auto filledIn = [&](const char *text) {
                return QString::fromUtf8(text)
                    .replace("%1", where)
                    .replace("%2", user)
                    .replace("%3", database)
                    .replace("%4", passwordFile);
            };
            EXPECT_TRUE(box.explanation.startsWith(filledIn(c.cause))) << what << ": " << box.explanation.toStdString();
            // An empty `also` is contained in any text, so this check only bites for cases that
            // have one.
            EXPECT_TRUE(box.explanation.contains(filledIn(c.also))) << what << ": " << box.explanation.toStdString();
            // The program's own refusal of an empty database has no words of the engine.
            if (database != QLatin1String("empty")) {
                EXPECT_FALSE(box.detail.isEmpty()) << what << ": the engine's own words are kept";
            }
            EXPECT_FALSE(dm().ADOConnectionHrms.isOpen()) << what;
            // No password, right or wrong, may appear in any part of the box or in any captured
            // log line, for any refused case.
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
    EXPECT_EQ(dialogs.seen().size(), size_t(refusals));
}

} // namespace
