/*
 * Converts Gregorian dates to Chinese lunar dates by counting days from 1901-01-01, then walking
 * the packed tables first year by year and then month by month. lunarDateOf checks the date's
 * range and turns it into a day number through DayDiff. DayNumberToLunar then uses up that number
 * through LunarYearDays and LunarMonthDays, which decode kMonthWords with the leap month taken
 * from kLeapMonths.
 */
#include "employees/lunar/dateyatoyi.h"

#include "employees/lunar/lunar_tables.h"

namespace dateyatoyi {

namespace {

constexpr qint64 MsecsPerDay = 24 * 60 * 60 * 1000;
// Lunar 1900 lies before the tables: days 0-18 are days 11-29 of its month
// 11, days 19-48 its month 12 of 30 days; day 49 is lunar 1901-01-01.
constexpr qint32 FirstTableDayNumber = 49;
constexpr qint32 LunarTwelfthMonthStart = 19;

bool inTables(int year)
{
    return year >= FirstTableYear && year <= LastTableYear;
}

bool bitSet(std::uint16_t word, int bit)
{
    return bit >= 0 && bit < 16 && (word >> bit) & 1;
}

} // namespace

qint64 DayDiff(const QDateTime &a, const QDateTime &b)
{
    const qint64 days = a.date().toJulianDay() - b.date().toJulianDay();
    const qint64 msecs = qint64(a.time().msecsSinceStartOfDay()) - b.time().msecsSinceStartOfDay();
    // One division over the combined milliseconds makes a partial day count as zero: 2000-01-02
    // 00:00 minus 2000-01-01 12:00 is 43,200,000 ms, which divides to 0.
    return (days * MsecsPerDay + msecs) / MsecsPerDay; // C++ division truncates toward zero
}

int LunarLeapMonth(int year)
{
    if (!inTables(year))
        return 0;
    const int k = year - FirstTableYear;
    const std::uint8_t pair = kLeapMonths[k / 2];
    // Year 1904 gives k = 3, so it reads byte 1 and its low four bits; year 1903 (k = 2) reads the
    // high four bits of the same byte.
    return k % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

quint32 LunarMonthDays(int year, int month)
{
    if (year < FirstTableYear)
        return 30;
    if (year > LastTableYear || month < 1 || month > 12)
        return 0;
    const std::uint16_t word = kMonthWords[year - FirstTableYear];
    const int leap = LunarLeapMonth(year);
    // Month 1 reads bit 15 and month 12 reads bit 4. With the leap month after month 4, month 4
    // reads bit 12, its leap copy reads bit 11, and month 5 moves from bit 11 down to bit 10.
    int bit = 16 - month;
    if (leap > 0 && month > leap)
        --bit;
    const quint32 low = bitSet(word, bit) ? 30 : 29;
    quint32 high = 0;
    if (month == leap)
        high = bitSet(word, bit - 1) ? 30 : 29;
    return (high << 16) | low;
}

quint16 LunarYearDays(int year)
{
    // Both halves of each month's value are added, so the leap month counts once, inside the month
    // it follows. A year past the tables sums to 0, and one before them sums to 360.
    quint32 total = 0;
    for (int month = 1; month <= 12; ++month) {
        const quint32 days = LunarMonthDays(year, month);
        total += (days & 0xFFFF) + (days >> 16);
    }
    return quint16(total);
}

void DayNumberToLunar(quint16 &year, quint16 &month, quint16 &day, qint32 n)
{
    // Day numbers 0-48 never reach the tables: n = 0 is 1900-11-11, n = 19 is 1900-12-01 and n =
    // 48 is 1900-12-30.
    if (n < FirstTableDayNumber) {
        year = 1900;
        if (n < LunarTwelfthMonthStart) {
            month = 11;
            day = quint16(n + 11);
        } else {
            month = 12;
            day = quint16(n - 18);
        }
        return;
    }
    n -= FirstTableDayNumber;
    int y = FirstTableYear;
    // A year past the tables has no days: stop there rather than loop on.
    while (y <= LastTableYear && LunarYearDays(y) <= n) {
        n -= LunarYearDays(y);
        ++y;
    }
    int m = 1;
    // Each month's ordinary days are used up before its leap copy, so a day inside the leap month
    // breaks out with m still on the month it repeats.
    while (m <= 12) {
        const quint32 days = LunarMonthDays(y, m);
        const qint32 ordinary = qint32(days & 0xFFFF);
        if (n < ordinary)
            break;
        n -= ordinary;
        if (m == LunarLeapMonth(y)) {
            const qint32 leap = qint32(days >> 16);
            if (n < leap)
                break;
            n -= leap;
        }
        ++m;
    }
    year = quint16(y);
    // m reaches 13 only when n outlasts every month of the year, which happens past the tables
    // where each month has 0 days; the clamp keeps the month within 1-12.
    month = quint16(qMin(m, 12));
    day = quint16(n + 1);
}

QDate firstConvertibleDate()
{
    return QDate(1901, 1, 1);
}

QDate lastConvertibleDate()
{
    return firstConvertibleDate().addDays(LastDayNumber);
}

std::optional<LunarDate> lunarDateOf(const QDate &date)
{
    if (!date.isValid() || date < firstConvertibleDate() || date > lastConvertibleDate())
        return std::nullopt;
    // Both times are midnight, so n is the exact number of days from 1901-01-01, and after the
    // range check it lies between 0 and LastDayNumber.
    const qint64 n = DayDiff(QDateTime(date, QTime(0, 0)), QDateTime(firstConvertibleDate(), QTime(0, 0)));
    quint16 year = 0, month = 0, day = 0;
    DayNumberToLunar(year, month, day, qint32(n));
    return LunarDate{year, month, day};
}

} // namespace dateyatoyi
