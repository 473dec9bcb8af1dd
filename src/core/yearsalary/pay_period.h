#pragma once

#include <QDate>
#include <QString>

// The day limited to the length of the month; February counts 28 days in
// every year.
int ClampCutoffDay(int Month, int Day);

namespace PayPeriod {

// The stored cut-off day as a day of the month: a missing row, a text that is
// no whole number or a day outside 1 to 31 count as day 1.
int CutoffDay(const QString &stored, bool found);

struct Dates {
    QDate begin;
    QDate end;
};
// From the cut-off day of the previous month to that of today's month.
Dates Around(const QDate &today, int cutoffDay);

} // namespace PayPeriod
