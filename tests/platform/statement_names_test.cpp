/*
 * Checks the SQL layer's guards against text that could carry a second statement or a name that is
 * not in the schema. holdsSeveralStatements is tested on literal strings alone. The fixture opens
 * a database at the test environment's location and creates tProbe with one row, plus an empty
 * tKept that every injected DROP targets. Each test then confirms that tKept still exists.
 * schemaTableName, schemaColumnName and SchemaTable answer with the given spelling trimmed, or
 * with an empty string to refuse, and fixedChoice likewise returns a list entry or empty.
 */
#include "platform/db/database.h"
#include "platform/db/one_statement.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"
#include "platform/db/sql_names.h"
#include "support/test_environment.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

class StatementNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.location());
        const QString table = "CREATE TABLE tProbe (iID INTEGER PRIMARY KEY, sName TEXT COLLATE NOCASE)";
        // On a server connection the CREATE text goes through translateSchemaForServer first, so
        // one schema text serves either engine.
        db.executeScript(db.isServer() ? translateSchemaForServer(table) : table);
        // tKept holds no rows; it exists only so that a DROP TABLE that reached the engine would
        // show through keptExists.
        db.executeScript(db.isServer() ? translateSchemaForServer("CREATE TABLE tKept (iID INTEGER)")
                                       : QStringLiteral("CREATE TABLE tKept (iID INTEGER)"));
        // This single row (1, 'a') lets the tests see that a smuggled UPDATE left sName unchanged
        // and that the row count stayed at 1.
        db.execute("INSERT INTO tProbe (iID, sName) VALUES (1, 'a')");
    }
    // The check is case-insensitive so that it holds in whatever letter case tableNames reports
    // the name.
    bool keptExists() { return db.tableNames().contains(QStringLiteral("tKept"), Qt::CaseInsensitive); }

    TestEnvironment env;
    Database db;
};

TEST(OneStatement, ASemicolonFollowedByMoreIsASecondStatement)
{
    // Semicolons, whitespace and remarks after the last statement don't count, and neither does a
    // semicolon inside a string, a doubled quote, a double-quoted or bracketed name, or a remark.
    // Any statement text after a semicolon counts, even when a remark ending at a newline comes
    // first.
    struct Case {
        const char *sql;
        bool several;
    } cases[] = {
        {"SELECT 1", false},
        {"SELECT 1;", false},
        {"SELECT 1 ;  \n ;", false},
        {"SELECT 1; -- a remark", false},
        {"SELECT 1; /* a remark */", false},
        {"SELECT ';' FROM t", false},
        {"SELECT 'a''; DROP TABLE t' FROM t", false},
        {"SELECT \"a;b\" FROM t", false},
        {"SELECT [a;b] FROM t", false},
        {"SELECT 1 -- ; DROP TABLE t", false},
        {"SELECT 1 /* ; DROP TABLE t */", false},
        {"SELECT 1; DROP TABLE t", true},
        {"SELECT 1;DROP TABLE t", true},
        {"SELECT 'x'; SELECT 2", true},
        {"SELECT 1; -- remark\nDROP TABLE t", true},
        {"select Max(1) as m from tLogin; DROP TABLE tModule", true},
    };
    // Streaming c.sql names the failing case in gtest's output.
    for (const Case &c : cases)
        EXPECT_EQ(holdsSeveralStatements(QString::fromUtf8(c.sql)), c.several) << c.sql;
}

// The file's driver refuses a second statement, the server's would run it:
// the layer refuses it on both before the engine sees it.
TEST_F(StatementNamesTest, EveryCallRunsOneStatement)
{
    // Each half is valid on its own, so only the refusal of several statements can keep the DROP
    // from running.
    const QString twice = QStringLiteral("SELECT iID FROM tProbe; DROP TABLE tKept");
    // Each entry is one way into the engine. A PreparedStatement is expected to refuse in its
    // constructor, before anything is executed.
    const QList<std::pair<const char *, std::function<void()>>> calls = {
        {"execute", [&] { db.execute(twice); }},
        {"execute with a value", [&] { db.execute("UPDATE tProbe SET sName=:Name; DROP TABLE tKept", {{"Name", "b"}}); }},
        {"scalar", [&] { db.scalar(twice); }},
        {"query", [&] {
             Query q(db);
             q.setSql(twice);
             q.open();
         }},
        {"prepared statement", [&] { PreparedStatement statement(db, twice); }},
    };
    for (const auto &[name, call] : calls) {
        SCOPED_TRACE(name);
        // A call that returns is a failure. A refusal must be a DbError whose engine text holds
        // 一条, and either way tKept must still exist afterwards.
        try {
            call();
            ADD_FAILURE() << "a second statement went through";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.engineText().contains(QStringLiteral("一条"))) << e.engineText().toStdString();
        }
        EXPECT_TRUE(keptExists());
    }
    // The UPDATE in the second call would have set sName to 'b', so 'a' shows that it never ran.
    EXPECT_EQ(db.scalar("SELECT sName FROM tProbe WHERE iID=1").toString(), "a");
    // A trailing semicolon leaves one statement, as the OneStatement cases show, so scalar accepts
    // it.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tProbe;").toInt(), 1);
}

TEST_F(StatementNamesTest, NamesAreTakenOnlyFromTheSchema)
{
    // An empty answer means refused; once the table is refused, the column is refused too.
    struct Case {
        const char *table;
        const char *column;
        const char *tableAnswer;
        const char *columnAnswer;
    } cases[] = {
        {"tProbe", "sName", "tProbe", "sName"},
        {" TPROBE ", " iid ", "TPROBE", "iid"},
        {"tProbe", "sNone", "tProbe", ""},
        {"tNone", "sName", "", ""},
        {"tProbe; DROP TABLE tKept", "sName", "", ""},
        {"tProbe", "sName FROM tProbe; DROP TABLE tKept", "tProbe", ""},
        {"tProbe", "1", "tProbe", ""},
        {"tProbe", "sName,iID", "tProbe", ""},
        {"", "", "", ""},
    };
    // The free functions and SchemaTable must give the same answer for each case. For example, "
    // TPROBE " and " iid " come back trimmed but keep their letter case, while text with a
    // semicolon, an expression such as 1, or a list such as sName,iID gives an empty answer.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(schemaTableName(db, QString::fromUtf8(c.table)), QString::fromUtf8(c.tableAnswer));
        EXPECT_EQ(schemaColumnName(db, QString::fromUtf8(c.table), QString::fromUtf8(c.column)),
                  QString::fromUtf8(c.columnAnswer));
        const SchemaTable names(db, QString::fromUtf8(c.table));
        EXPECT_EQ(names.table(), QString::fromUtf8(c.tableAnswer));
        EXPECT_EQ(names.column(QString::fromUtf8(c.column)), QString::fromUtf8(c.columnAnswer));
    }
    // qualifiedColumn takes an optional one-word prefix and a dot, checks the column part against
    // tProbe, and returns the text trimmed.
    const SchemaTable probe(db, "tProbe");
    EXPECT_EQ(probe.qualifiedColumn(" a.sName "), "a.sName");
    EXPECT_EQ(probe.qualifiedColumn("sName"), "sName");
    // Refused inputs: a missing column, two words, a second dot, a non-word prefix, and an empty
    // side on either side of the dot.
    for (const char *refused : {"a.sNone", "a b.sName", "a.sName.x", "(1).sName", "a.", ".sName"})
        EXPECT_TRUE(probe.qualifiedColumn(QString::fromUtf8(refused)).isEmpty()) << refused;
    // A default-constructed SchemaTable names no table, so every lookup through it is empty.
    EXPECT_TRUE(SchemaTable().table().isEmpty());
    EXPECT_TRUE(SchemaTable().column("sName").isEmpty());
    EXPECT_TRUE(keptExists());
}

// A table may come as a FROM clause names it, with one plain word as its
// alias; any more than that is refused before it reaches a statement.
TEST_F(StatementNamesTest, ATableTakesOneAliasAndNothingMore)
{
    struct Case {
        const char *given;
        const char *table; // empty: refused
        const char *alias;
    } cases[] = {
        {"tProbe", "tProbe", ""},
        {"tProbe a", "tProbe", "a"},
        {"  TPROBE   p_1 ", "TPROBE", "p_1"},
        {"tProbe\ta", "tProbe", "a"},
        {"tProbe _x", "tProbe", "_x"},
        {"tNone a", "", ""},
        {"a", "", ""},
        {"", "", ""},
        // a second table, a join, a subquery
        {"tProbe a, tKept b", "", ""},
        {"tProbe,tKept", "", ""},
        {"tProbe a join tKept b on a.iID=b.iID", "", ""},
        {"tProbe a cross join tKept", "", ""},
        {"tProbe natural", "", ""},
        {"tProbe a where 1=1", "", ""},
        {"(SELECT * FROM tProbe) a", "", ""},
        {"tProbe (a)", "", ""},
        {"tProbe a.b", "", ""},
        // "AS" and other keywords of either engine, in any letter case
        {"tProbe AS a", "", ""},
        {"tProbe as", "", ""},
        {"tProbe where", "", ""},
        {"tProbe Order", "", ""},
        {"tProbe left", "", ""},
        {"tProbe abort", "", ""},
        {"tProbe user", "", ""},
        {"tProbe verbose", "", ""},
        // quotes, brackets, semicolons, remarks, no word
        {"tProbe 'a'", "", ""},
        {"tProbe \"a\"", "", ""},
        {"tProbe [a]", "", ""},
        {"tProbe `a`", "", ""},
        {"tProbe a;", "", ""},
        {"tProbe a; DROP TABLE tKept", "", ""},
        {"tProbe a--", "", ""},
        {"tProbe a/**/", "", ""},
        {"tProbe 1a", "", ""},
        {"tProbe 甲", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        // withAlias accepts a schema table followed by at most one alias word that starts with a
        // letter or underscore (p_1, _x) and is no keyword; 1a and 甲 are refused.
        const SchemaTable names = SchemaTable::withAlias(db, QString::fromUtf8(c.given));
        const QString table = QString::fromUtf8(c.table), alias = QString::fromUtf8(c.alias);
        EXPECT_EQ(names.table(), table);
        EXPECT_EQ(names.alias(), alias);
        // fromClause joins the table and alias with one space, so "  TPROBE   p_1 " becomes
        // "TPROBE p_1" and a tab becomes a space.
        EXPECT_EQ(names.fromClause(), alias.isEmpty() ? table : table + " " + alias);
        // A refused input leaves the SchemaTable empty, so column lookups through it fail as well.
        if (table.isEmpty()) {
            EXPECT_TRUE(names.column("sName").isEmpty());
            continue;
        }
        // What is accepted runs on the engine, its columns named through the alias.
        const QString name = names.qualifiedColumn(alias.isEmpty() ? "sName" : alias + ".sName");
        // The ASSERT stops this case before an empty name could be put into a statement.
        ASSERT_FALSE(name.isEmpty());
        // Running the SELECT shows that the accepted pieces form a valid FROM clause and that the
        // alias resolves; each accepted case reads the one row's 'a'.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(name, names.fromClause())).toString(), "a");
    }
    // Without an alias allowed, a table is one name alone.
    EXPECT_TRUE(SchemaTable(db, "tProbe a").table().isEmpty());
    EXPECT_TRUE(keptExists());
}

TEST(FixedChoice, OnlyAnEntryOfTheList)
{
    const QStringList operators{"<", "=", ">", "<>"};
    // fixedChoice returns the entry only on an exact match. Surrounding space, the unlisted >=, or
    // any appended text gives an empty answer.
    EXPECT_EQ(fixedChoice("<>", operators), "<>");
    EXPECT_EQ(fixedChoice(">", operators), ">");
    for (const char *text : {"", " >", "> 1 OR 1=1", ";", ">=", "= 1; DROP TABLE t; --"})
        EXPECT_TRUE(fixedChoice(QString::fromUtf8(text), operators).isEmpty()) << text;
}

} // namespace
