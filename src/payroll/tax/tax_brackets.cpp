/*
 * Computes personal income tax from progressive brackets whose bounds are held as text. Both
 * lookups walk a bracket list in order and return the first bracket whose range holds the amount,
 * or row -1. employeeBorneTax and bonusTax range the amount over the threshold or the bonus's
 * monthly share. companyBorneTax ranges the after-tax amount instead and grosses it up. amountOf
 * turns bracket texts and typed boxes into numbers.
 */
#include "payroll/tax/tax_brackets.h"

#include "platform/text/money.h"
#include "platform/text/number_format.h"

namespace payroll::tax {

namespace {

// Amounts, bounds and thresholds are compared to the cent: an income of
// 5500.50 over a threshold of 3500.50 is 2000.00 over it, whatever hair the
// subtraction leaves, and so in the bracket that starts at 2000.
bool withinBracket(long double amount, long double start, long double end)
{
    return !platform::amountBelow(double(amount), double(start)) && platform::amountBelow(double(amount), double(end));
}

} // namespace

bool isTaxed(long double amount) { return platform::amountAbove(double(amount), 0); }

long double amountOf(const QString &text)
{
    QString plain = text.trimmed();
    // "1,234.50 " becomes "1234.50" and reads 1234.5. Text that strToFloat cannot read gives 0.
    plain.remove(u',');
    if (plain.isEmpty())
        return 0;
    return platform::strToFloat(plain).value_or(0);
}

BracketHit lookupBracket(const QList<TaxBracket> &brackets, long double amount)
{
    for (qsizetype i = 0; i < brackets.size(); ++i) {
        const TaxBracket &b = brackets[i];
        // An open-ended bracket ends the walk wherever it stands, so any bracket listed after it
        // is never reached. An empty list gives row -1.
        const bool openEnded = b.end.trimmed().isEmpty();
        if (openEnded || withinBracket(amount, amountOf(b.start), amountOf(b.end)))
            return BracketHit{b.rate, b.quickDeduction, int(i)};
    }
    return {};
}

const QList<TaxBracket> &incomeTaxBrackets()
{
    // Each quick deduction makes neighbouring levels agree at their shared bound, for example 500
    // x 5% - 0 = 25 = 500 x 10% - 25.
    static const QList<TaxBracket> table{
        {1, QStringLiteral("0"), QStringLiteral("500"), 5, 0},
        {2, QStringLiteral("500"), QStringLiteral("2000"), 10, 25},
        {3, QStringLiteral("2000"), QStringLiteral("5000"), 15, 125},
        {4, QStringLiteral("5000"), QStringLiteral("20000"), 20, 375},
        {5, QStringLiteral("20000"), QStringLiteral("40000"), 25, 1375},
        {6, QStringLiteral("40000"), QStringLiteral("60000"), 30, 3375},
        {7, QStringLiteral("60000"), QStringLiteral("80000"), 35, 6375},
        {8, QStringLiteral("80000"), QStringLiteral("100000"), 40, 10375},
        {9, QStringLiteral("100000"), QString(), 45, 15375},
    };
    return table;
}

TaxFigures employeeBorneTax(const QList<TaxBracket> &brackets, long double income, long double threshold)
{
    const long double x = income - threshold;
    if (!isTaxed(x))
        return {};
    const BracketHit hit = lookupBracket(brackets, x);
    const long double rate = hit.rate / 100;
    // Income 5500 with threshold 3500 gives x = 2000. That is not below level 2's end, so level 3
    // (15%, 125) is taken: 2000 x 0.15 - 125 = 175, at row 2.
    return TaxFigures{true, x * rate - hit.quickDeduction, 0, rate, hit.row};
}

BracketHit afterTaxBracket(const QList<TaxBracket> &brackets, long double kept)
{
    for (qsizetype i = 0; i < brackets.size(); ++i) {
        const TaxBracket &b = brackets[i];
        const long double rate = b.rate / 100;
        const auto keptOf = [&](const QString &bound) { return amountOf(bound) * (1 - rate) + b.quickDeduction; };
        const bool openEnded = b.end.trimmed().isEmpty();
        if (openEnded || withinBracket(kept, keptOf(b.start), keptOf(b.end)))
            return BracketHit{b.rate, b.quickDeduction, int(i)};
    }
    return {};
}

TaxFigures companyBorneTax(const QList<TaxBracket> &brackets, long double income, long double threshold)
{
    const long double kept = income - threshold;
    if (!isTaxed(kept))
        return {};
    const BracketHit hit = afterTaxBracket(brackets, kept);
    const long double rate = hit.rate / 100;
    const long double taxable = (kept - hit.quickDeduction) / (1 - rate);
    const long double tax = taxable * rate - hit.quickDeduction;
    // Income 5000 with threshold 3500 gives K = 1500, inside level 2's kept range 475..1825. Then
    // X = (1500 - 25) / 0.9 = 1638.89, the tax is 163.89 - 25 = 138.89, and the gross is 5138.89,
    // which less the tax is 5000.
    return TaxFigures{true, tax, taxable + threshold, rate, hit.row};
}

long double bonusShare(long double bonus, long double income, long double threshold)
{
    if (platform::amountBelow(double(income), double(threshold)))
        return (bonus - (threshold - income)) / 12;
    return bonus / 12;
}

TaxFigures bonusTax(const QList<TaxBracket> &brackets, long double bonus, long double income, long double threshold)
{
    const long double share = bonusShare(bonus, income, threshold);
    if (!isTaxed(share))
        return {};
    const BracketHit hit = lookupBracket(brackets, share);
    const long double rate = hit.rate / 100;
    // The whole bonus, not the share, is taxed at the share's rate: 458.33 picks level 1, so 6000
    // x 0.05 - 0 = 300.
    return TaxFigures{true, bonus * rate - hit.quickDeduction, 0, rate, hit.row};
}

} // namespace payroll::tax
