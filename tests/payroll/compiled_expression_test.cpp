/*
 * Checks that CompiledExpression computes exactly what TMathParser computes once the numerals are
 * written back into the text. slotsOf cuts each parser table case at its numerals into fragments
 * and operand values; translate takes the fragments, and evaluate takes one value per slot. Random
 * numerals then fill the slots, and the error flag, error code and 80 result bits must all match.
 */
#include "payroll/formula/compiled_expression.h"
#include "payroll/formula/math_parser.h"
#include "payroll/formula/numeral.h"
#include "parser_cases.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace payroll;

namespace {

// A digit or point after one of these belongs to a longer word, such as x1, and does not start a
// numeral.
bool joinsNumeral(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// An expression cut at its numerals: every numeral that reads as a number
// becomes an operand slot.
struct Slotted {
    QStringList fragments;
    std::vector<long double> values;
};

// There is always one more fragment than there are values. For 2*x1+.5, the 2 and .5 become slots
// while the 1 stays in x1, giving fragments "", "*x1+", "" and values 2 and 0.5. A numeral that
// scanNumeral does not read as a number stays in the text.
Slotted slotsOf(const QString &text)
{
    Slotted s;
    QString current;
    const int n = int(text.size());
    for (int i = 0; i < n;) {
        const QChar c = text[i];
        const bool numeralStart = (c.isDigit() || c == QLatin1Char('.')) && (i == 0 || !joinsNumeral(text[i - 1]));
        if (numeralStart) {
            const NumeralScan scan = scanNumeral(text.constData() + i, n - i);
            if (scan.outcome == NumeralScan::Number) {
                s.fragments.append(current);
                current.clear();
                s.values.push_back(scan.value);
                i += scan.length;
                continue;
            }
        }
        current.append(c);
        ++i;
    }
    s.fragments.append(current);
    return s;
}

QString digits(std::mt19937_64 &rng, int count)
{
    QString d;
    for (int i = 0; i < count; ++i)
        d.append(QChar(u'0' + char16_t(rng() % 10)));
    return d;
}

// Non-negative numerals: whole, fractional, halves, tiny, huge.
QString randomNumeral(std::mt19937_64 &rng)
{
    const auto upTo = [&rng](int n) { return 1 + int(rng() % unsigned(n)); };
    // Nine forms with equal chance; the E forms use exponents of up to several thousand.
    switch (rng() % 9) {
    case 0: return QStringLiteral("0");
    case 1: return QString::number(rng() % 1000);
    case 2: return QString::number(1 + rng() % 9) + digits(rng, upTo(30));
    case 3: return QString::number(rng() % 100000) + QLatin1Char('.') + digits(rng, upTo(20));
    case 4: return QLatin1Char('.') + digits(rng, upTo(12));
    case 5: return QString::number(rng() % 2000) + QStringLiteral(".5");
    case 6: return QString::number(1 + rng() % 9) + QStringLiteral("E-") + QString::number(upTo(4950));
    case 7: return QString::number(1 + rng() % 9) + (rng() % 2 ? QStringLiteral("E+") : QStringLiteral("E"))
                   + QString::number(upTo(4931));
    default: return digits(rng, upTo(90)); // leading zeros, and beyond 80 characters
    }
}

// Unlike ==, a byte compare tells +0 from -0 and lets a NaN match a NaN.
bool sameBits(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0; // the 80 bits, not the padding
}

TEST(CompiledExpression, GivesTheTextsResultForEveryOperandValue)
{
    // The seed is fixed, so every run draws the same numerals.
    std::mt19937_64 rng(20260115);
    TMathParser parser;
    int translated = 0;
    for (const payroll_testing::ParserCase &c : payroll_testing::parserCases()) {
        const Slotted slotted = slotsOf(c.text());
        const CompiledExpression compiled = CompiledExpression::translate(slotted.fragments);
        ASSERT_EQ(compiled.operandCount(), int(slotted.values.size()));
        // Texts that translate refuses are skipped; at least 100 must remain.
        if (!compiled.isTranslated())
            continue;
        ++translated;
        for (int trial = 0; trial < 300; ++trial) {
            QStringList numerals;
            std::vector<long double> values;
            QString text = slotted.fragments[0];
            for (int i = 0; i < compiled.operandCount(); ++i) {
                QString numeral;
                NumeralScan scan;
                // Redraws until the numeral reads as a number, so each slot's text and value
                // agree.
                do {
                    numeral = randomNumeral(rng);
                    scan = scanNumeral(numeral.constData(), int(numeral.size()));
                } while (scan.outcome != NumeralScan::Number);
                values.push_back(scan.value);
                text += numeral + slotted.fragments[i + 1];
            }
            // Trial 0 keeps the table's own numerals, overriding the random ones drawn above.
            if (trial == 0) { // the expression as the table has it
                values = slotted.values;
                text = c.text();
            }
            parser.ParseString = text;
            parser.EvaluateExpression();
            const CompiledExpression::Result r = compiled.evaluate(values.data());
            ASSERT_EQ(r.errorFound, parser.ErrorFound) << text.toStdString();
            ASSERT_EQ(r.errorCode, int(parser.TokenError)) << text.toStdString();
            ASSERT_TRUE(sameBits(r.value, parser.ResultValue))
                << text.toStdString() << ": " << double(r.value) << " vs " << double(parser.ResultValue);
        }
    }
    EXPECT_GT(translated, 100);
}

// A slot is translated only when its numeral cannot run into its neighbours. An identifier
// character, digit, point or exponent start before it refuses translation. So do a digit, point or
// exponent letter after it, two slots with nothing between, and the character 0xFFFF. A blank,
// bracket, operator, or a following abc does not refuse it.
TEST(CompiledExpression, OnlyStandAloneSlotsAreTranslated)
{
    struct Case {
        QStringList fragments;
        bool translated;
    } cases[] = {
        {{QStringLiteral("2 "), QString()}, true},
        {{QStringLiteral("("), QStringLiteral(")")}, true},
        {{QString(), QStringLiteral("*"), QString()}, true},
        {{QStringLiteral("SQRT("), QStringLiteral(") + 1")}, true},
        {{QStringLiteral("1 +"), QStringLiteral("abc")}, true},
        {{QStringLiteral("2"), QString()}, false},
        {{QString(), QStringLiteral(".5")}, false},
        {{QStringLiteral("1."), QString()}, false},
        {{QStringLiteral("x"), QString()}, false},
        {{QStringLiteral("x_"), QString()}, false},
        {{QString(), QStringLiteral("E3")}, false},
        {{QString(), QStringLiteral("e")}, false},
        {{QString(), QStringLiteral("7")}, false},
        {{QString(), QString(), QString()}, false},
        {{QStringLiteral("2E+"), QString()}, false},
        {{QStringLiteral("1+") + QChar(0xFFFF), QString()}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompiledExpression::translate(c.fragments).isTranslated(), c.translated) << c.fragments.join('#').toStdString();
}

// With operands 4 and 0, the first case reads 4 * 2 + 0 and gives 8, while 4/0 is flagged with
// code 0. An unclosed bracket, two numerals with only a blank between, and the text 2E + give
// codes 6, 4 and 7. A text with no slot is still translated and gives 3.
TEST(CompiledExpression, FailuresOfTheTextAreFixed)
{
    const long double operands[] = {4, 0};
    struct Case {
        QStringList fragments;
        bool errorFound;
        int code;
        long double value;
    } cases[] = {
        {{QString(), QStringLiteral(" * 2 + "), QString()}, false, 0, 8},
        {{QString(), QStringLiteral("/"), QString()}, true, 0, 0},
        {{QStringLiteral("("), QStringLiteral(" + "), QString()}, true, 6, 0},
        {{QString(), QStringLiteral(" "), QString()}, true, 4, 0},
        {{QStringLiteral("2E + "), QStringLiteral(" + "), QString()}, true, 7, 0},
        {{QStringLiteral("! + "), QStringLiteral(" + "), QString()}, true, 0, 0},
        {{QStringLiteral("1+2")}, false, 0, 3},
    };
    for (const Case &c : cases) {
        const CompiledExpression compiled = CompiledExpression::translate(c.fragments);
        ASSERT_TRUE(compiled.isTranslated());
        const CompiledExpression::Result r = compiled.evaluate(operands);
        EXPECT_EQ(r.errorFound, c.errorFound) << c.fragments.join('#').toStdString();
        EXPECT_EQ(r.errorCode, c.code) << c.fragments.join('#').toStdString();
        EXPECT_EQ(r.value, c.value) << c.fragments.join('#').toStdString();
    }
}

} // namespace
