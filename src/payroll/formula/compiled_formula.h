#pragma once

#include "payroll/formula/compiled_expression.h"
#include "payroll/formula/formula_check.h"
#include "payroll/formula/suit_items.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace payroll {

// A stored formula checked and translated once.
struct CompiledFormula {
    enum class Kind { Empty, SingleToken, Expression };
    Kind kind = Kind::Empty;
    QString storedFormula;
    // SingleToken: the item number as written between ":g" and "@".
    QString singleItemNo;
    // Expression: the item number of each token, in order.
    QStringList operandItemNos;
    FormulaCheck check;
    CompiledExpression expression;
};

// The compiled form of a stored formula, made on first use and kept for the
// life of the process (the formulas of the sets and months are few).
std::shared_ptr<const CompiledFormula> compiledFormula(const QString &storedFormula);

// A compiled formula with its tokens resolved to the elements of one item
// array: the first element whose ItemNo matches, 0 when none.
class BoundFormula {
public:
    BoundFormula() = default;
    BoundFormula(const QString &storedFormula, const TSuitArray &items);

    bool isEmpty() const { return !m_compiled || m_compiled->kind == CompiledFormula::Kind::Empty; }

    // The formula's value against the current values of the array it was
    // bound to (or one of the same layout). Throws FormulaFailure when the
    // formula is refused (syntax, a divisor of 0 with these values, a result
    // the evaluator cannot give): never a silent 0.
    long double evaluate(const TSuitArray &items) const;

private:
    std::shared_ptr<const CompiledFormula> m_compiled;
    std::vector<int> m_elements; // per token; SingleToken: one
};

} // namespace payroll
