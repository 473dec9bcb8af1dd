#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "platform/db/sql_parameters.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.databasePath());
        db.execute("CREATE TABLE tProbe (iID INTEGER PRIMARY KEY, sName TEXT COLLATE NOCASE, bOn INTEGER, fAmount REAL)");
    }
    TestEnvironment env;
    Database db;
};

TEST(SqlParameters, PlaceholdersOutsideQuotesAndBracketsBecomePositional)
{
    struct Case {
        const char *sql;
        const char *positional;
        QStringList names;
    } cases[] = {
        {"select * from t where a=:A and b=:bee", "select * from t where a=? and b=?", {"a", "bee"}},
        {"select '12:30', [x:y] from t where c=:Name", "select '12:30', [x:y] from t where c=?", {"name"}},
        {"update t set v=:Val where k=:val", "update t set v=? where k=?", {"val", "val"}},
        {"select \"a:b\" from t", "select \"a:b\" from t", {}},
        {"select 1", "select 1", {}},
    };
    for (const Case &c : cases) {
        const ParsedStatement p = parseNamedParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.positionalSql, QString::fromUtf8(c.positional)) << c.sql;
        EXPECT_EQ(p.parameterNames, c.names) << c.sql;
    }
}

TEST_F(DatabaseTest, ParametersMatchRegardlessOfCaseAndAMissingOneIsAnError)
{
    Query q(db);
    q.setSql("INSERT INTO tProbe (iID, sName) VALUES (:Id, :NAME)");
    q.bind("id", 1).bind("name", QStringLiteral("张三"));
    EXPECT_EQ(q.execute(), 1);

    q.setSql("SELECT sName FROM tProbe WHERE iID=:ID");
    q.bind(":id", 1);
    q.open();
    ASSERT_FALSE(q.isEmpty());
    EXPECT_EQ(q.asString("SNAME"), QStringLiteral("张三"));

    q.setSql("SELECT sName FROM tProbe WHERE iID=:ID and sName=:Other");
    q.bind("id", 1);
    EXPECT_THROW(q.open(), DbError);
}

TEST_F(DatabaseTest, BooleansAreStoredAsMinusOneAndZeroSoTrueSortsFirst)
{
    Query q(db);
    q.setSql("INSERT INTO tProbe (iID, bOn) VALUES (:id, :on)");
    q.bind("id", 1).bind("on", false);
    q.execute();
    q.setSql("INSERT INTO tProbe (iID, bOn) VALUES (:id, :on)");
    q.bind("id", 2).bind("on", true);
    q.execute();
    q.setSql("SELECT iID, bOn FROM tProbe ORDER BY bOn");
    q.open();
    EXPECT_EQ(q.asInt("iID"), 2);
    EXPECT_EQ(q.asInt("bOn"), -1);
    EXPECT_TRUE(q.asBool("bOn"));
}

TEST_F(DatabaseTest, TextComparesWithoutRegardToCase)
{
    db.execute("INSERT INTO tProbe (iID, sName) VALUES (1, 'Admin'), (2, '11010119800101123x')");
    EXPECT_EQ(db.scalar("SELECT iID FROM tProbe WHERE sName=:n", {{"n", "ADMIN"}}).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT iID FROM tProbe WHERE sName=:n", {{"n", "11010119800101123X"}}).toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe WHERE sName LIKE 'adm%'").toInt(), 1);
}

TEST_F(DatabaseTest, NullReadsAsZeroOrEmptyAndMaxOfAnEmptyTableAsZero)
{
    Query q(db);
    q.setSql("SELECT Max(iID) AS MaxFieldName, Max(sName) AS s FROM tProbe");
    q.open();
    EXPECT_TRUE(q.isNull("MaxFieldName"));
    EXPECT_EQ(q.asInt("MaxFieldName"), 0);
    EXPECT_EQ(q.asString("s"), QString());
}

TEST_F(DatabaseTest, ANullTextIsStoredAsAnEmptyTextAndOnlyAnEmptyValueAsNull)
{
    db.execute("INSERT INTO tProbe (iID, sName) VALUES (99, NULL)");
    const QVariant readFromNull = db.scalar("SELECT sName FROM tProbe WHERE iID=99");
    const struct {
        const char *how;
        QVariant value;
        const char *stored; // '[' || sName || ']', or "NULL"
    } cases[] = {
        {"a null text", QString(), "[]"},
        {"an empty text", QStringLiteral(""), "[]"},
        {"a text", QStringLiteral("a"), "[a]"},
        {"an empty value", QVariant(), "NULL"},
        {"a value read from a NULL column", readFromNull, "NULL"},
    };
    int id = 0;
    auto stored = [&](int key) {
        const QVariant v = db.scalar("SELECT COALESCE('[' || sName || ']', 'NULL') FROM tProbe WHERE iID=:id",
                                     {{"id", key}});
        return v.toString();
    };
    for (const auto &c : cases) {
        Query q(db);
        q.setSql("INSERT INTO tProbe (iID, sName) VALUES (:id, :name)");
        q.bind("id", ++id).bind("name", c.value);
        q.execute();
        EXPECT_EQ(stored(id), c.stored) << "Query: " << c.how;

        db.execute("INSERT INTO tProbe (iID, sName) VALUES (:id, :name)", {{"id", ++id}, {"name", c.value}});
        EXPECT_EQ(stored(id), c.stored) << "Database::execute: " << c.how;

        PreparedStatement p(db, "INSERT INTO tProbe (iID, sName) VALUES (:id, :name)");
        p.bind("id", ++id).bindAt(p.position("name"), c.value).execute();
        EXPECT_EQ(stored(id), c.stored) << "PreparedStatement: " << c.how;
    }
    // A later comparison with '' finds the rows written from a null text.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe WHERE sName=''").toInt(), 6);
}

TEST_F(DatabaseTest, AnEngineErrorCarriesTheEngineText)
{
    try {
        db.execute("SELECT nothere FROM tProbe");
        FAIL() << "no error raised";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.engineText().contains("nothere")) << e.engineText().toStdString();
    }
}

TEST_F(DatabaseTest, AFailedTransactionLeavesNothingAndNestedLevelsRollBackAlone)
{
    try {
        Transaction t(db);
        db.execute("INSERT INTO tProbe (iID) VALUES (1)");
        db.execute("INSERT INTO tProbe (iID) VALUES (1)"); // duplicate key
        t.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe").toInt(), 0);
    EXPECT_EQ(db.transactionDepth(), 0);

    {
        Transaction outer(db);
        db.execute("INSERT INTO tProbe (iID) VALUES (1)");
        {
            Transaction inner(db);
            db.execute("INSERT INTO tProbe (iID) VALUES (2)");
        } // not committed
        outer.commit();
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(iID) FROM tProbe").toString(), "1");
}

TEST_F(DatabaseTest, AFailedCommitIsRolledBackAndLeavesTheConnectionUsable)
{
    // A deferred constraint makes COMMIT itself fail while the transaction stays open.
    db.execute("PRAGMA foreign_keys=ON");
    db.execute("CREATE TABLE tParent (iID INTEGER PRIMARY KEY)");
    db.execute("CREATE TABLE tChild (iID INTEGER PRIMARY KEY, iParent INTEGER "
               "REFERENCES tParent(iID) DEFERRABLE INITIALLY DEFERRED)");
    QString engineText;
    try {
        Transaction t(db);
        db.execute("INSERT INTO tProbe (iID) VALUES (7)");
        db.execute("INSERT INTO tChild (iID, iParent) VALUES (1, 99)");
        t.commit();
    } catch (const DbError &e) {
        engineText = e.engineText();
    }
    EXPECT_TRUE(engineText.contains("FOREIGN KEY", Qt::CaseInsensitive)) << engineText.toStdString();
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe").toInt(), 0);

    {
        Transaction t(db);
        db.execute("INSERT INTO tProbe (iID) VALUES (8)");
        t.commit();
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(iID) FROM tProbe").toString(), "8");
}

TEST_F(DatabaseTest, AFailingStatementInNestedLevelsLeavesTheOuterCommitWhole)
{
    {
        Transaction outer(db);
        db.execute("INSERT INTO tProbe (iID) VALUES (1)");
        {
            Transaction middle(db);
            db.execute("INSERT INTO tProbe (iID) VALUES (2)");
            try {
                Transaction inner(db);
                db.execute("INSERT INTO tProbe (iID) VALUES (3)");
                db.execute("INSERT INTO tProbe (iID) VALUES (1)"); // duplicate key
                inner.commit();
            } catch (const DbError &) {
            }
            EXPECT_EQ(db.transactionDepth(), 2);
            middle.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(db.scalar("SELECT group_concat(iID) FROM (SELECT iID FROM tProbe ORDER BY iID)").toString(), "1,2");
}

TEST_F(DatabaseTest, OldEngineFunctionsAreAvailableToStatementText)
{
    struct Case {
        const char *expr;
        QVariant expected;
    } cases[] = {
        {"Len('工资abc')", 5},
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Nz(NULL, 7)", 7},
        {"Val(' 12.5kg')", 12.5},
        {"Int(-2.5)", -3.0},
        {"Fix(-2.5)", -2.0},
        {"IIf(1>2, 'a', 'b')", "b"},
        {"UCase('ab')", "AB"},
        {"InStr('abcabc', 'CA')", 3},
        {"CInt(2.5)", 2},
    };
    for (const Case &c : cases) {
        const QVariant v = db.scalar(QStringLiteral("SELECT %1").arg(c.expr));
        EXPECT_EQ(v.toString(), c.expected.toString()) << c.expr;
    }
}

TEST_F(DatabaseTest, ClientSideSortAndNavigation)
{
    db.execute("INSERT INTO tProbe (iID, sName, fAmount) VALUES (1, 'b', 10), (2, 'a', 2.5), (3, 'C', 7)");
    Query q(db);
    q.setSql("SELECT * FROM tProbe");
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    q.sortBy("fAmount", true);
    QStringList order;
    for (q.first(); !q.eof(); q.next())
        order << q.asString("sName");
    EXPECT_EQ(order, QStringList({"b", "C", "a"}));
    q.sortBy("sName", false);
    q.last();
    EXPECT_EQ(q.asString("sName"), "C");
}

TEST(DatabaseOpen, AMissingFileOrAFileThatIsNoDatabaseIsRefused)
{
    TestEnvironment env;
    Database db;
    EXPECT_THROW(db.open(env.filePath("absent.mdb")), DbError);
    QFile junk(env.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(db.open(env.filePath("junk.mdb")), DbError);
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(QFile::exists(env.filePath("absent.mdb")));
}

} // namespace
