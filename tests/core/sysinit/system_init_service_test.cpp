/*
 * Exercises `SystemInit::Run` and `SystemInit::Statements` against a `SeededDatabase`, where every
 * table holds rows and every counter stands at 100 plus its type. Each test seeds a fresh
 * database, takes snapshots of row counts and counters, runs some groups, and compares the result
 * with what `emptiedTables` and `zeroedCounters` give for those groups. Further tests cover
 * several things: the order of the generated statements, rollback when a statement fails, and how
 * the employee, training and account-set counters are set past the ids left in kept rows. Others
 * check that the id-column lists match the schema, and that a write from another copy waits until
 * the run has ended.
 */
#include "core/sysinit/init_groups.h"
#include "core/sysinit/system_init_service.h"
#include "support/another_copy_at_work.h"
#include "system_init_support.h"

#include <gtest/gtest.h>

using namespace sysinit_test;

namespace {

// The tables and counters a run with these groups should change; all others
// must keep every row and value.
void expectOnlyChanged(SeededDatabase &t, const RowCounts &rowsBefore, const QMap<int, int> &countersBefore,
                       const QSet<QString> &emptied, const QSet<int> &zeroed, int employeeCounter,
                       const std::string &label)
{
    const RowCounts rows = t.rowCounts();
    // The snapshot keys are lower case, so `emptied` must also hold lower-case names, as
    // `emptiedTables` returns them.
    for (auto it = rowsBefore.byTable().cbegin(); it != rowsBefore.byTable().cend(); ++it) {
        if (emptied.contains(it.key()))
            EXPECT_EQ(rows.value(it.key()), 0) << label << ": " << it.key().toStdString();
        else
            EXPECT_EQ(rows.value(it.key()), it.value()) << label << ": " << it.key().toStdString();
    }
    const QMap<int, int> counters = t.counters();
    for (auto it = countersBefore.cbegin(); it != countersBefore.cend(); ++it) {
        int expected = zeroed.contains(it.key()) ? 0 : it.value();
        // Counter 1 is the employee counter: when its group runs it is expected at
        // `employeeCounter`, not 0, because the run sets it to the largest employee id still
        // carried by kept rows; with the seeded id 7 the counter holds 7 and the next id is 8.
        if (it.key() == 1 && zeroed.contains(1))
            expected = employeeCounter;
        EXPECT_EQ(counters.value(it.key()), expected) << label << ": counter " << it.key();
    }
}

TEST(SystemInitService, EachGroupAloneEmptiesExactlyItsTablesAndResetsExactlyItsCounters)
{
    // The group indices used throughout, 0 to 7, rely on there being exactly eight groups.
    ASSERT_EQ(InitGroups().size(), 8);
    for (int group = 0; group < InitGroups().size(); ++group) {
        SeededDatabase t;
        const auto rows = t.rowCounts();
        const auto counters = t.counters();
        // The third argument is the keep-departments flag; false here means group 0 also empties
        // `sthrDept` and resets counter 8.
        SystemInit::Run(t.db(), {group}, false);
        // Rows of the other groups and of the never-touched records still carry
        // the employee id, so the employee counter stops there.
        expectOnlyChanged(t, rows, counters, emptiedTables(group), zeroedCounters(group), kEmployeeId,
                          InitGroups()[group].caption.toStdString());
    }
}

TEST(SystemInitService, TheEmployeeGroupKeepsOrEmptiesTheDepartmentsAsAsked)
{
    for (bool keep : {true, false}) {
        SeededDatabase t;
        // The seed adds `stIni` rows for two users, so this precondition shows the employee group
        // empties every user's rows, not just one.
        ASSERT_EQ(t.db().scalar("SELECT count(DISTINCT sUserId) FROM stIni").toInt(), 2);
        const auto rows = t.rowCounts();
        const auto counters = t.counters();
        SystemInit::Run(t.db(), {0}, keep);
        EXPECT_EQ(t.rowCounts().value("sthrDept"), keep ? rows.value("sthrDept") : 0) << keep;
        // Counter 8 goes with `sthrDept`: kept it stays at 108, otherwise it becomes 0.
        EXPECT_EQ(t.counters().value(8), keep ? counters.value(8) : 0) << keep;
        for (const char *table : {"stIni", "stSalaryPayOut", "sthrEvaluate", "sthrEmployee"})
            EXPECT_EQ(t.rowCounts().value(table), 0) << table;
    }
}

TEST(SystemInitService, AFullRunNeverTouchesUsersRightsCatalogsTasksMessagesOrSideRecords)
{
    SeededDatabase t;
    const auto rows = t.rowCounts();
    SystemInit::Run(t.db(), {0, 1, 2, 3, 4, 5, 6, 7}, false);
    const auto after = t.rowCounts();
    for (const char *table :
         {"tLogin", "tUserPower", "tModule", "sthrmsBaseInfo", "sthrQuery", "sthrQueryField", "sthrQueryCustomMaster",
          "sthrQueryCustomDetail", "sthrmsObjectInfo", "sthrmsFieldInfo", "stshTask", "stshMessages", "hrCertif",
          "hrInsManInfo", "hrBusInsItem", "hrSocInsItem", "hrResOut", "sthrPunish", "hrDeptMg", "sthrmsSerial"}) {
        // Each listed table must exist and hold rows, otherwise an unchanged count would prove
        // nothing.
        ASSERT_TRUE(rows.contains(table)) << table;
        EXPECT_GT(rows.value(table), 0) << table;
        EXPECT_EQ(after.value(table), rows.value(table)) << table;
    }
}

TEST(SystemInitService, UncheckedGroupsAreSkipped)
{
    SeededDatabase t;
    const auto rows = t.rowCounts();
    const auto counters = t.counters();
    // Group 0 is not run, so counter 1 is not zeroed and the 0 passed as `employeeCounter` is
    // never used.
    SystemInit::Run(t.db(), {6, 2}, false);
    expectOnlyChanged(t, rows, counters, emptiedTables(2) + emptiedTables(6), zeroedCounters(2) + zeroedCounters(6),
                      0, "evaluations and salary");
}

TEST(SystemInitService, GroupsRunInListOrderWhateverOrderTheyAreGiven)
{
    // `Statements` returns a list, so equal lists for both orders show the groups are sorted by
    // index before statements are built.
    EXPECT_EQ(SystemInit::Statements({7, 1}, false), SystemInit::Statements({1, 7}, false));
    const QStringList kept = SystemInit::Statements({0}, true);
    EXPECT_FALSE(kept.contains("Delete from sthrDept"));
    EXPECT_FALSE(kept.contains("Update sthrmsSerial set iValue=0 where iTypeId=8"));
    // Keeping departments drops exactly two statements: the delete from `sthrDept` and the reset
    // of counter 8.
    EXPECT_EQ(SystemInit::Statements({0}, false).size(), kept.size() + 2);
    EXPECT_EQ(kept.last(), SystemInit::EmployeeCounterStatement());
    // After the employee group the counter is set once, after every group.
    EXPECT_EQ(SystemInit::Statements({0, 6}, false).count(SystemInit::EmployeeCounterStatement()), 1);
    // When group 0 runs together with group 6, the employee-counter statement is emitted once and
    // comes after the statements of both groups.
    EXPECT_EQ(SystemInit::Statements({0, 6}, false).last(), SystemInit::EmployeeCounterStatement());
    // An empty selection yields no statements at all.
    EXPECT_TRUE(SystemInit::Statements({}, false).isEmpty());
}

TEST(SystemInitService, AFailureLeavesEveryRowAndCounterAsItWas)
{
    SeededDatabase t;
    // Only the last group's statement fails, after every earlier group has run, so equal snapshots
    // afterwards show the whole run was rolled back.
    t.db().execute("DROP TABLE stSalaryFormat"); // the last group's table
    const auto rows = t.rowCounts();
    const auto counters = t.counters();
    try {
        SystemInit::Run(t.db(), {0, 1, 2, 3, 4, 5, 6, 7}, false);
        FAIL() << "the missing table went unnoticed";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.engineText().contains("stSalaryFormat", Qt::CaseInsensitive)) << e.engineText().toStdString();
    }
    EXPECT_EQ(t.rowCounts(), rows);
    EXPECT_EQ(t.counters(), counters);
    // A depth of 0 shows the failed run closed its transaction rather than leaving it open.
    EXPECT_EQ(t.db().transactionDepth(), 0);
}

TEST(SystemInitService, NewEmployeeIdsStartAfterTheLargestIdThatARemainingRowCarries)
{
    struct Case {
        const char *label;
        QList<int> groups;
        QStringList clearFirst; // rows removed before the run
        int expectedNextId;
    };
    const QStringList sideRecords = {"hrCertif",    "hrInsManInfo", "hrBusInsItem",
                                     "hrSocInsItem", "hrResOut",     "sthrPunish"};
    // First case: clearing the side records leaves no row with an id, so numbering restarts at 1.
    // Second case: the side records keep id 7, so the next id is 8. Third case: the rows of the
    // skipped group 7 keep id 7, so the next id is again 8.
    const QList<Case> cases = {
        {"nothing refers to an old employee", {0, 1, 2, 3, 4, 5, 6, 7}, sideRecords, 1},
        {"certificates and the rest keep their ids", {0, 1, 2, 3, 4, 5, 6, 7}, {}, kEmployeeId + 1},
        {"an unchecked group keeps its ids", {0, 1, 2, 3, 4, 5, 6}, sideRecords, kEmployeeId + 1},
    };
    for (const Case &c : cases) {
        SeededDatabase t;
        for (const QString &table : c.clearFirst)
            t.db().execute("DELETE FROM " + table);
        SystemInit::Run(t.db(), c.groups, false);
        EXPECT_EQ(t.dm().NextSerialNo(1), c.expectedNextId) << c.label;
    }
    // A larger id in a kept record wins over the others.
    SeededDatabase t;
    // Every seeded id is 7, so an id of 42 in kept certificates makes the next id 43; counters 8
    // and 6 have no kept rows after a full run and restart at 1.
    t.db().execute("UPDATE hrCertif SET iEmplyID=42");
    SystemInit::Run(t.db(), {0, 1, 2, 3, 4, 5, 6, 7}, false);
    EXPECT_EQ(t.dm().NextSerialNo(1), 43);
    EXPECT_EQ(t.dm().NextSerialNo(8), 1);
    EXPECT_EQ(t.dm().NextSerialNo(6), 1);
}

TEST(SystemInitService, TrainingAndAccountSetCountersStartAfterTheLargestIdThatARemainingRowCarries)
{
    struct Case {
        const char *label;
        QList<int> groups;
        int counter;
        int expectedNextId;
    };
    // Kept rows: an employee's training of item 23, salary rows of set 9 and
    // item titles of set 5.
    const QList<Case> cases = {
        {"training items emptied, employees' training kept", {5}, 4, 24},
        {"training items and employees' training emptied", {4, 5}, 4, 1},
        {"account sets emptied, salary rows kept", {7}, 6, 10},
        {"account sets and salary rows emptied", {6, 7}, 6, 1},
        {"everything emptied", {0, 1, 2, 3, 4, 5, 6, 7}, 6, 1},
    };
    for (const Case &c : cases) {
        SeededDatabase t;
        t.db().execute("UPDATE sthrEmplyTrain SET iTrainID=23");
        t.db().execute("UPDATE stsySalaryDetail SET iSuitNo=9");
        t.db().execute("UPDATE stsyTitle SET iSuitNo=5");
        SystemInit::Run(t.db(), c.groups, false);
        EXPECT_EQ(t.dm().NextSerialNo(c.counter), c.expectedNextId) << c.label;
    }
    // The fix-up statements for counters 4 and 6 come last, in counter order.
    EXPECT_EQ(SystemInit::Statements({5, 7}, false).last(2),
              (QStringList{SystemInit::CounterPastKeptIdsStatement(4), SystemInit::CounterPastKeptIdsStatement(6)}));
}

TEST(SystemInitService, EveryColumnThatHoldsATrainingItemOrAccountSetIsConsulted)
{
    SeededDatabase t;
    // Both lists are lower-cased and sorted, so the comparison ignores case and order and fails on
    // any table missing from, or extra in, `IdColumnsOfCounter`.
    for (const auto &[counter, column] : {std::pair{4, QStringLiteral("iTrainID")}, std::pair{6, QStringLiteral("iSuitNo")}}) {
        QStringList inSchema;
        for (const QString &table : t.tables())
            if (t.db().columnNames(table).contains(column, Qt::CaseInsensitive))
                inSchema << table.toLower();
        QStringList listed;
        for (const IdColumn &c : IdColumnsOfCounter(counter)) {
            listed << c.table.toLower();
            // Each listed entry must use exactly this column name.
            EXPECT_EQ(c.column, column);
        }
        inSchema.sort();
        listed.sort();
        EXPECT_EQ(listed, inSchema) << counter;
    }
}

TEST(SystemInitService, EveryColumnThatHoldsAnEmployeeIdIsConsulted)
{
    SeededDatabase t;
    QStringList inSchema;
    for (const QString &table : t.tables())
        if (t.hasEmployeeId(table))
            inSchema << table.toLower();
    QStringList listed;
    // Compared the same way: every table with an employee-id column must appear in
    // `EmployeeIdColumns` and nothing else.
    for (const EmployeeIdColumn &c : EmployeeIdColumns())
        listed << c.table.toLower();
    inSchema.sort();
    listed.sort();
    EXPECT_EQ(listed, inSchema);
}

} // namespace

namespace {

// Every table a group empties is among those the run keeps other copies
// from writing to.
TEST(SystemInitService, TheRunHoldsEveryTableItEmpties)
{
    for (int group = 0; group < InitGroups().size(); ++group) {
        QSet<QString> held;
        // The names are lower-cased because `emptiedTables` returns lower-case names.
        for (const QString &table : SystemInit::Tables({group}, false))
            held.insert(table.toLower());
        for (const QString &table : emptiedTables(group))
            EXPECT_TRUE(held.contains(table)) << InitGroups()[group].caption.toStdString() << ": " << table.toStdString();
    }
}

// Another copy writes a reward while the initialisation runs: its write
// waits until the run has ended, so it is neither emptied half way nor
// lost, and lands after it.
TEST(SystemInitService, AnotherCopysWriteWaitsForTheRun)
{
    SeededDatabase t;
    QString otherFailure;
    // The other copy inserts a reward row through its own connection; an engine error is recorded
    // rather than thrown, so it can be checked after the run.
    testing_support::AnotherCopyAtWork other(t.env.location(), [&](platform::Database &own) {
        try {
            own.execute("INSERT INTO sthrRewPun (iRecId,iEmplyId,sName) VALUES (9999,7,'别处')");
        } catch (const platform::DbError &e) {
            otherFailure = e.engineText();
        }
    });
    bool otherWaited = false, let = false;
    t.db().setBeforeStatement([&](const QString &statement) {
        // The `let` flag makes the other copy start only once, at the first delete from
        // `sthrEmployee`, while the run is under way.
        if (!let && statement.startsWith("Delete From sthrEmployee")) {
            let = true;
            otherWaited = other.goAndSeeItWait();
        }
    });
    SystemInit::Run(t.db(), {0, 1, 2, 3, 4, 5, 6, 7}, false);
    // The hook is cleared before `finish` so no later statement on this connection triggers it
    // again.
    t.db().setBeforeStatement({});
    other.finish();
    EXPECT_TRUE(otherWaited) << "the other copy's write did not wait for the run";
    EXPECT_EQ(otherFailure, QString());
    // Group 1 empties `sthrRewPun`, so the single row left must be the other copy's insert, which
    // landed after the run.
    EXPECT_EQ(t.db().scalar("SELECT count(*) FROM sthrRewPun").toInt(), 1);
}

} // namespace
