/*
 * Tests that typed numbers beyond the range of a double are refused before they reach a table, for
 * the time-wage, piece-rate, payout and wage-transfer stores. Each store is called directly
 * against the fixture's open database. The expected result is a refusal naming the item, with the
 * table's row count and the stored values unchanged. A last case stores a payout remark holding a
 * NUL character and checks what is read back.
 */
#include "core/datamodule/dm_hrms.h"
#include "platform/text/number_format.h"
#include "support/range_refusal.h"
#include "support/data_module_fixture.h"
#include "wages_reports/payout/payout_record.h"
#include "wages_reports/piecework/catalogue_store.h"
#include "wages_reports/piecework/count_salary_prices.h"
#include "wages_reports/piecework/row_replacement.h"
#include "wages_reports/timewage/time_salary_card.h"
#include "wages_reports/timewage/time_salary_store.h"
#include "wages_reports/timewage/time_work_type_store.h"
#include "wages_reports/transfer/wage_transfer.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The places of the wage windows that turn typed text into a stored number,
// and a text with NUL through one of their stores.
class WageStoredValuesTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    // Every test here reads and writes tables, so the database is opened before each one.
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    // The table name is pasted into the SQL, so only the fixed names used in these tests should be
    // passed.
    int count(const QString &table) { return db().scalar("SELECT count(*) FROM " + table).toInt(); }
};

TEST_F(WageStoredValuesTest, ANumberBeyondADoubleIsRefusedNamingTheItemAndNothingIsStored)
{
    // Two cases need a piece-rate row to exist. A batch price of 1e300 times this amount of 2e9
    // gives 2e309, which is beyond the largest double (about 1.8e308).
    db().execute("INSERT INTO stCountSalary (iCouSalaryID, iEmplyId, fPrice, iAmount, fSum, sDate) "
                 "VALUES (1, 1, 2, 2000000000, 4000000000, '2026-01-05')");
    // Stores that would insert a new row take their id from here. Every case is expected to be
    // refused first, so id 7 should never show up.
    const auto nextId = [] { return 7; };
    // A default version, passed with id 0 where a store expects the version of the row it
    // replaces.
    platform::RowVersion unread;
    struct Case {
        const char *where;
        const char *item;
        std::function<void()> store;
        const char *table; // where nothing may appear or change
        int rowsBefore;
    };
    // The row count is the count before the case, so a refused store must neither add a row nor
    // remove the seeded one.
    const Case cases[] = {
        {"the time-wage work type's price", "计时单价",
         [&] { timewage::SaveWorkType(db(), 0, {"焊工", "天", "1e400"}, "0.0000", nextId); }, "stTimeWorkType", 0},
        {"the time-wage card's time", "时间",
         [&] {
             // Overflow on the negative side is covered as well as the positive one.
             timewage::SaveTimeSalary(db(), 0, unread, 1, {"A1", "焊工", "天", "-1e999", "2", "0", "2026-01-05"}, nextId);
         },
         "sttimesalary", 0},
        {"the time-wage card's price", "计时单价",
         [&] {
             timewage::SaveTimeSalary(db(), 0, unread, 1, {"A1", "焊工", "天", "2", "1e400", "0", "2026-01-05"}, nextId);
         },
         "sttimesalary", 0},
        {"the time-wage card's time x price", "计时工资",
         [&] {
             timewage::TimeSalaryCard card;
             card.time = "1e200";
             card.price = "1e200";
             // Each factor fits in a double, but 1e200 × 1e200 = 1e400 does not, so the refusal
             // comes from the product under its own item name.
             timewage::computeWage(card, "0.0000");
         },
         "sttimesalary", 0},
        {"the product price", "单价",
         [&] {
             piecework::saveEntry(db(), piecework::productCatalogue(), 0, unread, {}, "1e400", nextId);
         },
         "stProduct", 0},
        {"the work-procedure price", "单价",
         [&] {
             piecework::saveEntry(db(), piecework::workProCatalogue(), 0, unread, {}, "-1e999", nextId);
         },
         "stWorkProcedure", 0},
        {"the piece-rate card's price", "单价", [] { piecework::numberFromText("1e400", piecework::PriceItem); },
         "stCountSalary", 1},
        {"the piece-rate window's batch price x amount", "合计金额",
         [&] { piecework::updatePrices(db(), {1}, 1e300L); }, "stCountSalary", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        // The refusal text is the fixed out-of-range prefix followed by the item's name, so the
        // user is told which box overflowed.
        EXPECT_EQ(testing_support::rangeRefusal(c.store), QStringLiteral("数值超出范围：") + QString::fromUtf8(c.item));
        EXPECT_EQ(count(c.table), c.rowsBefore);
    }
    // The seeded price is still 2 after the refused batch update, so that update left the row
    // unchanged.
    EXPECT_EQ(db().scalar("SELECT fPrice FROM stCountSalary WHERE iCouSalaryID=1").toDouble(), 2.0);
}

TEST_F(WageStoredValuesTest, APayoutAmountBeyondADoubleIsRefusedInWords)
{
    // Both overflow directions must fail the check and give the same notice.
    for (const char *typed : {"-1e999", "1e400"}) {
        const auto checked = payout::checkAmount(QString::fromUtf8(typed), "100");
        ASSERT_FALSE(checked) << typed;
        EXPECT_EQ(checked.notice().text, "数值超出范围：实领金额") << typed;
    }
    // A negative amount within range is accepted, so only range is checked here and not sign.
    EXPECT_EQ(*payout::checkAmount("-20", "100"), -20.0);
}

TEST_F(WageStoredValuesTest, ATransferredTotalBeyondADoubleWritesNothing)
{
    db().execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fItem1) "
                 "VALUES (1, '2026-01', 1, 1, 5)");
    // Item 1 is given the total "1e400", which cannot be held as a double.
    const auto written = wages_reports::writeWageTotals(
        db(), {1, 1, "2026-01"}, 1, {{1, "1e400"}},
        {wages_reports::WageKind::PieceRate, "01", QDate(2026, 1, 1), QDate(2026, 1, 31)});
    // The write reports failure, and the existing fItem1 of 5 is kept rather than overwritten.
    EXPECT_FALSE(written);
    EXPECT_EQ(db().scalar("SELECT fItem1 FROM stsySalaryDetail WHERE iEmplyID=1").toDouble(), 5.0);
}

TEST_F(WageStoredValuesTest, APayoutRemarkWithNulIsStoredWithoutIt)
{
    payout::PayoutRecord record;
    record.emplyId = 1;
    record.employee = "张三";
    record.beginDt = "2026-01";
    record.endDt = "2026-01";
    record.receiver = "张三";
    record.total = 10;
    // The remark holds a NUL between its two characters.
    record.remark = QStringLiteral("前") + QChar(u'\0') + QStringLiteral("后");
    record.payer = "会计";
    record.operatorName = "admin";
    payout::insertPayout(db(), record);
    // The NUL is dropped and the two halves are stored joined together.
    EXPECT_EQ(db().scalar("SELECT sRemark FROM stSalaryPayOut WHERE iEmplyID=1").toString(), "前后");
    // The connection stays usable.
    EXPECT_EQ(count("stSalaryPayOut"), 1);
}

} // namespace
