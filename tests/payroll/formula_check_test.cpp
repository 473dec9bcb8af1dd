#include "payroll/formula/compiled_formula.h"
#include "payroll/formula/formula_check.h"
#include "payroll/formula/formula_engine.h"
#include "oracle/formula_reference.h"
#include "payroll/formula/item_operand.h"
#include "platform/db/db_error.h"
#include "platform/text/number_format.h"
#include "support/qt_printers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace payroll;

namespace {

bool sameValueBits(long double a, long double b)
{
    // Only the 80 value bits: the padding of the 16-byte type is garbage.
    return std::memcmp(&a, &b, 10) == 0;
}

QString hex(long double v)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &v, 10);
    QString s;
    for (int i = 9; i >= 0; --i)
        s += QString::asprintf("%02x", bytes[i]);
    return s + QStringLiteral(" (") + platform::floatToStr(v) + QLatin1Char(')');
}

TSuitArray itemsWith(const std::vector<std::pair<int, long double>> &values)
{
    TSuitArray items;
    items.setItemCount(int(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        items[int(i) + 1].ItemNo = QString::number(values[i].first);
        items[int(i) + 1].Value = values[i].second;
    }
    return items;
}

struct CheckCase {
    const char *formula;
    const char *refusal; // the start of the message; nullptr when accepted
};

TEST(FormulaCheck, AcceptsWhatTheEngineSyntaxAcceptedAndNamesTheFault)
{
    const CheckCase cases[] = {
        {":g1@", nullptr},
        {":g1@ +:g2@ *2", nullptr},
        {"(:g1@ +:g2@ )*0.1", nullptr},
        {"-:g1@", nullptr},
        {"-:g1@ --2", nullptr},                // a minus before an operand, also after a binary minus
        {"+:g1@", "公式中有多余的正负号："},   // the evaluator takes no plus sign
        {":g1@ --2", nullptr},
        {":g1@ ---2", "公式中有多余的正负号："},
        {"-(-:g1@ )", nullptr},
        {":g1@ *-(:g2@ )", nullptr},
        {"1.", nullptr},
        {".5*:g1@", nullptr},
        {"  3000  ", nullptr},
        {"(((((((((((1)))))))))))", nullptr},
        {"((((((((((((((1))))))))))))))", "公式的括号层数太多："}, // deeper than the evaluator's stack
        {"", "公式缺少运算数："},
        {"   ", "公式缺少运算数："},
        {":g1@ +", "公式缺少运算数："},
        {"*:g1@", "公式缺少运算数："},
        {":g1@ +*2", "公式缺少运算数："},
        {"()", "公式缺少运算数："},
        {"(:g1@ -)", "公式缺少运算数："},
        {":g1@ :g2@", "公式缺少运算符："},
        {"2:g1@", "公式缺少运算符："},              // a digit right before a token
        {":g1@ 2", "公式缺少运算符："},
        {"1.2.3", "公式缺少运算符："},
        {"(1)(2)", "公式缺少运算符："},
        {"2(:g1@ )", "公式缺少运算符："},
        {"(:g1@ +1", "公式的括号不配对："},
        {":g1@ +1)", "公式的括号不配对："},
        {".", "公式中的数字不正确："},
        {":g1@ +.", "公式中的数字不正确："},
        {":g1@ ^2", "公式中有不能识别的字符“^”："},
        {"1E5", "公式中有不能识别的字符“E”："},
        {":gx@ +1", "公式中有不能识别的字符“:”："},
        {":g12 +1", "公式中有不能识别的字符“:”："},
        {"基本工资 +1", "公式中有不能识别的字符“基”："},
        {":g1@\t+1", "公式中有不能识别的字符“\t”："},
    };
    for (const CheckCase &c : cases) {
        const QString formula = QString::fromUtf8(c.formula);
        const FormulaCheck check = FormulaCheck::check(formula);
        SCOPED_TRACE(c.formula);
        if (!c.refusal) {
            EXPECT_TRUE(check.accepted()) << check.refusal().toStdString();
            EXPECT_NO_THROW(testFormula(formula));
        } else {
            EXPECT_EQ(check.refusal(), QString::fromUtf8(c.refusal) + formula);
            try {
                testFormula(formula);
                ADD_FAILURE() << "accepted";
            } catch (const platform::DbError &e) {
                EXPECT_EQ(e.engineText(), check.refusal());
            }
        }
    }
}

TEST(FormulaCheck, RefusesADivisorThatIsZeroWithTheValues)
{
    struct DivisionCase {
        const char *formula;
        std::vector<long double> operands;
        bool refused;
    };
    const DivisionCase cases[] = {
        {":g1@ /:g2@", {5, 0}, true},
        {":g1@ /:g2@", {5, -0.0L}, true},
        {":g1@ /:g2@", {0, 5}, false},
        {":g1@ /(:g2@ -:g3@ )", {1, 2.5L, 2.5L}, true},
        {":g1@ /(:g2@ -:g3@ )", {1, 2.5L, 2.4L}, false},
        {"1/0", {}, true},
        {"0/0", {}, true},
        {"1/(2-2*1)", {}, true},
        {":g1@ /-:g2@", {1, 0}, true},
        {":g1@ *0/2", {1}, false},
        {"1/2.+3/.5", {}, false},
        // The divisor is computed in double: a tiny long double difference vanishes.
        {"1/(:g1@ -:g2@ )", {1.0L, 1.0L + 0x1p-60L}, true},
    };
    for (const DivisionCase &c : cases) {
        const QString formula = QString::fromUtf8(c.formula);
        SCOPED_TRACE(c.formula);
        const FormulaCheck check = FormulaCheck::check(formula);
        ASSERT_TRUE(check.accepted());
        if (c.refused) {
            try {
                check.verify(c.operands.data());
                ADD_FAILURE() << "no refusal";
            } catch (const platform::DbError &e) {
                EXPECT_EQ(e.engineText(), QStringLiteral("除数为零：") + formula);
            }
        } else {
            EXPECT_NO_THROW(check.verify(c.operands.data()));
        }
    }
    // The editor's test gives the k-th token the value k.
    EXPECT_NO_THROW(testFormula(QStringLiteral(":g7@ /(:g5@ -:g3@ *0.5)")));
    EXPECT_THROW(testFormula(QStringLiteral(":g7@ /(:g5@ *3-:g3@ *2)")), platform::DbError);
}

TEST(ItemOperand, IsTheFifteenDigitTextReadBack)
{
    struct OperandCase {
        long double value;
        const char *text;
    };
    const OperandCase cases[] = {
        {3000.0L, "3000"},
        {-5.0L, "-5"},
        {0.1L, "0.1"},
        {-0.0L, "0"},
        {1.0L / 3.0L, "0.333333333333333"},
        {2.675L, "2.675"},
        {123456789012345678.0L, "1.23456789012346E17"}, // more than 15 digits can hold
        {999999999999999.0L, "999999999999999"},
        {999999999999999.4L, "999999999999999"},
        {999999999999999.6L, "1E15"},
        {1e15L, "1E15"},
        {0.00001L, "0.00001"},
        {0.0000099999999999999999L, "0.00001"},
        {0.00000999999999999L, "9.99999999999E-6"},
        {1.5e-7L, "1.5E-7"},
        {-2.5e20L, "-2.5E20"},
        {1e-300L, "1E-300"},
        {1e300L, "1E300"},
    };
    for (const OperandCase &c : cases) {
        const QString text = platform::floatToStr(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        long double expected = 0.0L;
        std::from_chars(c.text, c.text + std::strlen(c.text), expected);
        EXPECT_TRUE(sameValueBits(itemOperand(c.value), expected)) << c.text << " " << hex(itemOperand(c.value)).toStdString();
        EXPECT_TRUE(sameValueBits(itemOperandThroughText(c.value), expected)) << c.text;
    }
}

// Values of every kind an item can hold: amounts with two decimals as the
// database keeps them, computed extended values, negatives, tiny and huge,
// values at the exponent thresholds and values right at a 15-digit half.
long double anyValue(std::mt19937_64 &rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const long double sign = rng() % 4 == 0 ? -1.0L : 1.0L;
    switch (rng() % 9) {
    case 0: return sign * std::round(unit(rng) * 1e7) / 100.0; // an amount, stored as double
    case 1: return sign * (long double)unit(rng) * std::pow(10.0L, int(rng() % 40) - 20);
    case 2: return sign * std::pow(10.0L, (long double)(unit(rng) * 80 - 40)); // exponent form on both sides
    case 3: { // near the 1E15 and 1E-5 thresholds
        const long double base = rng() % 2 ? 1e15L : 1e-5L;
        return sign * base * (1.0L + ((long double)unit(rng) - 0.5L) * 1e-13L);
    }
    case 4: { // a 16-digit decimal ending in 5: a half at the 15th digit (exact when whole)
        const unsigned long long digits = (1000000000000000ULL + rng() % 9000000000000000ULL) / 10 * 10 + 5;
        const int scale = rng() % 3 == 0 ? 0 : int(rng() % 30) - 20;
        return sign * (long double)digits * std::pow(10.0L, scale);
    }
    case 5: return sign * (long double)(rng() % 100000) / 3.0L;
    case 6: return sign * (long double)(rng() >> 11) * 0x1p-53L * 1e6L;
    case 7: { // a power of ten, or a few units of the last place away from it
        const long double power = std::pow(10.0L, int(rng() % 41) - 20);
        return sign * power * (1.0L + (int(rng() % 9) - 4) * 0x1p-64L * (rng() % 2 ? 1.0L : 1e3L));
    }
    default: {
        // Any 64-bit mantissa, binary exponents -100..100.
        const unsigned long long mantissa = rng() | (1ULL << 63);
        const unsigned exponent = unsigned(16383 + int(rng() % 201) - 100) | (rng() % 2 ? 0x8000u : 0u);
        long double v = 0.0L;
        std::memcpy(&v, &mantissa, 8);
        std::memcpy(reinterpret_cast<unsigned char *>(&v) + 8, &exponent, 2);
        return v;
    }
    }
}

// Never 0, so that no divisor of the tables below is 0.
long double randomValue(std::mt19937_64 &rng)
{
    const long double v = anyValue(rng);
    return v == 0.0L ? 1.0L : v;
}

TEST(ItemOperand, NumericReadBackEqualsTheTextPath)
{
    std::mt19937_64 rng(20260115);
    for (int i = 0; i < 300000; ++i) {
        const long double v = randomValue(rng);
        ASSERT_TRUE(sameValueBits(itemOperand(v), itemOperandThroughText(v)))
            << (hex(v) + " numeric " + hex(itemOperand(v)) + " text " + hex(itemOperandThroughText(v))).toStdString();
    }
}

TEST(CompiledFormula, AgreesWithTheTextPathBitForBit)
{
    const char *formulas[] = {
        ":g1@ +:g2@",
        ":g1@ -:g2@",
        ":g1@ *:g2@ /:g3@",
        "(:g1@ +:g2@ )*0.1",
        ":g1@ /(:g2@ -:g3@ )",
        ":g1@ +:g2@ *:g1@ -:g3@ /:g4@",
        "((:g1@ +:g2@ )*(:g3@ -:g4@ ))/:g5@",
        ":g4@ *1.1",
        ":g1@ /3",
        ".5*:g2@ +2.*:g1@",
        ":g9@ +:g1@",            // no item 9: 0
        "-(:g1@ -:g2@ )*:g5@",
        "12345678.9*:g3@ -:g2@ /7",
        "(((((((((((:g1@ )))))))))))+:g2@",
        "((((((((((((:g1@ ))))))))))))+:g2@", // past the evaluator's stack: refused, 0 by text
        ":g1@ *:g2@ *:g3@ *:g4@ *:g5@",
        ":g5@",
    };
    std::mt19937_64 rng(77);
    for (const char *f : formulas) {
        const QString formula = QString::fromLatin1(f);
        for (int round = 0; round < 3000; ++round) {
            const TSuitArray items = itemsWith({{1, randomValue(rng)},
                                                {2, randomValue(rng)},
                                                {3, randomValue(rng)},
                                                {4, randomValue(rng)},
                                                {5, randomValue(rng)}});
            const long double text = EvaluateFormulaAsText(formula, items);
            long double compiled;
            try {
                compiled = EvaluateFormula(formula, items);
            } catch (const platform::DbError &) {
                // Two values equal in 15 digits make a divisor of 0: the
                // text path failed on it as well.
                ASSERT_EQ(text, 0.0L) << f;
                continue;
            }
            ASSERT_TRUE(sameValueBits(text, compiled)) << f << ": text " << hex(text).toStdString() << " compiled " << hex(compiled).toStdString();
        }
    }
}

TEST(CompiledFormula, UnaryMinusBeforeANegativeItemUsesTheSignedValue)
{
    const TSuitArray items = itemsWith({{10, 3000}, {11, -5}});
    // The text "--5" fails in the evaluator and gave 0 although the formula passed the check.
    EXPECT_EQ(EvaluateFormulaAsText(QStringLiteral("-:g11@ +1"), items), 0.0L);
    EXPECT_EQ(EvaluateFormula(QStringLiteral("-:g11@ +1"), items), 6.0L);
    EXPECT_EQ(EvaluateFormula(QStringLiteral(":g10@ *-:g11@"), items), 15000.0L);
    EXPECT_EQ(EvaluateFormula(QStringLiteral(":g10@ -:g11@"), items), 3005.0L);
}

TEST(CompiledFormula, SingleTokenKeepsTheExactValueOtherFormulasAreComputedInFull)
{
    const long double exact = 1.0L / 3.0L;
    const TSuitArray items = itemsWith({{12, exact}, {13, 2}});
    EXPECT_TRUE(sameValueBits(EvaluateFormula(QStringLiteral(":g12@"), items), exact));
    EXPECT_TRUE(sameValueBits(EvaluateFormula(QStringLiteral("  :g12@ "), items), exact));
    EXPECT_EQ(EvaluateFormula(QStringLiteral(":g99@"), items), 0.0L);
    EXPECT_EQ(EvaluateFormula(QStringLiteral("   "), items), 0.0L);
    // Without + - * / the old shortcut looked these up as item numbers and gave 0.
    EXPECT_EQ(EvaluateFormulaAsText(QStringLiteral("3000"), items), 0.0L);
    EXPECT_EQ(EvaluateFormula(QStringLiteral("3000"), items), 3000.0L);
    EXPECT_EQ(EvaluateFormula(QStringLiteral("(:g13@ )"), items), 2.0L);
    // Through the text the value has 15 digits.
    EXPECT_TRUE(sameValueBits(EvaluateFormula(QStringLiteral(":g12@ *1"), items), 0.333333333333333L));
    EXPECT_EQ(FindItemValue(QStringLiteral(" 13 "), items), 2.0L);
    EXPECT_EQ(FindItemValue(QStringLiteral("1"), items), 0.0L);
}

TEST(CompiledFormula, ARefusedFormulaRaisesTheDatabaseErrorShowingTheItemNames)
{
    TSuitArray items = itemsWith({{1, 10}, {2, 0}});
    const auto refusal = [&](const QString &formula) {
        try {
            EvaluateFormula(formula, items);
        } catch (const platform::DbError &e) {
            return e.engineText();
        }
        return QStringLiteral("no error");
    };
    // Without names the tokens stand.
    EXPECT_EQ(refusal(QStringLiteral(":g1@ /:g2@")), QStringLiteral("除数为零：:g1@ /:g2@"));
    items[1].Name = QStringLiteral("基本工资");
    items[2].Name = QStringLiteral("出勤天数");
    EXPECT_EQ(refusal(QStringLiteral(":g1@ /:g2@")), QStringLiteral("除数为零：基本工资/出勤天数"));
    EXPECT_EQ(refusal(QStringLiteral("(:g1@ +:g9@ )/:g2@")), QStringLiteral("除数为零：(基本工资+:g9@ )/出勤天数"));
    EXPECT_EQ(refusal(QStringLiteral(":g1@ +")), QStringLiteral("公式缺少运算数：基本工资+"));
    // What the evaluator alone cannot compute is refused too, never 0.
    EXPECT_EQ(refusal(QStringLiteral("--:g1@")), QStringLiteral("公式中有多余的正负号：--基本工资"));
}

} // namespace
