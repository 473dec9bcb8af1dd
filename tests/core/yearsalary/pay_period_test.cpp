/*
 * Checks how SetPayPeriodDates fills a begin and end date picker from the cutoff day kept in the
 * sPara1 text of the base-info rows of type 30, measured against a fixed clock. It also checks
 * that a failed read shows one error dialog and leaves the pickers as they were, and checks
 * ClampCutoffDay on its own. Each case must fix the clock and rewrite the type-30 rows before it
 * calls SetPayPeriodDates.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/yearsalary/pay_period.h"
#include "platform/clock.h"
#include "support/data_module_fixture.h"

#include <QDateEdit>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class PayPeriodTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    // All type-30 rows are deleted first, so each case sees only its own rows; an empty list
    // leaves no cutoff row at all.
    void storeDays(const QList<std::pair<int, QString>> &rows)
    {
        db().execute("DELETE FROM sthrmsBaseInfo WHERE iType=30");
        for (const auto &[id, day] : rows)
            db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sPara1) VALUES (:i, 30, :d)",
                         {{"i", id}, {"d", day}});
    }
};

TEST_F(PayPeriodTest, ThePickersRunFromThePreviousCutoffToTodaysMonthCutoff)
{
    struct Case {
        QDate today;
        QList<std::pair<int, QString>> rows;
        QDate begin;
        QDate end;
    };
    // Worked case: on 2026-03-10 with day 31, the end is March 31 and the begin is February
    // clamped to the 28th. With day 30 on 2024-02-29, the end is clamped to Feb 28 and the begin
    // is Jan 30. When several rows exist, the row with the highest id decides, whatever the insert
    // order. The text is trimmed, and anything outside 1 to 31 or not a number falls back to the
    // 1st.
    const QList<Case> cases = {
        {{2026, 12, 10}, {{900001, "31"}}, {2026, 11, 30}, {2026, 12, 31}},
        {{2026, 3, 10}, {{900001, "31"}}, {2026, 2, 28}, {2026, 3, 31}},
        {{2024, 3, 10}, {{900001, "31"}}, {2024, 2, 28}, {2024, 3, 31}}, // leap year: still the 28th
        {{2024, 2, 29}, {{900001, "30"}}, {2024, 1, 30}, {2024, 2, 28}},
        {{2026, 1, 15}, {{900001, "25"}}, {2025, 12, 25}, {2026, 1, 25}}, // the year changes
        {{2026, 1, 2}, {{900001, "31"}}, {2025, 12, 31}, {2026, 1, 31}},
        {{2026, 7, 1}, {{900001, "31"}}, {2026, 6, 30}, {2026, 7, 31}},
        {{2026, 5, 20}, {{900001, "31"}}, {2026, 4, 30}, {2026, 5, 31}},
        {{2026, 10, 20}, {{900001, "31"}}, {2026, 9, 30}, {2026, 10, 31}},
        {{2026, 12, 20}, {{900001, "31"}}, {2026, 11, 30}, {2026, 12, 31}},
        {{2026, 8, 8}, {{900001, "1"}}, {2026, 7, 1}, {2026, 8, 1}},
        {{2026, 8, 8}, {{900001, "25"}, {900002, "10"}}, {2026, 7, 10}, {2026, 8, 10}}, // the last row wins
        {{2026, 8, 8}, {{900002, "10"}, {900001, "25"}}, {2026, 7, 10}, {2026, 8, 10}}, // last by id
        {{2026, 8, 8}, {{900001, " 12 "}}, {2026, 7, 12}, {2026, 8, 12}},
        // No usable day: the 1st.
        {{2026, 5, 10}, {}, {2026, 4, 1}, {2026, 5, 1}},
        {{2026, 5, 10}, {{900001, "abc"}}, {2026, 4, 1}, {2026, 5, 1}},
        {{2026, 5, 10}, {{900001, ""}}, {2026, 4, 1}, {2026, 5, 1}},
        {{2026, 5, 10}, {{900001, "0"}}, {2026, 4, 1}, {2026, 5, 1}},
        {{2026, 5, 10}, {{900001, "32"}}, {2026, 4, 1}, {2026, 5, 1}},
        {{2026, 5, 10}, {{900001, "-5"}}, {2026, 4, 1}, {2026, 5, 1}},
    };
    for (const Case &c : cases) {
        // Only the date matters; the time of day is fixed so that every case reads the same
        // moment.
        platform::Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
        storeDays(c.rows);
        QDateEdit begin, end;
        dm().SetPayPeriodDates(&begin, &end);
        // The label names the day and the last stored cutoff text, so a failing expectation shows
        // which case it came from.
        const std::string label = c.today.toString(Qt::ISODate).toStdString() + " "
                                  + (c.rows.isEmpty() ? std::string("no row") : c.rows.last().second.toStdString());
        EXPECT_EQ(begin.date(), c.begin) << label;
        EXPECT_EQ(end.date(), c.end) << label;
    }
    // An unusable cutoff day falls back silently: no case, including the invalid ones, may raise a
    // dialog.
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PayPeriodTest, AReadFailureIsToldAndLeavesThePickersAlone)
{
    // Renaming the table makes the read fail without touching the pickers' own state.
    db().execute("ALTER TABLE sthrmsBaseInfo RENAME TO sthrmsBaseInfoGone");
    QDateEdit begin(QDate(2020, 1, 2)), end(QDate(2020, 3, 4));
    // The error dialog's answer is queued before the call that shows it.
    dialogs.answer(platform::Ok);
    dm().SetPayPeriodDates(&begin, &end);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok);
    EXPECT_EQ(begin.date(), QDate(2020, 1, 2));
    EXPECT_EQ(end.date(), QDate(2020, 3, 4));
}

TEST(ClampCutoffDay, LimitsTheDayToTheMonthWithFebruaryAt28)
{
    // February is capped at 28 in every year, which matches the 2024 leap-year cases above.
    const int longest[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
        for (int day : {1, 15, 28, 29, 30, 31})
            EXPECT_EQ(ClampCutoffDay(month, day), std::min(day, longest[month - 1])) << month << "/" << day;
}

} // namespace
