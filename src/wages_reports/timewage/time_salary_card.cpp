/*
 * Keeps the record card's values apart from any window and moves them between the store and the
 * boxes. ClearCard and loadedCard take the card by value and give back the changed copy, while
 * takeWorkType and computeWage change it in place. A save runs computeWage first, so that the wage
 * matches time and price, then savedTexts for the texts the store reads back.
 */
#include "wages_reports/timewage/time_salary_card.h"

#include "platform/text/date_text.h"
#include "platform/text/number_format.h"
#include "wages_reports/timewage/time_wage_values.h"

namespace timewage {

TimeSalaryCard ClearCard(TimeSalaryCard card, const QDate &today)
{
    // Id "0" marks the card as new, so the next save takes a fresh id; the document number in no
    // is left as it was.
    card.id = QStringLiteral("0");
    if (!card.keepDate)
        card.date = today;
    card.emplyNo.clear();
    card.emplyName.clear();
    card.dept.clear();
    card.workType.clear();
    card.unit.clear();
    card.time = QStringLiteral("0");
    card.price = QStringLiteral("0");
    card.timeSalary = QStringLiteral("0");
    card.emplyId = 0;
    return card;
}

TimeSalaryCard loadedCard(TimeSalaryCard card, const LoadedTimeSalary &loaded, const QString &mask)
{
    const TimeSalaryRecord &r = loaded.record;
    card.id = QString::number(r.id);
    card.date = platform::textToDate(r.date);
    card.emplyId = r.emplyId;
    card.emplyNo = loaded.emplyNo;
    card.emplyName = loaded.emplyName;
    card.dept = loaded.dept;
    card.no = r.no;
    card.workType = r.workType;
    card.unit = r.unit;
    card.time = platform::formatFloat(mask, r.time);
    card.price = platform::formatFloat(mask, r.price);
    card.timeSalary = platform::formatFloat(mask, r.timeSalary);
    return card;
}

void takeWorkType(TimeSalaryCard &card, const WorkType &workType, const QString &mask)
{
    card.workType = workType.workType;
    card.unit = workType.unit;
    card.price = platform::formatFloat(mask, workType.price);
}

void computeWage(TimeSalaryCard &card, const QString &mask)
{
    // An emptied box gets the mask text before the reading, since readNumber refuses empty text.
    for (QString *text : {&card.time, &card.price, &card.timeSalary})
        if (text->trimmed().isEmpty())
            *text = mask;
    const long double wage = (long double)readNumber(card.time, TimeItem) * readNumber(card.price, PriceItem);
    card.timeSalary = platform::floatToStr(platform::storedFloat(wage, WageItem));
}

TimeSalaryTexts savedTexts(const TimeSalaryCard &card)
{
    TimeSalaryTexts t;
    t.no = card.no;
    t.workType = card.workType;
    t.unit = card.unit;
    t.time = card.time;
    t.price = card.price;
    t.timeSalary = card.timeSalary;
    t.date = platform::shortDateText(card.date);
    return t;
}

} // namespace timewage
