/*
 * Tests the number text helpers. formatFloat writes a value through a display mask, floatToStr
 * gives a general text of fifteen or a chosen number of significant digits, strToFloat reads text
 * back, and roundTo keeps a value at given decimal places. Halves round away from zero as the
 * decimal the user sees, and a value that rounds to zero shows without a minus sign. The
 * parameterized suites name each failing case through PrintTo.
 */
#include "platform/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

// The value is a long double, so a case can check both a long double literal and a double widened
// to it: 2.675L and the double 2.675 must both show 2.68.
struct MaskCase {
    const char *mask;
    long double value;
    const char *expected;
};

// gtest finds this PrintTo by argument lookup to describe a failing parameter. The value is
// printed as a double.
void PrintTo(const MaskCase &c, std::ostream *os)
{
    *os << '"' << c.mask << "\" with " << double(c.value);
}

class FormatFloatTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatFloatTest, WritesTheValueThroughTheMask)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected));
}

// 0 is a required digit (0000 with 12 gives 0012), # is an optional one that shows nothing for
// zero, a comma groups thousands, and other or quoted text is copied, with the minus placed before
// a leading literal. Of the sections, a value that rounds to zero takes the third. With only two
// sections it takes the first. An empty negative section falls back to the first with a minus, and
// a semicolon inside quotes separates nothing. A plain 0 mask prints 1e17 in full but 1e18 as
// 1E18.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFloatTest,
    ::testing::Values(
        // plain masks of the program
        MaskCase{"0.00", 1234.5L, "1234.50"},
        MaskCase{"0.00", 0, "0.00"},
        MaskCase{"0.00", 0.5L, "0.50"},
        MaskCase{"0.00", 3000.0L + 2500.5L, "5500.50"},
        MaskCase{"#0.00", 7, "7.00"},
        MaskCase{"#0.00", 0.07L, "0.07"},
        MaskCase{"0.0000", 12.3456789L, "12.3457"},
        MaskCase{"0.0", 12.34L, "12.3"},
        MaskCase{"0", 80000.0L, "80000"},
        MaskCase{"0", 0, "0"},
        MaskCase{"0000", 12, "0012"},
        MaskCase{"00.0", 5.25L, "05.3"},
        // halves go away from zero, read as the decimal the user sees
        MaskCase{"0", 0.5L, "1"},
        MaskCase{"0", 1.5L, "2"},
        MaskCase{"0", 2.5L, "3"},
        MaskCase{"0", -2.5L, "-3"},
        MaskCase{"0", 0.49999L, "0"},
        MaskCase{"0.00", 2.675L, "2.68"},
        MaskCase{"0.00", static_cast<double>(2.675), "2.68"},
        MaskCase{"0.00", static_cast<double>(1.005), "1.01"},
        MaskCase{"0.00", 0.125L, "0.13"},
        MaskCase{"0.00", -0.125L, "-0.13"},
        MaskCase{"0.00", 1234.56L + 0.005L, "1234.57"},
        MaskCase{"0.00", 1234.567L, "1234.57"},
        MaskCase{"0.000", 0.0005L, "0.001"},
        MaskCase{"0.00", 9.995L, "10.00"},
        MaskCase{"0.00", static_cast<double>(0.1) * 3, "0.30"},
        // negatives, and those that round to zero
        MaskCase{"0.00", -1234.5L, "-1234.50"},
        MaskCase{"0.00", -0.001L, "0.00"},
        MaskCase{"0", -0.4L, "0"},
        MaskCase{"0", -0.0L, "0"},
        // optional digits
        MaskCase{"0.##", 1, "1"},
        MaskCase{"0.##", 2.5L, "2.5"},
        MaskCase{"0.##", 1.005L, "1.01"},
        MaskCase{"0.##", 0.001L, "0"},
        MaskCase{"#.##", 0.5L, ".5"},
        MaskCase{"#.##", 0, ""},
        MaskCase{"#", 12345, "12345"},
        MaskCase{"0.0#", 3, "3.0"},
        // thousands separators
        MaskCase{"#,##0.00", 1234567.891L, "1,234,567.89"},
        MaskCase{"#,##0.00", 999.995L, "1,000.00"},
        MaskCase{"#,##0.00", -1234.5L, "-1,234.50"},
        MaskCase{"#,##0.00", 0.5L, "0.50"},
        MaskCase{"#,##0", 123, "123"},
        MaskCase{"#,##0.00", 123456789012.345L, "123,456,789,012.35"},
        MaskCase{"0,000", 1234567, "1,234,567"},
        MaskCase{"0", 1e17L, "100000000000000000"},
        MaskCase{"0", 1e18L, "1E18"},
        // literal text
        MaskCase{"0.00元", 12.3L, "12.30元"},
        MaskCase{"\"¥\"0.00", 12.3L, "¥12.30"},
        MaskCase{"\"¥\"0.00", -12.3L, "-¥12.30"},
        MaskCase{"'#'0", 5, "#5"},
        MaskCase{"共0人", 42, "共42人"},
        // sections positive;negative;zero
        MaskCase{"0.00;(0.00);零", 5, "5.00"},
        MaskCase{"0.00;(0.00);零", -5, "(5.00)"},
        MaskCase{"0.00;(0.00);零", 0, "零"},
        MaskCase{"0.00;(0.00);零", -0.001L, "零"},
        MaskCase{"0.00;(0.00);零", 0.001L, "零"},
        MaskCase{"0.00;(0.00)", -0.001L, "0.00"},
        MaskCase{"0.00;(0.00)", 0, "0.00"},
        MaskCase{"0.00;;零", -5, "-5.00"},
        MaskCase{"0.00;(0.00);", 0, "0.00"},
        MaskCase{"'a;b'0", 1, "a;b1"},
        // exponent masks
        MaskCase{"0.00E+00", 1234.5L, "1.23E+03"},
        MaskCase{"0.00E+00", -1234.5L, "-1.23E+03"},
        MaskCase{"0.0E-0", 0.00012L, "1.2E-4"},
        MaskCase{"0.0E-00", 12000, "1.2E04"},
        MaskCase{"0.0E+00", 9.99L, "1.0E+01"},
        // no mask: the general text
        MaskCase{"", 1.5L, "1.5"},
        MaskCase{"", 0, "0"}));

// Pairs a value with its expected floatToStr text, with a PrintTo like MaskCase's.
struct TextCase {
    long double value;
    const char *expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << double(c.value);
}

class FloatToStrTest : public ::testing::TestWithParam<TextCase> {};

// Trailing zeros are dropped. From 1E15 upward and below 0.00001 the text turns to exponent form
// with no plus sign or padded exponent, and 999999999999999.9 rounds up into that range.
// Infinities and NaN give INF, -INF and NAN.
TEST_P(FloatToStrTest, GivesFifteenSignificantDigitsAtMost)
{
    EXPECT_EQ(floatToStr(GetParam().value), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrTest,
    ::testing::Values(TextCase{0, "0"}, TextCase{-0.0L, "0"}, TextCase{1, "1"}, TextCase{-1, "-1"},
                      TextCase{100, "100"}, TextCase{1.5L, "1.5"}, TextCase{-2.25L, "-2.25"},
                      TextCase{0.1L + 0.2L, "0.3"}, TextCase{0.1 + 0.2, "0.3"},
                      TextCase{1.0L / 3, "0.333333333333333"}, TextCase{2.0L / 3, "0.666666666666667"},
                      TextCase{123456.789L, "123456.789"}, TextCase{5500.5L, "5500.5"},
                      TextCase{999999999999999.0L, "999999999999999"}, TextCase{1e15L, "1E15"},
                      TextCase{999999999999999.9L, "1E15"}, TextCase{-2.5e20L, "-2.5E20"},
                      TextCase{12345678901234567.0L, "1.23456789012346E16"}, TextCase{1e100L, "1E100"},
                      TextCase{0.0001L, "0.0001"}, TextCase{0.00001L, "0.00001"},
                      TextCase{0.000012345L, "0.000012345"}, TextCase{0.000001L, "1E-6"},
                      TextCase{1.5e-7L, "1.5E-7"}, TextCase{-1.5e-7L, "-1.5E-7"},
                      TextCase{std::numeric_limits<long double>::infinity(), "INF"},
                      TextCase{-std::numeric_limits<long double>::infinity(), "-INF"},
                      TextCase{std::numeric_limits<long double>::quiet_NaN(), "NAN"}));

// A display precision below fifteen digits, as the insurance rates show.
TEST(FloatToStr, RoundsToTheGivenSignificantDigits)
{
    // At 5 digits, 99999.5 rounds to 100000, which needs six integer digits and so becomes 1E5,
    // while 12345.4 fits as 12345.
    const struct {
        long double value;
        int precision;
        const char *expected;
    } cases[] = {
        {20, 5, "20"},          {0.5L, 5, "0.5"},         {12.345678L, 5, "12.346"},
        {1.23455L, 5, "1.2346"}, {-1.23455L, 5, "-1.2346"}, {99999.5L, 5, "1E5"},
        {12345.4L, 5, "12345"},  {123456, 5, "1.2346E5"},  {0.000123456L, 5, "0.00012346"},
        {0.1L + 0.2L, 5, "0.3"}, {0, 5, "0"},              {2.0L / 3, 15, "0.666666666666667"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(floatToStr(c.value, c.precision), QString::fromLatin1(c.expected))
            << double(c.value) << " at " << c.precision;
}

// Surrounding spaces, a sign, a missing digit on one side of the point and an exponent are
// accepted. Grouping commas, units, hex, a bare sign or point, a dangling e and an overflowing
// exponent give no value.
TEST(StrToFloat, ReadsNumbersAndRefusesOtherText)
{
    const struct {
        const char *text;
        std::optional<long double> expected;
    } cases[] = {
        {"12.5", 12.5L}, {" -3 ", -3.0L}, {"+2", 2.0L},   {"1E3", 1000.0L}, {"2.5e-2", 0.025L},
        {".5", 0.5L},    {"7.", 7.0L},    {"0.00", 0.0L}, {"", std::nullopt}, {"  ", std::nullopt},
        {"abc", std::nullopt}, {"1,000", std::nullopt}, {"1.2.3", std::nullopt}, {"1e", std::nullopt},
        {"-", std::nullopt},   {".", std::nullopt},     {"12元", std::nullopt},  {"0x10", std::nullopt},
        {"1e99999", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<long double> got = strToFloat(QString::fromUtf8(c.text));
        // Presence is asserted first, so both optionals are only dereferenced when both hold a
        // value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
    }
}

TEST(StrToFloat, ReadsBackWhatTheFormattersWrite)
{
    // floatToStr's text reads back to a value that writes the same text again, including 1/3 whose
    // text has already lost digits.
    for (long double v : {1234.5L, -0.000012L, 2.5e20L, 1.0L / 3})
        EXPECT_EQ(floatToStr(*strToFloat(floatToStr(v))), floatToStr(v));
    // a box shows the mask's digits, and what is read back is what was shown
    EXPECT_EQ(*strToFloat(formatFloat("0.00", 1234.567L)), 1234.57L);
}

} // namespace

namespace {

// A value kept "with two decimals" is the value the "0.00" mask shows.
struct RoundingCase {
    // value is the input, kept is the exact double roundTo(value, 2) must return, and shown is the
    // "0.00" text of both.
    double value;
    double kept;
    const char *shown;
};

class RoundToTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundToTest, KeepsWhatTheMaskShows)
{
    const RoundingCase &c = GetParam();
    const double kept = roundTo(c.value, 2);
    // The comparison is exact, so roundTo must return the very double of the typed result. 2.675,
    // stored just below the half, must give the double 2.68.
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(formatFloat(QStringLiteral("0.00"), c.value), QString::fromUtf8(c.shown));
    // Formatting the kept value must not move it again, so rounding and display agree.
    EXPECT_EQ(formatFloat(QStringLiteral("0.00"), kept), QString::fromUtf8(c.shown));
}

// The large cases test the rule near the limit of double precision: 1234567890123.45 stays as it
// is, and 99999999999999.9 shows with a padded zero.
INSTANTIATE_TEST_SUITE_P(
    Halves, RoundToTest,
    ::testing::Values(RoundingCase{2.675, 2.68, "2.68"}, RoundingCase{1.005, 1.01, "1.01"},
                      RoundingCase{0.125, 0.13, "0.13"}, RoundingCase{0.005, 0.01, "0.01"},
                      RoundingCase{-2.675, -2.68, "-2.68"}, RoundingCase{-1.005, -1.01, "-1.01"},
                      RoundingCase{-0.004, 0.0, "0.00"}, RoundingCase{2.674999, 2.67, "2.67"},
                      RoundingCase{9.995, 10.0, "10.00"}, RoundingCase{0.0, 0.0, "0.00"},
                      RoundingCase{1234567890123.45, 1234567890123.45, "1234567890123.45"},
                      RoundingCase{123456789012.345, 123456789012.35, "123456789012.35"},
                      RoundingCase{-123456789012.345, -123456789012.35, "-123456789012.35"},
                      RoundingCase{99999999999999.9, 99999999999999.9, "99999999999999.90"}));

TEST(RoundTo, OtherPlacesFollowTheSameRule)
{
    // With no places, halves still round away from zero.
    EXPECT_EQ(roundTo(2.5, 0), 3.0);
    EXPECT_EQ(roundTo(-2.5, 0), -3.0);
    EXPECT_EQ(roundTo(1.00005, 4), 1.0001);
    EXPECT_EQ(formatFloat(QStringLiteral("0.0000"), 1.00005), QStringLiteral("1.0001"));
    // A negative that rounds to zero comes back as positive zero, so it can never show as -0.00.
    EXPECT_FALSE(std::signbit(roundTo(-0.001, 2)));
}

} // namespace
