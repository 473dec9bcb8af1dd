#pragma once

#include <QList>
#include <QString>

// Progressive rate tables: an amount gives a rate in percent and a quick
// deduction, and the tax is amount x rate / 100 - quick deduction. The
// figures are computed in long double; windows only format them. Amounts
// are held against bounds and thresholds to the cent (platform/text/money.h).
namespace payroll::tax {

// One bracket as a bracket list shows it: start and end as texts (an empty
// end is the open-ended highest level), the rate in percent and the quick
// deduction as numbers.
struct TaxBracket {
    int level = 0;
    QString start;
    QString end;
    long double rate = 0;
    long double quickDeduction = 0;
    int id = 0; // iBaseInfoID of a stored bracket; 0 for the fixed table
    bool operator==(const TaxBracket &) const = default;
};

// What a lookup found: the bracket's rate and quick deduction and its row in
// the list; no row taken gives row -1, rate 0 and quick deduction 0.
struct BracketHit {
    long double rate = 0;
    long double quickDeduction = 0;
    int row = -1;
};

// Walks the brackets in list order: an open-ended bracket is taken at once,
// a bounded one when start <= amount < end.
BracketHit lookupBracket(const QList<TaxBracket> &brackets, long double amount);

// The fixed nine-level table of the personal income tax.
const QList<TaxBracket> &incomeTaxBrackets();

// Whether an amount over the threshold (or a bonus's share) is taxed: at
// least a cent above zero.
bool isTaxed(long double amount);

// A number typed into a box or shown in a cell: blanks around it ignored,
// thousands separators dropped; empty, "." alone or no number reads as 0.
long double amountOf(const QString &text);

// One employee's (or one typed amount's) result. Not taxable: the amount
// does not exceed the threshold, and every figure is 0.
struct TaxFigures {
    bool taxable = false;
    long double tax = 0;
    long double gross = 0; // the grossed-up pay of the company-borne tax
    long double rate = 0;  // the rate of the amount over the threshold, as a fraction
    int row = -1;          // the bracket taken for that amount
};

// Tax deducted from the pay: X = income - threshold, tax = X x R - QD.
TaxFigures employeeBorneTax(const QList<TaxBracket> &brackets, long double income, long double threshold);

// The bracket of an amount after tax, in list order like lookupBracket: a
// bracket from start to end keeps start x (1 - R) + QD up to, not including,
// end x (1 - R) + QD; an open-ended bracket is taken at once.
BracketHit afterTaxBracket(const QList<TaxBracket> &brackets, long double kept);

// Tax borne by the company: the income is what the employee keeps. K =
// income - threshold picks the bracket by its after-tax range; the taxable
// X = (K - QD) / (1 - R), the gross pay G = X + threshold and the tax
// X x R - QD, so that G - tax is the income. The rate is R of that bracket.
TaxFigures companyBorneTax(const QList<TaxBracket> &brackets, long double income, long double threshold);

// The monthly share of a year-end bonus that picks its bracket:
// (bonus - (threshold - income)) / 12 when the income is below the
// threshold, else bonus / 12.
long double bonusShare(long double bonus, long double income, long double threshold);

// The year-end bonus tax: the whole bonus times the rate of its share, less
// the quick deduction; not taxable when the share is not above zero.
TaxFigures bonusTax(const QList<TaxBracket> &brackets, long double bonus, long double income, long double threshold);

} // namespace payroll::tax
