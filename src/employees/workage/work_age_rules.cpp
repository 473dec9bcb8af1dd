/*
 * Computes the two work-age cells of list rows from their date texts under one of four rules, and
 * maps each rule to its column captions and to the text it is stored as. ComputeWorkAge picks the
 * computation. The by-year rules subtract four-digit years. The by-month rules subtract
 * year*12+month indices, and ByMonth12 then divides both cells by 12 through MonthsToYears.
 * Unticked rows are skipped by every computation, so their cells keep what they held. Dates are
 * read at fixed character positions, so the year must start the text and the month sit at
 * positions 6–7.
 */
#include "employees/workage/work_age_rules.h"

#include <optional>

namespace work_age {

namespace {

// The number in characters from..from+length-1 (1-based), when all are digits.
std::optional<int> digitsAt(const QString &date, int from, int length)
{
    // mid clips at the end of the text, so a short date yields fewer characters and is refused.
    // For example, digitsAt("2019-07-15", 6, 2) takes "07" and gives 7, while on "2019" it takes
    // "" and gives none.
    const QString part = date.mid(from - 1, length);
    if (part.size() != length)
        return std::nullopt;
    // isDigit also holds for non-ASCII digits; the code-point test limits the part to 0–9.
    for (QChar c : part)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    return part.toInt();
}

// The year of a date; none for an empty date or one whose year is not digits.
std::optional<int> yearOf(const QString &date) { return digitsAt(date, 1, 4); }
std::optional<int> monthOf(const QString &date) { return digitsAt(date, 6, 2); }

// y * 12 + m, a date without month digits counting as month 0.
std::optional<int> monthIndexOf(const QString &date)
{
    const std::optional<int> year = yearOf(date);
    if (!year)
        return std::nullopt;
    // Month digits that cannot be read count as month 0: "2019" gives 2019*12 = 24228, and
    // "2019-07" gives 24235.
    return *year * 12 + monthOf(date).value_or(0);
}

} // namespace

void ComputeWorkAgeByYear(std::vector<AgeRow> &rows, Cutoff cutoff, int add)
{
    for (AgeRow &row : rows) {
        if (!row.ticked)
            continue;
        const std::optional<int> start = yearOf(row.workTime);
        // A missing start year writes 0. With cut-off year 2024, the start "2010-05-01" gives 14,
        // or 15 with add 1.
        row.workAge = QString::number(start ? cutoff.year + add - *start : 0);
        const std::optional<int> joined = yearOf(row.inTime);
        if (!joined) {
            row.workAgeInCorp = QStringLiteral("0");
            continue;
        }
        // Without a leaving year the cut-off year is the end: joined in 2018 with no out time and
        // cut-off 2024, add 0 gives 6.
        const int end = yearOf(row.outTime).value_or(cutoff.year);
        row.workAgeInCorp = QString::number(end + add - *joined);
    }
}

void ComputeWorkAgeByMonth(std::vector<AgeRow> &rows, Cutoff cutoff)
{
    const int cutoffIndex = cutoff.year * 12 + cutoff.month;
    for (AgeRow &row : rows) {
        if (!row.ticked)
            continue;
        const std::optional<int> startYear = yearOf(row.workTime);
        const std::optional<int> startMonth = monthOf(row.workTime);
        // Unlike the in-company age below, both the start's year and its month must be digits.
        // Cut-off 2024-03 and start 2023-11 give 12 + (3 − 11) = 4 months.
        row.workAge = QString::number(startYear && startMonth
                                          ? (cutoff.year - *startYear) * 12 + (cutoff.month - *startMonth)
                                          : 0);
        const std::optional<int> joined = monthIndexOf(row.inTime);
        if (!joined) {
            row.workAgeInCorp = QStringLiteral("0");
            continue;
        }
        // The end is the leaving month index or, when there is none, the cut-off's. Joined
        // "2023-11-20", no out time and cut-off 2024-03 give 24291 − 24287 = 4.
        row.workAgeInCorp = QString::number(monthIndexOf(row.outTime).value_or(cutoffIndex) - *joined);
    }
}

int ageValue(const QString &cell)
{
    bool ok = false;
    // Surrounding spaces are ignored: " 7 " gives 7, while "abc" or "" gives 0.
    const int value = cell.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void MonthsToYears(std::vector<AgeRow> &rows)
{
    for (AgeRow &row : rows) {
        if (!row.ticked)
            continue;
        // Integer division truncates toward zero: 29 months give 2, and −5 give 0.
        row.workAge = QString::number(ageValue(row.workAge) / 12);
        row.workAgeInCorp = QString::number(ageValue(row.workAgeInCorp) / 12);
    }
}

void ComputeWorkAge(std::vector<AgeRow> &rows, Rule rule, Cutoff cutoff)
{
    switch (rule) {
    case Rule::ByYear:
        ComputeWorkAgeByYear(rows, cutoff, 0);
        break;
    case Rule::ByYearAddOne:
        ComputeWorkAgeByYear(rows, cutoff, 1);
        break;
    case Rule::ByMonth:
        ComputeWorkAgeByMonth(rows, cutoff);
        break;
    case Rule::ByMonth12:
        ComputeWorkAgeByMonth(rows, cutoff);
        MonthsToYears(rows);
        break;
    }
}

AgeCaptions captionsOf(Rule rule)
{
    switch (rule) {
    case Rule::ByMonth:
        return {QStringLiteral("工龄(月)"), QStringLiteral("本单位工龄(月)")};
    case Rule::ByMonth12:
        return {QStringLiteral("工龄(月/12)"), QStringLiteral("本单位工龄(月/12)")};
    // Both by-year rules, ByYearAddOne included, take the year captions.
    default:
        return {QStringLiteral("工龄(年)"), QStringLiteral("本单位工龄(年)")};
    }
}

QString storedRuleValue(Rule rule)
{
    switch (rule) {
    case Rule::ByYear:
        return QStringLiteral("0");
    case Rule::ByMonth:
        return QStringLiteral("1");
    case Rule::ByMonth12:
        return QStringLiteral("2");
    // ByYearAddOne has no stored text, so ruleFromStored reads its empty value back as ByYear.
    default:
        return {};
    }
}

Rule ruleFromStored(const QString &stored)
{
    if (stored == QLatin1String("1"))
        return Rule::ByMonth;
    if (stored == QLatin1String("2"))
        return Rule::ByMonth12;
    // Anything but "1" or "2", including "0" and empty, selects ByYear.
    return Rule::ByYear;
}

} // namespace work_age
