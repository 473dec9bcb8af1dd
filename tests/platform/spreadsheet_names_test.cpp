/*
 * Checks the pure helpers behind workbook export and import: column numbers to letters, Excel
 * colour numbers to RGB, proposed and final workbook file names, typed text to numbers and dates,
 * date serials in both date systems, and numbers as plain decimal text. Each test walks a table of
 * inputs and expected outputs and prints the input on failure, so a failing row names itself.
 */
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/spreadsheet_values.h"

#include <gtest/gtest.h>

using namespace platform;

// Base 26 with digits 1 to 26 and no zero: 28 = 1×26 + 2 gives A then B, 702 = 26×26 + 26 gives
// ZZ, and 16384 = 24×676 + 6×26 + 4 gives XFD. Zero and negative columns give an empty string.
TEST(SpreadsheetNames, ColumnLettersCountInBase26WithoutAZero)
{
    const std::pair<int, const char *> cases[] = {
        {1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"},
        {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}, {-3, ""},
    };
    for (const auto &[column, letters] : cases)
        EXPECT_EQ(columnLetters(column), QString::fromLatin1(letters)) << column;
    // cellReference takes the row first and the column second, though the reference puts the
    // letters first.
    EXPECT_EQ(cellReference(12, 28), QStringLiteral("AB12"));
}

// An Excel colour number keeps red in the low byte and blue in the high byte, so 0xFF0000 is blue
// and 0x0000FF is red. For example, 15134463 is 0xE6EEFF, which comes out as RGB FFEEE6.
TEST(SpreadsheetNames, ExcelColourNumbersHoldBlueInTheHighByte)
{
    const std::pair<quint32, quint32> cases[] = {
        {16711680, 0x0000FF}, // the title colour of the exports: pure blue
        {0x0000FF, 0xFF0000}, // red
        {14540253, 0xDDDDDD}, // the light grey of alternate rows
        {15134463, 0xFFEEE6}, // red FF, green EE, blue E6
        {0xE6EEFF, 0xFFEEE6}, // RGB(255, 238, 230) as Delphi's RGB() builds it
        {0, 0},
    };
    for (const auto &[excel, rgb] : cases) {
        EXPECT_EQ(rgbFromExcel(excel), rgb) << std::hex << excel;
        // QColor::rgb() carries alpha in its top byte, so only the low 24 bits are compared.
        EXPECT_EQ(colourFromExcel(excel).rgb() & 0xFFFFFF, rgb) << std::hex << excel;
    }
}

TEST(SpreadsheetNames, WorkbooksAreProposedAndWrittenAsXlsx)
{
    EXPECT_EQ(proposedWorkbookName(QStringLiteral("人员调动记录")), QStringLiteral("人员调动记录.xlsx"));
    // A proposed name turns '/' and ':' into '_', drops the trailing space and adds .xlsx.
    EXPECT_EQ(proposedWorkbookName(QStringLiteral("研发/测试:甲 ")), QStringLiteral("研发_测试_甲.xlsx"));
    // An .xls suffix in any case becomes .xlsx. A missing or bare-dot suffix gets .xlsx, and any
    // other suffix such as .csv is kept. A dot in a folder name is not taken as a suffix.
    const std::pair<const char *, const char *> written[] = {
        {"/tmp/a/年工资统计", "/tmp/a/年工资统计.xlsx"},
        {"/tmp/a/3月工资单.xls", "/tmp/a/3月工资单.xlsx"},
        {"/tmp/a/3月工资单.XLS", "/tmp/a/3月工资单.xlsx"},
        {"/tmp/a/list.xlsx", "/tmp/a/list.xlsx"},
        {"/tmp/a/list.csv", "/tmp/a/list.csv"},
        {"/tmp/a.b/list", "/tmp/a.b/list.xlsx"},
        {"/tmp/a/list.", "/tmp/a/list.xlsx"},
    };
    for (const auto &[chosen, file] : written)
        EXPECT_EQ(workbookFileName(QString::fromUtf8(chosen)), QString::fromUtf8(file)) << chosen;

    // Both workbook suffixes are stripped whatever their case, and other suffixes stay.
    const std::pair<const char *, const char *> stripped[] = {
        {"/pay/3月工资单.xls", "/pay/3月工资单"}, {"/pay/3月工资单.XLSX", "/pay/3月工资单"},
        {"/pay/3月工资单", "/pay/3月工资单"},     {"/pay/a.txt", "/pay/a.txt"},
    };
    for (const auto &[chosen, base] : stripped)
        EXPECT_EQ(withoutWorkbookSuffix(QString::fromUtf8(chosen)), QString::fromUtf8(base)) << chosen;

    // Unlike the stripping above, this check is case-sensitive and looks only at the file's own
    // name, not at its folders.
    EXPECT_TRUE(hasReadableWorkbookSuffix(QStringLiteral("/d/员工.xls")));
    EXPECT_TRUE(hasReadableWorkbookSuffix(QStringLiteral("/d/员工.xlsx")));
    EXPECT_FALSE(hasReadableWorkbookSuffix(QStringLiteral("/d/员工.XLS"))); // compared as written
    EXPECT_FALSE(hasReadableWorkbookSuffix(QStringLiteral("/d/员工.csv")));
    EXPECT_FALSE(hasReadableWorkbookSuffix(QStringLiteral("/d.xls/员工")));
}

// A text becomes a number only when it reads as a plain decimal. Leading zeros as in 0012 or 00.5,
// exponents, dates, empty text and comma groups of other than three digits stay text. Surrounding
// spaces are trimmed, and a single 0 before the point is allowed. The 18-digit ID stays text while
// the 15-digit number is taken.
TEST(SpreadsheetValues, TypedTextsBecomeNumbersOnlyWhenNothingIsLost)
{
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"3500", 3500},          {"-12.5", -12.5},         {"3500.00", 3500},   {"0.5", 0.5},
        {".5", 0.5},             {"1,234.50", 1234.5},     {" 42 ", 42},        {"0", 0},
        {"0012", std::nullopt},  {"00.5", std::nullopt},   {"", std::nullopt},  {"12a", std::nullopt},
        {"1E5", std::nullopt},   {"2005-03", std::nullopt}, {"1,23", std::nullopt},
        {"110101198001011234", std::nullopt}, // an ID number keeps every digit as text
        {"123456789012345", 123456789012345.0},
    };
    for (const auto &[text, number] : cases)
        EXPECT_EQ(numberFromTyped(QString::fromUtf8(text)), number) << text;
}

// Only full dates count: year, month and day with one kind of separator, optionally followed by a
// time that sets hasTime. Month-only text, an impossible day such as 2005-02-30, mixed separators,
// a bare time and 1899-12-31 are all refused.
TEST(SpreadsheetValues, TypedDatesAreFullDates)
{
    const auto d = dateFromTyped(QStringLiteral("2005-3-1"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->moment.date(), QDate(2005, 3, 1));
    EXPECT_FALSE(d->hasTime);
    const auto t = dateFromTyped(QStringLiteral("2005/03/01 10:30:15"));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->hasTime);
    EXPECT_EQ(t->moment.time(), QTime(10, 30, 15));
    for (const char *text : {"2005-03", "2005-02-30", "2005-03/01", "10:30", "1899-12-31"})
        EXPECT_FALSE(dateFromTyped(QString::fromLatin1(text))) << text;
}

// In the 1900 system serial 1 is 1900-01-01. Serial 60 names 1900-02-29, so 61 is 1900-03-01. In
// the 1904 system serial 1 is 1904-01-02, so the same day has a serial 1462 lower: 38412 − 1462 =
// 36950 for 2005-03-01. The fraction is the time of day: .5 is noon, and 0.75 on its own is 18:00
// with no date.
TEST(SpreadsheetValues, SerialNumbersOfBothDateSystems)
{
    struct Case {
        double serial;
        DateSystem system;
        const char *text;
    } cases[] = {
        {1, DateSystem::Excel1900, "1900-01-01"},
        {59, DateSystem::Excel1900, "1900-02-28"},
        {60, DateSystem::Excel1900, "1900-02-29"}, // the day Excel counts and the calendar has not
        {61, DateSystem::Excel1900, "1900-03-01"},
        {38412, DateSystem::Excel1900, "2005-03-01"},
        {38412.5, DateSystem::Excel1900, "2005-03-01 12:00:00"},
        {0.75, DateSystem::Excel1900, "18:00:00"},
        {1, DateSystem::Excel1904, "1904-01-02"},
        {36950, DateSystem::Excel1904, "2005-03-01"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dateTextFromSerial(c.serial, c.system), QString::fromLatin1(c.text)) << c.serial;
        const QDateTime moment = dateTimeFromSerial(c.serial, c.system);
        // The round trip is checked only for a valid moment and a serial of at least 1. Time-only
        // serials have no date to convert back, and the guard also passes over any serial whose
        // moment comes out invalid.
        if (moment.isValid() && c.serial >= 1) {
            EXPECT_DOUBLE_EQ(serialFromDateTime(moment, c.system), c.serial) << c.serial;
        }
    }
}

// Numbers print without an exponent and at 15 significant digits. So 0.1 + 0.2 shows as 0.3, and
// 1.23456789012345e17 shows as 123456789012345000.
TEST(SpreadsheetValues, NumbersReadAsPlainDecimals)
{
    const std::pair<double, const char *> numbers[] = {
        {3500, "3500"}, {-0.5, "-0.5"}, {1.5e-7, "0.00000015"}, {0.1 + 0.2, "0.3"},
        {1e15, "1000000000000000"}, {1.23456789012345e17, "123456789012345000"}, {0, "0"},
    };
    for (const auto &[value, text] : numbers)
        EXPECT_EQ(plainNumberText(value), QString::fromLatin1(text)) << value;

    // The text overload works on the literal's own digits rather than on a double. All 18 digits
    // of an ID survive, exponent literals are expanded, and trailing fractional zeros and the sign
    // of a negative zero are dropped.
    const std::pair<const char *, const char *> literals[] = {
        {"110101198001011234", "110101198001011234"}, {"1.5E-7", "0.00000015"}, {"-00", "0"},
        {"3500.50", "3500.5"}, {"1.10101198001011E+17", "110101198001011000"},
    };
    for (const auto &[literal, text] : literals)
        EXPECT_EQ(plainNumberText(QString::fromLatin1(literal)), QString::fromLatin1(text)) << literal;
}
