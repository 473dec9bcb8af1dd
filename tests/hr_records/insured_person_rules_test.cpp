/*
 * Checks the window-free rules behind the insured-person editor. It covers how a box's text
 * becomes a whole or decimal number or a failure that names the box, and when a date picker counts
 * as changed against a stored value. It also pins the fixed default column names, the fallback
 * base list and the code-list filter text.
 */
#include "hr_records/insurance/insured_person.h"

#include <gtest/gtest.h>

using namespace insurance;

// Each case gives the text, whether a whole number is required, the expected value (an invalid
// QVariant when nothing is read) and the expected failure. Blank text yields neither value nor
// failure. 12.5 and 99999999999 fail as not whole, while 1,000 fails as not a number even when a
// whole is asked.
TEST(InsuredPersonRules, BoxTextsBecomeNumbersOrNameTheBox)
{
    struct Case {
        const char *text;
        bool whole;
        QVariant value;
        const char *failure;
    } cases[] = {
        {"3000", true, qlonglong(3000), ""},
        {" 3000 ", true, qlonglong(3000), ""},
        {"3000.0", true, qlonglong(3000), ""},
        {"-200", true, qlonglong(-200), ""},
        {"", true, QVariant(), ""},
        {"   ", false, QVariant(), ""},
        {"12.5", true, QVariant(), "甲“12.5”不是整数"},
        {"99999999999", true, QVariant(), "甲“99999999999”不是整数"},
        {"0.5", false, 0.5, ""},
        {"8", false, 8.0, ""},
        {"1e1", false, 10.0, ""},
        {".", false, QVariant(), "甲“.”不是数字"},
        {"-", false, QVariant(), "甲“-”不是数字"},
        {"1,000", true, QVariant(), "甲“1,000”不是数字"},
        {"abc", false, QVariant(), "甲“abc”不是数字"},
    };
    for (const Case &c : cases) {
        const BoxNumber number = readBoxNumber(QStringLiteral("甲"), QString::fromUtf8(c.text), c.whole);
        // The expected failure puts the box name 甲 before the quoted text, so a message can be
        // traced to its box.
        EXPECT_EQ(number.failure, QString::fromUtf8(c.failure)) << c.text;
        EXPECT_EQ(number.value, c.value) << c.text;
    }
}

// The picker is given as its tick and day. It differs when the tick disagrees with whether a
// readable date is stored, or when both hold dates on different days. For example, ticked against
// 2026-01-16 differs, and unticked against an unreadable value does not.
TEST(InsuredPersonRules, APickerDiffersByItsTickOrItsDay)
{
    const QDate day(2026, 1, 15);
    struct Case {
        bool checked;
        QVariant stored;
        bool differs;
    } cases[] = {
        {true, QVariant(), true},
        {true, QStringLiteral(""), true},
        {false, QVariant(), false},
        {false, QStringLiteral("2026-01-15 00:00:00"), true},
        {true, QStringLiteral("2026-01-15 00:00:00"), false},
        {true, QStringLiteral("2026-01-15 17:45:00"), false}, // the time of day plays no part
        {true, QStringLiteral("2026-01-15"), false},
        {true, QStringLiteral("2026-01-16 00:00:00"), true},
        {false, QStringLiteral("kein Datum"), false}, // an unreadable value counts as none
    };
    for (const Case &c : cases)
        EXPECT_EQ(pickerDiffers({c.checked, day}, c.stored), c.differs) << c.stored.toString().toStdString();
    // A day is written with a zero time of day, the form the stored values above use.
    EXPECT_EQ(wholeDayText(day), "2026-01-15 00:00:00");
}

// The names are compared as a list, so a reordering fails as surely as a rename.
TEST(InsuredPersonRules, TheDefaultsKeepTheirNamesAndOrder)
{
    QStringList names;
    for (const DefaultColumn &c : defaultColumns())
        names << c.regName;
    EXPECT_EQ(names, QStringList({"hrins_tbjs", "hrins_yalc", "hrins_yalP", "hrins_yilc", "hrins_yilp", "hrins_siyc",
                                  "hrins_siyp", "hrins_seyc", "hrins_seyp", "hrins_gosc", "hrins_gosp", "hrins_zfjs",
                                  "hrins_zufc", "hrins_zufp"}));
    EXPECT_EQ(fallbackBaseEntries().first(), "800");
    EXPECT_EQ(fallbackBaseEntries().last(), "3600");
    // The expected filter starts with a space and orders by entry id; 256 is only the list type
    // passed through.
    EXPECT_EQ(codeListWhere(256), " where iType=256 ORDER BY iBaseInfoID");
}
