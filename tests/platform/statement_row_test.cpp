/*
 * Checks valuesInOneRow, which merges several SqlStatements into one statement whose single result
 * row has one field per statement. tRowProbe has two rows named 'a', one named 'b', and one whose
 * name is the literal text ':Name'. If a placeholder written inside quotes were bound, it would
 * change the third count.
 */
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"
#include "platform/db/statement_row.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

class StatementRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.location());
        const QString table = "CREATE TABLE tRowProbe (iID INTEGER PRIMARY KEY, sName TEXT COLLATE NOCASE)";
        db.executeScript(db.isServer() ? translateSchemaForServer(table) : table);
        db.execute("INSERT INTO tRowProbe (iID, sName) VALUES (1, 'a'), (2, 'a'), (3, 'b'), (4, ':Name')");
    }

    TestEnvironment env;
    Database db;
};

// Statements binding one name to different values each keep their own, and
// a placeholder's spelling inside quotes stays text, in one statement run.
TEST_F(StatementRowTest, EachStatementKeepsItsOwnValuesInOneRow)
{
    const QString count = "SELECT COUNT(*) FROM tRowProbe WHERE sName = :Name";
    const SqlStatement row = valuesInOneRow({
        SqlStatement(count, {{"Name", "a"}}),
        SqlStatement(count, {{"Name", "b"}}),
        SqlStatement(count + " OR sName = ':Name' ", {{"Name", "none"}}),
        SqlStatement("SELECT MAX(iID) FROM tRowProbe WHERE iID < :Name", {{"Name", 3}}),
    });
    EXPECT_TRUE(row.text().contains("':Name'"));
    // Four values are kept even though every statement binds the same name, so each statement's
    // value stays its own.
    EXPECT_EQ(row.values().size(), 4);

    // The difference in statementCount shows that the merged row reaches the engine as exactly one
    // statement.
    const qint64 before = db.statementCount();
    Query q(db);
    row.applyTo(q);
    q.open();
    EXPECT_EQ(db.statementCount() - before, 1);
    ASSERT_EQ(q.recordCount(), 1);
    ASSERT_EQ(q.fieldCount(), 4);
    // Expected: 2 rows with 'a' and 1 with 'b'. Then 1, because the quoted ':Name' stays literal
    // and matches row 4 while the bound :Name is 'none'. Last, MAX(iID) below 3 is 2.
    EXPECT_EQ((QList<int>{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}),
              (QList<int>{2, 1, 1, 2}));
    // An empty list gives an empty statement.
    EXPECT_TRUE(valuesInOneRow({}).isEmpty());
}

} // namespace
