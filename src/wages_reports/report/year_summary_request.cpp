/*
 * Checks the multi-year summary dialog's texts and turns them into a request, or into a reminder
 * notice when the employee or the year range is refused.
 */
#include "wages_reports/report/year_summary_request.h"

namespace wages_reports {

namespace {

platform::Notice reminder(const QString &text)
{
    return platform::Notice{QStringLiteral("提醒"), text, platform::NoticeKind::Plain, false};
}

} // namespace

// Pads with zeros to at least four digits: 987 gives "0987", while 12345 stays as it is.
QString fourDigitYear(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

platform::Outcome<YearSummaryRequest> checkYearSummary(const QString &emplyId, const QString &name,
                                                       const QString &beginYear, const QString &endYear)
{
    const QString trimmedName = name.trimmed();
    bool isNumber = false;
    // Text that is not a number, or a number of 0 or less, counts as no employee picked.
    const int id = emplyId.trimmed().toInt(&isNumber);
    if (trimmedName.isEmpty() || !isNumber || id <= 0)
        return reminder(QStringLiteral("请选择要统计的员工！"));
    const QString begin = beginYear.trimmed();
    const QString end = endYear.trimmed();
    // A year text that does not parse becomes 0: from "2020" to "abc" compares 0 < 2020 and is
    // refused.
    const int from = begin.toInt();
    const int to = end.toInt();
    if (to < from)
        return reminder(QStringLiteral("统计时间有误！\n【汇总截止年】 小于 【汇总起始年】"));
    // The id is rebuilt from the parsed number, so " 0042" becomes "42".
    return YearSummaryRequest{QString::number(id),
                              trimmedName + begin + QStringLiteral("年--") + end + QStringLiteral("年工资汇总表"),
                              fourDigitYear(from), fourDigitYear(to)};
}

} // namespace wages_reports
