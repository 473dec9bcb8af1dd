/*
 * Tests the payroll tax rules: finding a bracket in an ordered list, tax deducted from pay, tax
 * grossed up when the company bears it, and tax on a bonus spread over twelve months. A bracket is
 * written as a number, start and end bounds as text, a rate in percent and a quick deduction. A
 * lookup returns the rate in percent; the tax figures give it as a fraction. The cents helper
 * formats to two places, so most checks compare text to the cent rather than binary values.
 */
#include "payroll/tax/tax_brackets.h"

#include "platform/text/number_format.h"

#include <QString>
#include <gtest/gtest.h>

using namespace payroll::tax;

namespace {

// Formatting through the "0.00" pattern rounds to the cent, which hides the binary noise left by
// the cent amounts.
QString cents(long double value) { return platform::formatFloat(QStringLiteral("0.00"), value); }

// Two bounded brackets and no open-ended row: 0 to 500 at 5%, and 500 to 2000 at 10% less 25.
const QList<TaxBracket> kTwoBounded{{1, "0", "500", 5, 0}, {2, "500", "2000", 10, 25}};

// One lookup expectation; row is the index of the matching bracket, or -1 when none matches, and
// in that case the rate and the deduction are 0.
struct LookupCase {
    const char *name;
    QList<TaxBracket> brackets;
    long double amount;
    long double rate;
    long double quickDeduction;
    int row;
};

TEST(TaxBracketLookup, TakesTheBracketInListOrder)
{
    // An empty end makes a bracket open-ended. The first matching bracket in list order wins, so
    // an open row listed first catches every amount. In withGap, 500 to 1000 belongs to no
    // bracket.
    const QList<TaxBracket> openFirst{{1, "0", "", 20, 100}, {2, "0", "500", 5, 0}};
    const QList<TaxBracket> withGap{{1, "0", "500", 5, 0}, {2, "1000", "2000", 10, 25}};
    const QList<LookupCase> cases{
        {"lower bound belongs to the bracket", kTwoBounded, 0, 5, 0, 0},
        {"just below a bound", kTwoBounded, 499.99L, 5, 0, 0},
        {"on a bound: the higher bracket", kTwoBounded, 500, 10, 25, 1},
        {"less than a cent below a bound is on it", kTwoBounded, 499.996L, 10, 25, 1},
        {"past the last bounded row", kTwoBounded, 2000, 0, 0, -1},
        {"open-ended row first catches everything", openFirst, 10, 20, 100, 0},
        {"open-ended row last", incomeTaxBrackets(), 150000, 45, 15375, 8},
        {"a gap: no rate, no deduction", withGap, 700, 0, 0, -1},
        {"negative amount reaches the open-ended row", incomeTaxBrackets(), -5, 45, 15375, 8},
        {"negative amount without an open-ended row", kTwoBounded, -5, 0, 0, -1},
    };
    // Each case's name is traced, so a failure says which case broke.
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.name);
        const BracketHit hit = lookupBracket(c.brackets, c.amount);
        EXPECT_EQ(double(hit.rate), double(c.rate));
        EXPECT_EQ(double(hit.quickDeduction), double(c.quickDeduction));
        EXPECT_EQ(hit.row, c.row);
    }
}

// Income and threshold with cents: their difference is a hair below the
// bound as binary values, and the amount shown, on the bound, picks the
// bracket. The tax is the same in both brackets there; the rate and the
// bracket marked are not.
TEST(TaxBracketLookup, AnAmountOverAThresholdWithCentsIsHeldAgainstTheBoundsToTheCent)
{
    // 5500.01 less 3500.01 is 2000 to the cent, exactly the bound, so the 15% row is taken: 2000 ×
    // 0.15 − 125 = 175, the same as 2000 × 0.10 − 25.
    const long double threshold = amountOf("3500.01");
    const TaxFigures deducted = employeeBorneTax(incomeTaxBrackets(), amountOf("5500.01"), threshold);
    EXPECT_EQ(deducted.row, 2);
    EXPECT_EQ(cents(deducted.rate), "0.15");
    EXPECT_EQ(cents(deducted.tax), "175.00");
    // The company bears the tax: keeping 5325.01 grosses up to 5500.01, which is 175 of tax on the
    // same bound.
    const TaxFigures borne = companyBorneTax(incomeTaxBrackets(), amountOf("5325.01"), threshold);
    EXPECT_EQ(borne.row, 2);
    EXPECT_EQ(cents(borne.rate), "0.15");
    EXPECT_EQ(cents(borne.gross), "5500.01");
    EXPECT_FALSE(employeeBorneTax(incomeTaxBrackets(), threshold + 0.004L, threshold).taxable)
        << "less than a cent over the threshold is no taxable amount";
}

TEST(TaxBracketLookup, ReadsBoundsAsNumbers)
{
    // Spaces around a bound are ignored, and a blank end still lets 500 fall in the second row.
    const QList<TaxBracket> spaced{{1, " 0 ", " 500 ", 5, 0}, {2, "500", "  ", 10, 25}};
    EXPECT_EQ(lookupBracket(spaced, 499).row, 0);
    EXPECT_EQ(lookupBracket(spaced, 500).row, 1);
}

struct TaxCase {
    const char *name;
    long double income;
    const char *tax;
};

// Threshold 1600: X = income - 1600, tax = X x rate - quick deduction of
// the fixed table, each bound just below, on and just above.
TEST(EmployeeBorneTax, EveryBoundOfTheFixedTable)
{
    // For example, X 501 is 501 × 0.10 − 25 = 25.10, and income 3000 gives X 1400, so 140 − 25 =
    // 115.
    const QList<TaxCase> cases{
        {"X 1", 1601, "0.05"},
        {"X 499", 2099, "24.95"},       {"X 500", 2100, "25.00"},       {"X 501", 2101, "25.10"},
        {"X 1999", 3599, "174.90"},     {"X 2000", 3600, "175.00"},     {"X 2001", 3601, "175.15"},
        {"X 4999", 6599, "624.85"},     {"X 5000", 6600, "625.00"},     {"X 5001", 6601, "625.20"},
        {"X 19999", 21599, "3624.80"},  {"X 20000", 21600, "3625.00"},  {"X 20001", 21601, "3625.25"},
        {"X 39999", 41599, "8624.75"},  {"X 40000", 41600, "8625.00"},  {"X 40001", 41601, "8625.30"},
        {"X 59999", 61599, "14624.70"}, {"X 60000", 61600, "14625.00"}, {"X 60001", 61601, "14625.35"},
        {"X 79999", 81599, "21624.65"}, {"X 80000", 81600, "21625.00"}, {"X 80001", 81601, "21625.40"},
        {"X 99999", 101599, "29624.60"}, {"X 100000", 101600, "29625.00"}, {"X 100001", 101601, "29625.45"},
        {"the example: income 3000", 3000, "115.00"},
    };
    for (const TaxCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TaxFigures f = employeeBorneTax(incomeTaxBrackets(), c.income, 1600);
        EXPECT_TRUE(f.taxable);
        EXPECT_EQ(cents(f.tax), QString::fromLatin1(c.tax));
    }
}

TEST(EmployeeBorneTax, NothingAtOrBelowTheThreshold)
{
    // An income equal to the threshold is not taxable either.
    for (long double income : {1600.0L, 1000.0L, 0.0L}) {
        const TaxFigures f = employeeBorneTax(incomeTaxBrackets(), income, 1600);
        EXPECT_FALSE(f.taxable);
        EXPECT_EQ(double(f.tax), 0.0);
    }
}

// A threshold of 500 and an income of 1200 give X 700, which falls in the gap, so the tax is 0. An
// income of 1600 gives X 1100 in row 2: 110 − 25 = 85.
TEST(EmployeeBorneTax, AGapGivesNoNegativeTax)
{
    const QList<TaxBracket> withGap{{1, "0", "500", 5, 0}, {2, "1000", "2000", 10, 25}};
    EXPECT_EQ(cents(employeeBorneTax(withGap, 1200, 500).tax), "0.00");
    EXPECT_EQ(cents(employeeBorneTax(withGap, 1600, 500).tax), "85.00");
}

struct CompanyCase {
    const char *name;
    long double income;
    const char *gross;
    const char *tax;
    const char *rate;
};

// Both brackets of a bound give the same tax there, so the tax never falls
// as the income rises.
TEST(EmployeeBorneTax, TheFixedTableIsContinuousAtEveryBound)
{
    // For each pair of neighbouring rows, one row's end is the next row's start. Both formulas
    // give the same tax on the bound, and one cent each side the tax rises, by less than a cent
    // below the bound.
    const QList<TaxBracket> &table = incomeTaxBrackets();
    for (qsizetype i = 0; i + 1 < table.size(); ++i) {
        const long double bound = amountOf(table[i].end);
        SCOPED_TRACE(table[i].end.toStdString());
        EXPECT_EQ(amountOf(table[i + 1].start), bound);
        EXPECT_EQ(cents(bound * table[i].rate / 100 - table[i].quickDeduction),
                  cents(bound * table[i + 1].rate / 100 - table[i + 1].quickDeduction));
        const long double below = employeeBorneTax(table, 1600 + bound - 0.01L, 1600).tax;
        const long double on = employeeBorneTax(table, 1600 + bound, 1600).tax;
        const long double above = employeeBorneTax(table, 1600 + bound + 0.01L, 1600).tax;
        EXPECT_LT(below, on);
        EXPECT_LT(on, above);
        EXPECT_LT(on - below, 0.01L);
    }
}

TEST(CompanyBorneTax, GrossesUpWithTheBracketOfTheAmountKept)
{
    // Threshold 1600. 3000 keeps 1400, within level 2's after-tax range
    // 475 to 1825: X = (1400 - 25) / 0.9 = 1527.78, G = 3127.78, tax 127.78.
    // 3500 keeps 1900, within level 3's range 1825 to 4375: X = (1900 - 125)
    // / 0.85 = 2088.24, G = 3688.24, tax 188.24.
    // 1800 keeps 200 in level 1: X = 200 / 0.95 = 210.53, tax 10.53.
    const QList<CompanyCase> cases{
        {"same level", 3000, "3127.78", "127.78", "0.10"},
        {"gross-up crosses a bound", 3500, "3688.24", "188.24", "0.15"},
        {"first level", 1800, "1810.53", "10.53", "0.05"},
        {"highest level", 101600, "155463.64", "53863.64", "0.45"},
    };
    for (const CompanyCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TaxFigures f = companyBorneTax(incomeTaxBrackets(), c.income, 1600);
        EXPECT_TRUE(f.taxable);
        EXPECT_EQ(cents(f.gross), QString::fromLatin1(c.gross));
        EXPECT_EQ(cents(f.tax), QString::fromLatin1(c.tax));
        EXPECT_EQ(cents(f.rate), QString::fromLatin1(c.rate));
        // What the employee keeps, gross less tax, is the income to the cent.
        EXPECT_EQ(cents(f.gross - f.tax), cents(c.income));
    }
    EXPECT_FALSE(companyBorneTax(incomeTaxBrackets(), 1600, 1600).taxable);
}

// On both sides of every bound of the fixed table: the amount an employee
// keeps of a taxable pay grosses up to that pay again, and the employee
// keeps exactly the amount.
TEST(CompanyBorneTax, TheEmployeeKeepsTheAmountOnBothSidesOfEveryBound)
{
    // This is a round trip: tax a pay, take what the employee keeps, gross that up again, and the
    // original pay and tax must come back.
    const QList<TaxBracket> &table = incomeTaxBrackets();
    const long double threshold = 1600;
    for (qsizetype i = 0; i + 1 < table.size(); ++i) {
        const long double bound = amountOf(table[i].end);
        for (const long double taxable : {bound - 1, bound - 0.01L, bound, bound + 0.01L, bound + 1}) {
            SCOPED_TRACE(cents(taxable).toStdString());
            const TaxFigures owed = employeeBorneTax(table, threshold + taxable, threshold);
            const long double income = threshold + taxable - owed.tax;
            const TaxFigures f = companyBorneTax(table, income, threshold);
            EXPECT_TRUE(f.taxable);
            EXPECT_NEAR(double(f.gross), double(threshold + taxable), 1e-6);
            EXPECT_NEAR(double(f.tax), double(owed.tax), 1e-6);
            EXPECT_NEAR(double(f.gross - f.tax), double(income), 1e-6);
            // The bracket reported is the one the gross's taxable part falls in.
            EXPECT_EQ(f.row, lookupBracket(table, f.gross - threshold).row);
        }
    }
}

struct BonusCase {
    const char *name;
    long double bonus;
    long double income;
    bool taxable;
    const char *tax;
};

// The share picks the bracket, but the rate applies to the whole bonus. A share of 1000 is 10%, so
// 12000 × 0.10 − 25 = 1175, and 950 gives the same result. A share of 500 gives 6000 × 0.10 − 25 =
// 575, while 499 is at 5%: 5988 × 0.05 = 299.40.
TEST(BonusTax, TheWholeBonusTimesTheRateOfItsShare)
{
    // Threshold 1600.
    const QList<BonusCase> cases{
        {"income above the threshold: share 1000", 12000, 2000, true, "1175.00"},
        {"income below: share (12000 - 600) / 12 = 950", 12000, 1000, true, "1175.00"},
        {"income at the threshold: share 1000", 12000, 1600, true, "1175.00"},
        {"share exactly on a bound: 6000 / 12 = 500", 6000, 2000, true, "575.00"},
        {"share just below the bound: 5988 / 12 = 499", 5988, 2000, true, "299.40"},
        {"shortfall eats the share: (600 - 600) / 12 = 0", 600, 1000, false, "0.00"},
        {"shortfall exceeds the bonus", 500, 1000, false, "0.00"},
        {"no bonus", 0, 3000, false, "0.00"},
    };
    for (const BonusCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TaxFigures f = bonusTax(incomeTaxBrackets(), c.bonus, c.income, 1600);
        EXPECT_EQ(f.taxable, c.taxable);
        EXPECT_EQ(cents(f.tax), QString::fromLatin1(c.tax));
    }
    // An income 600 below the threshold is taken off the bonus first: (12000 − 600) / 12 = 950.
    EXPECT_EQ(double(bonusShare(12000, 1000, 1600)), 950.0);
}

TEST(TaxAmounts, EmptyAndLonePointReadAsZero)
{
    // Surrounding spaces are trimmed and comma grouping is accepted.
    EXPECT_EQ(double(amountOf(QString())), 0.0);
    EXPECT_EQ(double(amountOf(QStringLiteral("."))), 0.0);
    EXPECT_EQ(double(amountOf(QStringLiteral(" 12.5 "))), 12.5);
    EXPECT_EQ(double(amountOf(QStringLiteral("1,234.50"))), 1234.5);
}

} // namespace
