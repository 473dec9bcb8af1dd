#pragma once

#include "payroll/formula/suit_items.h"

#include <QString>

namespace payroll {

// A formula computed the long way, by text: without any of "+", "-", "*",
// "/" it is taken as one token (first two and last characters dropped, the
// rest looked up); otherwise every token is replaced by its item's value
// written as the general 15-digit text and the text is evaluated by the
// evaluator, 0 on failure. No check and no division test. The engine's
// compiled path must give the same bits (apart from the mended "--").
long double EvaluateFormulaAsText(const QString &storedFormula, const TSuitArray &items);

} // namespace payroll
