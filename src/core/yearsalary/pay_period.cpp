/*
 * Works out a pay period from a cut-off day kept in the base-info table. SetPayPeriodDates reads
 * the stored text, CutoffDay checks it, and Around builds the two dates, clamping the day to each
 * month's length with ClampCutoffDay.
 */
#include "core/yearsalary/pay_period.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"

#include <QDateEdit>

int ClampCutoffDay(int Month, int Day)
{
    switch (Month) {
    case 2:
        // Month 2 with day 31 gives 28 and month 4 gives 30; other months keep the day as given.
        return qMin(Day, 28);
    case 4:
    case 6:
    case 9:
    case 11:
        return qMin(Day, 30);
    default:
        return Day;
    }
}

namespace PayPeriod {

int CutoffDay(const QString &stored, bool found)
{
    bool isNumber = false;
    const int day = stored.trimmed().toInt(&isNumber);
    if (!found || !isNumber || day < 1 || day > 31)
        return 1;
    return day;
}

Dates Around(const QDate &today, int cutoffDay)
{
    const int year = today.year();
    const int month = today.month();
    // Example: today in month 1 with cut-off 31 gives a begin in month 12 of the prior year, day
    // 31, and an end in month 1, day 31. Today's own day plays no part.
    const int priorYear = month == 1 ? year - 1 : year;
    const int priorMonth = month == 1 ? 12 : month - 1;
    return {QDate(priorYear, priorMonth, ClampCutoffDay(priorMonth, cutoffDay)),
            QDate(year, month, ClampCutoffDay(month, cutoffDay))};
}

} // namespace PayPeriod

void TDMhrms::SetPayPeriodDates(QDateEdit *BeginPicker, QDateEdit *EndPicker)
{
    ADOQueryOA1.close();
    // In the order of addition, so that the last row read is defined.
    ADOQueryOA1.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType=30 ORDER BY iBaseInfoID"));
    // On failure the pickers keep their dates.
    if (!ADOQueryOA1.tryOpen()) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    QString stored;
    const bool found = !ADOQueryOA1.isEmpty();
    if (found) {
        ADOQueryOA1.last();
        stored = ADOQueryOA1.asString(QStringLiteral("sPara1"));
    }
    ADOQueryOA1.close();
    const PayPeriod::Dates period = PayPeriod::Around(platform::Clock::today(), PayPeriod::CutoffDay(stored, found));
    EndPicker->setDate(period.end);
    BeginPicker->setDate(period.begin);
}
