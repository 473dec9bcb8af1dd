/*
 * Checks the work-age rules row by row. ComputeWorkAge fills the total and in-company ages of each
 * ticked row from its start, join and leave dates, measured to a year-and-month cut-off, and
 * leaves unticked rows alone. MonthsToYears turns month cells into whole years. The caption and
 * stored-value helpers map each Rule to its column titles and its saved code.
 */
#include "employees/workage/work_age_rules.h"

#include <gtest/gtest.h>

namespace {

using work_age::AgeRow;
using work_age::Rule;

TEST(WorkAgeRules, OneTableOfDatesAndRules)
{
    struct Case {
        const char *what;
        QString workTime, inTime, outTime;
        Rule rule;
        QString workAge, inCorp;
    };
    // Every case measures to June 2024. For a start in 2000-09, by years gives 2024-2000 = 24, by
    // months gives 24·12 + (6-9) = 285, and months/12 gives 285/12 = 23.
    const work_age::Cutoff cutoff{2024, 6};
    // Joined and left is measured to the leaving month: 2010-03 to 2015-02 is 5·12 - 1 = 59
    // months. A leaving year that is not digits is measured to the cut-off instead. A start with
    // no month digits gives 0, but a join or leave without month digits counts as month 0, so 2020
    // gives 4·12 + 6 = 54.
    const Case cases[] = {
        {"start of work, by years", "2000-09-01", "", "", Rule::ByYear, "24", "0"},
        {"start of work, 虚工龄", "2000-09-01", "", "", Rule::ByYearAddOne, "25", "0"},
        {"start of work, by months", "2000-09-01", "", "", Rule::ByMonth, "285", "0"},
        {"start of work, by months/12", "2000-09-01", "", "", Rule::ByMonth12, "23", "0"},
        {"joined and left, by years", "", "2010-03-15", "2015-02-01", Rule::ByYear, "0", "5"},
        {"joined and left, by months", "", "2010-03-15", "2015-02-01", Rule::ByMonth, "0", "59"},
        {"joined and left, by months/12", "", "2010-03-15", "2015-02-01", Rule::ByMonth12, "0", "4"},
        {"joined and left, 虚工龄", "", "2010-03-15", "2015-02-01", Rule::ByYearAddOne, "0", "6"},
        {"still here, by months", "", "2020-01-10", "", Rule::ByMonth, "0", "53"},
        {"start after the cut-off, by years", "2026-01-01", "2025-03-01", "", Rule::ByYear, "-2", "-1"},
        {"start after the cut-off, by months", "2025-01-01", "", "", Rule::ByMonth, "-7", "0"},
        {"months/12 truncates toward zero", "2025-01-01", "2025-05-01", "", Rule::ByMonth12, "0", "0"},
        {"months/12 of -13", "2025-07-01", "", "", Rule::ByMonth12, "-1", "0"},
        {"year not digits", "20x0-09-01", "abcd-01-01", "", Rule::ByYear, "0", "0"},
        {"leaving year not digits counts as still here", "", "2020-01-01", "year-01-01", Rule::ByYear, "0", "4"},
        {"start without month digits, by months", "2000", "", "", Rule::ByMonth, "0", "0"},
        {"joined without month digits is month 0", "", "2020", "", Rule::ByMonth, "0", "54"},
        {"left without month digits is month 0", "", "2020-03-01", "2022", Rule::ByMonth, "0", "21"},
    };
    for (const Case &c : cases) {
        // Both age cells start as "9" and the row is ticked, so an expected "0" shows that the
        // rule overwrote the cell.
        std::vector<AgeRow> rows = {{c.workTime, c.inTime, c.outTime, "9", "9", true}};
        work_age::ComputeWorkAge(rows, c.rule, cutoff);
        EXPECT_EQ(rows[0].workAge, c.workAge) << c.what;
        EXPECT_EQ(rows[0].workAgeInCorp, c.inCorp) << c.what;
    }
}

TEST(WorkAgeRules, UntickedRowsKeepTheirCellsUnderEveryRule)
{
    // Under each rule the unticked row keeps both cells, even its empty in-company one, while the
    // ticked row beside it is recomputed.
    for (Rule rule : {Rule::ByYear, Rule::ByMonth, Rule::ByMonth12, Rule::ByYearAddOne}) {
        std::vector<AgeRow> rows = {{"2000-09-01", "2010-01-01", "", "300", "", false},
                                    {"2000-09-01", "2010-01-01", "", "300", "", true}};
        work_age::ComputeWorkAge(rows, rule, {2024, 6});
        EXPECT_EQ(rows[0].workAge, "300");
        EXPECT_EQ(rows[0].workAgeInCorp, "");
        EXPECT_NE(rows[1].workAge, "300");
    }
    // MonthsToYears also skips the unticked row, and the ticked row's 300 months become 300/12 =
    // 25.
    std::vector<AgeRow> rows = {{"", "", "", "300", "", false}, {"", "", "", "300", "", true}};
    work_age::MonthsToYears(rows);
    EXPECT_EQ(rows[0].workAge, "300");
    EXPECT_EQ(rows[1].workAge, "25");
    EXPECT_EQ(rows[1].workAgeInCorp, "0"); // an empty cell counts as 0
}

TEST(WorkAgeRules, CaptionsAndStoredValues)
{
    struct Case {
        Rule rule;
        QString workAge, inCorp, stored;
    };
    // ByYearAddOne shares the by-years captions and has no stored value, so the round trip through
    // ruleFromStored is checked only for the other three rules.
    for (const Case &c : {Case{Rule::ByYear, "工龄(年)", "本单位工龄(年)", "0"},
                          Case{Rule::ByMonth, "工龄(月)", "本单位工龄(月)", "1"},
                          Case{Rule::ByMonth12, "工龄(月/12)", "本单位工龄(月/12)", "2"},
                          Case{Rule::ByYearAddOne, "工龄(年)", "本单位工龄(年)", ""}}) {
        EXPECT_EQ(work_age::captionsOf(c.rule).workAge, c.workAge);
        EXPECT_EQ(work_age::captionsOf(c.rule).inCorp, c.inCorp);
        EXPECT_EQ(work_age::storedRuleValue(c.rule), c.stored);
        if (!c.stored.isEmpty()) {
            EXPECT_EQ(work_age::ruleFromStored(c.stored), c.rule);
        }
    }
    // An empty stored value reads back as ByYear, and ageValue reads an empty cell as 0 while
    // keeping a minus sign.
    EXPECT_EQ(work_age::ruleFromStored(""), Rule::ByYear);
    EXPECT_EQ(work_age::ageValue(""), 0);
    EXPECT_EQ(work_age::ageValue("-3"), -3);
}

} // namespace
