#include "piecework_fixture.h"
#include "support/another_copy.h"

#include "wages_reports/piecework/catalogue_store.h"
#include "wages_reports/piecework/count_salary_store.h"
#include "wages_reports/timewage/time_salary_store.h"

#include <functional>

namespace {


// The wage records and catalogues, each saved by replacing its row: this
// copy reads a row, another copy (its own connection) changes or deletes it,
// this copy's save is refused and the row stays as the other copy left it.
class WageSavesOverAnotherCopyTest : public PieceworkTest {
protected:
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
    }
    static QString told(const platform::Outcome<int> &outcome) { return outcome ? QString() : outcome.notice().text; }
};

TEST_F(WageSavesOverAnotherCopyTest, EveryRecordAndCatalogueRefusesASaveOverAnotherCopysChange)
{
    const auto none = [] { return -1; };
    const std::vector<testing_support::AnotherCopyCase> cases{
        {"piece-rate", "stCountSalary", "UPDATE stCountSalary SET iAmount=12 WHERE iCouSalaryID=3",
         [&] {
             const auto read = **piecework::loadCountSalary(db(), 3);
             return [=, this] {
                 platform::RowVersion version = read.version;
                 return told(piecework::saveCountSalary(db(), 3, version, read, none));
             };
         }},
        {"piece-rate, letter case", "stCountSalary", "UPDATE stCountSalary SET sProductName='Gear' WHERE iCouSalaryID=3",
         [&] {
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
    };
    testing_support::expectRefusedOverAnotherCopy(db(), env.location(), cases, [this] { reset(); });
}

// A save refreshes what the card read: the next save of the same card goes through.
TEST_F(WageSavesOverAnotherCopyTest, ASecondSaveOfTheSameCardGoesThrough)
{
    reset();
    auto read = **piecework::loadCountSalary(db(), 3);
    platform::RowVersion version = read.version;
    const auto none = [] { return -1; };
    EXPECT_EQ(told(piecework::saveCountSalary(db(), 3, version, read, none)), QString());
    read.amount = 11;
    EXPECT_EQ(told(piecework::saveCountSalary(db(), 3, version, read, none)), QString());
    EXPECT_EQ(scalar("SELECT iAmount FROM stCountSalary WHERE iCouSalaryID=3").toInt(), 11);
}

} // namespace
