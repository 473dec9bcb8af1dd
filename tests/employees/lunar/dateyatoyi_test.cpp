/*
 * Tests the conversion from Gregorian dates to lunar dates. DayDiff first turns a date into a day
 * number counted from the first convertible day. DayNumberToLunar then walks the year and month
 * tables to turn that number into a lunar year, month and day, and lunarDateOf does both steps and
 * refuses dates outside the range. The tests check known dates through both paths, the table rows
 * for leap months and lengths, each year's new year against the golden list, and a day-by-day walk
 * over the whole range. They also cover the answers outside the tables, and DayDiff's truncation
 * and its indifference to zone offsets.
 */
#include "employees/lunar/dateyatoyi.h"
#include "employees/lunar/lunar_year_golden.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace dateyatoyi;

namespace {

// Parses an ISO text; none of the texts carries an offset, so both sides of each DayDiff case are
// read the same way.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Counts whole days from midnight of the first convertible day, so that day is 0 and every later
// day counts up from it.
qint32 dayNumber(const QDate &date)
{
    return qint32(DayDiff(QDateTime(date, QTime(0, 0)), QDateTime(QDate(1901, 1, 1), QTime(0, 0))));
}

// DayNumberToLunar fills the three fields through references; this wraps that out-parameter call
// into a comparable LunarDate.
LunarDate lunarOfDayNumber(qint32 n)
{
    quint16 year = 0, month = 0, day = 0;
    DayNumberToLunar(year, month, day, n);
    return {year, month, day};
}

// One expected conversion: a Gregorian ISO text and the lunar date it must give.
struct KnownDate {
    const char *gregorian;
    LunarDate lunar;
};

} // namespace

TEST(LunarCalendar, KnownDatesThroughTheTwoSteps)
{
    // The cases sit on month ends, month starts and new years, where an off-by-one in the walk
    // would show. The leap-month rows check that the day count restarts at 1 inside the leap
    // month.
    const KnownDate cases[] = {
        {"1901-01-01", {1900, 11, 11}}, {"1901-01-19", {1900, 11, 29}}, {"1901-01-20", {1900, 12, 1}},
        {"1901-02-18", {1900, 12, 30}}, {"1901-02-19", {1901, 1, 1}},   {"1949-01-29", {1949, 1, 1}},
        {"1983-08-13", {1983, 7, 5}},   {"2000-02-05", {2000, 1, 1}},   {"2000-02-04", {1999, 12, 29}},
        // The fourth month of 2020 and its leap month both report month 4.
        {"2020-04-23", {2020, 4, 1}},   {"2020-05-22", {2020, 4, 30}},  {"2020-05-23", {2020, 4, 1}},
        {"2020-06-20", {2020, 4, 29}},  {"2020-06-21", {2020, 5, 1}},
        // 2033: the eleventh month, its leap month of 29 days, then the twelfth.
        {"2033-11-22", {2033, 11, 1}},  {"2033-12-22", {2033, 11, 1}},  {"2034-01-19", {2033, 11, 29}},
        {"2034-01-20", {2033, 12, 1}},  {"2034-02-19", {2034, 1, 1}},
        {"2050-01-23", {2050, 1, 1}},   {"2051-02-10", {2050, 12, 29}},
    };
    for (const KnownDate &c : cases) {
        const QDate date = QDate::fromString(QString::fromLatin1(c.gregorian), Qt::ISODate);
        // Each date goes through the explicit two steps and through lunarDateOf, and the two must
        // agree.
        EXPECT_EQ(lunarOfDayNumber(dayNumber(date)), c.lunar) << c.gregorian;
        EXPECT_EQ(lunarDateOf(date), c.lunar) << c.gregorian;
    }
    // The last known case is also the last day number, which ties the cases to the end of the
    // range.
    EXPECT_EQ(dayNumber(QDate(2051, 2, 10)), LastDayNumber);
}

TEST(LunarCalendar, TheTablesHoldThePublishedRows)
{
    // A table year: its leap month (0 for none), its total days and every month length.
    struct Row {
        int year;
        int leapMonth;
        int days;
        // Month lengths in calendar order, the leap month after the one it repeats.
        std::vector<int> months;
    };
    const Row rows[] = {
        {1901, 0, 354, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29}},           // word 4AE0
        {1902, 0, 355, {30, 29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30}},           // word A570
        {2020, 4, 384, {29, 30, 30, 30, 29, 30, 29, 29, 30, 29, 30, 29, 30}},       // word 74A8
        {2033, 11, 384, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29, 30}},      // word 4AE8
        {2050, 3, 384, {29, 30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 30, 29}},       // word 55B0
    };
    for (const Row &row : rows) {
        EXPECT_EQ(LunarLeapMonth(row.year), row.leapMonth) << row.year;
        EXPECT_EQ(LunarYearDays(row.year), row.days) << row.year;
        std::vector<int> months;
        for (int m = 1; m <= 12; ++m) {
            // The result packs two lengths: the low 16 bits are the month, and the high 16 bits
            // are the leap month that repeats it, or 0. For 2020 month 4 the low half is 30 and
            // the high half is 29, because the row lists 30 for month 4 and then 29 for its leap
            // month.
            const quint32 days = LunarMonthDays(row.year, m);
            months.push_back(int(days & 0xFFFF));
            if (days >> 16)
                months.push_back(int(days >> 16));
            // Only the leap month may carry a second length; any other month with a nonzero high
            // half fails here.
            EXPECT_EQ(days >> 16 != 0, m == row.leapMonth) << row.year << "-" << m;
        }
        // The leap length was pushed right after its month, so the vector follows calendar order:
        // 12 entries in a common year and 13 in a leap year.
        EXPECT_EQ(months, row.months) << row.year;
    }
}

TEST(LunarCalendar, EveryYearMatchesThePublishedNewYearLeapMonthAndLength)
{
    // Day 0 is lunar 1900 month 11 day 11. Month 11 runs to day 29 (day numbers 0 to 18) and month
    // 12 has 30 days (19 to 48), so lunar 1901 starts on day 49. total starts at the same 49 so
    // that it ends as one past the last day.
    qint32 n = 49;
    int total = 49;
    for (const LunarYearGolden &golden : kLunarYearGolden) {
        const QDate newYear = QDate::fromString(QString::fromLatin1(golden.newYear), Qt::ISODate);
        EXPECT_EQ(dayNumber(newYear), n) << golden.year;
        EXPECT_EQ(lunarOfDayNumber(n), (LunarDate{golden.year, 1, 1})) << golden.year;
        // The day before each new year must still belong to the previous lunar year, so no year
        // starts a day early.
        EXPECT_EQ(lunarOfDayNumber(n - 1).year, golden.year - 1) << golden.year;
        EXPECT_EQ(LunarLeapMonth(golden.year), golden.leapMonth) << golden.year;
        EXPECT_EQ(LunarYearDays(golden.year), golden.days) << golden.year;
        // Every year length must lie in 353 to 385 inclusive.
        EXPECT_GE(golden.days, 353);
        EXPECT_LE(golden.days, 385);
        n += golden.days;
        total += golden.days;
    }
    // 150 golden rows: the lunar years 1901 to 2050.
    EXPECT_EQ(std::size(kLunarYearGolden), 150u);
    // The years add up to the range: its last day is the day before lunar 2051.
    EXPECT_EQ(total - 1, LastDayNumber);
}

TEST(LunarCalendar, WalkingEveryDayCountsUpWithoutGaps)
{
    // Seeds the walk with day 0, so every later day is compared with the one before it.
    LunarDate previous = lunarOfDayNumber(0);
    for (qint32 n = 1; n <= LastDayNumber; ++n) {
        const LunarDate current = lunarOfDayNumber(n);
        // Same year and month, with the day one higher.
        const bool nextDay = current.year == previous.year && current.month == previous.month
                             && current.day == previous.day + 1;
        // A day 1 after a day 29 or 30 is a new month if it is the next month number, the same
        // month number (a leap month following its month), or month 1 of the next year after month
        // 12.
        const bool newMonth = current.day == 1 && previous.day >= 29
                              && ((current.year == previous.year
                                   && (current.month == previous.month + 1 || current.month == previous.month))
                                  || (current.year == previous.year + 1 && current.month == 1 && previous.month == 12));
        // ASSERT stops at the first gap, so a single fault is reported once and not once for every
        // remaining day of the range.
        ASSERT_TRUE(nextDay || newMonth) << "day " << n;
        previous = current;
    }
}

TEST(LunarCalendar, MonthDaysOutsideTheTables)
{
    // Before the tables every month reports 30 days and no leap month, so a year there counts 12 ×
    // 30 = 360 days.
    for (int year : {1900, 1850, 0}) {
        EXPECT_EQ(LunarMonthDays(year, 1), 30u) << year;
        EXPECT_EQ(LunarMonthDays(year, 12), 30u) << year;
        EXPECT_EQ(LunarLeapMonth(year), 0) << year;
    }
    EXPECT_EQ(LunarYearDays(1900), 360);
    // After the tables every length is 0, and so is every year length.
    for (int year : {2051, 2100}) {
        EXPECT_EQ(LunarMonthDays(year, 1), 0u) << year;
        EXPECT_EQ(LunarYearDays(year), 0) << year;
        EXPECT_EQ(LunarLeapMonth(year), 0) << year;
    }
    // Month numbers outside 1 to 12 give 0 even inside the tables.
    EXPECT_EQ(LunarMonthDays(2020, 0), 0u);
    EXPECT_EQ(LunarMonthDays(2020, 13), 0u);
    // Past the end the walk stops after the tables instead of running on.
    EXPECT_EQ(lunarOfDayNumber(LastDayNumber + 1).year, 2051);
    // A day number far past the range still stops at 2051.
    EXPECT_EQ(lunarOfDayNumber(1000000).year, 2051);
}

TEST(LunarCalendar, DayDiffCountsWholeDaysTowardZero)
{
    struct Case {
        const char *a;
        const char *b;
        qint64 days;
    };
    const Case cases[] = {
        {"1901-01-01T12:00:00", "1901-01-01T00:00:00", 0},
        {"1901-01-02T11:59:59", "1901-01-01T12:00:00", 0},
        {"1901-01-02T12:00:00", "1901-01-01T12:00:00", 1},
        {"2051-02-10T23:59:59", "1901-01-01T00:00:00", 54827},
        {"1901-01-01T00:00:00", "1901-01-02T12:00:00", -1},
        {"1900-12-31T00:00:00", "1901-01-01T00:00:00", -1},
        {"1900-12-31T12:00:00", "1901-01-01T00:00:00", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DayDiff(at(c.a), at(c.b)), c.days) << c.a << " - " << c.b;
}

TEST(LunarCalendar, DayDiffIgnoresTheZonesOffsets)
{
    // Shanghai's clocks moved by minutes on 1901-01-01 and by an hour in the
    // summers of 1986-1991: whole days stay whole.
    const QTimeZone shanghai("Asia/Shanghai");
    // Without zone data the test is skipped rather than failed.
    if (!shanghai.isValid())
        GTEST_SKIP() << "no time zone data";
    auto midnight = [&](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), shanghai); };
    EXPECT_EQ(DayDiff(midnight(1901, 1, 1), midnight(1900, 12, 31)), 1);
    EXPECT_EQ(DayDiff(midnight(1991, 4, 15), midnight(1991, 4, 14)), 1);
    // This span crosses both clock shifts of that summer and still counts 156 whole days in either
    // direction.
    EXPECT_EQ(DayDiff(midnight(1991, 9, 16), midnight(1991, 4, 13)), 156);
    EXPECT_EQ(DayDiff(midnight(1991, 4, 13), midnight(1991, 9, 16)), -156);
}

TEST(LunarCalendar, TheHelperRefusesDatesOutsideTheRange)
{
    // The convertible range is exactly the span of the day numbers, from 0 to LastDayNumber.
    EXPECT_EQ(firstConvertibleDate(), QDate(1901, 1, 1));
    EXPECT_EQ(lastConvertibleDate(), QDate(2051, 2, 10));
    // One day past either end, and an invalid QDate, all give a result that tests false.
    EXPECT_FALSE(lunarDateOf(QDate(1900, 12, 31)));
    EXPECT_FALSE(lunarDateOf(QDate(2051, 2, 11)));
    EXPECT_FALSE(lunarDateOf(QDate()));
    EXPECT_TRUE(lunarDateOf(QDate(1901, 1, 1)));
    EXPECT_TRUE(lunarDateOf(QDate(2051, 2, 10)));
}
