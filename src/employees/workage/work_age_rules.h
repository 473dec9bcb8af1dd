#pragma once

#include <QString>
#include <vector>

// The rules of the work-age window: the total work age from the start of
// work, and the age in this company from joining to leaving or the cut-off.
// Dates are "yyyy-mm-dd" texts; only the cut-off's year and month count.
namespace work_age {

enum class Rule { ByYear = 0, ByMonth = 1, ByMonth12 = 2, ByYearAddOne = 3 };

struct Cutoff {
    int year = 0;
    int month = 0;
};

// One list row: the three dates and the two age cells the rules write.
struct AgeRow {
    QString workTime;
    QString inTime;
    QString outTime;
    QString workAge;
    QString workAgeInCorp;
    bool ticked = true;
};

// Ages by calendar years, plus `add` (1 for the 虚工龄 rule).
void ComputeWorkAgeByYear(std::vector<AgeRow> &rows, Cutoff cutoff, int add);
void ComputeWorkAgeByMonth(std::vector<AgeRow> &rows, Cutoff cutoff);
// Both age cells of the ticked rows divided by 12, truncating toward zero
// (an empty cell counts as 0).
void MonthsToYears(std::vector<AgeRow> &rows);
// The rule's computation over the ticked rows.
void ComputeWorkAge(std::vector<AgeRow> &rows, Rule rule, Cutoff cutoff);

// The captions of the two age columns of a rule; 虚工龄 keeps the by-year ones.
struct AgeCaptions {
    QString workAge;
    QString inCorp;
};
AgeCaptions captionsOf(Rule rule);
// The stored "accountWage" value of a rule ("0", "1", "2"); empty for 虚工龄,
// which is not remembered.
QString storedRuleValue(Rule rule);
// The rule a stored value selects; by years when missing or unknown.
Rule ruleFromStored(const QString &stored);

// An age cell as the integer the saves write (empty or not a number: 0).
int ageValue(const QString &cell);

} // namespace work_age
