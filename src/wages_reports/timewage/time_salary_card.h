#pragma once

#include "wages_reports/timewage/time_salary_store.h"

#include <QDate>
#include <QString>

// The values of the time-wage record card, and the rules that change them
// without a window: clearing, loading and the wage.
namespace timewage {

struct TimeSalaryCard {
    QString id = QStringLiteral("0"); // the record bound to the card; "0" while new
    int emplyId = 0;                  // the employee the save uses (-1: the last lookup found nobody)
    QString no;
    QDate date;
    bool keepDate = true; // "固定日期"
    QString emplyNo;
    QString emplyName;
    QString dept;
    QString workType;
    QString unit;
    QString time;
    QString price;
    QString timeSalary;
    bool operator==(const TimeSalaryCard &) const = default;
};

// "新增": a new record with the employee and work type emptied, time, price
// and wage "0", the date today unless it is kept. The document number stays.
TimeSalaryCard ClearCard(TimeSalaryCard card, const QDate &today);

// The card showing a stored record: the employee as the file has it now,
// time, price and wage in the mask. Throws platform::DateTextError for a
// stored date that is no date.
TimeSalaryCard loadedCard(TimeSalaryCard card, const LoadedTimeSalary &loaded, const QString &mask);

// The work type's name, unit and price (in the mask) into the card.
void takeWorkType(TimeSalaryCard &card, const WorkType &workType, const QString &mask);

// Fills an empty time, price or wage with the mask text, then sets the wage
// to time x price in the general number text (not the mask). Throws
// NumberConversionError when the time or the price is no number, and
// platform::NumberRangeError when one of them or the wage is beyond a double.
void computeWage(TimeSalaryCard &card, const QString &mask);

// The texts the save writes.
TimeSalaryTexts savedTexts(const TimeSalaryCard &card);

} // namespace timewage
