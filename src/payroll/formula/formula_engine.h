#pragma once

#include "payroll/formula/compiled_formula.h"
#include "payroll/formula/suit_items.h"

#include <QString>

namespace platform {
class Database;
}

namespace payroll {

// The services that compute the items of one salary row and write the row.
// Calling order for one row: fill the array (from a set, a month's item list
// and a row, or a screen), evaluate the items in ascending order, then save.

// Fills `items` with the set's items in ascending item number (an item whose
// display text is its own name has no formula) and computes their formulas
// once, in that order. Returns the number of items.
int LoadSuitItems(platform::Database &db, const QString &suitNo, TSuitArray &items);

// The formula's value against the current item values; 0 for an empty
// formula. A formula that is one item token keeps the item's exact value.
// Throws platform::DbError when the formula is refused (a syntax fault, a
// division by a divisor that is 0 with these values, a result the evaluator
// cannot give); the text shows the formula with the items' names.
long double EvaluateFormula(const QString &storedFormula, const TSuitArray &items);

// The value of element k by its formula, bound to `items`; a refusal's text
// shows the formula with the items' names and, when the formula cannot be
// computed at all, the name of element k.
long double ComputeItem(const BoundFormula &formula, const TSuitArray &items, int k);

// The value of the first element whose ItemNo equals the number, both
// compared without surrounding blanks; 0 when there is none.
long double FindItemValue(const QString &itemNo, const TSuitArray &items);

// Replaces the employee's salary row of the month (whatever its set and
// batch) by one row with fTotal = the last element's value and fItem1..fItem<n>
// = the values of elements 1..n, in one transaction (a savepoint inside the
// caller's). Throws platform::DbError; the old row then stays.
void SaveSalaryDetail(platform::Database &db, int batchNo, const QString &emplyId, const QString &suitNo,
                      const QString &salaryDate, const TSuitArray &items);

} // namespace payroll
