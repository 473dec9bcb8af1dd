#pragma once

#include "platform/outcome.h"

#include <QString>

// What the multi-year summary dialog hands to the data module once its
// input is checked: one employee's net pay over a range of years.
namespace wages_reports {

struct YearSummaryRequest {
    QString emplyId;  // the employee id as text
    QString title;    // name + begin year + "年--" + end year + "年工资汇总表"
    QString fromYear; // four digits
    QString toYear;   // four digits
    bool operator==(const YearSummaryRequest &) const = default;
};

// The request for the dialog's texts: the employee id (empty or not above 0
// when no employee was preset or picked), the name and the two year boxes
// as shown. Refused without a name or an employee ("请选择要统计的员工！")
// and with an end year below the begin year, both under "提醒". The years
// are compared as numbers; the title keeps their text as shown.
platform::Outcome<YearSummaryRequest> checkYearSummary(const QString &emplyId, const QString &name,
                                                       const QString &beginYear, const QString &endYear);

// A year as four digits, zeros in front.
QString fourDigitYear(int year);

} // namespace wages_reports
