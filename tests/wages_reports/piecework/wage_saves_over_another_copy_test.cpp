/*
 * Tests that the piece-rate, time-wage, product and work-type saves and deletes refuse to write
 * over a row that another connection changed or deleted after it was read, leaving the row as that
 * connection left it. In the main test, each case gets a reading step that loads a row and its
 * version and returns the save that uses them, so the other connection's statement can land
 * between the two. Further tests cover an editor opened on a row already gone, a batch price
 * change on a server that loses a row mid-way, and a second save of the same card after a first
 * that succeeded.
 */
#include "piecework_fixture.h"
#include "support/another_copy.h"

#include "wages_reports/piecework/catalogue_store.h"
#include "wages_reports/piecework/count_salary_store.h"
#include "wages_reports/piecework/count_salary_prices.h"
#include "wages_reports/timewage/time_salary_store.h"
#include "wages_reports/timewage/time_work_type_store.h"
#include "wages_reports/wagelist/wage_list_store.h"

#include <functional>

namespace {


// The wage records and catalogues, each saved by replacing its row: this
// copy reads a row, another copy (its own connection) changes or deletes it,
// this copy's save is refused and the row stays as the other copy left it.
class WageSavesOverAnotherCopyTest : public PieceworkTest {
protected:
    // Restores the known rows the cases start from: employee 1, piece-rate records 3 and 8,
    // time-wage record 4, product 5 and work type 6. Each table is emptied first so earlier cases
    // leave nothing behind.
    void reset()
    {
        run("DELETE FROM sthrEmployee");
        run("DELETE FROM stCountSalary");
        run("DELETE FROM sttimesalary");
        run("DELETE FROM stProduct");
        run("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDept, iflag) VALUES (1, 'E1', '张三', '车间', 2)");
        run("INSERT INTO stCountSalary (iCouSalaryID, iEmplyId, sNo, sProductName, fPrice, iAmount, fSum, sDate) "
            "VALUES (3, 1, 'D1', 'gear', 2, 10, 20, '2026-01-10')");
        run("INSERT INTO sttimesalary (iTimeSalaryID, iEmplyId, sNo, sWorkType, sUnit, fTime, fPrice, fTimeSalary, "
            "sDate) VALUES (4, 1, 'T1', '装配', '小时', 8, 20, 160, '2026-01-10')");
        run("INSERT INTO stProduct (iProdID, sNo, sName, fPrice) VALUES (5, 'P1', '齿轮', 3)");
        run("DELETE FROM stTimeWorkType");
        run("INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (6, '装配', '小时', 20)");
        run("INSERT INTO stCountSalary (iCouSalaryID, iEmplyId, sNo, sProductName, fPrice, iAmount, fSum, sDate) "
            "VALUES (8, 1, 'D2', 'gear', 2, 5, 10, '2026-01-11')");
    }
    // Turns an outcome into the text a user would be told: empty on success, otherwise the notice
    // text, so a refusal can be compared with RecordChangedRefusal.
    template <typename Value>
    static QString told(const platform::Outcome<Value> &outcome)
    {
        return outcome ? QString() : outcome.notice().text;
    }
};

TEST_F(WageSavesOverAnotherCopyTest, EveryRecordAndCatalogueRefusesASaveOverAnotherCopysChange)
{
    // Passed to every save that takes a callback; it returns -1 whenever it is called.
    const auto none = [] { return -1; };
    // Each case names the table the other connection changes and that connection's statement. Its
    // factory reads now and returns the save or delete to run later. Delete and price-change cases
    // read nothing and return their action straight away, since they are given keys and no read
    // version.
    const std::vector<testing_support::AnotherCopyCase> cases{
        {"piece-rate", "stCountSalary", "UPDATE stCountSalary SET iAmount=12 WHERE iCouSalaryID=3",
         [&] {
             const auto read = **piecework::loadCountSalary(db(), 3);
             return [=, this] {
                 // The captured read is const in a lambda that is not mutable, and the save
                 // updates the version it is handed (as the last test shows), so it gets a local
                 // copy.
                 platform::RowVersion version = read.version;
                 return told(piecework::saveCountSalary(db(), 3, version, read, none));
             };
         }},
        {"piece-rate, letter case", "stCountSalary", "UPDATE stCountSalary SET sProductName='Gear' WHERE iCouSalaryID=3",
         [&] {
             // Only the letter case of the product name changes here, yet the save must still see
             // the row as changed.
             const auto read = **piecework::loadCountSalary(db(), 3);
             return [=, this] {
                 platform::RowVersion version = read.version;
                 return told(piecework::saveCountSalary(db(), 3, version, read, none));
             };
         }},
        {"time wage", "sttimesalary", "DELETE FROM sttimesalary WHERE iTimeSalaryID=4",
         [&] {
             const auto read = *timewage::LoadTimeSalary(db(), 4);
             return [=, this] {
                 platform::RowVersion version = read.version;
                 // The save writes fTime 9 at price 20 for a total of 180, where reset stored 8,
                 // 20 and 160, so a save that went through would show.
                 const timewage::TimeSalaryTexts texts{"T1", "装配", "小时", "9", "20", "180", "2026-01-10"};
                 return told(timewage::SaveTimeSalary(db(), 4, version, 1, texts, none));
             };
         }},
        {"product", "stProduct", "UPDATE stProduct SET fPrice=4 WHERE iProdID=5",
         [&] {
             const auto read = **piecework::loadEntry(db(), piecework::productCatalogue(), 5);
             return [=, this] {
                 platform::RowVersion version = read.version;
                 return told(piecework::saveEntry(db(), piecework::productCatalogue(), 5, version, read, "5", none));
             };
         }},
        {"work type", "stTimeWorkType", "UPDATE stTimeWorkType SET fPrice=21 WHERE iD=6",
         [&] {
             // LoadWorkType fills the version through the pointer, and SaveWorkType takes it
             // through a pointer too, which is why this save lambda is mutable and holds its own
             // copy.
             platform::RowVersion version;
             timewage::LoadWorkType(db(), 6, &version);
             return [=, this]() mutable {
                 return told(timewage::SaveWorkType(db(), 6, {"装配", "小时", "25"}, "0.0000", none, &version));
             };
         }},
        {"work type deleted", "stTimeWorkType", "DELETE FROM stTimeWorkType WHERE iD=6",
         [&] {
             platform::RowVersion version;
             timewage::LoadWorkType(db(), 6, &version);
             return [=, this]() mutable {
                 return told(timewage::SaveWorkType(db(), 6, {"装配", "小时", "25"}, "0.0000", none, &version));
             };
         }},
        // The batch price change of two ticked records, one deleted since: all or none.
        {"price change", "stCountSalary", "DELETE FROM stCountSalary WHERE iCouSalaryID=8",
         [&] { return [this] { return told(piecework::updatePrices(db(), {3, 8}, 4)); }; }},
        // Deletes of a listed row another copy deleted first: nothing deleted, and told.
        {"piece-rate delete", "stCountSalary", "DELETE FROM stCountSalary WHERE iCouSalaryID=3",
         [&] { return [this] { return told(wagelist::deleteRecord(db(), wagelist::countSalaryTable(), 3)); }; }},
        {"time wage delete", "sttimesalary", "DELETE FROM sttimesalary WHERE iTimeSalaryID=4",
         [&] { return [this] { return told(wagelist::deleteRecord(db(), wagelist::timeSalaryTable(), 4)); }; }},
        {"product delete", "stProduct", "DELETE FROM stProduct WHERE iProdID=5",
         [&] { return [this] { return told(piecework::deleteEntry(db(), piecework::productCatalogue(), 5)); }; }},
        {"work type delete", "stTimeWorkType", "DELETE FROM stTimeWorkType WHERE iD=6",
         [&] { return [this] { return told(timewage::deleteListedWorkType(db(), 6)); }; }},
    };
    // env.location() gives the helper the other connection's database, and reset is handed over as
    // the way to restore the rows.
    testing_support::expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] { reset(); });
}

// An editor opened on a row another copy had deleted since the list showed
// it reads nothing: its save is refused, and the row is not brought back.
TEST_F(WageSavesOverAnotherCopyTest, ASaveOfARowDeletedBeforeItWasReadIsRefused)
{
    // Each row is deleted before any read, so the saves start from versions made by goneRecord and
    // goneWorkType instead of from a load.
    reset();
    run("DELETE FROM stCountSalary WHERE iCouSalaryID=3");
    run("DELETE FROM sttimesalary WHERE iTimeSalaryID=4");
    run("DELETE FROM stTimeWorkType WHERE iD=6");
    const auto none = [] { return -1; };
    piecework::CountSalaryRecord record;
    record.emplyId = 1;
    platform::RowVersion pieceRate = piecework::goneRecord(3);
    EXPECT_EQ(told(piecework::saveCountSalary(db(), 3, pieceRate, record, none)), testing_support::RecordChangedRefusal);
    platform::RowVersion timeWage = timewage::goneRecord(4);
    const timewage::TimeSalaryTexts texts{"T1", "装配", "小时", "9", "20", "180", "2026-01-10"};
    EXPECT_EQ(told(timewage::SaveTimeSalary(db(), 4, timeWage, 1, texts, none)), testing_support::RecordChangedRefusal);
    platform::RowVersion workType = timewage::goneWorkType(6);
    EXPECT_EQ(told(timewage::SaveWorkType(db(), 6, {"装配", "小时", "25"}, "0.0000", none, &workType)),
              testing_support::RecordChangedRefusal);
    // A count of zero shows the refused saves did not insert the missing rows again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stCountSalary WHERE iCouSalaryID=3").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sttimesalary WHERE iTimeSalaryID=4").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stTimeWorkType WHERE iD=6").toInt(), 0);
}

// On a server another computer's delete may land while the price change is
// under way (a file's transaction keeps every other writer out from its
// start): the change that finds a ticked record gone stores nothing.
TEST_F(WageSavesOverAnotherCopyTest, APriceChangeThatFindsARecordGoneWhileUnderWayStoresNothing)
{
    if (!db().isServer())
        GTEST_SKIP() << "a file's transaction lets no other writer in";
    reset();
    bool deleted = false;
    // The hook runs before each statement of this connection. The flag makes the other connection
    // delete record 8 just once, at the first UPDATE of stCountSalary.
    db().setBeforeStatement([&](const QString &statement) {
        // Once record 3 has its new price, before record 8 is read.
        if (!deleted && statement.startsWith(QStringLiteral("UPDATE stCountSalary"))) {
            deleted = true;
            testing_support::runOn(env.location(), QStringLiteral("DELETE FROM stCountSalary WHERE iCouSalaryID=8"));
        }
    });
    const QString refusal = told(piecework::updatePrices(db(), {3, 8}, 4));
    // Cleared before the checks because the hook holds a reference to the local flag, and rows()
    // below would otherwise run it again.
    db().setBeforeStatement({});
    // If no UPDATE of stCountSalary was issued, the delete never happened and the refusal below
    // would prove nothing.
    ASSERT_TRUE(deleted);
    EXPECT_EQ(refusal, testing_support::RecordChangedRefusal);
    // Only record 3 is left, still at price 2 and sum 20. The new price 4 it had been given before
    // the delete was not kept.
    EXPECT_EQ(rows("SELECT iCouSalaryID, fPrice, fSum FROM stCountSalary ORDER BY iCouSalaryID"),
              QStringList({"3|2|20"}));
}

// A save refreshes what the card read: the next save of the same card goes through.
TEST_F(WageSavesOverAnotherCopyTest, ASecondSaveOfTheSameCardGoesThrough)
{
    reset();
    // The first save stores the row unchanged. Because it refreshes version, the second save with
    // amount 11 is not taken for a save over another copy's change.
    auto read = **piecework::loadCountSalary(db(), 3);
    platform::RowVersion version = read.version;
    const auto none = [] { return -1; };
    EXPECT_EQ(told(piecework::saveCountSalary(db(), 3, version, read, none)), QString());
    read.amount = 11;
    EXPECT_EQ(told(piecework::saveCountSalary(db(), 3, version, read, none)), QString());
    EXPECT_EQ(scalar("SELECT iAmount FROM stCountSalary WHERE iCouSalaryID=3").toInt(), 11);
}

} // namespace
