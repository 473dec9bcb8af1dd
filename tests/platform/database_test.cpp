/*
 * Exercises the database layer on whichever engine TestEnvironment picks, a file or a server. It
 * covers named-parameter parsing, binding that ignores case, how booleans, nulls and texts are
 * stored, the old engine functions, sorting on the client, nested transactions, refused opens, and
 * whether a write counts as landed. DatabaseTest opens the environment's location and creates
 * tProbe in SetUp, so each fixture test starts with that empty table. Query, PreparedStatement and
 * Database::execute/scalar all accept named parameters. A Transaction that goes out of scope
 * without commit is rolled back, and levels nest. Expected results differ between file and server
 * only where isServer() is checked.
 */
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"
#include "platform/db/sql_parameters.h"
#include "support/read_only_path.h"
#include "support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.location());
        // Written as the schema under db/ is, translated as the schema tool does.
        const QString table =
            "CREATE TABLE tProbe (iID INTEGER PRIMARY KEY, sName TEXT COLLATE NOCASE, bOn INTEGER, fAmount REAL)";
        // The server receives the same statement after translation, so both engines start with the
        // same four columns and the NOCASE text column.
        db.executeScript(db.isServer() ? translateSchemaForServer(table) : table);
    }
    QStringList column(const QString &sql)
    {
        // Reads column 0 of every row as text, from first() until eof(); an empty result gives an
        // empty list.
        Query q(db);
        q.setSql(sql);
        q.open();
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.value(0).toString();
        return values;
    }
    TestEnvironment env;
    Database db;
};

// Each :name outside quotes, double quotes and brackets becomes ?, and its name is listed in
// lowercase, in order of appearance. A name used twice is listed twice: :Val and :val both give
// "val".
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
    // The placeholders :Id and :NAME are bound as "id" and "name", because matching ignores case.
    q.bind("id", 1).bind("name", QStringLiteral("张三"));
    EXPECT_EQ(q.execute(), 1);

    q.setSql("SELECT sName FROM tProbe WHERE iID=:ID");
    // A leading colon in the bound name is accepted too.
    q.bind(":id", 1);
    q.open();
    ASSERT_FALSE(q.isEmpty());
    // Field names passed to asString also ignore case: "SNAME" reads sName.
    EXPECT_EQ(q.asString("SNAME"), QStringLiteral("张三"));

    q.setSql("SELECT sName FROM tProbe WHERE iID=:ID and sName=:Other");
    q.bind("id", 1);
    // :Other has no value, so open throws instead of running the statement.
    EXPECT_THROW(q.open(), DbError);
}

// true is stored as -1 and false as 0, so an ascending ORDER BY bOn puts row 2 (-1) first.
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
    // The second text ends in a lowercase x; the later lookup with an uppercase X still finds it.
    db.execute("INSERT INTO tProbe (iID, sName) VALUES (1, 'Admin'), (2, '11010119800101123x')");
    EXPECT_EQ(db.scalar("SELECT iID FROM tProbe WHERE sName=:n", {{"n", "ADMIN"}}).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT iID FROM tProbe WHERE sName=:n", {{"n", "11010119800101123X"}}).toInt(), 2);
    // The NOCASE column makes =, LIKE and IN ignore letter case, for literal and bound values
    // alike; '%23X' matches the text that ends in 23x.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe WHERE sName LIKE 'adm%'").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe WHERE sName LIKE :p", {{"p", "%23X"}}).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe WHERE sName IN ('admin', 'x')").toInt(), 1);
}

TEST_F(DatabaseTest, MixedChineseAndLatinTextSortsByCodeWithLetterCaseIgnored)
{
    // Digits, an underscore, Latin letters in both cases, and Chinese text.
    const char *names[] = {"b", "张三", "A", "Zed", "李四", "a", "_x", "9", "10", "王五"};
    int id = 0;
    for (const char *name : names)
        db.execute("INSERT INTO tProbe (iID, sName) VALUES (:id, :name)", {{"id", ++id}, {"name", QString::fromUtf8(name)}});
    // Text compares character by character, so "10" sorts before "9". "_x" sorts before "A", so
    // letters compare as lowercase. A and a tie, and iID (3 before 6) decides between them. The
    // Chinese names follow their code points.
    EXPECT_EQ(column("SELECT sName FROM tProbe ORDER BY sName, iID"),
              QStringList({"10", "9", "_x", "A", "a", "b", "Zed", "张三", "李四", "王五"}));
    // 10, 9, _x, A and a lie below 'B'. The expected 4 shows that DISTINCT treats A and a as one
    // value.
    EXPECT_EQ(column("SELECT DISTINCT sName FROM tProbe WHERE sName < 'B' ORDER BY sName").size(), 4);
}

TEST_F(DatabaseTest, ValuesComeBackAsTheirColumnsTypes)
{
    Query q(db);
    q.setSql("INSERT INTO tProbe (iID, sName, bOn, fAmount) VALUES (:id, :name, :on, :amount)");
    // An apostrophe and a backslash must come back unchanged through binding.
    q.bind("id", 7).bind("name", QStringLiteral("O'Brien \\ 王")).bind("on", true).bind("amount", 1234.5678);
    q.execute();
    q.setSql("SELECT iID, sName, bOn, fAmount, fAmount * 2 AS fDouble, iID / 2 AS iHalf FROM tProbe");
    q.open();
    EXPECT_EQ(q.asInt("iID"), 7);
    EXPECT_EQ(q.asString("sName"), QStringLiteral("O'Brien \\ 王"));
    EXPECT_EQ(q.asInt("bOn"), -1);
    EXPECT_DOUBLE_EQ(q.asFloat("fAmount"), 1234.5678);
    EXPECT_DOUBLE_EQ(q.asFloat("fDouble"), 2469.1356);
    EXPECT_EQ(q.asInt("iHalf"), 3); // whole numbers divide as whole numbers
    // Names keep the statement's spelling whatever the engine does with them.
    EXPECT_EQ(q.fields(), QStringList({"iID", "sName", "bOn", "fAmount", "fDouble", "iHalf"}));
}

TEST_F(DatabaseTest, NullReadsAsZeroOrEmptyAndMaxOfAnEmptyTableAsZero)
{
    Query q(db);
    // Max over an empty table is NULL: isNull reports it, asInt gives 0 and asString gives an
    // empty string.
    q.setSql("SELECT Max(iID) AS MaxFieldName, Max(sName) AS s FROM tProbe");
    q.open();
    EXPECT_TRUE(q.isNull("MaxFieldName"));
    EXPECT_EQ(q.asInt("MaxFieldName"), 0);
    EXPECT_EQ(q.asString("s"), QString());
}

TEST_F(DatabaseTest, ANullTextIsStoredAsAnEmptyTextAndOnlyAnEmptyValueAsNull)
{
    db.execute("INSERT INTO tProbe (iID, sName) VALUES (99, NULL)");
    // Row 99 holds NULL, so this is what scalar returns for a NULL column; the last case writes it
    // back.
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
    // '[' || sName || ']' is NULL when sName is NULL, so COALESCE gives "NULL" for a NULL column
    // and the bracketed text otherwise.
    auto stored = [&](int key) {
        const QVariant v = db.scalar("SELECT COALESCE('[' || sName || ']', 'NULL') FROM tProbe WHERE iID=:id",
                                     {{"id", key}});
        return v.toString();
    };
    // Each case is written through three paths, each to its own row, so the ids run from 1 to 15.
    // The null-text and empty-text cases give 2 × 3 = 6 rows holding '', which the final count
    // checks.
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

TEST_F(DatabaseTest, APreparedStatementRunsManyRowsByPlaceAndReadsThemBack)
{
    PreparedStatement insert(db, "INSERT INTO tProbe (iID, sName, bOn, fAmount) VALUES (:id, :name, :on, :amount)");
    // position ignores case and a leading colon; an unknown name gives -1.
    const int id = insert.position("ID"), amount = insert.position(":amount");
    ASSERT_GE(id, 0);
    ASSERT_GE(amount, 0);
    EXPECT_EQ(insert.position("nothing"), -1);
    // Values bound by name stay bound from one execute to the next, so only the id and the amount
    // change for each row.
    insert.bind("name", QStringLiteral("行")).bind("on", true);
    const double amounts[] = {0.1, -2.5e300, 123456789.125, 0.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(insert.bindIntegerAt(id, i + 1).bindFloatAt(amount, amounts[i]).execute(), 1);
    // Row 5 gets an empty QVariant and is stored as NULL; it later reads back as 0.0 with isNull
    // true.
    insert.bindIntegerAt(id, 5).bindAt(amount, QVariant()).execute();
    // A failure carries the engine's text and leaves the statement usable.
    EXPECT_THROW(insert.bindIntegerAt(id, 1).execute(), DbError);
    // Row 1 already exists, which made the call before throw; binding a new id then succeeds on
    // the same statement.
    EXPECT_EQ(insert.bindIntegerAt(id, 6).bindFloatAt(amount, 6).execute(), 1);

    PreparedStatement read(db, "SELECT iID, fAmount, bOn FROM tProbe WHERE iID > :from AND sName=:name ORDER BY iID");
    // Only from is bound and name has no value, so open throws. The next line binds :name through
    // "NAME".
    EXPECT_THROW(read.bind("from", 0).open(), DbError) << "a parameter without a value";
    read.bind("NAME", QStringLiteral("行"));
    for (int pass = 0; pass < 2; ++pass) { // a second run from the start
        // Opening again starts from the first row, so both passes read the same six rows.
        read.open();
        std::vector<double> got;
        std::vector<bool> nulls;
        while (read.next()) {
            got.push_back(read.asFloat(1));
            nulls.push_back(read.isNull(1));
            // Column 2 is bOn, bound true for every row, so it reads -1.
            EXPECT_EQ(read.asInt64(2), -1);
        }
        EXPECT_EQ(got, (std::vector<double>{0.1, -2.5e300, 123456789.125, 0.0, 0.0, 6.0}));
        EXPECT_EQ(nulls, (std::vector<bool>{false, false, false, false, true, false}));
        EXPECT_FALSE(read.next());
    }

    // Texts read back as stored; NULL as empty text.
    db.execute("INSERT INTO tProbe (iID, sName) VALUES (7, NULL)");
    // Row 1 holds text and row 7 holds NULL; asString gives an empty QString for the NULL.
    PreparedStatement names(db, "SELECT sName FROM tProbe WHERE iID IN (1, 7) ORDER BY iID");
    names.open();
    QStringList texts;
    while (names.next())
        texts << names.asString(0);
    EXPECT_EQ(texts, QStringList({QStringLiteral("行"), QString()}));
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
    // The duplicate throws out of execute, and t is destroyed without commit, which undoes the
    // first insert and brings the depth back to 0.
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
            // The inner level is destroyed without commit and undoes only its own row 2; the outer
            // commit keeps row 1.
            Transaction inner(db);
            db.execute("INSERT INTO tProbe (iID) VALUES (2)");
        } // not committed
        outer.commit();
    }
    EXPECT_EQ(column("SELECT iID FROM tProbe ORDER BY iID"), QStringList({"1"}));

    // A failed statement inside a savepoint leaves the outer level usable.
    {
        Transaction outer(db);
        db.execute("INSERT INTO tProbe (iID) VALUES (2)");
        try {
            // The duplicate throws, so inner is destroyed without commit. The outer level then
            // goes on and commits 2 and 3 beside the earlier 1.
            Transaction inner(db);
            db.execute("INSERT INTO tProbe (iID) VALUES (1)"); // duplicate key
            inner.commit();
        } catch (const DbError &) {
        }
        db.execute("INSERT INTO tProbe (iID) VALUES (3)");
        outer.commit();
    }
    EXPECT_EQ(column("SELECT iID FROM tProbe ORDER BY iID"), QStringList({"1", "2", "3"}));
}

TEST_F(DatabaseTest, AFailedCommitIsRolledBackAndLeavesTheConnectionUsable)
{
    // A deferred constraint makes COMMIT itself fail while the transaction stays open.
    if (!db.isServer()) // the server always checks references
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
    // After the failed commit the transaction is gone, and so is tProbe's row 7.
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe").toInt(), 0);

    {
        // The same connection takes a new transaction and commits normally.
        Transaction t(db);
        db.execute("INSERT INTO tProbe (iID) VALUES (8)");
        t.commit();
    }
    EXPECT_EQ(column("SELECT iID FROM tProbe ORDER BY iID"), QStringList({"8"}));
}

TEST_F(DatabaseTest, ACommitAfterAFailedStatementOfTheOutermostLevelIsNeverASilentSuccess)
{
    // A file keeps the transaction and its good rows; the server has ended it
    // without them, so its commit must fail rather than report success.
    bool committed = false;
    try {
        Transaction t(db);
        db.execute("INSERT INTO tProbe (iID) VALUES (1)");
        try {
            db.execute("INSERT INTO tProbe (iID) VALUES (1)"); // duplicate key
        } catch (const DbError &) {
        }
        t.commit();
        committed = true;
    } catch (const DbError &) {
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    // Only a file commits here, and its commit keeps row 1; on the server the commit throws and no
    // row is left.
    EXPECT_EQ(committed, !db.isServer());
    EXPECT_EQ(column("SELECT iID FROM tProbe"), committed ? QStringList({"1"}) : QStringList());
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
            // The inner level undid both of its inserts when it was destroyed, and outer and
            // middle are still open.
            EXPECT_EQ(db.transactionDepth(), 2);
            middle.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    // 3 went with the inner level, and 1 and 2 stay.
    EXPECT_EQ(column("SELECT iID FROM tProbe ORDER BY iID"), QStringList({"1", "2"}));
}

TEST_F(DatabaseTest, OldEngineFunctionsAreAvailableToStatementText)
{
    // Results are compared as text, so the numeric type returned does not matter. Int floors -2.5
    // to -3 while Fix cuts it to -2. CInt(2.5) gives 2 and CLng(3.5) gives 4, so halves round to
    // even. InStr counts from 1 and ignores case. Len counts characters. Val skips spaces inside
    // the number: '- 1 2e1x' gives -120. Nz(fAmount, 0) gives 0 because row 1 has no amount.
    struct Case {
        const char *expr;
        QVariant expected;
    } cases[] = {
        {"Len('工资abc')", 5},
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('工资abc', 2)", "资abc"},
        {"Nz(NULL, 7)", 7},
        {"Nz(fAmount, 0)", 0},
        {"Val(' 12.5kg')", 12.5},
        {"Val('- 1 2e1x')", -120},
        {"Val('abc')", 0},
        {"Int(-2.5)", -3.0},
        {"Fix(-2.5)", -2.0},
        {"Sgn(-0.5)", -1},
        {"Sqr(16)", 4},
        {"IIf(1>2, 'a', 'b')", "b"},
        {"UCase('ab')", "AB"},
        {"LCase('ÄBc')", "äbc"},
        {"InStr('abcabc', 'CA')", 3},
        {"InStr(4, 'abcabc', 'b')", 5},
        {"InStr('abc', 'x')", 0},
        {"CStr(2.5)", "2.5"},
        {"CStr(2.0)", "2"},
        {"CStr(1.5)", "1.5"},
        {"CStr(0.1)", "0.1"},
        {"CStr(12)", "12"},
        {"CStr('1.50')", "1.50"},
        {"CASE WHEN CStr(NULL) IS NULL THEN 1 ELSE 0 END", 1},
        {"CInt(2.5)", 2},
        {"CLng(3.5)", 4},
        {"CDbl('1.25')", 1.25},
    };
    // One row, so each SELECT gives exactly one value.
    db.execute("INSERT INTO tProbe (iID) VALUES (1)");
    for (const Case &c : cases) {
        const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM tProbe").arg(c.expr));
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
    // The fetched rows are sorted on the client, descending by fAmount: 10, 7, 2.5 give b, C, a.
    q.sortBy("fAmount", true);
    QStringList order;
    for (q.first(); !q.eof(); q.next())
        order << q.asString("sName");
    EXPECT_EQ(order, QStringList({"b", "C", "a"}));
    q.sortBy("sName", false);
    // An ascending sort that ignores case gives a, b, C, so the last row is C.
    q.last();
    EXPECT_EQ(q.asString("sName"), "C");
}

TEST_F(DatabaseTest, EachRowIsReadFromTheFirstOnWhereverTheQueryStood)
{
    db.execute("INSERT INTO tProbe (iID, sName) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    Query q(db);
    q.setSql("SELECT sName FROM tProbe ORDER BY iID");
    q.open();
    q.last();
    QStringList read;
    // forEachRow starts at the first row even though the cursor stood on the last, and it leaves
    // eof true.
    q.forEachRow([&] { read << q.asString("sName"); });
    EXPECT_EQ(read, QStringList({"a", "b", "c"}));
    EXPECT_TRUE(q.eof());

    q.setSql("SELECT sName FROM tProbe WHERE iID > 3");
    q.open();
    int rows = 0;
    // An empty result never calls the callback.
    q.forEachRow([&] { ++rows; });
    EXPECT_EQ(rows, 0);
}

TEST_F(DatabaseTest, OnlyStatementsWithTheLayersHelpTellTheEngine)
{
    // Table and column names are matched without regard to case.
    EXPECT_TRUE(db.columnExists("TPROBE", "sname"));
    EXPECT_FALSE(db.columnExists("tProbe", "sNothing"));
    EXPECT_EQ(db.isServer(), env.onServer());
    // A server connection has no file path.
    EXPECT_EQ(db.path().isEmpty(), env.onServer());
}

TEST_F(DatabaseTest, AnExclusiveLockNeedsATransaction)
{
    // Taking the lock outside a transaction throws; ExclusiveTransaction opens one and takes the
    // lock named "counter".
    EXPECT_THROW(db.lockExclusively("counter"), DbError);
    ExclusiveTransaction t(db, "counter");
    db.execute("INSERT INTO tProbe (iID) VALUES (1)");
    t.commit();
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST(DatabaseOpen, AMissingFileOrAFileThatIsNoDatabaseIsRefused)
{
    TestEnvironment env;
    Database db;
    // A missing file is refused and is not created (checked at the end).
    EXPECT_THROW(db.open(env.filePath("absent.mdb")), DbError);
    QFile junk(env.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are no database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(db.open(env.filePath("junk.mdb")), DbError);
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(QFile::exists(env.filePath("absent.mdb")));
}

TEST(DatabaseOpen, AFileItCannotUseIsRefusedWithTheCause)
{
    struct Case {
        const char *what;
        std::function<void(const QString &path)> make;
        EngineFailure failure;
    } cases[] = {
        {"an empty file", [](const QString &path) { QFile(path).resize(0); }, EngineFailure::Damaged},
        {"a text file",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray("name,salary\n").repeated(400));
         },
         EngineFailure::Damaged},
        {"a file cut short", [](const QString &path) { QFile(path).resize(QFileInfo(path).size() / 2); },
         EngineFailure::Damaged},
        {"a read-only file", [](const QString &) {}, EngineFailure::ReadOnly},
    };
    // Each case gets a new environment. On a server the whole test is skipped at the first case.
    for (const Case &c : cases) {
        TestEnvironment env;
        if (env.onServer())
            GTEST_SKIP() << "files only";
        const QString path = env.databasePath();
        c.make(path);
        // The file stays read-only only while this optional lives. The case is skipped when the
        // platform cannot apply it.
        std::optional<testing_support::ReadOnlyPath> readOnly;
        if (c.failure == EngineFailure::ReadOnly) {
            readOnly.emplace(path);
            if (!readOnly->applied())
                continue;
        }
        // The size is taken so that a refused open can be shown to leave the file unchanged and to
        // leave no -wal file behind.
        const qint64 size = QFileInfo(path).size();
        Database db;
        try {
            db.open(path);
            ADD_FAILURE() << c.what << " was opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.failure(), c.failure) << c.what << ": " << e.engineText().toStdString();
        }
        EXPECT_FALSE(db.isOpen()) << c.what;
        EXPECT_EQ(QFileInfo(path).size(), size) << c.what;
        EXPECT_FALSE(QFile::exists(path + "-wal")) << c.what;
    }
}

TEST(DatabaseOpen, ADatabaseWithoutTheTablesAskedForIsRefused)
{
    TestEnvironment env;
    Database db;
    // Every table listed must exist, or the open is refused; "TLOGIN" shows the names are matched
    // without regard to case.
    EXPECT_THROW(db.open(env.location(), {"tLogin", "tNoSuchTable"}), DbError);
    EXPECT_FALSE(db.isOpen());
    db.open(env.location(), {"TLOGIN", "tModule"});
    EXPECT_TRUE(db.isOpen());
}

} // namespace

namespace {

// Whether an action's write has landed, which a box about a server lost
// afterwards tells ("刚才的修改已经保存"): a write outside a transaction or a
// commit that holds one; not reads, a rollback, a read-only transaction, a
// level rolled back inside a commit, a write that matched no row, or a note
// counted as a read or as part of a save to come.
TEST_F(DatabaseTest, AWriteLandsWhenItIsCommittedOrWrittenOutsideATransaction)
{
    const struct {
        const char *what;
        std::function<void(Database &)> act;
        bool landed;
    } cases[] = {
        {"a read", [](Database &d) { d.scalar("SELECT COUNT(*) FROM tProbe"); }, false},
        {"an insert alone", [](Database &d) { d.execute("INSERT INTO tProbe (iID, sName) VALUES (1, 'a')"); }, true},
        {"a prepared insert",
         [](Database &d) {
             PreparedStatement insert(d, "INSERT INTO tProbe (iID, sName) VALUES (:Id, 'a')");
             insert.bind("Id", 2);
             insert.execute();
         },
         true},
        {"a transaction of reads",
         [](Database &d) {
             Transaction t(d);
             d.scalar("SELECT COUNT(*) FROM tProbe");
             t.commit();
         },
         false},
        {"an insert rolled back",
         [](Database &d) {
             Transaction t(d);
             d.execute("INSERT INTO tProbe (iID, sName) VALUES (3, 'a')");
         },
         false},
        {"an insert committed",
         [](Database &d) {
             Transaction t(d);
             d.execute("INSERT INTO tProbe (iID, sName) VALUES (4, 'a')");
             t.commit();
         },
         true},
        {"an insert counted as a read",
         [](Database &d) {
             // The row is inserted, but while the note lives the write counts as a read.
             const LossCountedAs note(CountedAs::Read);
             d.execute("INSERT INTO tProbe (iID, sName) VALUES (5, 'a')");
         },
         false},
        {"an insert counted as part of a save to come",
         [](Database &d) {
             const LossCountedAs part(CountedAs::PartOfASave);
             Transaction t(d);
             d.execute("INSERT INTO tProbe (iID, sName) VALUES (6, 'a')");
             t.commit();
         },
         false},
        {"a level with an insert rolled back, the outer level committed",
         [](Database &d) {
             Transaction outer(d);
             // Only the read belongs to the outer level; the insert went with the inner level, so
             // the commit holds no write.
             d.scalar("SELECT COUNT(*) FROM tProbe");
             {
                 Transaction inner(d);
                 d.execute("INSERT INTO tProbe (iID, sName) VALUES (7, 'a')");
             }
             outer.commit();
         },
         false},
        {"a level with an insert released, the outer level committed",
         [](Database &d) {
             Transaction outer(d);
             {
                 Transaction inner(d);
                 d.execute("INSERT INTO tProbe (iID, sName) VALUES (8, 'a')");
                 inner.commit();
             }
             outer.commit();
         },
         true},
        {"a level with an insert released, the outer level rolled back",
         [](Database &d) {
             // inner is released, but outer is destroyed without commit and takes both levels'
             // rows with it.
             Transaction outer(d);
             Transaction inner(d);
             d.execute("INSERT INTO tProbe (iID, sName) VALUES (9, 'a')");
             inner.commit();
         },
         false},
        {"an insert, then a level rolled back, committed",
         [](Database &d) {
             // The outer level's own insert lands even though the inner delete was undone.
             Transaction outer(d);
             d.execute("INSERT INTO tProbe (iID, sName) VALUES (10, 'a')");
             {
                 Transaction inner(d);
                 d.execute("DELETE FROM tProbe WHERE iID=10");
             }
             outer.commit();
         },
         true},
        {"an update of a row", [](Database &d) { d.execute("UPDATE tProbe SET sName='b' WHERE iID=1"); }, true},
        {"an update matching no row", [](Database &d) { d.execute("UPDATE tProbe SET sName='b' WHERE iID=99"); },
         false},
        {"a delete matching no row, committed",
         [](Database &d) {
             Transaction t(d);
             d.execute("DELETE FROM tProbe WHERE iID=99");
             t.commit();
         },
         false},
        {"an insert of the rows a select found none of",
         [](Database &d) { d.execute("INSERT INTO tProbe (iID, sName) SELECT iID+100, sName FROM tProbe WHERE iID=99"); },
         false},
        {"a prepared update matching no row",
         [](Database &d) {
             PreparedStatement update(d, "UPDATE tProbe SET sName='c' WHERE iID=:Id");
             update.bind("Id", 99);
             update.execute();
         },
         false},
        {"a prepared delete of a row",
         [](Database &d) {
             PreparedStatement remove(d, "DELETE FROM tProbe WHERE iID=:Id");
             remove.bind("Id", 2);
             remove.execute();
         },
         true},
    };
    // The cases run in order on one table, so later ones use rows left by earlier ones: the update
    // of row 1 and the prepared delete of row 2 both match. Each case gets its own ServerLoss,
    // which the scope makes current while the action runs; savedBefore then says whether a write
    // landed.
    for (const auto &c : cases) {
        ServerLoss action;
        const ServerLossScope scope(action);
        c.act(db);
        EXPECT_EQ(action.savedBefore, c.landed) << c.what;
    }
}

} // namespace
