#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

// Two connections to one database stand for two copies of the program.
class RowVersionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.location());
        other.open(env.location());
        db.execute("INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, sPhone, sEmail, fTitleCount, iFlag) "
                   "VALUES (7, 'zhang', 'E7', NULL, '', 1200.5, 2)");
    }
    RowVersion readRow()
    {
        Query q(db);
        q.setSql("SELECT * FROM sthrEmployee WHERE iEmplyID = 7");
        q.open();
        q.first();
        return RowVersion::of(q, "sthrEmployee", {"iEmplyID"});
    }
    // True when the check inside a write transaction lets the save go on.
    bool stillAsRead(const RowVersion &version)
    {
        Transaction transaction(db);
        try {
            version.check(db);
        } catch (const RecordChangedError &e) {
            EXPECT_EQ(e.engineText(), "数据已被其他用户修改或删除，请刷新后再试。");
            return false;
        }
        transaction.commit();
        return true;
    }

    TestEnvironment env;
    Database db;
    Database other;
};

TEST_F(RowVersionTest, AnyChangeOfTheRowSinceItWasReadRefusesTheSave)
{
    struct Case {
        const char *otherCopy; // empty: nothing happens in between
        bool goesThrough;
    };
    const Case cases[] = {
        {"", true},
        {"UPDATE sthrEmployee SET sName = 'zhang' WHERE iEmplyID = 7", true}, // the same value written again
        {"UPDATE sthrEmployee SET sName = 'Zhang' WHERE iEmplyID = 7", false}, // letter case only
        {"UPDATE sthrEmployee SET sPhone = '010-1' WHERE iEmplyID = 7", false}, // NULL to a text
        {"UPDATE sthrEmployee SET sEmail = 'a' WHERE iEmplyID = 7", false},     // an empty text to a text
        {"UPDATE sthrEmployee SET sEmail = NULL WHERE iEmplyID = 7", true},     // shows alike: an empty box
        {"UPDATE sthrEmployee SET fTitleCount = 1200.51 WHERE iEmplyID = 7", false},
        {"UPDATE sthrEmployee SET iFlag = 3 WHERE iEmplyID = 7", false},
        {"UPDATE sthrEmployee SET sName = 'x' WHERE iEmplyID = 8", true}, // another row
        {"DELETE FROM sthrEmployee WHERE iEmplyID = 7", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.otherCopy);
        db.execute("DELETE FROM sthrEmployee WHERE iEmplyID IN (7, 8)");
        db.execute("INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, sPhone, sEmail, fTitleCount, iFlag) "
                   "VALUES (7, 'zhang', 'E7', NULL, '', 1200.5, 2), (8, 'li', 'E8', NULL, NULL, 0, 2)");
        const RowVersion version = readRow();
        if (*c.otherCopy)
            other.execute(c.otherCopy);
        EXPECT_EQ(stillAsRead(version), c.goesThrough);
    }
}

TEST_F(RowVersionTest, AVersionOfHeldValuesComparesOnlyThoseAndTakesAnEmptyTextForNull)
{
    struct Case {
        QVariantMap held;
        bool goesThrough;
    };
    const Case cases[] = {
        {{{"sName", "zhang"}, {"sPhone", ""}}, true},            // NULL shown as an empty box
        {{{"sName", "zhang"}, {"sEmail", ""}}, true},
        {{{"sName", "ZHANG"}}, false},
        {{{"sPhone", "010"}}, false},
        {{{"fTitleCount", 1200.5}, {"iFlag", 2}}, true},
        {{}, true}, // the key alone: the row must still be there
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringList(c.held.keys()).join(',').toStdString());
        EXPECT_EQ(stillAsRead(RowVersion("sthrEmployee", {{"iEmplyID", 7}}, c.held)), c.goesThrough);
    }
    EXPECT_FALSE(stillAsRead(RowVersion("sthrEmployee", {{"iEmplyID", 99}}, {})));
    EXPECT_TRUE(stillAsRead(RowVersion())); // nothing read: nothing to check
    // No row read: another copy's new row since is a change as well.
    EXPECT_TRUE(stillAsRead(RowVersion::absent("sthrEmployee", {{"iEmplyID", 99}})));
    EXPECT_FALSE(stillAsRead(RowVersion::absent("sthrEmployee", {{"iEmplyID", 7}})));
}

TEST_F(RowVersionTest, TheCheckNeedsTheSavesTransactionAndARereadFollowsTheSave)
{
    const RowVersion version = readRow();
    EXPECT_THROW(version.check(db), DbError);
    {
        Transaction transaction(db);
        version.check(db);
        db.execute("UPDATE sthrEmployee SET sName = 'wang' WHERE iEmplyID = 7");
        const RowVersion saved = version.reread(db);
        transaction.commit();
        EXPECT_EQ(saved.value("sName").toString(), "wang");
        EXPECT_FALSE(stillAsRead(version));
        EXPECT_TRUE(stillAsRead(saved));
    }
}

// This copy's own write of one column, put into the version it read: the
// row then stands as read, while another copy's change of any other column
// still refuses the next save.
TEST_F(RowVersionTest, AVersionTakesThisCopysOwnWriteOfAColumn)
{
    const RowVersion version = readRow();
    db.execute("UPDATE sthrEmployee SET sName = 'wang' WHERE iEmplyID = 7");
    const RowVersion written = version.withValue("SNAME", "wang");
    EXPECT_EQ(written.value("sName").toString(), "wang");
    EXPECT_EQ(version.value("sName").toString(), "zhang");
    EXPECT_EQ(version.withValue("sNoSuchColumn", "x"), version);
    EXPECT_FALSE(stillAsRead(version));
    EXPECT_TRUE(stillAsRead(written));
    other.execute("UPDATE sthrEmployee SET sEmail = 'w@x' WHERE iEmplyID = 7");
    EXPECT_FALSE(stillAsRead(written));
}

} // namespace
