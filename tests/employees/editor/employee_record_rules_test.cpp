/*
 * Checks the pure record rules the employee editor relies on: turning a proposed number into six
 * digits, reading a birthday and sex from either length of a card number, counting whole years of
 * work, and converting a birthday to a lunar date text. Every input is a fixed string and every
 * "current year" is passed in, so no result depends on the clock or on a database.
 */
#include "employees/editor/employee_record_rules.h"
#include "platform/text/date_text.h"

#include <gtest/gtest.h>

using namespace employee_editor;

// Short input is padded with leading zeros and long input keeps only its last six characters, so
// the seven digits "1234567" lose their leading "1".
TEST(EmployeeRecordRules, ProposedNumbersKeepTheirLastSixDigits)
{
    EXPECT_EQ(sixDigitNumber("1234"), "001234");
    EXPECT_EQ(sixDigitNumber("0"), "000000");
    EXPECT_EQ(sixDigitNumber("1234567"), "234567");
}

TEST(EmployeeRecordRules, BothLengthsOfOneCardGiveTheSameBirthdayAndSex)
{
    // Each case pairs a card with the birthday and sex both lengths must agree on; the
    // 18-character form may end in an upper- or lower-case X.
    struct Case {
        const char *card;
        const char *birthday;
        const char *sex;
    } cases[] = {
        {"110101800101123", "1980-01-01", "男"},    // 15: "19" + places 7-12, sex from place 15
        {"110101198001011237", "1980-01-01", "男"}, // 18: places 7-14, sex from place 17
        {"320102851231124", "1985-12-31", "女"},
        {"32010219851231124X", "1985-12-31", "女"},
        {"32010219851231124x", "1985-12-31", "女"},
        {"11010180010112A", "1980-01-01", ""},      // no digit at the sex place: the sex stays
        {"1101011980010112B7", "1980-01-01", ""},
    };
    for (const Case &c : cases) {
        const auto facts = readIdCard(QString::fromUtf8(c.card));
        ASSERT_TRUE(facts) << c.card;
        EXPECT_EQ(facts->birthday, QString::fromUtf8(c.birthday)) << c.card;
        EXPECT_EQ(facts->sex, QString::fromUtf8(c.sex)) << c.card;
    }
    // Every length other than 15 or 18 characters, the empty string included, must give an empty
    // optional rather than partial facts.
    for (const char *wrong : {"", "12345", "1101011980010112", "11010119800101123", "1101011980010112378"})
        EXPECT_FALSE(readIdCard(QString::fromUtf8(wrong))) << wrong;
}

// Only the years are compared: a start in May 2000 already counts 26 in 2026, and a start later
// than the given year clamps to 0.
TEST(EmployeeRecordRules, WorkAgesCountWholeYearsAndNeverGoBelowZero)
{
    EXPECT_EQ(workAge("2000-05-01", 2026), 26);
    EXPECT_EQ(workAge("2026-12-31", 2026), 0);
    EXPECT_EQ(workAge("2030-01-01", 2026), 0);
    EXPECT_EQ(workAge("", 2026), 0);
    EXPECT_EQ(workAge("2000", 2026), 0); // four characters do not count as a date
    // With no leave date the span runs to the given year; with one it runs to the leave year, so
    // 2010 to 2015 gives 5.
    EXPECT_EQ(workAgeInCorp("2010-03-01", "", 2026), 16);
    EXPECT_EQ(workAgeInCorp("2010-03-01", "2015-06-30", 2026), 5);
    EXPECT_EQ(workAgeInCorp("2015-03-01", "2010-06-30", 2026), 0); // left before joining
    EXPECT_EQ(workAgeInCorp("", "2015-06-30", 2026), 0);
}

// The first and last cases sit on the edges of the conversion tables; one day past either edge
// gives nullopt.
TEST(EmployeeRecordRules, LunarBirthdaysWithinTheTablesAndNothingOutside)
{
    struct Case {
        const char *birthday;
        const char *lunar;
    } cases[] = {
        {"2026-02-17", "2026-01-01"}, // the spring festival
        {"2020-05-23", "2020-04-01"}, // first day of the leap fourth month
        {"1901-01-01", "1900-11-11"},
        {"2051-02-10", "2050-12-29"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lunarBirthdayText(QString::fromUtf8(c.birthday)), QString::fromUtf8(c.lunar)) << c.birthday;
    EXPECT_EQ(lunarBirthdayText("1900-12-31"), std::nullopt);
    EXPECT_EQ(lunarBirthdayText("2051-02-11"), std::nullopt);
    // An impossible calendar day is thrown as DateTextError carrying the rejected text, unlike an
    // out-of-table day, which only returns nullopt.
    try {
        lunarBirthdayText("2005-02-30");
        FAIL() << "an impossible day was converted";
    } catch (const platform::DateTextError &e) {
        EXPECT_EQ(e.text(), "2005-02-30");
    }
}
