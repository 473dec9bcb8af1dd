/*
 * Checks that typed amounts which overflow a double are refused by every payroll store that turns
 * text into a stored number, naming the item and leaving every stored value as it was, and that a
 * grade name with an embedded NUL is stored without it. The fixture writes a January month with
 * one item and two cards, whose first items 5 and 1e10 let the multiply and divide cases overflow
 * on only one row.
 */
#include "core/datamodule/dm_hrms.h"
#include "payroll/entry/salary_entry_store.h"
#include "payroll/grades/salary_grade_store.h"
#include "payroll/tools/group_item_edit.h"
#include "payroll/tools/item_value_texts.h"
#include "platform/text/number_format.h"
#include "support/range_refusal.h"
#include "support/data_module_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The places of the payroll windows that turn typed text into a stored
// number, and a text with NUL through one of their stores.
class PayrollStoredValuesTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        db().execute("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo) "
                     "VALUES (1, 1, '2026-01', '岗位工资', ':g1@', 1)");
        // Employee 2's 1e10 makes ×1e300 give 1e310 and ÷1e-300 give 1e310, both past a double's
        // maximum of about 1.8e308, while employee 1's 5 stays in range.
        for (const int id : {1, 2})
            db().execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fItem1) "
                         "VALUES (:Id, '2026-01', 1, 1, :Value)",
                         {{"Id", id}, {"Value", id == 1 ? 5.0 : 1e10}});
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    QStringList items() { return testing_support::rowTexts(db(), "SELECT fItem1 FROM stsySalaryDetail ORDER BY iEmplyID"); }

    const payroll::SalaryMonth month{1, 1, "2026-01"};
};

TEST_F(PayrollStoredValuesTest, ANumberBeyondADoubleIsRefusedNamingTheItemAndNothingIsStored)
{
    using payroll::GroupFunction;
    // The first items of both cards are read before any case runs; every refused case must leave
    // them exactly so.
    const QStringList before = items();
    struct Case {
        const char *where;
        const char *item;
        std::function<void()> store;
    };
    const Case cases[] = {
        {"the batch item edit's replacement", "岗位工资",
         [&] { payroll::updateGroupItems(db(), month, 1, GroupFunction::Replace, "1e400", {1, 2}, "岗位工资"); }},
        {"the batch item edit's addition", "岗位工资",
         [&] { payroll::updateGroupItems(db(), month, 1, GroupFunction::Add, "-1e999", {1, 2}, "岗位工资"); }},
        {"the batch item edit's product", "岗位工资",
         [&] { payroll::updateGroupItems(db(), month, 1, GroupFunction::Multiply, "1e300", {1, 2}, "岗位工资"); }},
        {"the batch item edit's quotient", "岗位工资",
         [&] { payroll::updateGroupItems(db(), month, 1, GroupFunction::Divide, "1e-300", {1, 2}, "岗位工资"); }},
        {"the item logic tool's and the grades' value texts", "基本工资",
         [&] { payroll::saveItemValueTexts(db(), month, 1, {{1, "7"}, {2, "1e400"}}, "基本工资"); }},
        {"the salary card's amount", "奖金", [] { payroll::readAmount("1e400", "奖金"); }},
        {"the grade amount", "金额", [] { payroll::gradeAmountFromText("-1e999"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(testing_support::rangeRefusal(c.store), QStringLiteral("数值超出范围：") + QString::fromUtf8(c.item));
        EXPECT_EQ(items(), before);
    }
    // A result within range is written as before.
    EXPECT_EQ(payroll::updateGroupItems(db(), month, 1, GroupFunction::Multiply, "2", {1, 2}, "岗位工资"), 2);
    EXPECT_EQ(db().scalar("SELECT fItem1 FROM stsySalaryDetail WHERE iEmplyID=1").toDouble(), 10.0);
    EXPECT_EQ(db().scalar("SELECT fItem1 FROM stsySalaryDetail WHERE iEmplyID=2").toDouble(), 2e10);
}

TEST_F(PayrollStoredValuesTest, AGradeNameWithNulIsStoredWithoutIt)
{
    // The NUL sits between the two characters; id 0 with an empty version makes a new grade, which
    // takes id 900 from the id source.
    const QString typed = QStringLiteral("十") + QChar(u'\0') + QStringLiteral("级");
    ASSERT_TRUE(bool(payroll::saveSalaryGrade(db(), [] { return 900; }, 0, platform::RowVersion{}, typed, "10")));
    EXPECT_EQ(db().scalar("SELECT sName FROM sthrmsBaseInfo WHERE iBaseInfoID=900").toString(), "十级");
    EXPECT_EQ(db().scalar("SELECT fpara1 FROM sthrmsBaseInfo WHERE iBaseInfoID=900").toDouble(), 10.0);
}

} // namespace
