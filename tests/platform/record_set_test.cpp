#include "platform/db/database.h"
#include "platform/db/record_set.h"
#include "platform/widgets/query_grid_model.h"
#include "support/test_environment.h"

#include <QTableView>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

using State = RecordSet::State;

class RecordSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.location());
        db.execute("INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, iFlag) VALUES (1, '张三', 'E1', 2)");
        for (int id : {11, 12, 13})
            db.execute("INSERT INTO sthrEvaluate (iEvaluateID, iEmplyID, sEvaluateTopic, sMemo) "
                       "VALUES (:Id, 1, :Topic, 'm')",
                       {{"Id", id}, {"Topic", QString("topic %1").arg(id)}});
        set.setUpdateTable("sthrEvaluate", {"iEvaluateID"});
    }
    void openAll()
    {
        set.setSql("SELECT b.sName, b.sEmplyNo, a.* FROM sthrEvaluate AS a, sthrEmployee AS b "
                   "WHERE a.iEmplyID = b.iEmplyID ORDER BY a.iEvaluateID");
        set.open();
    }
    QString stored(int id, const QString &column)
    {
        const QVariant v = db.scalar("SELECT " + column + " FROM sthrEvaluate WHERE iEvaluateID = :Id", {{"Id", id}});
        return v.isNull() ? QString("<null>") : v.toString();
    }
    int rowCount() { return db.scalar("SELECT count(*) FROM sthrEvaluate").toInt(); }

    TestEnvironment env;
    Database db;
    RecordSet set{db};
};

TEST_F(RecordSetTest, StatesOfEditingAndInserting)
{
    struct Case {
        const char *name;
        bool insert;
        bool keep; // post, else cancel
        int rowsInTable, rowsInSet;
        const char *topic; // of the edited or new row in the table
    } cases[] = {
        {"edit, post", false, true, 3, 3, "changed"},
        {"edit, cancel", false, false, 3, 3, "topic 12"},
        {"insert, post", true, true, 4, 4, "changed"},
        {"insert, cancel", true, false, 3, 3, "<null>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM sthrEvaluate WHERE iEvaluateID = 20");
        db.execute("UPDATE sthrEvaluate SET sEvaluateTopic = 'topic 12' WHERE iEvaluateID = 12");
        openAll();
        set.moveTo(1);
        EXPECT_EQ(set.state(), State::Browse);
        if (c.insert) {
            set.append();
            EXPECT_EQ(set.state(), State::Insert);
            EXPECT_EQ(set.recNo(), 4);
            set.setValue("iEvaluateID", 20);
            set.setValue("iEmplyID", 1);
        } else {
            set.edit();
            EXPECT_EQ(set.state(), State::Edit);
            EXPECT_FALSE(set.isModified());
        }
        set.setValue("sEvaluateTopic", "changed");
        EXPECT_TRUE(set.isModified());
        if (c.keep)
            EXPECT_TRUE(set.post());
        else
            set.cancel();
        EXPECT_EQ(set.state(), State::Browse);
        EXPECT_FALSE(set.isModified());
        EXPECT_EQ(rowCount(), c.rowsInTable);
        EXPECT_EQ(set.recordCount(), c.rowsInSet);
        EXPECT_EQ(stored(c.insert ? 20 : 12, "sEvaluateTopic"), c.topic);
        // A cancelled new row returns to the row before it.
        EXPECT_EQ(set.asInt("iEvaluateID"), c.insert && c.keep ? 20 : 12);
    }
}

TEST_F(RecordSetTest, ASetValueStartsTheEditAndAnEmptySetAnInsert)
{
    openAll();
    set.setValue("sMemo", "x");
    EXPECT_EQ(set.state(), State::Edit);
    set.cancel();
    EXPECT_EQ(set.asString("sMemo"), "m");

    set.setSql("SELECT * FROM sthrEvaluate WHERE 1=2");
    set.open();
    set.setValue("sMemo", "first");
    EXPECT_EQ(set.state(), State::Insert);
    EXPECT_EQ(set.recordCount(), 1);
    // Moving away posts the pending row, as the grids expect.
    set.setValue("iEvaluateID", 30);
    set.first();
    EXPECT_EQ(set.state(), State::Browse);
    EXPECT_EQ(stored(30, "sMemo"), "first");
}

TEST_F(RecordSetTest, DeletingTheFirstMiddleAndLastRow)
{
    struct Case {
        int at;
        int deleted;
        int currentAfter;
    } cases[] = {{0, 11, 12}, {1, 12, 13}, {2, 13, 12}};
    for (const Case &c : cases) {
        db.execute("DELETE FROM sthrEvaluate");
        for (int id : {11, 12, 13})
            db.execute("INSERT INTO sthrEvaluate (iEvaluateID, iEmplyID) VALUES (:Id, 1)", {{"Id", id}});
        openAll();
        set.moveTo(c.at);
        set.deleteRecord();
        EXPECT_EQ(rowCount(), 2) << c.at;
        EXPECT_EQ(stored(c.deleted, "iEvaluateID"), "<null>");
        EXPECT_EQ(set.recordCount(), 2);
        EXPECT_EQ(set.asInt("iEvaluateID"), c.currentAfter) << c.at;
    }
    // The last two, then nothing left to delete.
    set.deleteRecord();
    set.deleteRecord();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(rowCount(), 0);
    EXPECT_THROW(set.deleteRecord(), DbError);
    // Deleting a row being inserted only drops it.
    set.append();
    set.deleteRecord();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set.state(), State::Browse);
}

TEST_F(RecordSetTest, APostOverAJoinWritesItsTableAloneAsTyped)
{
    openAll();
    set.moveTo(0);
    const qint64 before = db.statementCount();
    set.setValue("sName", "not written");        // a column of the joined table
    set.setValue("sEvaluateTopic", "O'Brien \"x\"");
    set.setValue("sEvaluateTime", QVariant());   // a NULL date
    set.setValue("iTopicID", " 7 ");             // a number typed as text
    ASSERT_TRUE(set.post());
    // The check that the row is still as read, and the update.
    EXPECT_EQ(db.statementCount() - before, 2);
    EXPECT_EQ(stored(11, "sEvaluateTopic"), "O'Brien \"x\"");
    EXPECT_EQ(stored(11, "sEvaluateTime"), "<null>");
    EXPECT_EQ(db.scalar("SELECT iTopicID FROM sthrEvaluate WHERE iEvaluateID = 11").toInt(), 7);
    EXPECT_EQ(db.scalar("SELECT sName FROM sthrEmployee WHERE iEmplyID = 1").toString(), "张三");
    EXPECT_EQ(set.value("iTopicID").toInt(), 7);

    // An unchanged row sends nothing.
    const qint64 unchanged = db.statementCount();
    set.setValue("sMemo", "m");
    EXPECT_TRUE(set.post());
    EXPECT_EQ(db.statementCount(), unchanged);
    EXPECT_EQ(set.state(), State::Browse);
}

TEST_F(RecordSetTest, AFailedPostKeepsTheStateAndTheTypedValues)
{
    openAll();
    set.moveTo(0);
    set.setValue("sMemo", "typed");
    set.setValue("iTopicID", "abc");
    EXPECT_THROW(set.post(), DbError);
    EXPECT_EQ(set.state(), State::Edit);
    EXPECT_EQ(set.asString("sMemo"), "typed");
    EXPECT_EQ(stored(11, "sMemo"), "m");
    set.setValue("iTopicID", "");
    EXPECT_TRUE(set.post());
    EXPECT_EQ(stored(11, "sMemo"), "typed");

    // A new row under a key that exists: the insert fails, the row stays new.
    set.append();
    set.setValue("iEvaluateID", 12);
    set.setValue("sMemo", "dup");
    EXPECT_THROW(set.post(), DbError);
    EXPECT_EQ(set.state(), State::Insert);
    EXPECT_EQ(set.asString("sMemo"), "dup");
    EXPECT_EQ(rowCount(), 3);
}

TEST_F(RecordSetTest, ANewRowTakesItsKeyFromTheSourceInsideThePost)
{
    openAll();
    int counter = 40;
    set.setKeySource([&] { return ++counter; });
    set.append();
    set.setValue("iEmplyID", 1);
    ASSERT_TRUE(set.post());
    EXPECT_EQ(set.asInt("iEvaluateID"), 41);
    EXPECT_EQ(stored(41, "iEmplyID"), "1");
    // A failing insert gives the key back, so the next post asks again.
    set.append();
    set.setValue("iTopicID", "no number");
    EXPECT_THROW(set.post(), DbError);
    EXPECT_TRUE(set.isNull("iEvaluateID"));
    set.setValue("iTopicID", 3);
    ASSERT_TRUE(set.post());
    EXPECT_EQ(set.asInt("iEvaluateID"), 43);
}

TEST_F(RecordSetTest, HooksRunInOrderAndMayRefuseAPost)
{
    QStringList seen;
    set.addBeforeOpen([&](RecordSet &) { seen << "before open"; });
    set.addAfterOpen([&](RecordSet &s) {
        seen << "after open";
        s.setEditMask("sEvaluateTime", "0000-00-00; ");
        s.setDisplayFormat("iTopicID", "0.00");
    });
    set.addAfterScroll([&](RecordSet &s) { seen << "scroll " + s.asString("iEvaluateID"); });
    bool allow = false;
    const int veto = set.addBeforePost([&](RecordSet &) {
        seen << "before post";
        return allow;
    });
    openAll();
    EXPECT_EQ(set.editMask("SEVALUATETIME"), "0000-00-00; ");
    set.next();
    set.setValue("sMemo", "vetoed");
    EXPECT_FALSE(set.post());
    EXPECT_EQ(set.state(), State::Edit);
    EXPECT_EQ(stored(12, "sMemo"), "m");
    allow = true;
    EXPECT_TRUE(set.post());
    EXPECT_EQ(seen, QStringList({"before open", "after open", "scroll 11", "scroll 12", "before post",
                                 "before post"}));
    set.removeHook(veto);
    seen.clear();
    // Reading again returns to the same row by its key, even when rows came before it.
    db.execute("INSERT INTO sthrEvaluate (iEvaluateID, iEmplyID) VALUES (5, 1)");
    set.requery();
    EXPECT_EQ(set.asInt("iEvaluateID"), 12);
    EXPECT_EQ(set.recNo(), 3);
    EXPECT_EQ(seen.first(), "before open");
    EXPECT_EQ(seen.last(), "scroll 12");
    set.close();
    EXPECT_EQ(set.editMask("sEvaluateTime"), "");
}

TEST_F(RecordSetTest, ARowChangedOrDeletedByAnotherCopyIsRefused)
{
    Database other;
    other.open(env.location());
    openAll();
    set.moveTo(1);
    set.setValue("sEvaluateTopic", "mine");
    other.execute("UPDATE sthrEvaluate SET sEvaluateTopic = 'theirs' WHERE iEvaluateID = 12");
    try {
        set.post();
        ADD_FAILURE() << "the post went through";
    } catch (const RecordChangedError &e) {
        EXPECT_EQ(e.engineText(), "数据已被其他用户修改或删除，请刷新后再试。");
    }
    EXPECT_EQ(set.state(), State::Edit);
    EXPECT_EQ(stored(12, "sEvaluateTopic"), "theirs");

    // A change to another column does not stand in the way.
    set.cancel();
    other.execute("UPDATE sthrEvaluate SET sMemo = 'other' WHERE iEvaluateID = 13");
    set.moveTo(2);
    set.setValue("sEvaluateTopic", "mine");
    EXPECT_TRUE(set.post());
    EXPECT_EQ(stored(13, "sMemo"), "other");
    EXPECT_EQ(stored(13, "sEvaluateTopic"), "mine");

    other.execute("DELETE FROM sthrEvaluate WHERE iEvaluateID = 11");
    set.moveTo(0);
    EXPECT_THROW(set.deleteRecord(), RecordChangedError);
    EXPECT_EQ(set.recordCount(), 3);
}

// A delete removes the row as it was shown: another copy's change of any of
// its columns since (not only the key) refuses it.
TEST_F(RecordSetTest, ADeleteOfARowAnotherCopyChangedInAnyColumnIsRefused)
{
    Database other;
    other.open(env.location());
    openAll();
    other.execute("UPDATE sthrEvaluate SET sMemo = 'other' WHERE iEvaluateID = 12");
    set.moveTo(1);
    EXPECT_THROW(set.deleteRecord(), RecordChangedError);
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(stored(12, "sMemo"), "other");
    EXPECT_EQ(set.recordCount(), 3);

    // Another copy's change of the joined table is none of the row's.
    other.execute("UPDATE sthrEmployee SET sName = '李四' WHERE iEmplyID = 1");
    set.moveTo(2);
    set.deleteRecord();
    EXPECT_EQ(rowCount(), 2);
}

// The text columns compare regardless of letter case; another copy's change
// of case alone is still a change.
TEST_F(RecordSetTest, AChangeOfLetterCaseByAnotherCopyIsRefused)
{
    db.execute("UPDATE sthrEvaluate SET sEvaluateTopic = 'abc' WHERE iEvaluateID = 12");
    Database other;
    other.open(env.location());
    openAll();
    set.moveTo(1);
    set.setValue("sEvaluateTopic", "mine");
    other.execute("UPDATE sthrEvaluate SET sEvaluateTopic = 'ABC' WHERE iEvaluateID = 12");
    EXPECT_THROW(set.post(), RecordChangedError);
    EXPECT_EQ(stored(12, "sEvaluateTopic"), "ABC");
    EXPECT_EQ(set.value("sEvaluateTopic").toString(), "mine");
}

TEST_F(RecordSetTest, ATableWithoutKeyFindsItsRowByAllItsValues)
{
    db.execute("INSERT INTO hrBusInsItem (iEmplyID, iBaseInfoID, fItemVal, iFlag) VALUES (1, 2, 1.5, 99)");
    db.execute("INSERT INTO hrBusInsItem (iEmplyID, iBaseInfoID, fItemVal, iFlag) VALUES (1, 3, 0.1, 99)");
    RecordSet items(db);
    items.setUpdateTable("hrBusInsItem");
    items.setSql("SELECT * FROM hrBusInsItem ORDER BY iBaseInfoID");
    items.open();
    items.next();
    items.setValue("fItemRate", "2.25");
    ASSERT_TRUE(items.post());
    EXPECT_EQ(db.scalar("SELECT fItemRate FROM hrBusInsItem WHERE iBaseInfoID = 3").toDouble(), 2.25);
    EXPECT_TRUE(db.scalar("SELECT fItemRate FROM hrBusInsItem WHERE iBaseInfoID = 2").isNull());
    items.first();
    items.deleteRecord();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM hrBusInsItem").toInt(), 1);
}

// A read again that fails keeps the rows, the row and the grid over them;
// what a write stored then goes into them by key: a deleted row taken out
// (the set on the next row, or the one before after the last), a changed row
// given its values, a row the set does not hold added.
TEST_F(RecordSetTest, AReadAgainThatFailsKeepsItsRowsForWhatAWriteStored)
{
    openAll();
    QueryTableModel model(set);
    model.setColumns({"iEvaluateID", "sMemo"});
    QTableView view;
    view.setModel(&model);
    model.followCurrentRecord(&view);
    set.moveTo(1);
    db.execute("ALTER TABLE sthrEvaluate RENAME TO sthrEvaluateGone");
    EXPECT_THROW(set.requery(), DbError);
    EXPECT_EQ(set.state(), State::Browse);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(set.asInt("iEvaluateID"), 12);
    EXPECT_EQ(view.currentIndex().row(), 1);

    enum Step { TakeOut, PutIn };
    const struct {
        Step step;
        int key;
        const char *memo;
        bool held;
        QStringList shown; // id:memo down the grid
        int current;       // the set's row's id, 0 for none
    } cases[] = {
        {TakeOut, 11, nullptr, true, {"12:m", "13:m"}, 12},           // a row above the set's
        {PutIn, 13, "written", true, {"12:m", "13:written"}, 12},     // another row changed
        {PutIn, 14, "new", false, {"12:m", "13:written", "14:new"}, 12},
        {TakeOut, 12, nullptr, true, {"13:written", "14:new"}, 13},   // the set's own row
        {TakeOut, 99, nullptr, false, {"13:written", "14:new"}, 13},  // none holds it
        {TakeOut, 14, nullptr, true, {"13:written"}, 13},
        {TakeOut, 13, nullptr, true, {}, 0},                          // the last
    };
    for (const auto &c : cases) {
        if (c.step == TakeOut)
            EXPECT_EQ(set.takeOutRow({c.key}), c.held) << c.key;
        else
            set.putInRow({c.key}, {{"sMemo", QString::fromUtf8(c.memo)}});
        QStringList shown;
        for (int r = 0; r < model.rowCount(); ++r)
            shown << model.index(r, 0).data().toString() + ":" + model.index(r, 1).data().toString();
        EXPECT_EQ(shown, c.shown) << c.key;
        EXPECT_EQ(set.isEmpty() ? 0 : set.asInt("iEvaluateID"), c.current) << c.key;
        int marked = -1; // the grid marks the set's row
        for (int r = 0; r < c.shown.size(); ++r)
            if (c.shown.at(r).startsWith(QString::number(c.current) + ":"))
                marked = r;
        EXPECT_EQ(view.currentIndex().row(), marked) << c.key;
    }
}

TEST_F(RecordSetTest, AGridFollowsTheRecordSet)
{
    openAll();
    QueryTableModel model(set);
    model.setColumns({"iEvaluateID", "iTopicID", "sMemo"});
    QTableView view;
    view.setModel(&model);
    model.followCurrentRecord(&view);
    set.addAfterOpen([](RecordSet &s) { s.setDisplayFormat("iTopicID", "0.00"); });

    set.moveTo(2);
    EXPECT_EQ(view.currentIndex().row(), 2);
    set.setValue("sMemo", "edited");
    EXPECT_EQ(model.index(2, 2).data().toString(), "edited");
    set.post();
    set.append();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(view.currentIndex().row(), 3);
    set.cancel();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(view.currentIndex().row(), 2);
    set.deleteRecord();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(view.currentIndex().row(), 1);
    // Choosing a row in the grid moves the record set.
    view.setCurrentIndex(model.index(0, 0));
    EXPECT_EQ(set.asInt("iEvaluateID"), 11);
    // Display formats come with the open.
    db.execute("UPDATE sthrEvaluate SET iTopicID = 3");
    set.requery();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 1).data().toString(), "3.00");
    EXPECT_EQ(view.currentIndex().row(), 0);
}

// A read for another statement that fails leaves the set, and the grid over
// it, on the statement, rows, row and field attributes it had; one that
// succeeds replaces them.
TEST_F(RecordSetTest, AReadInsteadThatFailsLeavesTheRowsShown)
{
    set.addAfterOpen([](RecordSet &s) { s.setDisplayFormat("iTopicID", "0.00"); });
    openAll();
    QueryTableModel model(set);
    model.setColumns({"iEvaluateID", "iTopicID"});
    QTableView view;
    view.setModel(&model);
    model.followCurrentRecord(&view);
    set.moveTo(1);
    const QString sql = set.sql();

    const auto readMissingTable = [&] {
        set.setSql("SELECT * FROM noSuchTable WHERE iEvaluateID = :Id");
        set.bind("Id", 1);
    };
    EXPECT_THROW(set.openInstead(readMissingTable), DbError);
    EXPECT_EQ(set.sql(), sql);
    EXPECT_EQ(set.state(), State::Browse);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(set.asInt("iEvaluateID"), 12);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(set.displayFormat("iTopicID"), "0.00");
    set.requery();
    EXPECT_EQ(set.recordCount(), 3);

    set.openInstead([&] {
        set.setSql("SELECT * FROM sthrEvaluate WHERE iEvaluateID = :Id");
        set.bind("Id", 13);
    });
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(set.asInt("iEvaluateID"), 13);
}

} // namespace
