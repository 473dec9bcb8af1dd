/*
 * Creates a small tDept table in a test database and runs each department code through both the
 * bound condition and the written-in one. Both must return the same ordered list of ids.
 */
#include "core/dept_subtree.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using testing_support::TestEnvironment;

namespace {

// Bound and written-in forms match the same rows: the department, its
// sub-departments in any letter case, and nothing beside them.
TEST(DeptSubtree, TheBoundAndTheWrittenConditionMatchTheSameRowsWithoutRegardToCase)
{
    TestEnvironment env;
    platform::Database db;
    db.open(env.location());
    // Written as the schema under db/ is, translated as the schema tool does.
    const QString table = "CREATE TABLE tDept (iID INTEGER PRIMARY KEY, sDeptNo TEXT COLLATE NOCASE)";
    db.executeScript(db.isServer() ? platform::translateSchemaForServer(table) : table);
    db.execute("INSERT INTO tDept VALUES (1,'0a'),(2,'0A01'),(3,'0a0102'),(4,'0B01'),(5,'00A'),(6,NULL)");
    const auto ids = [&](const QString &where, const QString &code) {
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT iID FROM tDept WHERE ") + where + QStringLiteral(" ORDER BY iID"));
        // Only the bound condition holds a named parameter, so a colon in the clause decides
        // whether the code must be bound; the written-in clause already carries the code.
        if (where.contains(u':'))
            bindDeptSubtree(q, QStringLiteral("Dept"), code);
        q.open();
        QStringList found;
        for (q.first(); !q.eof(); q.next())
            found << q.asString(QStringLiteral("iID"));
        return found.join(u',');
    };
    const struct {
        const char *code;
        const char *expected;
    } cases[] = {{"0A", "1,2,3"}, {"0a01", "2,3"}, {"0b", "4"}, {"", "1,2,3,4,5"}, {"9", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(ids(deptSubtreeCondition("sDeptNo", "Dept"), code), c.expected);
        EXPECT_EQ(ids(deptSubtreeLiteralCondition("sDeptNo", code), code), c.expected);
    }
    EXPECT_EQ(deptSubtreeLiteralCondition("sDeptNo", "0'1"), "sDeptNo LIKE '0''1%'");
}

} // namespace
