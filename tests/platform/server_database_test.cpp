// What only a database server does: connections that break, the schema tool
// filling an empty database, and where "program.ini" says the database is.
#include "platform/db/database.h"
#include "platform/db/database_builder.h"
#include "platform/db/database_location.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"
#include "support/test_environment.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

QString sqlDir() { return testing_support::sqlFolder(); }

TEST(DatabaseLocationFromIni, AFileUnlessTheIniNamesAServer)
{
    struct Case {
        const char *what;
        QStringList lines;
        bool server;
        QString connection;
    } cases[] = {
        {"no file", {}, false, {}},
        {"another driver", {"[Database]", "Driver=sqlite", "Host=db1"}, false, {}},
        {"a connection string", {"[Database]", "Driver=postgresql", "Connection=\"host=db1 port=5433 dbname=hr\""},
         true, "host=db1 port=5433 dbname=hr"},
        {"single keys", {"[Database]", "Driver=PostgreSQL", "Host=db1", "Database=hr", "User=zhang san"},
         true, "host=db1 dbname=hr user='zhang san'"},
        {"a service", {"[Database]", "Driver=postgresql", "Service=calvento"}, true, "service=calvento"},
    };
    // Each case gets its own temporary folder, so an ini from an earlier case can never be read.
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString ini = dir.filePath("program.ini");
        // No lines means no file at all, which must fall back to the file location.
        if (!c.lines.isEmpty()) {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.lines.join('\n').toUtf8() + '\n');
        }
        // The second argument is the file expected whenever the ini does not name a server; the
        // driver name is matched without regard to case, and a value with a space comes back
        // single-quoted.
        const DatabaseLocation location = readDatabaseLocation(ini, dir.filePath("HRMS.mdb"));
        EXPECT_EQ(location.isServer(), c.server) << c.what;
        if (c.server)
            EXPECT_EQ(location.connection, c.connection) << c.what;
        else
            EXPECT_EQ(location.file, dir.filePath("HRMS.mdb")) << c.what;
    }
}

TEST(ServerSchema, OnlyTheEnginesWordsOutsideQuotesAndCommentsChange)
{
    // AUTOINCREMENT is dropped, TEXT COLLATE NOCASE becomes citext, REAL becomes double precision
    // and BLOB becomes bytea; the same words in a quoted default or after "--" stay as written.
    EXPECT_EQ(translateSchemaForServer("CREATE TABLE t (\n  iID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                       "  iKey INTEGER PRIMARY KEY, iOther INTEGER,\n"
                                       "  sName TEXT COLLATE NOCASE, -- REAL stays in a comment\n"
                                       "  fValue REAL, gPhoto BLOB, sNote TEXT COLLATE NOCASE DEFAULT 'REAL');"),
              QString("CREATE TABLE t (\n  iID INTEGER PRIMARY KEY,\n"
                      "  iKey INTEGER PRIMARY KEY, iOther INTEGER,\n"
                      "  sName citext, -- REAL stays in a comment\n"
                      "  fValue double precision, gPhoto bytea, sNote citext DEFAULT 'REAL');"));
    // Only Int followed by "(" (spaces allowed between) is quoted as "int"; a qualified column
    // e.int, a quoted string and other functions keep their text.
    EXPECT_EQ(adaptStatementForServer("SELECT Int(f), e.int, 'Int(1)', print(2), INT (3) FROM t"),
              QString("SELECT \"int\"(f), e.int, 'Int(1)', print(2), \"int\" (3) FROM t"));
}

// A LIKE on a case-insensitive column becomes ILIKE on its text (the same
// match, which an index over the text serves); every other LIKE, and words
// in quotes, stay as written.
TEST(ServerSchema, LikeOnACaseInsensitiveColumnIsSpelledAsILikeOnItsText)
{
    // Names are given in lower case, yet sDeptNo and sName in the statements match them, so the
    // lookup ignores case.
    const QSet<QString> columns{"sdeptno", "sname"};
    const struct {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT * FROM t WHERE sDeptNo LIKE :Dept", "SELECT * FROM t WHERE sDeptNo::text ILIKE :Dept"},
        {"SELECT * FROM t e WHERE e.sDeptNo like '01%' AND sDate LIKE :Y",
         "SELECT * FROM t e WHERE e.sDeptNo::text ILIKE '01%' AND sDate LIKE :Y"},
        {"SELECT 1 FROM t WHERE (sName NOT LIKE :p OR Int(x)>0)",
         "SELECT 1 FROM t WHERE (sName::text NOT ILIKE :p OR \"int\"(x)>0)"},
        {"SELECT 'sName LIKE x', \"sName\" LIKE :p, Lower(sName) LIKE :p FROM t",
         "SELECT 'sName LIKE x', \"sName\" LIKE :p, Lower(sName) LIKE :p FROM t"},
        {"SELECT * FROM t WHERE sName  LIKE\n:p", "SELECT * FROM t WHERE sName::text  ILIKE\n:p"},
        {"SELECT 1 FROM t WHERE :sName LIKE sDeptNo || '%'", "SELECT 1 FROM t WHERE :sName LIKE sDeptNo || '%'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(adaptStatementForServer(c.sql, columns), QString::fromUtf8(c.expected));
    }
    // Without a column set no LIKE is changed.
    EXPECT_EQ(adaptStatementForServer("SELECT * FROM t WHERE sDeptNo LIKE :Dept"),
              QString("SELECT * FROM t WHERE sDeptNo LIKE :Dept"));
}

class ServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skips before opening, so no connection is tried when no server is configured.
        if (!env.onServer())
            GTEST_SKIP() << "needs a database server (CALVENTO_TEST_SERVER)";
        db.open(env.location());
    }
    // Runs on the "postgres" database, since PostgreSQL cannot create from or drop a database
    // while connected to that database.
    void onMaintenance(const QString &sql)
    {
        Database maintenance;
        maintenance.open(DatabaseLocation::server(TestEnvironment::serverConnection("postgres")));
        maintenance.executeScript(sql);
    }

    TestEnvironment env;
    Database db;
};

TEST_F(ServerDatabaseTest, AConnectionTheServerEndedIsMadeAgainByTheNextStatement)
{
    // A second connection ends db's server process, since the statement that ends it cannot run on
    // the connection it ends.
    Database other;
    other.open(env.location());
    auto endConnection = [&] {
        // Read again on every call, so a later call ends the process that db connected to afresh.
        const int pid = db.scalar("SELECT pg_backend_pid()").toInt();
        // Waits (up to 10 s) until the server process has ended.
        other.scalar("SELECT pg_terminate_backend(:pid, 10000)", {{"pid", pid}});
    };
    endConnection();
    // The first statement after the loss must succeed by connecting again.
    EXPECT_GT(db.scalar("SELECT count(*) FROM sthrmsSerial").toInt(), 0);

    // A transaction loses its work with the connection: it ends with the
    // loss, without a second failure, and the next statement connects again.
    const int before = db.scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=1").toInt();
    try {
        Transaction t(db);
        db.execute("UPDATE sthrmsSerial SET iValue=iValue+1 WHERE iTypeId=1");
        endConnection();
        // This statement meets the lost connection and throws, so commit is never reached.
        db.execute("UPDATE sthrmsSerial SET iValue=iValue+1 WHERE iTypeId=1");
        t.commit();
        FAIL() << "no error raised";
    } catch (const DbError &e) {
        EXPECT_EQ(e.failure(), platform::EngineFailure::ConnectionLost);
    }
    // Zero depth shows the transaction ended with the loss, leaving nothing open to roll back
    // twice.
    EXPECT_EQ(db.transactionDepth(), 0);
    // The first UPDATE was lost with the connection, so the counter keeps its earlier value.
    EXPECT_EQ(db.scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=1").toInt(), before);
}

TEST_F(ServerDatabaseTest, AServerIsRefusedWithItsOwnText)
{
    Database nowhere;
    try {
        nowhere.open(DatabaseLocation::server(TestEnvironment::serverConnection("calvento_no_such_database")));
        FAIL() << "opened a database that does not exist";
    } catch (const DbError &e) {
        // The server's own message names the database it could not find.
        EXPECT_TRUE(e.engineText().contains("calvento_no_such_database")) << e.engineText().toStdString();
    }
    // A failed open leaves the object closed.
    EXPECT_FALSE(nowhere.isOpen());
}

TEST_F(ServerDatabaseTest, TheSchemaToolFillsOnlyAnEmptyUtf8DatabaseInTheCOrder)
{
    // Takes the text after the last "dbname=", so the connection must end with the database name:
    // "host=h dbname=t" gives "t_made".
    const QString name = env.location().connection.section("dbname=", -1) + "_made";
    // template0 with UTF8 and C ordering gives the empty database the tool accepts.
    onMaintenance(QString("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").arg(name));
    const QString connection = TestEnvironment::serverConnection(name);
    buildServerDatabase(sqlDir(), connection);
    {
        Database made;
        made.open(DatabaseLocation::server(connection));
        // A seeded value, checked to confirm the scripts in sqlDir were run.
        EXPECT_NEAR(made.scalar("SELECT fValue FROM sthrmsBaseInfo WHERE iType=28").toDouble(), 8.6, 1e-9);
        EXPECT_TRUE(made.columnExists("stCountSalary", "fSecRate"));
        // The automatic numbering goes on after the seeded rows.
        made.execute("INSERT INTO stIni (sUserId, iTypeID) VALUES ('x', 1)");
        EXPECT_EQ(made.scalar("SELECT count(DISTINCT iIniID) FROM stIni").toInt(),
                  made.scalar("SELECT count(*) FROM stIni").toInt());
    }
    try {
        // The database now holds tables, so a second fill must be refused.
        buildServerDatabase(sqlDir(), connection);
        FAIL() << "filled a database twice";
    } catch (const DbError &e) {
        // The engine text carries the tool's own refusal message.
        EXPECT_TRUE(e.engineText().contains("中已经有")) << e.engineText().toStdString();
    }
    onMaintenance(QString("DROP DATABASE %1 WITH (FORCE)").arg(name));

    // The same setup with C.utf8 ordering must be refused, since only the C order is accepted.
    onMaintenance(QString("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C.utf8' LC_CTYPE 'C.utf8' "
                          "TEMPLATE template0")
                      .arg(name + "_l"));
    EXPECT_THROW(buildServerDatabase(sqlDir(), TestEnvironment::serverConnection(name + "_l")), DbError);
    onMaintenance(QString("DROP DATABASE %1 WITH (FORCE)").arg(name + "_l"));
}

TEST_F(ServerDatabaseTest, EveryColumnHasOneOfTheFourTypesAndEveryTextIgnoresCase)
{
    Query q(db);
    q.setSql("SELECT table_name, column_name, udt_name FROM information_schema.columns "
             "WHERE table_schema = current_schema()");
    q.open();
    // More than 400 columns guards against a nearly empty schema passing the checks below.
    ASSERT_GT(q.recordCount(), 400);
    const QStringList allowed = {"citext", "int4", "float8", "bytea"};
    for (q.first(); !q.eof(); q.next()) {
        const QString where = q.asString("table_name") + "." + q.asString("column_name");
        EXPECT_TRUE(allowed.contains(q.asString("udt_name"))) << where.toStdString() << " " << q.asString("udt_name").toStdString();
        // Every column whose name begins with "s" must be citext.
        if (q.asString("column_name").startsWith("s")) {
            EXPECT_EQ(q.asString("udt_name"), "citext") << where.toStdString();
        }
    }
}

TEST_F(ServerDatabaseTest, VacuumKeepsTheDataAndTheConnection)
{
    db.execute("DELETE FROM stIni");
    // Vacuum runs after a delete and must leave both the data and the open connection.
    db.vacuumServer();
    EXPECT_TRUE(db.isOpen());
    EXPECT_GT(db.scalar("SELECT count(*) FROM sthrmsBaseInfo").toInt(), 0);
}

} // namespace
