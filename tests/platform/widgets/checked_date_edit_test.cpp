/*
 * Tests a date edit paired with a tick box: ticked, it yields its date as text; unticked, it
 * yields empty text and greys the date editor while still holding the date. The fixture pins the
 * program clock to 2026-03-07 10:00 before each test, so the starting date is known. It hands the
 * clock back to system time afterwards.
 */
#include "platform/widgets/checked_date_edit.h"

#include "platform/clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <gtest/gtest.h>

namespace {

class CheckedDateEditTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(10, 0))); }
    // Without this reset, later tests would keep reading the pinned clock.
    void TearDown() override { platform::Clock::useSystemTime(); }
};

TEST_F(CheckedDateEditTest, StartsTickedAtTodayOfTheProgramClock)
{
    platform::CheckedDateEdit edit;
    EXPECT_TRUE(edit.isChecked());
    EXPECT_EQ(edit.date(), QDate(2026, 3, 7));
    EXPECT_EQ(edit.text(), QStringLiteral("2026-03-07"));
}

TEST_F(CheckedDateEditTest, UntickedMeansNoDateAndGreysTheDate)
{
    platform::CheckedDateEdit edit;
    edit.setDate(QDate(2024, 12, 1));
    edit.checkBox()->click();
    EXPECT_FALSE(edit.isChecked());
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_FALSE(edit.dateEdit()->isEnabled());
    EXPECT_EQ(edit.date(), QDate(2024, 12, 1)); // the date waits for the tick
    edit.checkBox()->click();
    EXPECT_EQ(edit.text(), QStringLiteral("2024-12-01"));
    EXPECT_TRUE(edit.dateEdit()->isEnabled());
}

TEST_F(CheckedDateEditTest, SetDateOrNoneTicksOnlyForAValidDate)
{
    platform::CheckedDateEdit edit;
    // An invalid date only unticks: the held date stays at the clock's today instead of being
    // replaced.
    edit.setDateOrNone(QDate());
    EXPECT_FALSE(edit.isChecked());
    EXPECT_EQ(edit.date(), QDate(2026, 3, 7));
    edit.setDateOrNone(QDate(1999, 1, 31));
    EXPECT_TRUE(edit.isChecked());
    EXPECT_EQ(edit.text(), QStringLiteral("1999-01-31"));
}

} // namespace
