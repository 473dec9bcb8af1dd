#pragma once

#include <QDate>
#include <QDateTime>
#include <QtGlobal>
#include <optional>

// The Chinese lunar calendar of the lunar years 1901 to 2050, from two fixed
// tables. Day numbers count days from 1901-01-01 (day 0, lunar 1900-11-11);
// the tables end on day 54827 (2051-02-10, lunar 2050-12-29).
//
// The raw functions keep the tables' conventions: a day of a leap month
// reports the number of the month it repeats, a year of 1900 or earlier has
// months of 30 days, a year after 2050 has none. They never read past their
// tables, but their results outside the range mean nothing: callers convert
// a date through lunarDateOf, which refuses dates outside it.
namespace dateyatoyi {

inline constexpr int FirstTableYear = 1901;
inline constexpr int LastTableYear = 2050;
inline constexpr qint32 LastDayNumber = 54827;

// A - B in whole days, truncated toward zero, from the dates and times of day
// as given (no time-zone or daylight-saving arithmetic). The callers pass the
// date first and 1901-01-01 second, which gives the day number.
qint64 DayDiff(const QDateTime &a, const QDateTime &b);

// The lunar year, month (1-12) and day (1-30) of day number n.
void DayNumberToLunar(quint16 &year, quint16 &month, quint16 &day, qint32 n);

// The month after which the year's leap month comes, 0 for none.
int LunarLeapMonth(int year);

// Low 16 bits: the days of the month (29 or 30). High 16 bits: the days of the
// leap month that follows it when the month is the year's leap month, else 0.
quint32 LunarMonthDays(int year, int month);

// The days of the lunar year, leap month included.
quint16 LunarYearDays(int year);

struct LunarDate {
    int year = 0;
    int month = 0; // a leap month reports the month it repeats
    int day = 0;
    bool operator==(const LunarDate &) const = default;
};

// Gregorian 1901-01-01 and 2051-02-10, the ends of the range.
QDate firstConvertibleDate();
QDate lastConvertibleDate();

// The lunar date of a Gregorian date, or nothing outside 1901-01-01 to
// 2051-02-10 (and for an invalid date).
std::optional<LunarDate> lunarDateOf(const QDate &date);

} // namespace dateyatoyi
