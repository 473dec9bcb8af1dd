/*
 * Tests the calvento-mkdb schema tool as an administrator would run it. Each test copies the tool
 * and its db folder into a temporary program folder and runs it from a second temporary folder,
 * with CALVENTO_DB_SQL_DIR removed. It then reads the exit code and standard error. File runs
 * check the made database's version and admin password hash, the Chinese refusal of any existing
 * path with its folder left as it was, the --sql option and the usage text. Server runs need a
 * configured test server and drop the databases they create. Password-file runs start one
 * throw-away server per suite, with a password role.
 */
#include "platform/db/database.h"
#include "platform/db/password_hash.h"
#include "support/test_environment.h"
#include "support/throwaway_server.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sodium.h>

// calvento-mkdb as an administrator meets it: copied with the program's
// folder alone, far from any source tree, run from another folder.
namespace {

using testing_support::TestEnvironment;
using testing_support::ThrowawayServer;

// The test programs are built beside the program.
QString programFolder() { return QCoreApplication::applicationDirPath(); }

// Copies every file below `from` to the same relative path under `to`, creating folders as needed,
// and returns false at the first failure. Empty folders are not recreated, since only files are
// iterated, and QFile::copy refuses an existing target.
bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// The default exitCode of -1 stands for a run that timed out or crashed.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// A refusal's sentences, without the SQL it gives on lines of their own.
QString sentencesOf(const QString &errors)
{
    // Lines indented by four spaces are SQL statements. Dropping them leaves only the sentences,
    // so a statement such as "CREATE DATABASE x OWNER calvento" is not taken for English.
    QStringList lines = errors.split(u'\n');
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("    ")); });
    return lines.join(u'\n');
}

// Three Latin words in a row make an English sentence; names such as
// calvento-mkdb, program.ini or UTF8 stand alone among Chinese words.
bool holdsEnglishSentence(const QString &text)
{
    // Matches three runs of at least two Latin letters separated by spaces or commas, such as
    // "please try again". Names like program.ini or calvento-mkdb break the run with other
    // punctuation and do not match.
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}[ ,]+[A-Za-z]{2,}[ ,]+[A-Za-z]{2,}"));
    return words.match(text).hasMatch();
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    // A path that cannot be opened for reading gives an empty array, so comparing before and after
    // still works on any path.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// A folder as it stands: its own time (which any file made or removed in it
// changes) and each entry with its size, time and SHA-256.
QStringList folderState(const QString &folder)
{
    // The folder's own modification time comes first, so a file created beside the target and
    // removed again still shows as a change.
    QStringList state{QString::number(QFileInfo(folder).lastModified().toMSecsSinceEpoch())};
    const QDir dir(folder);
    // Hidden and system entries are included and sorted by name, so two states compare entry by
    // entry. For a path that is a file, the list is empty and only its time is kept.
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(entry.fileName())
                     .arg(entry.size())
                     .arg(entry.lastModified().toMSecsSinceEpoch())
                     .arg(QString::fromLatin1(sha256Of(entry.filePath())));
    return state;
}

class SchemaToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets fresh temporary folders, which are removed when the fixture is destroyed.
        ASSERT_TRUE(program.isValid() && elsewhere.isValid());
        const QString tool = program.filePath("calvento-mkdb");
        // Only the tool and the db folder are copied, so the tool cannot fall back on files from
        // the build tree.
        ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/calvento-mkdb"), tool));
        // Makes sure the owner may execute the copy.
        ASSERT_TRUE(QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner));
        ASSERT_TRUE(copyFolder(programFolder() + QStringLiteral("/db"), program.filePath("db")));
    }

    // `variables` ("NAME=value") are set for the tool's run.
    ToolRun run(const QStringList &arguments, const QStringList &variables = {})
    {
        QProcess tool;
        // Running from a different folder shows that the tool finds its SQL by its own location,
        // not by the working folder.
        tool.setWorkingDirectory(elsewhere.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed so that an SQL folder named in the caller's environment cannot stand in for the
        // copied one.
        environment.remove(QStringLiteral("CALVENTO_DB_SQL_DIR"));
        for (const QString &variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        tool.setProcessEnvironment(environment);
        tool.start(program.filePath("calvento-mkdb"), arguments);
        // A run that takes more than two minutes is given up and reported with exit code -1 and no
        // errors.
        if (!tool.waitForFinished(120000))
            return {};
        // An abnormal exit reports -1 instead of whatever exitCode holds.
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                QString::fromUtf8(tool.readAllStandardError())};
    }

    static double versionOf(const platform::DatabaseLocation &location)
    {
        platform::Database db;
        db.open(location, {QStringLiteral("tLogin"), QStringLiteral("tModule")});
        // The version is compared within 1e-9 by the tests, since it is read as a double.
        return db.scalar(QStringLiteral("SELECT fValue FROM sthrmsBaseInfo WHERE iType=28")).toDouble();
    }

    QTemporaryDir program;   // the copy of the program's folder
    QTemporaryDir elsewhere; // where the administrator stands
};

TEST_F(SchemaToolTest, MakesADatabaseFromTheSqlBesideIt)
{
    const QString made = elsewhere.filePath("new.mdb");
    // A file of someone else's under the name the tool writes to first.
    QFile other(made + ".part");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("mine");
    other.close();
    const QByteArray otherContent = sha256Of(other.fileName());

    const ToolRun result = run({"--out", made});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_NEAR(versionOf(platform::DatabaseLocation::sqliteFile(made)), 8.6, 1e-9);
    // Exactly these two files remain: the tool left no temporary file of its own, and it neither
    // removed nor renamed the existing .part file.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"new.mdb", "new.mdb.part"}));
    EXPECT_EQ(sha256Of(other.fileName()), otherContent);
}

// The program hashes the admin password with libsodium's interactive limits
// (the tests' own databases use its least ones): the hash the tool writes
// says so in its settings ("m=<KiB>,t=<passes>") and verifies the empty
// password alone.
TEST_F(SchemaToolTest, HashesTheAdminPasswordWithTheProgramsInteractiveLimits)
{
    const QString made = elsewhere.filePath("new.mdb");
    const ToolRun result = run({"--out", made});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    platform::Database db;
    db.open(platform::DatabaseLocation::sqliteFile(made), {QStringLiteral("tLogin")});
    const QString hash = db.scalar(QStringLiteral("SELECT uPassword FROM tLogin WHERE uID='admin'")).toString();
    ASSERT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << hash.toStdString();
    // The third $-separated field of an Argon2id hash holds its parameters. With 64 MiB and 2
    // passes, for example, it reads m=65536,t=2,p=1.
    EXPECT_EQ(hash.section(u'$', 3, 3), QStringLiteral("m=%1,t=%2,p=1")
                                            .arg(qulonglong(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024))
                                            .arg(qulonglong(crypto_pwhash_OPSLIMIT_INTERACTIVE)))
        << hash.toStdString();
    // The admin starts with the empty password and only that one, so "admin" must not match.
    EXPECT_TRUE(platform::passwordMatches(hash, QString()));
    EXPECT_FALSE(platform::passwordMatches(hash, QStringLiteral("admin")));
}

// The office's database, any other file, or a folder of that name is never
// replaced: the tool says in Chinese what to do instead, calling a folder a
// folder, and leaves the name and the folder it stands in as they were.
TEST_F(SchemaToolTest, AnExistingFileIsRefusedInChineseAndLeftAsItWas)
{
    const QString database = elsewhere.filePath("HRMS.mdb");
    // A database made by the tool is the first path to refuse, and making it must succeed.
    ASSERT_EQ(run({"--out", database}).exitCode, 0);
    const QString folder = elsewhere.filePath("旧数据/HRMS.mdb");
    // A folder named HRMS.mdb holds a file, so the test can check that neither the folder nor its
    // contents change.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile inside(folder + "/名单.txt");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("张三\n");
    inside.close();
    struct Case {
        const char *what;
        QString file;
        QByteArray content; // written unless the file is there already
        QString called;     // what the refusal calls it
    } cases[] = {
        {"the office's database", database, {}, "文件"},
        {"an empty file", elsewhere.filePath("empty.mdb"), "", "文件"},
        {"a file that is no database", elsewhere.filePath("名单.txt"), "张三\n李四\n", "文件"},
        {"a folder", folder, {}, "文件夹"},
    };
    for (const Case &c : cases) {
        // The database and the folder already exist and are not rewritten. The other paths are
        // created with their content, including a zero-byte file.
        if (!QFile::exists(c.file)) {
            QFile file(c.file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
            file.write(c.content);
        }
        const QByteArray before = sha256Of(c.file);
        const QString around = QFileInfo(c.file).path();
        const QStringList folderBefore = folderState(around);
        // For a folder this records every entry inside it; for a file it records only the file's
        // time.
        const QStringList contentBefore = folderState(c.file); // of a folder
        for (const QStringList &arguments :
             {QStringList{"--out", c.file}, QStringList{"--out", c.file, "--version", "8.0"}}) {
            const ToolRun refused = run(arguments);
            // Exit code 1 marks a refusal, distinct from the 2 of a usage error.
            EXPECT_EQ(refused.exitCode, 1) << c.what;
            EXPECT_TRUE(refused.errors.startsWith(
                QStringLiteral("calvento-mkdb：%1“%2”已经存在，没有改动：").arg(c.called, c.file)))
                << c.what << ": " << refused.errors.toStdString();
            EXPECT_TRUE(refused.errors.contains(QStringLiteral("请在 --out 后写一个还不存在的文件名")))
                << c.what << ": " << refused.errors.toStdString();
            EXPECT_FALSE(holdsEnglishSentence(refused.errors)) << c.what << ": " << refused.errors.toStdString();
            EXPECT_EQ(sha256Of(c.file), before) << c.what;
            // The surrounding folder's own time catches a temporary file made beside the target
            // and removed again.
            EXPECT_EQ(folderState(around), folderBefore) << c.what;
            EXPECT_EQ(folderState(c.file), contentBefore) << c.what;
        }
    }
}

TEST_F(SchemaToolTest, AnSqlFolderNamedOnTheCommandLineIsUsedInstead)
{
    const QString moved = elsewhere.filePath("sql");
    // Moving db away leaves the tool with no SQL beside it, so its default lookup must fail.
    ASSERT_TRUE(QDir().rename(program.filePath("db"), moved));

    const ToolRun missing = run({"--out", elsewhere.filePath("a.mdb")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errors.startsWith(QStringLiteral("calvento-mkdb："))) << missing.errors.toStdString();
    // The refusal names the missing default folder and the --sql option, and no file is made.
    EXPECT_TRUE(missing.errors.contains(program.filePath("db"))) << missing.errors.toStdString();
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("--sql"))) << missing.errors.toStdString();
    EXPECT_FALSE(holdsEnglishSentence(missing.errors)) << missing.errors.toStdString();
    EXPECT_FALSE(QFile::exists(elsewhere.filePath("a.mdb")));

    const QString made = elsewhere.filePath("b.mdb");
    // The moved folder, named with --sql, makes a complete database at the same version.
    const ToolRun named = run({"--sql", moved, "--out", made});
    ASSERT_EQ(named.exitCode, 0) << named.errors.toStdString();
    EXPECT_NEAR(versionOf(platform::DatabaseLocation::sqliteFile(made)), 8.6, 1e-9);
}

TEST_F(SchemaToolTest, UsageIsToldInChinese)
{
    // An unknown option gives exit code 2 and starts the usage text.
    const ToolRun result = run({"--what"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.errors.startsWith(QStringLiteral("用法："))) << result.errors.toStdString();
}

class SchemaToolServerTest : public SchemaToolTest {
protected:
    void SetUp() override
    {
        // Skips when no test server is configured, and then the base SetUp does not run.
        if (TestEnvironment::testServer().isEmpty())
            GTEST_SKIP() << "needs a database server (CALVENTO_TEST_SERVER)";
        SchemaToolTest::SetUp();
    }
    void TearDown() override
    {
        // Drops every database this test made. FORCE ends any connections still open to it, so a
        // leftover connection cannot block the drop.
        for (const QString &name : made)
            onMaintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
    static void onMaintenance(const QString &sql)
    {
        platform::Database maintenance;
        // Maintenance runs on the postgres database, because a database cannot be created or
        // dropped while connected to it.
        maintenance.open(platform::DatabaseLocation::server(TestEnvironment::serverConnection("postgres")));
        maintenance.executeScript(sql);
    }
    // An empty database of this test process, as the statement makes it.
    QString createDatabase(const QString &suffix, const QString &options)
    {
        // The process id keeps names apart between test processes sharing one server, for example
        // mkdb_4321_filled.
        const QString name = QStringLiteral("mkdb_%1_%2").arg(QCoreApplication::applicationPid()).arg(suffix);
        // template0 lets the encoding and collation differ from those of the server's default
        // template.
        onMaintenance(QStringLiteral("CREATE DATABASE %1 %2 TEMPLATE template0").arg(name, options));
        made << name;
        return name;
    }
    QStringList made;
};

TEST_F(SchemaToolServerTest, FillsAnEmptyDatabaseOnceAndRefusesInChineseWithTheStepToTake)
{
    // UTF8 with C collation and C ctype is the setting the tool fills.
    const QString name = createDatabase("filled", "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    const QString connection = TestEnvironment::serverConnection(name);
    const ToolRun filled = run({"--server", connection});
    ASSERT_EQ(filled.exitCode, 0) << filled.errors.toStdString();
    EXPECT_NEAR(versionOf(platform::DatabaseLocation::server(connection)), 8.6, 1e-9);

    // A SQL_ASCII database, which the tool must refuse and leave empty.
    const QString otherCollation = createDatabase("latin", "ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C'");
    struct Case {
        const char *what;
        QString database;
        QString says;
        QString step;
    } cases[] = {
        {"a database already filled", name, QStringLiteral("数据库“%1”中已经有").arg(name),
         QStringLiteral("    CREATE DATABASE %1_new OWNER calvento ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' "
                        "TEMPLATE template0;")
             .arg(name)},
        {"another encoding", otherCollation,
         QStringLiteral("数据库“%1”的编码是 SQL_ASCII、排序规则是 C，没有填充").arg(otherCollation),
         QStringLiteral("    DROP DATABASE %1;\n    CREATE DATABASE %1 OWNER calvento ENCODING 'UTF8' "
                        "LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;")
             .arg(otherCollation)},
    };
    for (const Case &c : cases) {
        // Running again on the filled database must refuse rather than fill it a second time.
        const ToolRun refused = run({"--server", TestEnvironment::serverConnection(c.database)});
        EXPECT_EQ(refused.exitCode, 1) << c.what;
        EXPECT_TRUE(refused.errors.startsWith(QStringLiteral("calvento-mkdb：") + c.says))
            << c.what << ": " << refused.errors.toStdString();
        // Each refusal carries the SQL to run, indented. The English check therefore looks only at
        // the sentences around that SQL.
        EXPECT_TRUE(refused.errors.contains(c.step)) << c.what << ": " << refused.errors.toStdString();
        EXPECT_FALSE(holdsEnglishSentence(sentencesOf(refused.errors))) << c.what << ": " << refused.errors.toStdString();
    }
    platform::Database untouched;
    untouched.open(platform::DatabaseLocation::server(TestEnvironment::serverConnection(otherCollation)));
    // The refused database still has no tables.
    EXPECT_TRUE(untouched.tableNames().isEmpty());
}

TEST_F(SchemaToolServerTest, AServerItCannotReachIsNamedWithTheCause)
{
    const QString server = TestEnvironment::serverConnection("hrms");
    // Takes the host from the configured connection: "host=db port=5432 …" gives "db".
    const QString host = server.section("host=", 1).section(u' ', 0, 0);
    // Port 1 on a host that exists, where the test expects no server to answer.
    const ToolRun result = run({"--server", QStringLiteral("host=%1 port=1 dbname=hrms").arg(host)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.startsWith(QStringLiteral("calvento-mkdb：无法连接到数据库服务器 %1:1：").arg(host)))
        << result.errors.toStdString();
    // libpq's own words follow on the next line.
    EXPECT_GE(result.errors.trimmed().count(u'\n'), 1) << result.errors.toStdString();
}

// The causes of a refused login that point at the password file, as at the
// program's start: on a server of the test's own whose role calvento_pw must
// give a password.
class SchemaToolPasswordTest : public SchemaToolTest {
protected:
    // A fixed password, also checked never to appear in the tool's output.
    static inline const QString kPassword = QStringLiteral("Tool-Secret-2291");

    static void SetUpTestSuite()
    {
        // The server starts once for the suite. If it cannot start, skipReason holds the cause and
        // each test skips.
        server() = testing_support::throwawayServerWith(QStringLiteral("hrms"), skipReason());
        if (!server())
            return;
        // Adds the password role, then a database named theirs owned by it, which the password
        // file names.
        server()->addPasswordRole(kPassword);
        platform::Database maintenance;
        maintenance.open(platform::DatabaseLocation::server(server()->connection()));
        maintenance.executeScript(QStringLiteral("CREATE DATABASE theirs OWNER %1 ENCODING 'UTF8' LC_COLLATE 'C' "
                                                 "LC_CTYPE 'C' TEMPLATE template0")
                                      .arg(ThrowawayServer::passwordRole()));
    }
    // Stops the throw-away server after the suite's last test.
    static void TearDownTestSuite() { server().reset(); }
    void SetUp() override
    {
        if (!server())
            GTEST_SKIP() << skipReason().toStdString();
        SchemaToolTest::SetUp();
    }
    // Function-local statics keep the suite's server and skip reason shared between the static
    // suite hooks and the tests.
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
};

TEST_F(SchemaToolPasswordTest, APasswordFileThatDoesNotServeTheConnectionIsNamed)
{
    const QString where = server()->socketFolder() + u':' + QString::number(ThrowawayServer::port());
    const QString user = ThrowawayServer::passwordRole();
    // The first case connects to hrmz, which the file's line for theirs does not cover. The second
    // makes the file readable by group and others, and libpq does not use such a file. The third
    // should connect and fill.
    struct Case {
        const char *what;
        const char *database; // the one the connection names
        QByteArray line;      // the password file's line
        bool othersMayRead;   // the password file's mode is 644
        const char *cause;    // %1 server as host:port, %2 user, %3 database, %4 password file; empty: it fills
        const char *also;
    } cases[] = {
        {"a password for another database", "hrmz", "*:*:theirs:calvento_pw:" + kPassword.toUtf8(), false,
         "数据库服务器 %1 要求用户“%2”为数据库“%3”提供密码，但没有在 %4 中找到这个连接的密码。",
         "%4 中的一行要服务器、端口、数据库和用户四项都与连接设置相符才会被使用"},
        {"a password file others may read", "theirs", "*:*:theirs:calvento_pw:" + kPassword.toUtf8(), true,
         "数据库服务器 %1 要求用户“%2”为数据库“%3”提供密码，但密码文件 %4 的权限允许其他用户读取，",
         "请执行 chmod 600 %4，然后再试。"},
        {"the line that serves it", "theirs", "*:*:theirs:calvento_pw:" + kPassword.toUtf8(), false, "", ""},
    };
    for (const Case &c : cases) {
        const QString passwordFile = elsewhere.filePath("pgpass");
        {
            QFile file(passwordFile);
            // Truncate rewrites the file for each case, so one case's line or mode does not carry
            // into the next.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.what;
            file.write(c.line + '\n');
            // Owner read and write only, plus group and other read for the case that tests a
            // readable file.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                | (c.othersMayRead ? QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                   : QFileDevice::Permissions()));
        }
        const QString database = QString::fromUtf8(c.database);
        const QString connection = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                       .arg(server()->socketFolder())
                                       .arg(ThrowawayServer::port())
                                       .arg(user, database);
        // PGPASSFILE points libpq at the test's file instead of the user's own.
        const ToolRun result = run({"--server", connection}, {"PGPASSFILE=" + passwordFile});
        // An empty cause marks the case expected to succeed.
        if (!*c.cause) {
            EXPECT_EQ(result.exitCode, 0) << c.what << ": " << result.errors.toStdString();
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << c.what;
        // Replaces %1 to %4 with the host:port, user, database and password file, as the case's
        // texts use them.
        auto filledIn = [&](const char *text) {
            return QString::fromUtf8(text)
                .replace("%1", where)
                .replace("%2", user)
                .replace("%3", database)
                .replace("%4", passwordFile);
        };
        // libpq may warn in its own words first.
        const QString said = result.errors.mid(result.errors.indexOf(QStringLiteral("calvento-mkdb：")));
        // Text before the tool's prefix, such as a libpq warning, is cut off first, so the message
        // must start right after the prefix.
        EXPECT_TRUE(said.startsWith(QStringLiteral("calvento-mkdb：") + filledIn(c.cause)))
            << c.what << ": " << result.errors.toStdString();
        const QString firstLine = said.section(u'\n', 0, 0);
        // The hint must stand on the same first line as the cause.
        EXPECT_TRUE(firstLine.contains(filledIn(c.also))) << c.what << ": " << result.errors.toStdString();
        EXPECT_FALSE(holdsEnglishSentence(firstLine)) << c.what << ": " << result.errors.toStdString();
        // The password is never echoed in the errors.
        EXPECT_FALSE(result.errors.contains(kPassword)) << c.what;
    }
}

} // namespace
