// A searched text matches as typed on either engine: "%", "_", a backslash
// and the escape character are ordinary characters, letter case is not.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/server_schema.h"
#include "platform/text/search_title.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

// The fixture builds a table in the test environment's database and stores each Stored text in two
// case-insensitive columns, so every search can run against both.
class LikePatternTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.location());
        // sName is a case-insensitive column of the schema (the server's
        // statements compare it as text, ILIKE); sLikeProbe is one the
        // server knows nothing of (a citext LIKE).
        const QString table = "CREATE TABLE tLikeProbe (iID INTEGER PRIMARY KEY, sName TEXT COLLATE NOCASE, "
                              "sLikeProbe TEXT COLLATE NOCASE)";
        // On a server the schema text passes through translateSchemaForServer first; a local
        // database runs it as written.
        db.executeScript(db.isServer() ? translateSchemaForServer(table) : table);
        int id = 0;
        // iID follows the order of Stored, and the query orders by iID, so each expected list
        // below is in Stored order.
        for (const QString &text : Stored)
            db.execute("INSERT INTO tLikeProbe (iID, sName, sLikeProbe) VALUES (:Id, :Text, :Same)",
                       {{"Id", ++id}, {"Text", text}, {"Same", text}});
    }

    // Builds the pattern for the text and the kind of match, then runs it against the column.
    QStringList matching(const QString &column, const QString &text, SearchMatch match)
    {
        return matchingPattern(column, likePattern(text, match));
    }
    QStringList matchingPattern(const QString &column, const QString &pattern)
    {
        Query q(db);
        // likeCondition writes the column's comparison against the Pattern parameter, and the
        // pattern is bound as a value rather than spliced into the SQL.
        q.setSql("SELECT sName FROM tLikeProbe WHERE " + likeCondition(column, "Pattern") + " ORDER BY iID");
        q.bind("Pattern", pattern);
        q.open();
        QStringList names;
        for (q.first(); !q.eof(); q.next())
            names << q.value(0).toString();
        return names;
    }

    // Each text sits next to a neighbour that a wrong escape would also match: 李_ beside 李四, 100%
    // beside 1005, a!b beside a!!b, and Abc_D beside abcXd.
    const QStringList Stored{"李_", "李四", "李强", "_五甲", "王五", "100%", "1005", "a\\b", "ab",
                             "五\\", "a!b", "a!!b", "Abc_D", "abcXd"};
    TestEnvironment env;
    Database db;
};

TEST_F(LikePatternTest, EachKindOfPatternFindsTheRowsHoldingTheTextAsTyped)
{
    using M = SearchMatch;
    // 10% beginning nothing and 李_ containing only 李_ show that the wildcards are read as plain
    // characters. ABC finding both Abc_D and abcXd shows that case is ignored.
    const struct {
        QString text;
        SearchMatch match;
        QStringList found;
    } cases[] = {
        {"李", M::Contains, {"李_", "李四", "李强"}},
        {"李_", M::Equals, {"李_"}},
        {"李_", M::Contains, {"李_"}},
        {"_五", M::BeginsWith, {"_五甲"}},
        {"五", M::BeginsWith, {"五\\"}},
        {"%", M::Contains, {"100%"}},
        {"100%", M::Equals, {"100%"}},
        {"10%", M::BeginsWith, {}},
        {"a\\b", M::Equals, {"a\\b"}},
        {"a\\", M::BeginsWith, {"a\\b"}},
        {"五\\", M::Equals, {"五\\"}},
        {"\\", M::Contains, {"a\\b", "五\\"}},
        {"!", M::Contains, {"a!b", "a!!b"}},
        {"a!b", M::Equals, {"a!b"}},
        {"!!", M::Contains, {"a!!b"}},
        {"abc_", M::BeginsWith, {"Abc_D"}},
        {"ABC", M::BeginsWith, {"Abc_D", "abcXd"}},
        {"xd", M::Contains, {"abcXd"}},
        {"ABC_d", M::Equals, {"Abc_D"}},
    };
    // Every case runs on both columns, because the same pattern must behave the same on the
    // schema's column and on one the server has no rule for.
    for (const QString column : {"sName", "sLikeProbe"}) {
        for (const auto &c : cases) {
            // The trace names the column, the text and the match kind's number, so one failure can
            // be told apart among the 38 runs.
            SCOPED_TRACE((column + " " + c.text + " " + QString::number(int(c.match))).toStdString());
            EXPECT_EQ(matching(column, c.text, c.match), c.found);
        }
    }
}

// Where the user types the pattern itself, "%" and "_" are its wildcards
// and every other character, a backslash and "!" too, is itself.
TEST_F(LikePatternTest, ATypedPatternKeepsItsWildcardsAndNothingElse)
{
    // 李_ here finds all three 李 rows and 1_0% finds both 100% and 1005, while a!b and a\b match
    // only themselves.
    const struct {
        QString typed;
        QStringList found;
    } cases[] = {
        {"李%", {"李_", "李四", "李强"}},
        {"李_", {"李_", "李四", "李强"}},
        {"1_0%", {"100%", "1005"}},
        {"a\\b", {"a\\b"}},
        {"五\\", {"五\\"}},
        {"a!b", {"a!b"}},
        {"%!!%", {"a!!b"}},
        {"ABC%", {"Abc_D", "abcXd"}},
    };
    for (const QString column : {"sName", "sLikeProbe"}) {
        for (const auto &c : cases)
            EXPECT_EQ(matchingPattern(column, likeTypedPattern(c.typed)), c.found) << qPrintable(column + " " + c.typed);
    }
}

} // namespace
